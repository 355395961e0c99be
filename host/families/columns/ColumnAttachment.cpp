#include "families/columns/ColumnAttachment.h"

#include <algorithm>

#include "database/ADocument.h"
#include "database/Setter.h"
#include "database/deletion/DeletionArgs.h"
#include "database/failures/FailureMessage.h"
#include "database/regeneration/AfterExecutionCallback.h"
#include "database/regeneration/GeomStepList.h"
#include "essentials/datums/DatumPlane.h"
#include "families/FamilyFailures.h"
#include "families/drivers/JoinSetback.h"
#include "families/drivers/StructCurveDriverBase.h"
#include "families/instances/FamInstUserData.h"
#include "families/instances/FamilyInstance.h"
#include "families/solids/CutStructureWithPlaneGStep.h"
#include "foundation/Exceptions.h"
#include "geometry/intersection/SurfaceIntersection.h"
#include "geometry/loops/CurveLoop.h"
#include "geometry/solids/Sweeps.h"
#include "graphics/GRep.h"
#include "graphics/GVisitor.h"

namespace brelm {

const PersistentClass<ColumnAttachment, Cell> ColumnAttachment::kClass{
    "ColumnAttachment",
    Version{1},
    {
        field("m_end", &ColumnAttachment::m_end),
        field("m_targetId", &ColumnAttachment::m_targetId),
        field("m_cutStyle", &ColumnAttachment::m_cutStyle),
        field("m_justification", &ColumnAttachment::m_justification),
        field("m_offset", &ColumnAttachment::m_offset),
    }};

namespace {

/// Cuts the attached end of a vertical column along the face. A slanted column has cut steps of its own.
class CutAttachedColumnHpr : public CutStructureWithPlaneHpr {
public:
    static const PersistentClass<CutAttachedColumnHpr, CutStructureWithPlaneHpr> kClass;

    void addStepParents(Arr<Atom>& parents, const Element& column, ElementId targetId) const override {
        if (const ColumnAttachment* attachment = ColumnAttachment::getColumnAttachment(column, targetId)) {
            attachment->getTargetParents(parents);
        }
    }

    std::optional<Plane> getCutPlane(const Element& column, ElementId targetId) const override {
        const ColumnAttachment& attachment = *ColumnAttachment::getColumnAttachment(column, targetId);
        const std::optional<CenterHit> hit = attachment.calculateCenterHitInfo();
        const double gap = attachment.getOffset() * (attachment.getEnd() == kTopEnd ? -1 : 1);
        return hit ? std::optional(Plane(hit->normal, hit->point + kZAxis * gap)) : std::nullopt;
    }

