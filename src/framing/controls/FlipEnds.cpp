/*
 * Reverses the curve of a beam or brace in place and then renumbers what is kept per end, so that
 * it stays at the same place in the model. The partners of the member's miters are gathered first;
 * after the curve is turned, flags, references, dependants, connection types, rotation,
 * justification and cuts follow. Swaps read both ends before they write either, because the first
 * write would otherwise destroy the value that the second needs. Miter partners are handled along
 * with the member's children, since their miters name the member by id and end.
 */
#include "framing/controls/FlipEnds.h"

#include "analysis/AnalyticalModel.h"
#include "connections/StructuralConnectionHandler.h"
#include "database/ADocument.h"
#include "database/modules/DLLAccess_LoadwiseDB.h"
#include "database/regeneration/GeomStepList.h"
#include "essentials/annotation/IndependentTag.h"
#include "families/drivers/FamInstCurveDriver.h"
#include "families/instances/FamilyInstance.h"
#include "families/positioning/GeomPosUtil.h"
#include "families/positioning/GeomPositioningCell.h"
#include "families/solids/CutStructureWithPlaneGStep.h"
#include "families/types/FamilySymbol.h"
#include "foundation/DebugModes.h"
#include "framing/StructFramUserData.h"
#include "framing/joins/JoinStatusUtil.h"
#include "framing/miters/BeamMiterGStep.h"
#include "trusses/TrussElement.h"

