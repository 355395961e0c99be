// What edits put on the set tracker's lists, and what the end of a transaction makes of them.

#include "analysis/AnalyticalModelStick.h"
#include "analytical/cells/AnalyticalFramingCell.h"
#include "analytical/supports/AnalyticalSupportTracker.h"
#include "app/AnalyticalChecks.h"
#include "database/modules/DLLAccess_Trabeon.h"
#include "foundation/FaultInjection.h"
#include "foundation/Options.h"
#include "foundation/ScopeGuard.h"
#include "src/analytical/TrackerTest.h"

namespace trabeon {
namespace {

// The tests edit members through the project and then read which of them wait on the set tracker's
// lists. The lists hold ids of analytical models, so a test that moves or removes a member goes
// through memberOf first. storedX gives the position that the octree has on file, which can lag
// behind the element while updating is off.
class WorkLists : public TrackerTest {
protected:
    double storedX(ElementId id) { return octree().getOutline(id)->min.x; }
    void setReleases(ElementId id, ReleaseType start, ReleaseType end) {
        project.set(id, ParamId::startReleaseType, start);
        project.set(id, ParamId::endReleaseType, end);
    }
};

TEST_F(WorkLists, KeepWhatTheChecksOnDemandWillNeed) {
    const IdSet ids{column(10, 10), column(50, 50)};
    // The octree update runs with the edit itself and so leaves its list empty, and plain columns
    // ask for no hard points. The lists in kept wait for checks that have not been asked for.
    for (const auto set : {AnalyticalSet_OctreeUpdate, AnalyticalSet_HardPoints}) {
        EXPECT_EQ(list(set), IdSet{}) << set;
    }
    const std::array kept{AnalyticalSet_Changed, AnalyticalSet_FindSupportNeighbor, AnalyticalSet_SupportUpdate,
                          AnalyticalSet_SupportCheck, AnalyticalSet_ConsistencyUpdate};
    for (const auto set : kept) {
        EXPECT_EQ(list(set), ids) << set;
    }
    // What the tracker holds only during a transaction must be gone once it ends: the flag, the
    // updated elements and the outlines.
    EXPECT_FALSE(sets().getEndOfTransaction());
    EXPECT_TRUE(sets().getUpdatedElements().empty());
    EXPECT_EQ(octreeTracker().getAnalyticalOutline(*ids.begin()), nullptr);

    // Removing the physical member takes its model off each of these lists. The set is ordered, so
    // begin and rbegin are the lower and the higher of the two ids.
    project.remove(memberOf(*ids.begin()));
    for (const auto set : kept) {
        EXPECT_EQ(list(set), IdSet{*ids.rbegin()}) << set;
    }
}

// The support tracker keeps the members that it finds more work for until that work is handed on, and does not filter
// them when members go: of a member that goes first, the work is not handed on, so the lists name only what is there.
TEST_F(WorkLists, WorkFoundForAMemberThatGoesBeforeItIsHandedOnStaysBehind) {
    const ElementId kept = column(10, 10);
    const ElementId gone = column(50, 50);
    project.edit("Queue and delete", [&] {
        AnalyticalSupportTracker& supports = *AnalyticalTrackUtil::getAnalyticalSupportTracker(doc());
        supports.addSupplementalElemIds(AnalyticalSet_SupportCheck, {kept, gone});
        supports.addSupplementalElemIds(AnalyticalSet_ConsistencyUpdate, {kept, gone});
        project.remove(memberOf(gone));
    });
    EXPECT_EQ(list(AnalyticalSet_SupportCheck), IdSet{kept});
    EXPECT_EQ(list(AnalyticalSet_ConsistencyUpdate), IdSet{kept});
}

TEST_F(WorkLists, AParameterQueuesOnlyTheStagesThatReadIt) {
    const ElementId id = beam({10, 10, 10}, {30, 10, 10});
    // Returns the numbers of the lists that hold the beam after a change. It empties the lists
    // first, so that nothing from placing the beam counts, and reads them inside the edit, since
    // the end of the transaction works some of them off again.
    const auto listsAfter = [&](const std::function<void()>& change) {
        Set<int> holding;
        project.edit("Change", [&] {
            for (int set = AnalyticalSet_OctreeUpdate; set <= AnalyticalSet_HardPoints; ++set) {
                sets().clearSet(AnalyticalSet_e(set));
            }
            change();
            // The changes reach the lists in regeneration, so this must come before reading them.
            doc().regenerate();
            for (int set = AnalyticalSet_OctreeUpdate; set <= AnalyticalSet_HardPoints; ++set) {
                if (list(AnalyticalSet_e(set)).contains(id)) {
                    holding.insert(set);
                }
            }
        });
        return holding;
    };
    const auto touching = [&](ElementId paramId) {
        // Marks the parameter without changing its value, so that the parameter's id alone decides
        // which lists take the beam.
        return listsAfter([&] { project.get(id).markParameterTouched(paramId); });
    };
    EXPECT_EQ(touching(ParamId::phaseDemolished), Set<int>{AnalyticalSet_SupportCheck});
    EXPECT_EQ(touching(ParamId::endReleaseMz), Set<int>{AnalyticalSet_ConsistencyUpdate});
    EXPECT_EQ(touching(ParamId::beamEndAlignmentMethod), Set<int>{AnalyticalSet_Autofix});
    EXPECT_EQ(touching(ParamId::useHardPoints), Set<int>{AnalyticalSet_HardPoints});
    // Really setting a release reaches six lists, where touching endReleaseMz reached one. Moving
    // the member reaches the same six and list 10 as well.
    EXPECT_EQ(listsAfter([&] { project.set(id, ParamId::startReleaseType, ReleaseType::Fixed); }),
              (Set<int>{4, 5, 6, 7, 8, 9}));
    EXPECT_EQ(listsAfter([&] { project.move(memberOf(id), {0, 5, 0}); }), (Set<int>{4, 5, 6, 7, 8, 9, 10}));
}

// Other parts of the program ask, while an edit regenerates, whether either of two members is being dealt with in
// this transaction: the octree update names those that it took, until the transaction ends.
TEST_F(WorkLists, TheUpdateCycleNamesWhatTheOctreeTookUntilTheTransactionEnds) {
    const ElementId moved = column(10, 10);
    const ElementId still = column(50, 50);
    DLLAccess_Trabeon& module = DLLAccess_Trabeon::getInstance();
    bool movedSeen = false;
    bool eitherSeen = false;
    bool stillSeen = false;
    {
        // The fault handler serves as a way to look in during regeneration. It returns false so
        // that no fault is raised, and gathers its answers with |= because one step that sees the
        // member is enough.
        const FaultHandler previous = setFaultHandler([&](FaultSite site) {
            if (site == FaultSite::regenerationStep) {
                // Naming a member twice asks about that member alone; the next call shows that one
                // of two is enough.
                movedSeen |= module.isInAnalyticalUpdateCycle(doc(), moved, moved);
                eitherSeen |= module.isInAnalyticalUpdateCycle(doc(), still, moved);
                stillSeen |= module.isInAnalyticalUpdateCycle(doc(), still, still);
            }
            return false;
        });
        // The handler refers to local variables, so the previous one must be back before they go,
        // also when the move throws.
        const ScopeGuard restore([&] { setFaultHandler(previous); });
        project.move(memberOf(moved), {5, 0, 0});
    }
    EXPECT_TRUE(movedSeen);
    EXPECT_TRUE(eitherSeen);
    EXPECT_FALSE(stillSeen);
    EXPECT_FALSE(module.isInAnalyticalUpdateCycle(doc(), moved, moved));
}

TEST_F(WorkLists, CatchUpAfterUpdatingWasOff) {
    const ElementId first = column(10, 10);
    const ElementId second = column(50, 50);

    // While this is set, edits leave the octree as it was: first moves from 10 to 250 but is still
    // filed at 10, and third is not filed at all. The tracker's out-of-date mark is stored with
    // the document and survives reopening.
    Options::setDontUpdateAnalyticalSupportInfo(true);
    project.move(memberOf(first), {240, 0, 0});
    const ElementId third = column(80, 80);
    reopen();
    EXPECT_TRUE(sets().getOutOfDate());
    EXPECT_EQ(storedX(first), 10);
    EXPECT_FALSE(octreeTracker().isElementInOctree(third));

    checkAnalyticalOctree(project);
    // The two CONTENT lines name first and second but not third, which the octree does not know,
    // and differ only in their last field.
    const AString name = project.get(first).debugGetClassName();
    const AString found = formatString("CheckAnalyticalOctree;CONTENT;%s;%d;%s;%d;", name, first, name, second);
    EXPECT_EQ(journalTexts(JournalEntry::Kind::Comment),
              (Arr<AString>{"Unable to add Structural Element to Analytical Octree (REBUILD)", found + "00000031;",
                            found + "00000039;"}));

    Options::setDontUpdateAnalyticalSupportInfo(false);
    // Only second is moved, yet this one edit brings everything up to date: first to 10 + 240 =
    // 250, second to 50 + 5 = 55, and third is filed at 80.
    project.move(memberOf(second), {5, 0, 0});
    EXPECT_EQ((std::array{storedX(first), storedX(second), storedX(third)}), (std::array{250.0, 55.0, 80.0}));
    EXPECT_TRUE(list(AnalyticalSet_FindSupportNeighbor).contains(third));
    EXPECT_FALSE(sets().getOutOfDate());
}

TEST_F(WorkLists, PinnedMembersWithoutWallOrBraceAreUnstable) {
    switchOn(&StructuralSettings::setAnalyticalModelAutoCheckConsistency);
    const ElementId lone = beam({0, 0, 10}, {20, 0, 10});
    // One pinned end is not enough for the list; the beam joins it when both ends are pinned. The
    // warning is attached to the set tracker, not to the beam.
    setReleases(lone, ReleaseType::Pinned, ReleaseType::Fixed);
    EXPECT_EQ(list(AnalyticalSet_Pinned), IdSet{});
    setReleases(lone, ReleaseType::Pinned, ReleaseType::Pinned);
    EXPECT_EQ(list(AnalyticalSet_Pinned), IdSet{lone});
    EXPECT_EQ(warned(WarningType::modelInstability), IdSet{sets().getId()});

    const ElementId shearWall = wall({100, 0, 0}, {120, 0, 0});
    EXPECT_EQ(list(AnalyticalSet_WallsBraces), IdSet{shearWall});

    project.remove(memberOf(lone));
    EXPECT_EQ(list(AnalyticalSet_Pinned), IdSet{});
    EXPECT_EQ(warned(WarningType::modelInstability), IdSet{});
}

TEST_F(WorkLists, HardPointsGoAndComeWithTheColumnUnderAnArc) {
    // The middle of a quarter circle of radius 10 lies at 10 / sqrt(2), about 7.07, in x and y.
    // The post stands at 30 degrees on the same circle, at about (8.66, 5), and so under the arc.
    const double diagonal = 10 / std::sqrt(2.0);
    const ElementId member = placeArcBeam(project, beamType, {10, 0, 10}, {diagonal, diagonal, 10}, {0, 10, 10});
    const ElementId arc = modelOf(member);
    const ElementId post = column(10 * std::cos(kPi / 6), 5);
    project.set(arc, ParamId::tessellateCurve, true);
    project.set(arc, ParamId::useHardPoints, true);
    // Fetches the cell anew for each call, since moving the arc may change it, and compares the
    // number of points together with the columns that cause them.
    const auto hardPoints = [&] {
        const auto& cell = *project.get(arc).getCell<AnalyticalFramingCell>();
        return std::pair(cell.getHardPointsParams().size(), cell.getHardPointConnections());
    };
    EXPECT_EQ(hardPoints(), std::pair(std::size_t{1}, IdSet{post}));

    // At 100 along y the arc has no column beneath it and must drop both the point and the
    // connection. Moving it back has to find the same post again.
    project.move(member, {0, 100, 0});
    EXPECT_EQ(hardPoints(), std::pair(std::size_t{0}, IdSet{}));
    project.move(member, {0, -100, 0});
    EXPECT_EQ(hardPoints(), std::pair(std::size_t{1}, IdSet{post}));
}

TEST_F(WorkLists, ACancelledEditLeavesNothingBehind) {
    const ElementId id = column(10, 10);
    EXPECT_TRUE(refuses<std::runtime_error>([&] {
        project.edit("Move", [&] {
            project.move(memberOf(id), {5, 0, 0});
            // Regenerating first gives the lists something to hold, and the next two calls change
            // the tracker directly. The exception then has to undo both kinds of change.
            doc().regenerate();
            sets().addElementIdToElemIdsForAutofix(true, id);
            sets().incrementPass();
            throw std::runtime_error("The user changed their mind.");
        });
    }));
    EXPECT_EQ(list(AnalyticalSet_OctreeUpdate), IdSet{});
    EXPECT_EQ(sets().getElemIdsForAutofix(true), IdSet{});
}

// With automatic checks on, every stage works its list off, also when it finds nothing to change: moving members whose
// supports stay as they were leaves all four lists empty.
TEST_F(WorkLists, EachSupportStageEmptiesItsListAlsoWhenItChangesNothing) {
    changeStructuralSettings(project, [](StructuralSettings& settings) {
        settings.setAnalyticalModelAutoCheckMemberSupports(true);
        settings.setAnalyticalModelAutoCheckConsistency(true);
    });
    const ElementId lone = column(10, 10);
    const ElementId free = beam({30, 0, 10}, {30, 20, 10});
    // The column goes from x = 10 to 12 and stays well clear of the beam at x = 30, so neither
    // gains or loses a support. The second move repeats the first from a state in which the stages
    // have already run.
    project.move(memberOf(lone), {1, 0, 0});
    project.move(memberOf(lone), {1, 0, 0});
    project.move(memberOf(free), {1, 0, 0});
    // These are the lists that stay filled when the checks run only on demand. The changed list is
    // left out, as it is not one of the support stages.
    for (const auto set : {AnalyticalSet_FindSupportNeighbor, AnalyticalSet_SupportUpdate, AnalyticalSet_SupportCheck,
                           AnalyticalSet_ConsistencyUpdate}) {
        EXPECT_EQ(list(set), IdSet{}) << set;
    }
}

}  // namespace
}  // namespace trabeon
