// Chains in a shared project: the chains that each local copy forms, and what they are once the copies synchronise; and
// the leaders that members follow once the autofix tracker of the other copy comes over.
#include <unistd.h>

#include <filesystem>
#include <sstream>

#include "analytical/autofix/AnalyticalAutofixTracker.h"
#include "analytical/cells/AnalyticalCell.h"
#include "analytical/cells/AnalyticalColumnCell.h"
#include "analytical/cells/AnalyticalFramingCell.h"
#include "analytical/cells/AnalyticalWallCell.h"
#include "analytical/chains/AnalyticalChain.h"
#include "analytical/chains/AnalyticalChainRef.h"
#include "analytical/tracking/AnalyticalTrackUtil.h"
#include "app/Datums.h"
#include "app/Splitting.h"
#include "app/Worksharing.h"
#include "database/ids/CategoryId.h"
#include "families/instances/FamilyInstance.h"
#include "support/AnalysisTest.h"
#include "support/TestCentral.h"

namespace trabeon {
namespace {

class SharedChains : public AnalysisTest {
protected:
    SharedChains() {
        waive(Check::undoAndRedo, "synchronising clears the undo list");
        // What comes over is worked out again as if it had been edited here, and a member that stays in its chain
        // renews its record then, which the autofix reports.
        allowDebugWarning("Chain has changed, but chain status reflects NO CHANGE");
    }

    /// Whether the chains of the copy, its members' chain ids and the records that their cells keep agree on the chain
    /// and its leader, and no member is in two chains. A record's members may lag behind, since only a new leader makes
    /// a cell take the chain anew.
    static testing::AssertionResult agree(const Project& copy) {
        const ADocument& doc = copy.document();
        const AnalyticalAutofixTracker& tracker = *AnalyticalTrackUtil::getAnalyticalAutofixTracker(doc);
        std::ostringstream faults;
        for (const AnalyticalModel* model : doc.getAll<AnalyticalModel>()) {
            const ElementId id = model->getId();
            const AnalyticalCell* cell = AnalyticalCell::getCell(model);
            const AnalyticalChainRef* ref = cell ? cell->getChainRef() : nullptr;
            const int chainId = tracker.getChainId(id);
            const AnalyticalChain* chain = tracker.getChain(chainId);
            const IdSet members = chain ? chain->getMemberIds() : IdSet{};
            if (chainId >= 0 && (!chain || !members.contains(id))) {
                faults << id << " has chain " << chainId << ", which does not hold it; ";
            }
            if (ref && (!chain || ref->getChainTag() != chainId || ref->getChainLeaderId() != chain->getLeaderId())) {
                faults << id << " keeps the record of chain " << ref->getChainTag() << " led by "
                       << ref->getChainLeaderId() << ", but is in chain " << chainId << "; ";
            }
        }
        Map<ElementId, int> chainOfMember;
        for (int chainId = 0; chainId < int(tracker.getChains().size()); ++chainId) {
            const AnalyticalChain* chain = tracker.getChain(chainId);
            for (const ElementId id : chain ? chain->getMemberIds() : IdSet{}) {
                if (const auto [first, added] = chainOfMember.emplace(id, chainId); !added) {
                    faults << id << " is in chains " << first->second << " and " << chainId << "; ";
                }
            }
        }
        return faults.str().empty() ? testing::AssertionSuccess() : testing::AssertionFailure() << faults.str();
    }

    /// The one chain of the copy's members of the category, which every member's cell records: empty when they are not
    /// all in it.
    static IdSet chainOf(const Project& copy, ElementId category) {
        const ADocument& doc = copy.document();
        const AnalyticalAutofixTracker& tracker = *AnalyticalTrackUtil::getAnalyticalAutofixTracker(doc);
        IdSet models;
        for (const ElementId id : doc.getIdsOfCategory(category)) {
            if (copy.get(id).getTypeId().isValid()) {
                models.insert(analyticalModel(copy, id).getId());
            }
        }
        const AnalyticalChain* chain = tracker.getChain(tracker.getChainId(*models.begin()));
        const bool recorded = std::ranges::all_of(models, [&](ElementId id) {
            const AnalyticalChainRef* ref = AnalyticalCell::getCell(doc, id)->getChainRef();
            return ref && ref->getChainTag() == tracker.getChainId(id);
        });
        return chain && recorded && chain->getMemberIds() == models ? models : IdSet{};
    }