namespace trabeon {

namespace {

void swapBeamEndFlags(FamilyInstance& member) {
    // All flags are read first: a lock is refused on an end that is not mitered yet.
    const std::array<BeamEndStatus, 2> before{JoinStatusUtil::getBeamExtensionStatus(member, 0),
                                              JoinStatusUtil::getBeamExtensionStatus(member, 1)};
    // Each end takes the status that was read from the other, 1 - end.
    for (const int end : {0, 1}) {
        const BeamEndStatus& status = before[1 - end];
        setBeamExtendAtEnd(member, end, status.extended);
        setBeamSymbolicExtendedAtEnd(member, end, status.symbolicExtended);
        setBeamMiterAtEnd(member, end, status.miter);
        // Must follow the miter flag, so that the lock meets an end that is already mitered.
        setBeamMiterLockedAtEnd(member, end, status.miterLocked);
    }
}

/// Its end references, its join permissions and its own miter steps.
void swapFramingEndReferences(FamilyInstance& member) {
    // Needs a member with a curve driver, which the caller has checked before the flip.
    FamInstCurveDriver& driver = *member.getFamInstCurveDriverForWrite();
    if (driver.getEndRef(0) || driver.getEndRef(1)) {
        // Copied by value, since the driver that holds the references is about to be changed.
        const std::array<std::optional<Pick>, 2> refs{
            driver.getEndRef(0) ? std::optional(*driver.getEndRef(0)) : std::nullopt,
            driver.getEndRef(1) ? std::optional(*driver.getEndRef(1)) : std::nullopt};
        for (const int end : {1, 0}) {
            // An end whose opposite had no reference loses its own. With a reference only at end
            // 0, end 1 receives it first and end 0 is then cleared.
            refs[1 - end] ? driver.setEndRef(end, *refs[1 - end]) : driver.removeEndRef(end);
        }
    }
    const std::array<bool, 2> noJoin{driver.noJoinAtEnd(0), driver.noJoinAtEnd(1)};
    if (noJoin[0] != noJoin[1]) {
        driver.setNoJoinAtEnd(0, noJoin[1]);
        driver.setNoJoinAtEnd(1, noJoin[0]);
    }
    // Both steps are found before either is turned. Turned during the search, the step of end 0
    // would become that of end 1, could be found a second time and be turned back.
    Arr<BeamMiterGStep*> miters;
    for (const int end : {0, 1}) {
        if (BeamMiterGStep* step = BeamMiterGStep::getBeamMiterGStepForWrite(member, end)) {
            miters.push_back(step);
        }
    }
    for (BeamMiterGStep* step : miters) {
        step->setEnd(step->getEnd() == 0 ? 1 : 0);
    }
}

/// The partners of the member's miters, which are no dependants of it.
IdSet findMiterPartners(const FamilyInstance& member) {
    // A set, so that a partner met at both ends is listed once.
    IdSet partners;
    if (const GeomStepList* steps = member.getGeomSteps()) {
        for (const BeamMiterGStep* step : steps->findAll<BeamMiterGStep>()) {
            partners.insert(step->getOtherInfoAtMiter().id);
        }
    }
    return partners;
}

// Visits the member's children and miter partners and adjusts each by its type. Merging them in
// one set matters: an element visited twice would have its end index turned and then turned back.
void updateDependantsAfterFlip(ADocument& doc, FamilyInstance& member, const IdSet& miterPartners) {
    const ElementId memberId = member.getId();
    const ElementId modelId = member.getAnalyticalModel() ? member.getAnalyticalModel()->getId() : kInvalidId;
    IdSet dependants = miterPartners;
    const AscendingIdsView children = doc.viewChildren(memberId);
    dependants.insert(children.begin(), children.end());
    std::optional<Trf> mirror;
    for (const ElementId id : dependants) {
        Element* element = doc.getElement(id);
        if (auto* instance = dynamic_cast<FamilyInstance*>(element)) {
            // A brace that refers to the flipped member is detached at that end, unless it belongs
            // to a truss.
            if (instance->getStructType() == StructType::Brace && !TrussElement::isTrussMember(*instance)) {
                for (const int end : {0, 1}) {
                    const StructCurveDriverBase* driver = instance->getStructCurveDriverBase();
                    if (driver && driver->getStructRef(end) == memberId) {
                        instance->getCurveDriverForWrite()->structDetachEnd(end);
                    }
                }
            }
            // The partner's miter names the member together with its end, and that end has just
            // changed its number, so 0 becomes 1 and 1 becomes 0. The partner's own end stays.
            // Write access is asked for only when the step names this member.
            for (const int end : {0, 1}) {
                const BeamMiterGStep* step = BeamMiterGStep::getBeamMiterGStep(*instance, end);
                if (step && step->getOtherInfoAtMiter().id == memberId) {
                    EndInfo other = step->getOtherInfoAtMiter();
                    other.end ^= 1;
                    BeamMiterGStep::getBeamMiterGStepForWrite(*instance, end)->setOtherInfoAtMiter(other);
                }
            }
        } else if (auto* tag = dynamic_cast<IndependentTag*>(element)) {
            // Tags keep their place along the member, seen from its new start.
            if (!mirror && member.getCurveDriver()) {
                // The curve is already reversed, but the plane across its middle is the same
                // either way. On a straight member 10 long, a tag 2 from the old start moves to 8,
                // which is 2 from the new start. The mirror is computed for the first tag and
                // shared by the rest.
                const GCurve& curve = *member.getCurveDriver()->getDriveCurve();
                const double middle = curve.rawParam(0.5);
                mirror = Trf::mirror(curve.evaluate(middle), curve.getTangent(middle));
            }
            if (mirror) {
                tag->transform(*mirror);
            }
        } else if (auto* connection = dynamic_cast<StructuralConnectionHandler*>(element)) {
            const int end = connection->getSingleElementEndIndex();
            // Any other index names neither end and is left alone.
            if (end == 0 || end == 1) {
                connection->setSingleElementEndIndex(1 - end);
            }
        }
    }
    if (DebugModes::EnableOldAnalyticalModel.isEnabled() && modelId.isValid()) {
        DLLAccess_LoadwiseDB::getInstance().updateAnalyticalModelAfterFlip(doc, modelId);
    }
}

// Hands each end the other's value: 3 and 5 become 5 and 3. Equal values cause no write. The
// values come in as copies, so the setter may overwrite their source.
template <class Value>
void swapValues(Value first, Value second, const std::function<void(int, Value)>& set) {
    if (first != second) {
        set(0, second);
        set(1, first);
    }
}

// Left and right are told by the direction of the curve, so reversing it exchanges them; the other
// values name no side and stay.
YJustification mirroredJustification(YJustification justification) {
    switch (justification) {
        case YJustification::Left: return YJustification::Right;
        case YJustification::Right: return YJustification::Left;
        default: return justification;
    }
}

bool isSideJustified(YJustification justification) {
    return justification == YJustification::Left || justification == YJustification::Right;
}

/// Offsets and justifications to the side change sides, and what each end has goes to the other.
void swapGeomPositioningEnds(FamilyInstance& member) {
    const GeomPositioningCell* cell = member.getCell<GeomPositioningCell>();
    if (!cell) {
        return;
    }
    // If the ends are not independent, only the first end's offset and justification are turned
    // below.
    const bool independent = cell->getYZJustification() == YZJustification::Independent;
    const std::array<double, 2> extensions{cell->getExtension(0), cell->getExtension(1)};
    const std::array<double, 2> cutbacks{cell->getCutback(0), cell->getCutback(1)};
    const std::array<double, 2> yOffsets{cell->getYOffset(0), cell->getYOffset(1)};
    const std::array<double, 2> zOffsets{cell->getZOffset(0), cell->getZOffset(1)};
    const std::array<YJustification, 2> yJustifications{cell->getYJustification(0), cell->getYJustification(1)};
    const std::array<ZJustification, 2> zJustifications{cell->getZJustification(0), cell->getZJustification(1)};
    // True if the flip matters even without independent ends: the extensions or cutbacks differ,
    // or the first end is set to one side.
    const bool isAsymmetric = !almostEqual(extensions[0], extensions[1]) || !almostEqual(cutbacks[0], cutbacks[1]) ||
                              std::abs(yOffsets[0]) > kEpsilon || isSideJustified(yJustifications[0]);
    // Equal offsets to the side are not enough, they must also be zero: 1 at both ends has to
    // become -1 at both.
    const bool endsAgree = std::abs(yOffsets[1]) <= kEpsilon && almostEqual(yOffsets[0], yOffsets[1]) &&
                           almostEqual(zOffsets[0], zOffsets[1]) && yJustifications[0] == yJustifications[1] &&
                           zJustifications[0] == zJustifications[1];
    if (!isAsymmetric && (!independent || endsAgree)) {
        return;
    }
    GeomPositioningCell& writable = *member.getCellForWrite<GeomPositioningCell>();
    // Extensions and cutbacks run along the member, so they change ends without changing sign, and
    // only where the element has them enabled.
    if (GeomPosUtil::isParameterizedJoinCutbackEnabledForElement(member)) {
        swapValues<double>(extensions[0], extensions[1], [&](int end, double v) { writable.setExtension(end, v); });
        swapValues<double>(cutbacks[0], cutbacks[1], [&](int end, double v) { writable.setCutback(end, v); });
    }
    if (std::abs(yOffsets[0]) > kEpsilon) {
        writable.setYOffset(0, -yOffsets[0]);
    }
    if (isSideJustified(yJustifications[0])) {
        writable.setYJustification(0, mirroredJustification(yJustifications[0]));
    }
    if (!independent) {
        return;
    }
    // From the values before the first end's were turned: each end takes the other's, seen from the other side.
    if (!(std::abs(yOffsets[1]) <= kEpsilon && almostEqual(yOffsets[0], yOffsets[1]))) {
        // With offsets of 2 and -1, the first end gets 1 and the second -2. This replaces the
        // value written to the first end above.
        writable.setYOffset(0, -yOffsets[1]);
        writable.setYOffset(1, -yOffsets[0]);
    }
    // Height does not depend on which way the member runs, so these keep their sign.
    swapValues<double>(zOffsets[0], zOffsets[1], [&](int end, double v) { writable.setZOffset(end, v); });
    // Left at the first end and right at the second come out unchanged, because the swap and the
    // mirroring cancel each other.
    writable.setYJustification(0, mirroredJustification(yJustifications[1]));
    writable.setYJustification(1, mirroredJustification(yJustifications[0]));
    swapValues<ZJustification>(zJustifications[0], zJustifications[1],
                               [&](int end, ZJustification v) { writable.setZJustification(end, v); });
}

// Steps without a valid end index are left out. The writable steps are gathered by id before any
// is turned, so the search runs over unchanged ends.
void turnCutEnds(FamilyInstance& member) {
    Arr<CutStructureWithPlaneGStep*> cuts;
    for (const CutStructureWithPlaneGStep* step :
         CutStructureWithPlaneGStep::getAllCutStructureWithPlaneGSteps(member)) {
        if (isEndIndex(step->getEnd())) {
            cuts.push_back(static_cast<CutStructureWithPlaneGStep*>(
                member.getGeomStepsForWrite().findGStepForWrite(step->getId())));
        }
    }
    for (CutStructureWithPlaneGStep* step : cuts) {
        step->setEnd(1 - step->getEnd());
    }
}

}  // namespace

bool canFlipStructFramingEnds(const Element& element) {
    const auto* instance = dynamic_cast<const FamilyInstance*>(&element);
    if (!instance ||
        instance->getComputedSymbol().getSymbolFamily().getStructMaterialType() == StructuralMaterialType::Concrete) {
        return false;
    }
    const StructType type = instance->getStructType();
    const FamInstCurveDriver* driver = instance->getFamInstCurveDriver();
    // Requiring a driver with a drive curve here is what lets the flip use both without further
    // tests.
    if ((type != StructType::Beam && type != StructType::Brace) || !driver || !driver->getDriveCurve()) {
        return false;
    }
    // Nothing binds the justification's parameters to others here, so only the kind of curve can forbid it.
    const CurveType curve = driver->getInsertionCurve().curveType();
    // The insertion curve is tested, though it is the drive curve that gets reversed.
    return curve == CurveType::Line || curve == CurveType::Arc || curve == CurveType::Ellipse;
}

Err flipStructFramingEnds(Element& element) {
    auto* member = dynamic_cast<FamilyInstance*>(&element);
    if (!member || !canFlipStructFramingEnds(*member) || !member->getFamInstCurveDriver()) {
        return Err::Ok;
    }
    ADocument& doc = member->getDocument();
    member->preTouchElement();
    // Gathered before anything changes, because the partners also have to be touched ahead of the
    // first edit to them.
    const IdSet miterPartners = findMiterPartners(*member);
    for (const ElementId partnerId : miterPartners) {
        if (Element* partner = doc.getElement(partnerId)) {
            partner->preTouchElement();
        }
    }
    FamInstCurveDriver& driver = *member->getFamInstCurveDriverForWrite();
    // From here on end 0 is the place that was end 1, and the steps below bring the stored data
    // into line with that.
    driver.setCurve(driver.getDriveCurve()->createReversed());
    driver.flipSideJoinSides();
    if (member->getStructType() == StructType::Beam) {
        swapBeamEndFlags(*member);
    }
    // Joins and setbacks are dropped at both ends, not exchanged, before the references and join
    // permissions are swapped.
    for (const int end : {0, 1}) {
        member->getFamInstCurveDriverForWrite()->detachFromJoinedElems(end);
        member->getFamInstCurveDriverForWrite()->resetSetback(end);
    }
    swapFramingEndReferences(*member);
    updateDependantsAfterFlip(doc, *member, miterPartners);
    // Only a member without a host is flipped in y, and only if its family offers that flip.
    if (!member->getHostId().isValid() && member->getComputedSymbol().getSymbolFamily().getTraits().hasFlipYControl) {
        member->flipY();
    }
    if (auto* data = member->getUserData<StructFramUserData>();
        data && data->getConnectionType(0) != data->getConnectionType(1)) {
        const std::array<ElementId, 2> types{data->getConnectionType(0), data->getConnectionType(1)};
        data->setConnectionType(0, types[1]);
        data->setConnectionType(1, types[0]);
    }
    StructCurveDriverBase& structDriver = *member->getStructCurveDriverBaseForWrite();
    // The axis now runs the other way, so the same turn in space has the opposite sign: 30 becomes
    // -30.
    if (structDriver.getUserRotationValue() != 0.0) {
        structDriver.setUserRotationValue(-structDriver.getUserRotationValue());
    }
    swapGeomPositioningEnds(*member);
    if (AnalyticalModel* model = member->getAnalyticalModelForWrite()) {
        DLLAccess_LoadwiseDB::getInstance().flipAnalyticalModel(*model);
    }
    turnCutEnds(*member);
    return Err::Ok;
}

}  // namespace trabeon
