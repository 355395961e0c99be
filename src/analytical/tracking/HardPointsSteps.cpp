/*
 * Compares the hard points stored on beams with a fresh search and stores the new ones where they
 * differ. The first step takes the listed models, widens them to the beams they can affect, keeps
 * those whose result has changed and empties the list. The remaining ids travel in a callback that
 * puts them into the set tracker's request and touches the request atom. That atom is the parent
 * of the second step, which searches again for its own beam and saves the result in the framing
 * cell. Both steps use the same comparison, so a beam that is already up to date is not written.
 */
#include "analytical/tracking/HardPointsSteps.h"

#include <algorithm>

#include "analysis/AnalyticalModel.h"
#include "analytical/cells/AnalyticalFramingCell.h"
#include "analytical/octree/AnalyticalOctreeTracker.h"
#include "analytical/tracking/AnalyticalSetTracker.h"
#include "analytical/tracking/AnalyticalTrackUtil.h"
#include "database/ids/CategoryId.h"
#include "database/regeneration/AfterExecutionCallback.h"
#include "families/columns/ColumnAttachment.h"
#include "families/drivers/StructCurveDriverBase.h"
#include "families/instances/FamilyInstance.h"

namespace trabeon {

namespace {

// The two sets belong together: they come from one search, and are compared and saved as a pair.
struct FoundHardPoints {
    Set<double> params;
    IdSet connections;
};

/// Asks for the second pass.
class AnalyticalHardPointsAEC final : public AfterExecutionCallback {
public:
    // The callback owns its ids, because the set in the step that posts it is gone by the time it
    // runs.
    explicit AnalyticalHardPointsAEC(IdSet beamIds) : m_beamIds(std::move(beamIds)) {}

