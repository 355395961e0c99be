// Brings the leaders of older documents up to what autofix came to do later: the top and base of a column follow the
// beams that meet them, and a beam links rigidly to the columns that it rests on.

#include "analysis/AnalyticalModel.h"
#include "analytical/autofix/AnalyticalAutofixTracker.h"
#include "analytical/cells/AnalyticalColumnCell.h"
#include "analytical/octree/AnalyticalOctreeNeighborHelper.h"
#include "analytical/octree/AnalyticalOctreeTracker.h"
#include "analytical/tracking/AnalyticalPretouchHelper.h"
#include "analytical/tracking/AnalyticalTrackUtil.h"
#include "database/ADocument.h"
#include "database/ids/CategoryId.h"
#include "database/upgrades/Upgrades.h"
#include "families/instances/FamilyInstance.h"
#include "settings/StructuralSettings.h"

namespace trabeon {

namespace {

/// The trackers name models, and older documents named the members: either is taken by the member's category.
bool isMemberOfCategory(const ADocument& doc, ElementId id, ElementId categoryId) {
    // Going through the parent lets a model's id and a member's id give the same answer. An id for
    // which no member is found belongs to no category.
    const Element* member = AnalyticalModel::getAnalyticalModelParent(doc.getElement(id));
    return member && member->getCategoryId() == categoryId;
}

// The result is a set of its own, so a caller may change the tracker while walking through it.
IdSet trackedOfCategory(const AnalyticalAutofixTracker& tracker, ElementId categoryId) {
    IdSet tracked;
    tracker.appendTrackedElemIds(tracked);
    std::erase_if(tracked, [&](ElementId id) { return !isMemberOfCategory(tracker.getDocument(), id, categoryId); });
    return tracked;
}

// Columns against beams

/// The beams near each column that has no top or no base leader yet.
Map<ElementId, IdSet> findBeamsAtColumnEnds(const ADocument& doc, const AnalyticalOctreeTracker& octree,
                                            const IdSet& columns) {
    const StructuralSettings* settings = StructuralSettings::getStructuralSettingsEvenIfInFamily(doc);
    AnalyticalOctreeNeighborOptions options;
    // Without settings the tolerance falls back to 1.0. The small addition keeps a beam that lies
    // just at the tolerance from being lost to rounding.
    options.m_tolerance = (settings ? settings->getToleranceAutofixZ() : 1.0) + kEpsilon;
    options.setUseOutlines(true).setDoFilter(true);
    // The search runs for all the columns at once, and the loop below only looks up each column's
    // share of the result.
    const AnalyticalOctreeNeighborHelper neighbors(&octree, options, columns);

    Map<ElementId, IdSet> beamsOfColumn;
    for (const ElementId id : columns) {
        const Element* element = doc.getElement(id);
        const auto* cell = dynamic_cast<const AnalyticalColumnCell*>(AnalyticalCell::getCell(element));
        // A column is left alone only when both of its leaders are elements. One with a top leader
        // and no base leader is still searched, as is one with neither.
        if (!dynamic_cast<const FamilyInstance*>(AnalyticalModel::getAnalyticalModelParent(element)) || !cell ||
            (cell->getTopLeader().isElement() && cell->getBottomLeader().isElement())) {
            continue;
        }
        const auto found = neighbors.getNeighborMap().find(id);
        if (found == neighbors.getNeighborMap().end()) {
            continue;
        }
        // The entry is made before a beam is found. A column whose neighbors are all walls
        // therefore stays in the map with an empty set, and its leaders are still worked out again
        // by the caller.
        IdSet& beams = beamsOfColumn[id];
        for (const ElementId neighbor : found->second) {
            if (isMemberOfCategory(doc, neighbor, CategoryId::structuralFraming)) {
                beams.insert(neighbor);
            }
        }
    }
    return beamsOfColumn;
}

/// Before, a column followed only floors in height.
void autofixColumnsAgainstBeams(ADocument& doc) {
    AnalyticalAutofixTracker* tracker = AnalyticalTrackUtil::getAnalyticalAutofixTracker(doc);
    const AnalyticalOctreeTracker* octree = AnalyticalTrackUtil::getAnalyticalOctreeTracker(doc);
    if (!tracker || !octree) {
        return;
    }
    // The neighbors of all columns are known before the first record changes.
    const Map<ElementId, IdSet> beamsOfColumn =
        findBeamsAtColumnEnds(doc, *octree, trackedOfCategory(*tracker, CategoryId::structuralColumns));

    AnalyticalPretouchHelper pretouch(*tracker);
    IdSet rerun;
    for (const auto& [column, beams] : beamsOfColumn) {
        // Each pair is recorded from both sides: the beams as leaders of the column, and the
        // column as a follower of each beam. The sides are independent, so a column without a
        // record can still become the follower of a beam that has one.
        if (tracker->getAnalyticalLeaderData(column)) {
            // The pretouch waits until there is a record to write, so a document without such
            // records does not have its tracker touched. It has to come before the writable record
            // is fetched.
            pretouch.pretouch();
            tracker->getAnalyticalLeaderDataFW(column)->addLeaders(false, beams);
            rerun.insert(column);
        }
        for (const ElementId beam : beams) {
            if (tracker->getAnalyticalLeaderData(beam)) {
                pretouch.pretouch();
                tracker->getAnalyticalLeaderDataFW(beam)->addFollower(false, column);
            }
        }
    }
    // The cells come in a second pass, when the leaders and followers of all pairs are in place.
    // The base step is marked only for a cell whose upgrade answers true.
    for (const ElementId column : rerun) {
        auto* cell = dynamic_cast<AnalyticalColumnCell*>(AnalyticalCell::getCellFW(doc.getElement(column)));
        if (cell && cell->upgradeVerticalLeadersForBeamAutodetect()) {
            cell->markBaseAnalyticalGStep();
        }
    }
}

// Beams against columns

/// Before, a beam had no rigid links.
void linkBeamsToUnjoinedColumns(ADocument& doc) {
    const AnalyticalAutofixTracker* tracker = AnalyticalTrackUtil::getAnalyticalAutofixTracker(doc);
    if (!tracker || !AnalyticalTrackUtil::getAnalyticalSetTracker(doc)) {
        return;
    }
    Map<ElementId, IdSet> columnsOfBeam;
    for (const ElementId beam : trackedOfCategory(*tracker, CategoryId::structuralFraming)) {
        // This makes an entry for each tracked beam, even for one without columns, so that its
        // model is also asked to update its links, with an empty set.
        IdSet& columns = columnsOfBeam[beam];
        // Columns come from two sources, the children of the beam and its leaders in the autofix
        // data. A column found in both is in the set once.
        for (const ElementId child : doc.viewChildren(beam)) {
            if (isMemberOfCategory(doc, child, CategoryId::structuralColumns)) {
                columns.insert(child);
            }
        }
        if (const AnalyticalLeaderData* data = tracker->getAnalyticalLeaderData(beam)) {
            for (const ElementId leader : data->getLeaders(true)) {
                if (isMemberOfCategory(doc, leader, CategoryId::structuralColumns)) {
                    columns.insert(leader);
                }
            }
        }
    }
    // The models change only after all columns have been gathered, so no update can disturb the
    // reading of children and leaders. An id that is not that of a model is passed over here.
    for (const auto& [beam, columns] : columnsOfBeam) {
        if (auto* model = dynamic_cast<AnalyticalModel*>(doc.getElement(beam))) {
            model->updateRigidLinks(columns);
        }
    }
}

const NumberedUpgrade kAutofixUpgrades[] = {
    {2385, onDocument(autofixColumnsAgainstBeams)},
    {2440, onDocument(linkBeamsToUnjoinedColumns)},
};

}  // namespace

}  // namespace trabeon