    const TestCentral central{project, "Chains"};
    Project first = createLocalCopy(central);
    Project second = createLocalCopy(central);
};

enum class Kind { columnStack, wallRun, slabField };

class SharedChainsOfEachKind : public SharedChains, public testing::WithParamInterface<Kind> {
protected:
    /// Places the members of one chain in the first copy, and answers their category.
    ElementId placeAChain() {
        switch (GetParam()) {
            case Kind::columnStack: {
                // As a split leaves it: each piece is a new element.
                const ElementId column = placeColumn(first, columnType, {48, 32, 0}, 12);
                const ElementId upper = splitMember(first, column, {48, 32, 6});
                splitMember(first, upper, {48, 32, 9});
                return CategoryId::structuralColumns;
            }
            case Kind::wallRun:
                placeWall(first, wallType, {0, 40, 0}, {10, 40, 0}, 10);
                placeWall(first, wallType, {10, 40.4, 0}, {20, 40.4, 0}, 10);
                return CategoryId::walls;
            case Kind::slabField:
                placeFloor(first, floorType, {0, 40, 10}, {10, 50, 10});
                placeFloor(first, floorType, {10, 40, 10.4}, {20, 50, 10.4});
                return CategoryId::floors;
        }
        return kInvalidId;
    }
};

TEST_P(SharedChainsOfEachKind, KeepTheirChainWhenTheSynchronisationRenumbersTheirMembers) {
    // The second copy synchronises first, so that the first's new elements take ids that the central has given away,
    // and the central's tracker, which the second has changed too, comes whole into the first.
    placeBeam(second, beamType, {8, 24, 0}, {16, 24, 0});
    synchronise(second);
    const ElementId category = placeAChain();
    const std::size_t members = GetParam() == Kind::columnStack ? 3 : 2;
    ASSERT_TRUE(agree(first));
    ASSERT_EQ(chainOf(first, category).size(), members);

    synchronise(first);
    EXPECT_TRUE(agree(first));
    EXPECT_EQ(chainOf(first, category).size(), members);
    // The next edit finds every member where its chain says.
    placeBeam(first, beamType, {0, 0, 12}, {8, 0, 12});
    EXPECT_TRUE(agree(first));
    synchronise(second);
    EXPECT_TRUE(agree(second));
    EXPECT_EQ(chainOf(second, category), chainOf(first, category));
}

TEST_F(SharedChains, MembersThatComeOverToACopyWhoseTrackerStaysFormTheirChainAgain) {
    // The second copy holds the tracker, so that it keeps its own, with a chain of its own, when it synchronises.
    checkOut(second, {AnalyticalTrackUtil::getAnalyticalAutofixTracker(second.document())->getId()});
    const ElementId theirs = placeColumn(second, columnType, {0, 0, 0}, 12);
    splitMember(second, theirs, {0, 0, 5});
    // The first copy stacks columns too; its tracker, held by the other, is the central's after it synchronises.
    const ElementId ours = placeColumn(first, columnType, {48, 32, 0}, 12);
    splitMember(first, ours, {48, 32, 6});
    synchronise(first);
    EXPECT_TRUE(agree(first));
    EXPECT_EQ(chainOf(first, CategoryId::structuralColumns).size(), 2U);

    // The first copy's columns come over with records of a chain that the second copy's tracker does not hold.
    synchronise(second);
    EXPECT_TRUE(agree(second));
    {
        const ADocument& doc = second.document();
        const AnalyticalAutofixTracker& tracker = *AnalyticalTrackUtil::getAnalyticalAutofixTracker(doc);
        Map<double, Arr<int>> chainsAt;
        for (const ElementId id : doc.getIdsOfCategory(CategoryId::structuralColumns)) {
            if (second.get(id).getTypeId().isValid()) {
                const XYZ at = second.get<FamilyInstance>(id).getInstanceOrigin();
                chainsAt[at.x].push_back(tracker.getChainId(analyticalModel(second, id).getId()));
            }
        }
        for (const auto& [x, chains] : chainsAt) {
            EXPECT_EQ(chains.size(), 2U) << x;
            EXPECT_GE(chains.front(), 0) << "stack at x " << x << " in no chain";
            EXPECT_EQ(chains.front(), chains.back()) << x;
        }
    }
    placeBeam(second, beamType, {0, 0, 12}, {8, 0, 12});
    EXPECT_TRUE(agree(second));
    synchronise(first);
    EXPECT_TRUE(agree(first));
}

TEST_F(SharedChains, AColumnLetsGoOfAFloorInASecondaryOptionThatTheTrackerFromTheCentralNeverKnew) {
    // The second copy changes the tracker too, so that the central's comes whole into the first.
    placeBeam(second, beamType, {8, 24, 0}, {16, 24, 0});
    synchronise(second);
    // The column stands on the floor. The floor then goes into a secondary option, out of every neighbour search and
    // update; the column, which did not change, goes on following it, and the first copy's tracker says so.
    const ElementId deck = placeFloor(first, floorType, {0, 0, 0}, {16, 16, 0});
    const ElementId post = placeColumn(first, columnType, {8, 8, 0}, 12);
    const auto bottomLeader = [&](ElementId column) {
        return dynamic_cast<const AnalyticalColumnCell&>(*AnalyticalCell::getCell(&first.get(column)))
            .getBottomLeader();
    };
    ASSERT_EQ(bottomLeader(post), analyticalModel(first, deck).getId());
    first.edit("Design option", [&] { moveToDesignOption(first, {deck}, addDesignOption(first, "Other")); });
    ASSERT_EQ(bottomLeader(post), analyticalModel(first, deck).getId());
    // The central's tracker knows neither. Worked out again against it, the column finds no leader and has none to
    // lose, so no update would ever let go of the floor: the column does at the merge.
    synchronise(first);
    const ADocument& doc = first.document();
    Arr<ElementId> columns;
    for (const ElementId id : doc.getIdsOfCategory(CategoryId::structuralColumns)) {
        if (first.get(id).getTypeId().isValid()) {
            columns.push_back(id);
        }
    }
    ASSERT_EQ(columns.size(), 1U);
    EXPECT_EQ(bottomLeader(columns.front()), kInvalidId);
    const AnalyticalLeaderData* record = AnalyticalTrackUtil::getAnalyticalAutofixTracker(doc)->getAnalyticalLeaderData(
        analyticalModel(first, columns.front()).getId());
    EXPECT_TRUE(!record || record->getLeaders(false).empty());
}

TEST_F(SharedChains, MembersThatStayWithTheCentralsTrackerFollowTheirLeadersInHeightAgain) {
    // The second copy holds the tracker, so that the first takes in the central's, which never knew the members that
    // the first places: at the merge their cells let go of the leaders that they follow, and the update finds them
    // again. The second copy then takes them in with the tracker that it holds.
    checkOut(second, {AnalyticalTrackUtil::getAnalyticalAutofixTracker(second.document())->getId()});
    // A column under a beam, a wall under a floor and a beam just under the same floor follow them in height.
    const ElementId girder = placeBeam(first, beamType, {0, 0, 12}, {20, 0, 12});
    const ElementId post = placeColumn(first, columnType, {10, 0, 0}, 12);
    const ElementId deck = placeFloor(first, floorType, {30, 0, 12}, {50, 20, 12});
    const ElementId partition = placeWall(first, wallType, {32, 10, 0}, {48, 10, 0}, 12);
    const ElementId joist = placeBeam(first, beamType, {32, 4, 11.8}, {48, 4, 11.8});
    const auto followed = [](const Project& copy, ElementId member) {
        const AnalyticalCell* cell = AnalyticalCell::getCell(&copy.get(member));
        if (const auto* framing = dynamic_cast<const AnalyticalFramingCell*>(cell)) {
            return framing->getLeaderZ();
        }
        if (const auto* column = dynamic_cast<const AnalyticalColumnCell*>(cell)) {
            return column->getTopLeader();
        }
        const auto* wall = dynamic_cast<const AnalyticalWallCell*>(cell);
        return wall ? wall->getTopLeader() : kInvalidId;
    };
    const std::pair<ElementId, ElementId> followers[] = {{post, girder}, {partition, deck}, {joist, deck}};
    const auto check = [&](const Project& copy) {
        const AnalyticalAutofixTracker& tracker = *AnalyticalTrackUtil::getAnalyticalAutofixTracker(copy.document());
        for (const auto& [member, leader] : followers) {
            const ElementId model = analyticalModel(copy, member).getId();
            const ElementId leaderModel = analyticalModel(copy, leader).getId();
            EXPECT_EQ(followed(copy, member), leaderModel) << member;
            const AnalyticalLeaderData* record = tracker.getAnalyticalLeaderData(model);
            EXPECT_TRUE(record && record->hasLeader(false, leaderModel)) << member;
        }
    };
    {
        SCOPED_TRACE("placed");
        check(first);
    }
    synchronise(first);
    {
        SCOPED_TRACE("the first, with the tracker of the central");
        check(first);
    }
    synchronise(second);
    {
        SCOPED_TRACE("the second");
        check(second);
    }
}

TEST_F(SharedChains, ABeamUnderAFieldKeepsTheFieldsLeaderThroughASynchronisation) {
    // Two slabs form a field. A beam under the one that does not lead it follows the field's leader, which its record
    // gives it through the slab that it names.
    const ElementId low = placeFloor(first, floorType, {0, 40, 10}, {10, 50, 10});
    const ElementId high = placeFloor(first, floorType, {10, 40, 10.4}, {20, 50, 10.4});
    const auto modelOf = [&](ElementId id) { return analyticalModel(first, id).getId(); };
    const auto trackerOf = [&] { return AnalyticalTrackUtil::getAnalyticalAutofixTracker(first.document()); };
    const AnalyticalChain* field = trackerOf()->getChain(trackerOf()->getChainId(modelOf(low)));
    ASSERT_TRUE(field);
    const ElementId leader = field->getLeaderId();
    const bool lowLeads = leader == modelOf(low);
    const ElementId led = lowLeads ? high : low;
    const double x = lowLeads ? 12 : 2;
    const double z = lowLeads ? 10.2 : 9.8;
    const ElementId joist = placeBeam(first, beamType, {x, 42, z}, {x + 6, 42, z});
    const auto followed = [&] {
        return dynamic_cast<const AnalyticalFramingCell&>(*AnalyticalCell::getCell(&first.get(joist))).getLeaderZ();
    };
    const auto recorded = [&] {
        const AnalyticalLeaderData* record = trackerOf()->getAnalyticalLeaderData(modelOf(joist));
        return record ? IdSet(record->getLeaders(false).begin(), record->getLeaders(false).end()) : IdSet{};
    };
    ASSERT_EQ(followed(), leader);
    ASSERT_EQ(recorded(), IdSet{modelOf(led)});
    // With nothing new from the central, the copy keeps its tracker and no member is worked out again: the beam keeps
    // the field's leader.
    synchronise(first);
    EXPECT_EQ(followed(), leader);
    EXPECT_EQ(recorded(), IdSet{modelOf(led)});
    EXPECT_TRUE(agree(first));
}

INSTANTIATE_TEST_SUITE_P(Kinds, SharedChainsOfEachKind,
                         testing::Values(Kind::columnStack, Kind::wallRun, Kind::slabField));

}  // namespace
}  // namespace trabeon