    bool isValidCutter(const Element& column, ElementId targetId) const override {
        return ColumnAttachment::getColumnAttachment(column, targetId) &&
               !static_cast<const FamilyInstance&>(column).isSlantedColumn();
    }
};

const PersistentClass<CutAttachedColumnHpr, CutStructureWithPlaneHpr> CutAttachedColumnHpr::kClass{
    "CutAttachedColumnHpr"};

template <class Test>
const ColumnAttachment* findAttachment(const Element& column, const Test& isWanted) {
    for (const Owner<Cell>& cell : column.getCells()) {
        const auto* attachment = classCast<const ColumnAttachment*>(cell.get());
        if (attachment && isWanted(*attachment)) {
            return attachment;
        }
    }
    return nullptr;
}

/// What the target is like now, which inside a pass its stored graphics may not be. A member counts by its box: its own
/// solid may be waiting for the column.
OwnerArr<Geometry> currentSolidsOf(const Element& target) {
    OwnerArr<Geometry> solids;
    const auto* instance = classCast<const FamilyInstance*>(&target);
    const StructCurveDriverBase* driver = instance ? instance->getStructCurveDriverBase() : nullptr;
    if (driver) {
        const std::array<XYZ, 4> corners = driver->getSection(0).getCorners();
        OwnerArr<CurveLoop> profile;
        profile.push_back(CurveLoop::polygon({corners.begin(), corners.end()}).copy());
        solids.push_back(createSweep(profile, driver->getInsertionCurve()));
    } else if (instance && !instance->isInPlace()) {
        if (solids.emplace_back(createBox(instance->getLocalBox()))) {
            solids.back()->transform(instance->getTrf());
        }
    } else if (target.getGeomSteps() && target.getGeomSteps()->hasBRepGSteps()) {
        for (const StepSolid& solid : target.getGeomSteps()->getSolids()) {
            solids.push_back(solid.geometry->copy());
        }
    } else if (target.getGRep()) {
        for (const PlacedNode<Geometry>& placed : parseForGeometry(*target.getGRep())) {
            solids.push_back(placed.copyInPlace());
        }
    }
    std::erase(solids, nullptr);
    return solids;
}

/// The first face that the ray runs into.
std::optional<CenterHit> castRay(const Element& target, const XYZ& from, const XYZ& direction) {
    const GLine ray = GLine::unbound(from, direction);
    std::optional<CenterHit> first;
    double nearest = kHuge;
    const auto consider = [&](const SurfaceCrossing& crossing, const XYZ& normal) {
        if (crossing.param > kShortCurveTolerance && crossing.param < nearest && normal.dot(direction) < 0) {
            nearest = crossing.param;
            first = {crossing.point, normal};
        }
    };
    if (const auto* datum = classCast<const DatumPlane*>(&target); datum && datum->getPlane()) {
        const Plane plane = *datum->getPlane();
        for (const SurfaceCrossing& crossing : intersectSurfWithCurve(plane, ray, Extent::Unbounded).points) {
            consider(crossing, plane.getNorm() * (plane.getNorm().dot(direction) < 0 ? 1 : -1));
        }
        return first;
    }
    for (const Owner<Geometry>& solid : currentSolidsOf(target)) {
        for (const Face* face : std::as_const(*solid).getFaces()) {
            for (const SurfaceCrossing& crossing :
                 intersectSurfWithCurve(face->getSurface(), ray, Extent::Unbounded).points) {
                if (face->pntxyzWithinFace(crossing.point).isWithin()) {
                    consider(crossing, face->normalAt(crossing.point));
                }
            }
        }
    }
    return first;
}

std::optional<CenterHit> findCenterHit(const FamilyInstance& column, int end, const Element& target) {
    const std::array<XYZ, 2> ends = column.getEnds();
    return castRay(target, ends[1 - end], (ends[end] - ends[1 - end]).unit());
}

void updateAttachmentCut(FamilyInstance& column, const ColumnAttachment& attachment) {
    const ColumnJustification justification = attachment.getJustification();
    const bool isCut = justification == ColumnJustification::Tangent ||
                       (attachment.getCutStyle() == ColumnAttachmentCutStyle::CutColumn &&
                        justification != ColumnJustification::Minimum);
    if (isCut && !column.isSlantedColumn()) {
        CutStructureWithPlaneGStep::addCutStructureWithPlaneGStep(column, attachment.getTargetId(), attachment.getEnd(),
                                                                  std::make_unique<CutAttachedColumnHpr>());
    } else {
        CutStructureWithPlaneGStep::removeCutStructureWithPlaneGStep(column, attachment.getTargetId());
    }
    column.markAtomTouched(AtomKind::verticalPosition);
    column.markAtomTouched(AtomKind::columnEndGeometry, attachment.getEnd());
}

}  // namespace

const ColumnAttachment* ColumnAttachment::getColumnAttachment(const Element& column, int end) {
    return findAttachment(
        column, [end](const ColumnAttachment& found) { return found.m_end == end && found.m_targetId.isValid(); });
}

const ColumnAttachment* ColumnAttachment::getColumnAttachment(const Element& column, ElementId targetId) {
    return findAttachment(column, [targetId](const ColumnAttachment& found) {
        return targetId.isValid() && found.m_targetId == targetId;
    });
}

ColumnAttachment* ColumnAttachment::getColumnAttachmentForWrite(Element& column, int end) {
    return const_cast<ColumnAttachment*>(getColumnAttachment(column, end));
}

void ColumnAttachment::addColumnAttachment(FamilyInstance& column, const Element& target, int end,
                                           const ColumnAttachmentOptions& options) {
    if (column.getStructType() != StructType::Column || column.isInPlace() || !isEndIndex(end) ||
        !std::isfinite(options.offset)) {
        throw ArgumentException("column", "Only the top or the base of a column can be attached, at a finite offset.");
    }
    const ColumnAttachment* other = getColumnAttachment(column, target.getId());
    if (&target == &column || (other && other->m_end != end) || !findCenterHit(column, end, target)) {
        throw ArgumentException("target", "This end of the column does not meet the element.");
    }
    removeColumnAttachment(column, end);
    auto attachment = std::make_unique<ColumnAttachment>();
    attachment->m_end = end;
    attachment->m_targetId = target.getId();
    attachment->m_cutStyle = options.cutStyle;
    attachment->m_justification = options.justification;
    attachment->m_offset = options.offset;
    updateAttachmentCut(column, column.addCell(std::move(attachment)));

    auto* instance = column.getDocument().get<FamilyInstance>(target.getId());
    if (instance && instance->isCurveDrivenFramer()) {
        CutPairGStep::addCutPairStep(
            column, target.getId(),
            {.isCut = options.cutStyle != ColumnAttachmentCutStyle::CutTarget, .byAttachment = true});
    }
    // A footing cannot follow the column that follows it.
    if (instance && instance->getFamInstUserData()) {
        instance->getUserData<FamInstUserData>()->checkAndDropAttachement(column.getId());
    }
}

void ColumnAttachment::removeColumnAttachment(FamilyInstance& column, int end) {
    const ColumnAttachment* attachment =
        findAttachment(column, [end](const ColumnAttachment& found) { return found.m_end == end; });
    if (!attachment) {
        return;
    }
    const ElementId targetId = attachment->m_targetId;
    column.removeCell(*attachment);
    CutStructureWithPlaneGStep::removeCutStructureWithPlaneGStep(column, targetId);
    if (const CutPairGStep* pair = CutPairGStep::getCutPairStep(column, targetId);
        pair && pair->getFlags().byAttachment) {
        CutPairGStep::removeCutPairStep(column, targetId);
    }
    column.markAtomTouched(AtomKind::verticalPosition);
    column.markAtomTouched(AtomKind::columnEndGeometry, end);
}

const FamilyInstance& ColumnAttachment::getColumn() const {
    return static_cast<const FamilyInstance&>(*getElement());
}

XYZ ColumnAttachment::getOutward() const {
    return getColumn().getPlacementNormal() * (m_end == kTopEnd ? 1 : -1);
}

const Element* ColumnAttachment::getOtherElement() const {
    return getDocument().getElement(m_targetId);
}

void ColumnAttachment::setJustification(ColumnJustification justification) {
    if (setField(*this, m_justification, justification)) {
        updateAttachmentCut(static_cast<FamilyInstance&>(*getElement()), *this);
    }
}

std::optional<CenterHit> ColumnAttachment::calculateCenterHitInfo() const {
    const Element* target = getOtherElement();
    return target ? findCenterHit(getColumn(), m_end, *target) : std::nullopt;
}

std::optional<XYZ> ColumnAttachment::findAttachedPoint() const {
    const std::optional<CenterHit> hit = calculateCenterHitInfo();
    if (!hit) {
        return std::nullopt;
    }
    const FamilyInstance& column = getColumn();
    const XYZ outward = getOutward();
    // How much further than the axis each corner of the section runs before it reaches the face.
    Interval reach;
    for (int i = 0; i < 4 && !column.getLocalBox().isEmpty(); ++i) {
        const XYZ corner = column.getTrf().transformPoint(column.getLocalBox().getCorner(i));
        const XYZ aside = vecDecompose(corner - column.getInstanceOrigin(), outward).across;
        reach.add(-aside.dot(hit->normal) / outward.dot(hit->normal));
    }
    const double beyond = m_justification == ColumnJustification::Minimum   ? reach.low
                          : m_justification == ColumnJustification::Maximum ? reach.high
                                                                            : 0;
    return hit->point + outward * (beyond - m_offset);
}

void ColumnAttachment::getTargetParents(Arr<Atom>& parents) const {
    const Element* target = getOtherElement();
    if (const auto* datum = classCast<const DatumPlane*>(target)) {
        parents.push_back(datum->getPlaneAtom());
    } else if (const auto* instance = classCast<const FamilyInstance*>(target); instance && !instance->isInPlace()) {
        addSetbackParentsOf(*instance, parents);
    } else if (target) {
        parents.push_back(GeomStepList::snapshotAtom(*target, GStepType::finishing));
    }
}

void ColumnAttachment::addDeletionParents(DeletionParents& parents) const {
    parents.addWatched(m_targetId);
}

void ColumnAttachment::updateForDeletion(UpdateForDeletionArgs& args) {
    if (args.isDeleted(m_targetId)) {
        setField(*this, m_targetId, kInvalidId, AtomKind::verticalPosition);
    }
}

void dropMissedColumnAttachments(const FamilyInstance& column) {
    for (const int end : {kBaseEnd, kTopEnd}) {
        const ColumnAttachment* attachment =
            findAttachment(column, [end](const ColumnAttachment& found) { return found.getEnd() == end; });
        if (!attachment || attachment->calculateCenterHitInfo()) {
            continue;
        }
        ADocument& doc = column.getDocument();
        if (attachment->getOtherElement()) {
            doc.postFailure(
                FailureMessage{FamilyFailures::ColumnMissesTarget, IdSet{column.getId(), attachment->getTargetId()}});
        }
        doc.postAfterExecutionCallback(std::make_unique<FunctionCallback>([id = column.getId(), end](ADocument& later) {
            if (auto* detached = later.get<FamilyInstance>(id)) {
                ColumnAttachment::removeColumnAttachment(*detached, end);
            }
            return Err::Ok;
        }));
    }
}

}  // namespace brelm