    Err operator()(ADocument& doc) override {
        if (AnalyticalSetTracker* sets = AnalyticalTrackUtil::getAnalyticalSetTracker(doc)) {
            // Clearing first leaves only the beams of this round in the request, with none from an
            // earlier one.
            sets->clearElemIdsForHardPoints();
            sets->addElemIdsToElemIdsForHardPoints(m_beamIds);
            // The second step has this atom as its parent, so without the touch the new request
            // would not set it going.
            doc.markAtomTouched(sets->getHardPointsRequestAtom());
        }
        return Err::Ok;
    }

private:
    IdSet m_beamIds;
};

/// Null unless it is the analytical model of a beam.
const AnalyticalFramingCell* framingCellOf(const AnalyticalModel* model) {
    return model && model->getCategoryId() == CategoryId::analyticalBeams ? model->getCell<AnalyticalFramingCell>()
                                                                          : nullptr;
}

// Accepts null, so callers can pass on the result of a lookup unchecked. Both flags must be set: a
// beam that wants hard points but is not tessellated is left out.
bool seeksHardPoints(const AnalyticalModel* model) {
    const AnalyticalFramingCell* cell = framingCellOf(model);
    return cell && cell->getHardPointsFlag() && cell->getTesselateFlag();
}

/// What the ends of a beam or brace are joined to, or those of a column attached to.
Arr<ElementId> elementsAtEnds(const FamilyInstance& member) {
    // A beam or brace can yield several ids for each end, a column at most one. A beam with two
    // references at end 0 and one at end 1 gives three ids. Duplicates stay in, and the set of the
    // caller absorbs them. Framing without a curve driver of this type gives none.
    const bool isFraming = member.getStructType() == StructType::Beam || member.getStructType() == StructType::Brace;
    const auto* driver = classCast<const StructCurveDriverBase*>(member.getCurveDriver());
    Arr<ElementId> ids;
    for (const int end : {0, 1}) {
        if (isFraming && driver) {
            std::ranges::copy(driver->getReferencedElements(end), std::back_inserter(ids));
        } else if (member.getStructType() == StructType::Column) {
            if (const ColumnAttachment* attachment = ColumnAttachment::getColumnAttachment(member, end)) {
                ids.push_back(attachment->getTargetId());
            }
        }
    }
    return ids;
}

/// Adds the beams whose hard points a change of this model can move: itself, and those that it ends on.
void addAffectedBeams(const ADocument& doc, const AnalyticalModel& model, IdSet& beamIds) {
    // A beam model without a framing cell ends the search, its neighbours included. Braces and
    // columns go on, as they can still move the hard points of a beam they end on.
    if (model.getCategoryId() == CategoryId::analyticalBeams && !framingCellOf(&model)) {
        return;
    }
    if (seeksHardPoints(&model)) {
        beamIds.insert(model.getId());
    }
    const auto* member = classCast<const FamilyInstance*>(model.getMember());
    for (const ElementId id : member ? elementsAtEnds(*member) : Arr<ElementId>{}) {
        const AnalyticalModel* other = AnalyticalModel::getAnalyticalModelFromElement(doc.getElement(id));
        // The search goes one level deep. If a column is attached to beam 20 with model 21, then
        // 21 is added when it seeks hard points, and the beams at the ends of 20 are not looked
        // at.
        if (seeksHardPoints(other)) {
            beamIds.insert(other->getId());
        }
    }
}

/// Nothing when the search fails, or finds what the beam has stored. A beam without neighbours has no hard points.
std::optional<FoundHardPoints> findChangedHardPoints(const ADocument& doc, ElementId beamId) {
    const AnalyticalFramingCell* cell = framingCellOf(doc.get<AnalyticalModel>(beamId));
    if (!cell) {
        return std::nullopt;
    }
    FoundHardPoints found;
    const Err err = cell->getRealHardPointsParams(found.params, found.connections);
    // NothingToDo counts as a finished search. A beam that has lost its last neighbour but still
    // stores points therefore differs, and gets the empty result saved. After any other failure
    // the stored points stay as they are.
    const bool searched = succeeded(err) || err == Err::NothingToDo;
    return searched && cell->hardPointsDiffer(found.params, found.connections) ? std::optional(found) : std::nullopt;
}

}  // namespace

bool concernsHardPoints(const ADocument& doc, ElementId id) {
    const auto* model = doc.get<AnalyticalModel>(id);
    const ElementId category = model ? model->getCategoryId() : kInvalidId;
    return category == CategoryId::analyticalBeams || category == CategoryId::analyticalBraces ||
           category == CategoryId::analyticalColumns;
}

// The first pass

bool AnalyticalHardPointsRegenStep::isAboutToDoNothing(const ADocument& doc) const {
    // Before the end of the transaction the step is passed over and its list keeps gathering. An
    // empty list also means nothing to do, because none_of is true for an empty range.
    const auto* sets = doc.get<AnalyticalSetTracker>(getElementId());
    return !sets || !AnalyticalTrackUtil::isAnalyticalSupportUpdateEnabled() || !sets->getEndOfTransaction() ||
           !AnalyticalTrackUtil::getAnalyticalOctreeTracker(doc) ||
           std::ranges::none_of(sets->getHardPointsElements(),
                                [&](ElementId id) { return concernsHardPoints(doc, id); });
}

Err AnalyticalHardPointsRegenStep::executeOrGetParents(ADocument& doc, Arr<Atom>* parents) {
    if (parents) {
        const AnalyticalOctreeTracker* octree = AnalyticalTrackUtil::getAnalyticalOctreeTracker(doc);
        const auto* sets = doc.get<AnalyticalSetTracker>(getElementId());
        if (octree && sets) {
            // The search reads the octree, so the octree update must come first. The hard points
            // list and the tracking atom bring in newly queued models, and the last atom wakes the
            // step at the end of the transaction.
            parents->insert(parents->end(),
                            {octree->getOctreeUpdateAtom(), sets->getTrackerSetSetAtom(AnalyticalSet_HardPoints),
                             sets->getTrackerSetSetAtom(AnalyticalSet_Tracking), sets->getEndOfTransactionAtom(true)});
        }
        return Err::Ok;
    }
    auto* tracker = doc.get<AnalyticalSetTracker>(getElementId());
    if (!tracker || !AnalyticalTrackUtil::getAnalyticalOctreeTracker(doc)) {
        setStepDidNothing();
        return Err::Ok;
    }
    AnalyticalSetTracker& sets = *tracker;
    IdSet beamIds;
    for (const ElementId id : sets.getHardPointsElements()) {
        if (concernsHardPoints(doc, id)) {
            // require() can be used here because concernsHardPoints has just found an analytical
            // model under this id.
            addAffectedBeams(doc, doc.require<AnalyticalModel>(id), beamIds);
        }
    }
    // Only the ids survive, not the results: of beams 4, 9 and 12 with a change at 9 alone, {9}
    // goes on, and the second pass searches for it again.
    std::erase_if(beamIds, [&](ElementId id) { return !findChangedHardPoints(doc, id); });
    // Cleared before the test below, so the list is also emptied when no beam has changed.
    sets.clearHardPointsElements();

    if (beamIds.empty()) {
        setStepDidNothing();
    } else {
        doc.postAfterExecutionCallback(std::make_unique<AnalyticalHardPointsAEC>(std::move(beamIds)));
    }
    return Err::Ok;
}

// The second pass

Err AnalyticalFindHardPointsRegenStep::executeOrGetParents(ADocument& doc, Arr<Atom>* parents) {
    if (parents) {
        if (const AnalyticalSetTracker* sets = AnalyticalTrackUtil::getAnalyticalSetTracker(doc)) {
            parents->push_back(sets->getHardPointsRequestAtom());
        }
        return Err::Ok;
    }
    if (const std::optional<FoundHardPoints> found = findChangedHardPoints(doc, getElementId())) {
        // The cell is opened for writing only after a difference has been found, so an unchanged
        // beam is not touched.
        auto* cell = doc.require(getElementId()).getCellForWrite<AnalyticalFramingCell>();
        cell->saveHardPointsParams(found->params, found->connections);
    }
    return Err::Ok;
}

}  // namespace trabeon
