// What the host asks about attachments to grids: may an instance attach to a grid, attach it, let go of an attachment,
// and, after regeneration, let go of what the instance no longer satisfies.

#include "columns/StructColumnUserData.h"
#include "database/ADocument.h"
#include "database/failures/FailureMessage.h"
#include "database/ids/CategoryId.h"
#include "essentials/datums/Grid.h"
#include "essentials/gridnet/GridAttachmentElementHelper.h"
#include "essentials/gridnet/GridNetTrackerCell.h"
#include "essentials/options/ElementGroup.h"
#include "families/instances/FamilyInstance.h"
#include "foundation/Diagnostics.h"
#include "grids/attachment/AttachmentData.h"
#include "grids/attachment/FootingAttachment.h"
#include "grids/attachment/GridAttUtils.h"
#include "grids/attachment/GridFilter.h"
#include "grids/tracker/GCSTracker.h"
#include "module/DLLAccess_TrabeonImpl.h"
#include "module/TrabeonFailures.h"

namespace trabeon {

namespace {

bool attachSlantedColumnToGrids(ADocument& doc, FamilyInstance& column, const IdSet& gridIds, IdSet* affectedIds);

/// Whether the user chose a location mark whose intersection does not hold the grid.
bool isRuledOutByChosenMark(const ADocument& doc, const Element& instance, ElementId gridId) {
    // Each thing that can be absent here, the cell, a chosen index, the tracker or the
    // intersection, ends in a null reference and so in false: without a choice no grid is ruled
    // out.
    const GridNetTrackerCell* cell = GridNetUtils::getTrackerCell(instance);
    const GCSTracker* tracker = GCSTracker::getGCSTracker(doc);
    const int chosen = cell ? cell->getUserSelectedGridIntersectionIndex() : -1;
    const GridIntRef* ref = chosen >= 0 && tracker ? tracker->getGridIntRef(instance.getId(), chosen) : nullptr;
    // With the chosen mark at the intersection of grids 10 and 12, grid 11 is ruled out, while 10
    // and 12 are not.
    return ref && ref->getGrids()[0] != gridId && ref->getGrids()[1] != gridId;
}

/// Adds a reference to each usable grid, in ascending order, and notes them.
void addGridRefs(const ADocument& doc, StructAttachInfo& att, const IdSet& gridIds, IdSet* affectedIds) {
    for (const ElementId id : gridIds) {
        // Grids that are not usable are skipped without notice, so the attachment can receive
        // fewer references than there are ids, and the affected set lists just those that were
        // added.
        if (const Grid* grid = GridAttUtils::getUsableGrid(doc, id)) {
            att.addRef(StructAttachInfo::makeGridRef(*grid));
            if (affectedIds) {
                affectedIds->insert(id);
            }
        }
    }
}

/// The grids that a new attachment gets: the filter's two, or those asked for less their parallel duplicates.
std::optional<IdSet> chooseNewGrids(const ADocument& doc, ElementId id, int end, const IdSet& candidates) {
    const GridFilter filter(doc, id, end);
    IdSet chosen;
    // More than two candidates need a choice, which can fail and then gives nothing. One or two
    // are taken as they are, and of two parallel duplicates one may go, so the result can hold a
    // single grid.
    if (candidates.size() > 2) {
        if (!filter.filterGrids(candidates, chosen)) {
            return std::nullopt;
        }
        return chosen;
    }
    chosen = candidates;
    filter.removeParallelDuplicates(chosen);
    return chosen;
}

/// The grids that join an attachment which has one: the partner of its grid among those asked for.
std::optional<IdSet> choosePartner(const ADocument& doc, ElementId id, int end, ElementId current,
                                   const IdSet& candidates) {
    // Among several candidates the filter looks for the partner and may find none. A single
    // candidate is taken without the filter, unless it is the grid already held, which would add
    // nothing.
    if (candidates.size() > 1) {
        IdSet chosen;
        if (!GridFilter(doc, id, end).choosePartnerGrid(current, candidates, chosen)) {
            return std::nullopt;
        }
        return chosen;
    }
    if (candidates.contains(current)) {
        return std::nullopt;
    }
    return candidates;
}

/// Fills the first attachment of the type, or a new one, with the grids chosen among the candidates. Nothing when the
/// element is placed on its grids already or no choice can be made; else the index of the attachment.
std::optional<int> attachToChosenGrids(ADocument& doc, Element& element, AttachmentData& data, JoinType type, int end,
                                       const IdSet& candidates, IdSet* affectedIds) {
    int index = data.getAttOfType(type);
    const StructAttachInfo* existing = data.getAtt(index);
    std::optional<IdSet> chosen;
    // Two references place the element fully, so there is nothing left to add. One asks for a
    // partner, and none leads to a fresh attachment.
    if (existing && existing->getNumRefs() >= 2) {
        return std::nullopt;
    }
    if (existing && existing->getNumRefs() == 1) {
        chosen = choosePartner(doc, element.getId(), end, existing->getRefOwnerId(0), candidates);
        if (!chosen) {
            return std::nullopt;
        }
    } else {
        // An attachment found here has no references. It is removed and a new one is appended
        // later, so the index can change. The removal comes before the choice and stands even if
        // the choice then fails.
        if (index >= 0) {
            data.removeAtt(index);
        }
        chosen = chooseNewGrids(doc, element.getId(), end, candidates);
        if (!chosen) {
            return std::nullopt;
        }
        // Added only once the grids are chosen, so a failed choice leaves no new empty attachment
        // behind.
        index = data.addAtt(std::make_unique<StructAttachInfo>(type));
    }
    // The index is valid on both paths, being that of the attachment found or of the one just
    // added. Write access pre-touches the element before the references go in.
    StructAttachInfo& att = *data.getAttForWrite(index);
    addGridRefs(doc, att, *chosen, affectedIds);
    if (affectedIds) {
        affectedIds->insert(element.getId());
    }
    // The orientation is updated after the references are in place, and the touch comes last, so
    // that the step which follows the attachment is marked for its final state.
    att.updateOrientationData(element);
    data.touchAttachment(index);
    return index;
}

bool attachSlantedColumnToGrids(ADocument& doc, FamilyInstance& column, const IdSet& gridIds, IdSet* affectedIds) {
    AttachmentData* data = getStructAttData(column);
    const auto* userData = column.getUserData<StructColumnUserData>();
    if (gridIds.empty() || !data || !userData) {
        return false;
    }
    bool attached = false;
    for (const int end : {0, 1}) {
        // Each end has its own setting, and an end that is not to attach to grids is left alone,
        // with any attachment it has.
        if (!userData->getAttachToGrid(end)) {
            continue;
        }
        const IdSet candidates = GridAttUtils::getGridsThroughSlantedColumnEnd(doc, column, end, gridIds);
        if (!candidates.empty()) {
            // The compound assignment evaluates its right side even when end 0 has attached
            // already, so end 1 gets its turn as well. One attached end makes the answer true.
            attached |= attachToChosenGrids(doc, column, *data, StructAttachInfo::joinTypeOfEnd(end), end, candidates,
                                            affectedIds)
                            .has_value();
        }
    }
    // Runs whether or not an end was attached, but not after the early return above.
    StructColumnUserData::updateCurveDrivenColumnType(column);
    return attached;
}

}  // namespace

bool DLLAccess_TrabeonImpl::isGridAttachableCategory(const Element& element) {
    const ElementId category = element.getCategoryId();
    // Looks at the category alone. AttachmentData::isCategoryAttachable is stricter: it also asks
    // for a family instance, or for a tracker cell on a node.
    return category == CategoryId::structuralColumns || category == CategoryId::structuralFoundations ||
           category == CategoryId::analyticalNodes;
}

bool DLLAccess_TrabeonImpl::canAttachInstanceToGrid(ADocument& doc, const Element& gridElement, ElementId instanceId) {
    const Element* instance = doc.getElement(instanceId);
    const LentHelper<GridAttachmentElementHelper> helper = GridAttachmentElementHelper::lend(instance);
    const auto* familyInstance = dynamic_cast<const FamilyInstance*>(instance);
    const auto* grid = dynamic_cast<const Grid*>(&gridElement);
    if (!helper || (familyInstance && familyInstance->isInPlace())) {
        return false;
    }
    // A slanted column is judged wholly by the helper function. The tests below, which work with a
    // single origin and the plain grid attachment, do not apply to it.
    if (familyInstance && familyInstance->isCurveDrivenColumnSlanted()) {
        return grid && GridAttUtils::canAttachSlantedColumnToGrid(doc, *grid, *familyInstance);
    }
    const AttachmentData* data = getStructAttData(*instance);
    if (!data || !grid) {
        return false;
    }
    if (const StructAttachInfo* existing = data->findAtt(JoinType::Grids)) {
        // Refuses when the attachment is full or holds this very grid. A single reference to
        // another grid leaves room for a second, so the tests go on.
        if (existing->getNumRefs() > 1 ||
            (existing->getNumRefs() == 1 && existing->getRefOwnerId(0) == grid->getId())) {
            return false;
        }
    }
    const Trf trf = helper->getTrf();
    // The plane passes through the instance's origin, at right angles to its own z axis. The grid
    // is reduced to its curve in that plane, and without a curve the origin stays empty and the
    // answer is false.
    const Plane plane(trf.transformVector(kZAxis), trf.origin);
    const Owner<GCurve> curve = GridAttUtils::makeProbe(*grid, JoinType::Grids).getCurveFromRef(0, doc, plane);
    const std::optional<XYZ> origin = curve ? helper->getOriginOnPlane(plane) : std::nullopt;
    if (!origin) {
        return false;
    }
    const CurveProjection foot = curve->projectPoint(*origin);
    // The origin must lie on the grid's curve. For a curve from (0, 0) to (10, 0) in the plane, an
    // origin at (4, 0) is its own foot and passes. One at (4, 1) has its foot at (4, 0) and fails,
    // and one at (12, 0) projects outside the curve.
    if (!foot.within || !vecAlmostEqual(*origin, foot.point) ||
        !GridAttUtils::instHasVerticalOverlapWithGrid(*helper, *grid, kEpsilon) ||
        !canReferenceOneWayGivenGroupRules(*instance, *grid)) {
        return false;
    }
    return !isRuledOutByChosenMark(doc, *instance, grid->getId());
}

bool DLLAccess_TrabeonImpl::attachInstanceToGrids(ADocument& doc, ElementId instanceId, const IdSet& gridIds,
                                                  IdSet* affectedIds) {
    Element* instance = doc.getElement(instanceId);
    const LentHelper<GridAttachmentElementHelper> helper = GridAttachmentElementHelper::lend(instance);
    if (!helper || gridIds.empty()) {
        return false;
    }
    // Slanted columns branch off before the test for detachment below, so that test does not hold
    // them back; their two ends have settings of their own.
    if (helper->isSlanted()) {
        auto* column = dynamic_cast<FamilyInstance*>(instance);
        return column && attachSlantedColumnToGrids(doc, *column, gridIds, affectedIds);
    }
    if (helper->isDetachedFromGrids()) {
        return false;
    }
    AttachmentData* data = getStructAttData(*instance);
    if (!data) {
        dbgWarn("No AttData in instance.");
        return false;
    }
    // The -1 means that the attachment belongs to no particular end. The answer is false when the
    // instance already has two grids or when no choice can be made.
    return attachToChosenGrids(doc, *instance, *data, JoinType::Grids, -1, gridIds, affectedIds).has_value();
}

void DLLAccess_TrabeonImpl::removeStructAttachment(Element& element, int end) {
    AttachmentData* data = getStructAttData(element);
    if (!data || end > 1) {
        return;
    }
    // A negative end means the plain grid attachment, 0 and 1 the attachment at that end. If there
    // is none of that type the index is -1, which removeAtt passes over.
    data->removeAtt(data->getAttOfType(end < 0 ? JoinType::Grids : StructAttachInfo::joinTypeOfEnd(end)));
}

void DLLAccess_TrabeonImpl::detachGroupMemberFromGrids(Element& instance, const IdSet& gridsToKeep) {
    AttachmentData* data = dynamic_cast<FamilyInstance*>(&instance) ? getStructAttData(instance) : nullptr;
    const int index = data ? data->getAttOfType(JoinType::Grids) : -1;
    if (index < 0) {
        return;
    }
    // Drops the references to grids outside the set to keep. If 10 and 12 are held and only 10 is
    // kept, the set holds 12 and the attachment lives on with 10.
    IdSet failing = data->detach(index, [&](ElementId owner) { return !gridsToKeep.contains(owner); });
    if (!failing.empty()) {
        // The instance is added only after the test for emptiness, as the set would otherwise
        // never be empty and a failure would be posted even when nothing was detached.
        failing.insert(instance.getId());
        instance.getDocument().postFailure(
            FailureMessage(JoinElementsFailures::StructGroupMemberWillDetachFromGrid, failing));
    }
}

void detachMovedAttachments(ADocument& doc, FamilyInstance& instance, const IdSet& changedIds) {
    AttachmentData* data = getStructAttData(instance);
    if (!data) {
        return;
    }
    // Backwards, because the entry at the index may be removed in the loop.
    for (int index = data->getNumAtt() - 1; index >= 0; --index) {
        const StructAttachInfo* att = data->getAtt(index);
        if (!att) {
            continue;
        }
        std::optional<XYZ> move;
        // A column attachment is checked on each call, whatever has changed. Attachments at the
        // top or base grids match neither branch, so their move stays empty and they are kept.
        if (att->getType() == JoinType::Column) {
            move = computeColumnAttachMoveVector(doc, instance, *att);
        } else if (att->getType() == JoinType::Grids) {
            const IdSet owners = att->getRefOwnerIds();
            // The move is worked out only if at least one of the attached grids is among the
            // changed elements.
            if (std::ranges::none_of(owners, [&](ElementId owner) { return changedIds.contains(owner); })) {
                continue;
            }
            move = GridAttUtils::computeMoveVectorAndUpdateData(doc, instance, index, true);
        }
        // A move that remains means that the instance is not where the attachment would put it, so
        // the attachment gives way and the instance stays. Moves no longer than kEpsilon count as
        // none.
        if (move && !vecIsNull(*move) && move->length() > kEpsilon) {
            data->removeAtt(index);
        }
    }
}

}  // namespace trabeon
