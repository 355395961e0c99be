#include "app/Splitting.h"

#include "database/copying/Copying.h"
#include "database/helpers/SplitHelper.h"
#include "database/modules/DLLAccess_Trabeon.h"
#include "database/regeneration/ElementEvaluator.h"
#include "essentials/connectors/Connector.h"
#include "essentials/datums/Level.h"
#include "families/columns/ColumnAttachment.h"
#include "families/drivers/FamInstCurveDriver.h"
#include "families/instances/FamInstUtil.h"
#include "families/instances/FamilyInstance.h"
#include "families/solids/CutPairGStep.h"
#include "families/solids/InstanceVoidCut.h"
#include "foundation/Exceptions.h"
#include "geometry/Tolerances.h"

namespace trabeon {
namespace {

constexpr int kCutEnd = 1;

[[noreturn]] void refusePoint() {
    throw ArgumentException("point", "A member can be split only between its ends.");
}

void regenerate(ADocument& doc) {
    if (failed(doc.regenerate())) {
        throw InvalidOperationException("The split members could not be regenerated.");
    }
}

bool isVerticalColumn(const FamilyInstance& member) {
    return member.getStructType() == StructType::Column && !member.getCurveDriver();
}

/// The planes of the faces of the member that the ends of others are cut back from, while they are all there.
Map<ElementId, Plane> findEndReferencePlanes(const ADocument& doc, const FamilyInstance& member) {
    Map<ElementId, Plane> planes;
    for (const ElementId id : doc.viewChildren(member.getId())) {
        const auto* other = doc.get<FamilyInstance>(id);
        const FamInstCurveDriver* driver = other ? other->getFamInstCurveDriver() : nullptr;
        for (const int end : {0, 1}) {
            const Pick* reference = driver ? driver->getEndRef(end) : nullptr;
            if (reference && reference->getElementId() == member.getId()) {
                if (const std::optional<Plane> plane = driver->getEndRefPlane(end)) {
                    planes.emplace(id, *plane);
                }
            }
        }
    }
    return planes;
}

/// A copy of the member that refers to all that it refers to, but has no joins, end references, attachments, cuts or
/// voids of its own yet. Until it regenerates it shows what the member showed.
FamilyInstance& makePiece(ADocument& doc, const FamilyInstance& member) {
    const IdMap copies = copyElements(doc, {member.getId()}, doc, {.keepReferences = true});
    auto& piece = doc.require<FamilyInstance>(copies.at(member.getId()));
    piece.addGRep(member.getSharedGRep());
    if (CurveDriver* driver = piece.getCurveDriverForWrite()) {
        driver->forgetJoins();
    }
    if (FamInstCurveDriver* driver = piece.getFamInstCurveDriverForWrite()) {
        driver->removeEndRef(0);
        driver->removeEndRef(1);
    }
    for (const int end : {kBaseEnd, kTopEnd}) {
        if (ColumnAttachment::getColumnAttachment(piece, end)) {
            ColumnAttachment::removeColumnAttachment(piece, end);
        }
    }
    Arr<ElementId> cutWith;
    for (const CutPairGStep* step : CutPairGStep::getAllCutPairSteps(piece)) {
        cutWith.push_back(step->getWithId());
    }
    for (const ElementId id : cutWith) {
        CutPairGStep::removeCutPairStep(piece, id);
    }
    for (const ElementId id : InstanceVoidCutUtils::getCuttingVoidInstances(piece)) {
        InstanceVoidCutUtils::removeInstanceVoidCut(doc, piece, doc.require(id));
    }
    // What comes along, such as the analytical model, keeps its references but not its connections: a node at the
    // member's ends does not know the copy, which is joined afresh where its own ends come to lie.
    IdSet copied;
    for (const auto& [source, copy] : copies) {
        copied.insert(copy);
    }
    for (const ElementId copy : copied) {
        Element& element = doc.require(copy);
        if (const ConnectorManager* connectors = element.getConnectorManager();
            connectors && connectors->numConnections() > 0) {
            Arr<ElementId> partners;
            connectors->getConnectedObjects(kAllConnectorTypes, partners);
            std::erase_if(partners, [&](ElementId partner) { return copied.contains(partner); });
            element.getConnectorManagerForWrite()->forgetConnectionsTo({partners.begin(), partners.end()});
        }
    }
    return piece;
}

void replaceInJoin(CurveDriver& driver, int end, const EndInfo& from, const EndInfo& to) {
    EndJoin elems = driver.getElemsAtControlJoin(end);
    std::ranges::replace(elems, from, to);
    std::ranges::sort(elems);
    driver.setJoinAtEnd(end, elems);
}

/// The join at the far end goes to the piece, and so do the beams that meet the member on its side beyond the cut.
/// Braces stay where they are: they are given out by where they rest.
void handOverJoins(ADocument& doc, StructCurveDriverBase& original, StructCurveDriverBase& piece, double cutParam) {
    const ElementId originalId = original.getElementId();
    const ElementId pieceId = piece.getElementId();
    const EndJoin farJoin = original.getElemsAtControlJoin(kCutEnd);
    original.setJoinAtEnd(kCutEnd, {});
    if (!farJoin.empty()) {
        EndJoin moved = farJoin;
        std::ranges::replace(moved, EndInfo{originalId, kCutEnd}, EndInfo{pieceId, kCutEnd});
        std::ranges::sort(moved);
        piece.setJoinAtEnd(kCutEnd, moved);
        for (const EndInfo& other : farJoin) {
            CurveDriver* driver = other.id == originalId ? nullptr : doc.require(other.id).getCurveDriverForWrite();
            if (driver && !other.isAtSide()) {
                replaceInJoin(*driver, other.end, {originalId, kCutEnd}, {pieceId, kCutEnd});
            }
        }
    }
    for (const EndInfo& joined : Arr<EndInfo>(original.getSideJoins())) {
        auto* member = doc.get<FamilyInstance>(joined.id);
        CurveDriver* driver = member ? member->getCurveDriverForWrite() : nullptr;
        if (!driver || member->getStructType() != StructType::Beam) {
            continue;
        }
        const EndJoin& elems = driver->getElemsAtControlJoin(joined.end);
        const auto side = std::ranges::find(elems, originalId, &EndInfo::id);
        if (side == elems.end() ||
            original.getDriveCurve()->projectPoint(driver->getControlPnt(joined.end)).param <= cutParam) {
            continue;
        }
        replaceInJoin(*driver, joined.end, *side, {pieceId, side->end});
    }
}

/// Shortens a beam or brace to the cut, and makes the piece run from the cut to its former end.
void shortenAlongCurve(ADocument& doc, FamilyInstance& member, FamilyInstance& piece, const XYZ& point) {
    StructCurveDriverBase& original = *member.getStructCurveDriverBaseForWrite();
    StructCurveDriverBase& copy = *piece.getStructCurveDriverBaseForWrite();
    const double cutParam = original.getDriveCurve()->projectPoint(point).param;
    handOverJoins(doc, original, copy, cutParam);
    if (failed(original.setCurveEndParam(kCutEnd, cutParam)) || failed(copy.setCurveEndParam(0, cutParam))) {
        refusePoint();
    }
    // The location line meets the drive curve at the cut.
    original.setLocationLineOffset(kCutEnd, {});
    copy.setLocationLineOffset(0, {});
    // What carried the far end now carries the piece's, and the cut rests on nothing.
    original.setStructRef(kInvalidId, kCutEnd);
    original.setStructRef(kInvalidId, kCutEnd + 2);
    copy.setStructRef(kInvalidId, 0);
    copy.setStructRef(kInvalidId, 2);
}

void shortenColumn(FamilyInstance& member, FamilyInstance& piece, double height) {
    const std::optional<LevelAndOffset> level = findBestMatchingLevel(member.getDocument(), height);
    const LevelAndOffset at = level.value_or(LevelAndOffset{kInvalidId, height});
    member.setRefElevation(kTopEnd, at.levelId, at.offset);
    piece.setRefElevation(kBaseEnd, at.levelId, at.offset);
    if (failed(member.followReferences()) || failed(piece.followReferences())) {
        refusePoint();
    }
}

void requireSplittable(const FamilyInstance& member, const XYZ& point) {
    if (!point.isFinite()) {
        throw ArgumentException("point", "A coordinate is not a finite number.");
    }
    if (member.isCurveDrivenFramer() || member.isCurveDrivenColumn()) {
        if (!member.getCurveDriver()->canSplit(point)) {
            refusePoint();
        }
    } else if (isVerticalColumn(member)) {
        const Interval span = FamInstUtil::getColumnLevelElevations(member);
        if (point.z < span.low + kShortCurveTolerance || point.z > span.high - kShortCurveTolerance) {
            refusePoint();
        }
    } else {
        throw ArgumentException("memberId", "Only a beam, a brace or a column can be split.");
    }
}

ElementId splitOnce(ADocument& doc, ElementId memberId, const XYZ& point) {
    FamilyInstance& member = doc.require<FamilyInstance>(memberId);
    requireSplittable(member, point);
    DLLAccess_Trabeon& module = DLLAccess_Trabeon::getInstance();
    const Map<ElementId, Plane> endReferencePlanes = findEndReferencePlanes(doc, member);
    ElementEvaluator evaluator(doc);
    ElementId pieceId;
    module.beginElementSplit(&doc, &member);
    try {
        FamilyInstance& piece = makePiece(doc, member);
        pieceId = piece.getId();
        if (isVerticalColumn(member)) {
            shortenColumn(member, piece, point.z);
        } else {
            shortenAlongCurve(doc, member, piece, point);
        }
        if (!module.addSplitElement(&doc, &member, pieceId)) {
            throw InvalidOperationException("This member cannot be split.");
        }
        // The finish finds the faces of the piece as they are, and puts back in place what followed the piece there.
        regenerate(doc);
        module.finishElementSplit(evaluator, endReferencePlanes);
    } catch (...) {
        module.cancelElementSplit();
        throw;
    }
    // The split is closed by now, and a failure here is left to the transaction.
    if (failed(evaluator.evaluate())) {
        throw InvalidOperationException("The split members could not be regenerated.");
    }
    return pieceId;
}

/// A truss is cut where the point lies along its base line; the part beyond the cut is a truss of its own.
ElementId splitTrussOnce(ADocument& doc, ElementId trussId, const XYZ& point) {
    DLLAccess_Trabeon& module = DLLAccess_Trabeon::getInstance();
    Element& truss = doc.require(trussId);
    if (!module.canSplitTrussElem(truss, point)) {
        throw ArgumentException("point", "A truss without a profile of its own can be split only between its ends.");
    }
    ElementId piece;
    if (failed(module.splitTrussElem(truss, doc, point, &piece))) {
        throw InvalidOperationException("This truss cannot be split.");
    }
    regenerate(doc);
    return piece;
}

Arr<ElementId> splitTruss(Project& project, ElementId trussId, const Arr<XYZ>& points) {
    return project.edit("Split", [&] {
        DLLAccess_Trabeon& module = DLLAccess_Trabeon::getInstance();
        Arr<ElementId> pieces;
        for (const XYZ& point : points) {
            ElementId part = trussId;
            for (const ElementId piece : pieces) {
                if (module.canSplitTrussElem(project.document().require(piece), point)) {
                    part = piece;
                }
            }
            pieces.push_back(splitTrussOnce(project.document(), part, point));
        }
        return pieces;
    });
}

/// An element of another kind is split as its helper says; one without a helper is no member, and cannot be split.
Arr<ElementId> splitByHelper(Project& project, ElementId elementId, const Arr<XYZ>& points) {
    return project.edit("Split", [&] {
        ADocument& doc = project.document();
        Arr<ElementId> pieces;
        for (const XYZ& point : points) {
            if (!point.isFinite()) {
                throw ArgumentException("point", "A coordinate is not a finite number.");
            }
            const Owner<SplitHelper> whole = createHelper<SplitHelper>(doc.require(elementId));
            const int holding = whole->findPieceHolding(pieces, point);
            const ElementId part =
                holding > 0 && holding <= static_cast<int>(pieces.size()) ? pieces[holding - 1] : elementId;
            const Owner<SplitHelper> helper = createHelper<SplitHelper>(doc.require(part));
            if (!helper || !helper->canSplit(point)) {
                throw ArgumentException("memberId", "This element cannot be split there.");
            }
            const Owner<SplitResult> cut = helper->split(point);
            if (!cut || !doc.getElement(cut->pieceId)) {
                throw InvalidOperationException("This element cannot be split.");
            }
            pieces.push_back(cut->pieceId);
            if (helper->regeneratesAfterEachCut()) {
                regenerate(doc);
            }
        }
        return pieces;
    });
}

}  // namespace

ElementId splitMember(Project& project, ElementId memberId, const XYZ& point) {
    return splitMember(project, memberId, Arr<XYZ>{point}).front();
}

Arr<ElementId> splitMember(Project& project, ElementId memberId, const Arr<XYZ>& points) {
    if (DLLAccess_Trabeon::getInstance().isTrussElement(project.document().getElement(memberId))) {
        return splitTruss(project, memberId, points);
    }
    if (createHelper<SplitHelper>(project.document().require(memberId))) {
        return splitByHelper(project, memberId, points);
    }
    project.get<FamilyInstance>(memberId);
    return project.edit("Split", [&] {
        Arr<ElementId> pieces;
        // Each cut splits the part that still holds the point.
        for (const XYZ& point : points) {
            ElementId part = memberId;
            for (const ElementId piece : pieces) {
                const auto& member = project.get<FamilyInstance>(piece);
                if (member.getCurveDriver() ? member.getCurveDriver()->canSplit(point)
                                            : FamInstUtil::getColumnLevelElevations(member).low < point.z) {
                    part = piece;
                }
            }
            pieces.push_back(splitOnce(project.document(), part, point));
        }
        return pieces;
    });
}

}  // namespace trabeon
