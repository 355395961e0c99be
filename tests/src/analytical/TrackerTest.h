// A project in which to place members, and short ways to read what its analytical trackers hold.
#pragma once

#include <algorithm>

#include "analysis/AnalyticalModel.h"
#include "analytical/octree/AnalyticalOctreeTracker.h"
#include "analytical/tracking/AnalyticalSetTracker.h"
#include "analytical/tracking/AnalyticalTrackUtil.h"
#include "app/Building.h"
#include "app/Datums.h"
#include "app/Families.h"
#include "app/Members.h"
#include "app/Settings.h"
#include "database/failures/PostedWarnings.h"
#include "database/ids/ParamId.h"
#include "support/ModelTest.h"

namespace trabeon {

// Places members with shared types and reads back what the analytical trackers record about them.
// The placing methods answer the id of the analytical model, not of the member, because the sets
// and the octree are asked by that id; modelOf and memberOf convert between the two. The trackers
// are looked up in the document on each call, so the fixture keeps no reference to one between
// edits.
class TrackerTest : public ModelTest {
protected:
    // These answer the id of the new member's analytical model.

    ElementId column(double x, double y, double base = 0, double top = 10) {
        // Both heights are absolute: a base of 10 with a top of 20 gives a column 10 high.
        return modelOf(placeColumn(project, m_columnType, {x, y, base}, top));
    }
    ElementId beam(const XYZ& start, const XYZ& end) { return modelOf(placeBeam(project, beamType, start, end)); }
    ElementId wall(const XYZ& start, const XYZ& end) { return modelOf(placeWall(project, m_wallType, start, end, 10)); }
    ElementId floor(const XYZ& corner, const XYZ& opposite) {
        return modelOf(placeFloor(project, m_floorType, corner, opposite));
    }

    ElementId modelOf(ElementId memberId) const { return project.get(memberId).getAnalyticalModelId(); }
    ElementId memberOf(ElementId modelId) const { return project.get<AnalyticalModel>(modelId).getElementId(); }

    AnalyticalSetTracker& sets() { return *AnalyticalTrackUtil::getAnalyticalSetTracker(doc()); }
    IdSet list(AnalyticalSet_e set) {
        // The changed elements have a getter of their own; the other sets are read by their
        // enumerator. The answer is a copy, so lists taken before and after an edit can be
        // compared.
        return (set == AnalyticalSet_Changed ? sets().getChangedElements() : sets().getElemIds(set)).toSet();
    }
    const AnalyticalOctreeTracker& octreeTracker() { return *AnalyticalTrackUtil::getAnalyticalOctreeTracker(doc()); }
    const AnalyticalOctreeContainer& octree() { return *octreeTracker().getOctreeContainer(); }
    OctreePaths cellsOf(ElementId id) {
        // The id must have an entry in the cell map, so ask only for elements that the octree
        // holds.
        const OctreeCellPaths& cells = octree().getCellMap().at(id).m_cells;
        return {cells.begin(), cells.end()};
    }

    /// The elements on which the warnings of the type stand.
    IdSet warned(WarningType type) {
        IdSet ids;
        for (const PostedWarning* warning : PostedWarnings::of(doc()).getOfType(type)) {
            // One set gathers the elements of all the warnings, so an element named by two of them
            // appears once.
            warning->elemsPosted(ids);
        }
        return ids;
    }
    Arr<AString> journalTexts(JournalEntry::Kind kind) const {
        Arr<AString> texts;
        for (const JournalEntry& entry : journal()) {
            if (entry.kind == kind) {
                // Texts keep the order of the journal, and repeated ones stay.
                texts.push_back(entry.text);
            }
        }
        return texts;
    }
    // Takes a pointer to the setter, so one method serves each setting that is a plain bool.
    void switchOn(void (StructuralSettings::*setter)(bool)) {
        changeStructuralSettings(project, [&](StructuralSettings& settings) { (settings.*setter)(true); });
    }

    // Members are initialised in the order declared, so the level exists before the types, and all
    // of them before a test's body runs.
    ElementId ground = addLevel(project, "Ground", 0);
    ElementId beamType = addRectangularType(project, MemberKind::Framing, 1, 1);

private:
    ElementId m_columnType = addRectangularType(project, MemberKind::Column, 1, 1);
    ElementId m_wallType = addWallType(project, "Wall", 1);
    ElementId m_floorType = addFloorType(project, "Slab", 1);
};

}  // namespace trabeon
