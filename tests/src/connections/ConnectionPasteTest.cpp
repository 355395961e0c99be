// Copying a connection without its members: the copy finds the members that stand where its own stood.

#include "connections/StructuralConnectionUtil.h"
#include "database/copying/Copying.h"
#include "database/modules/DLLAccess_Trabeon.h"
#include "module/TrabeonFailures.h"
#include "src/connections/ConnectionTest.h"

namespace trabeon {
namespace {

class ConnectionPaste : public ConnectionTest {
protected:
    /// The same frame again, 30 along y.
    void addSecondFrame() {
        secondColumn = placeColumn(project, columnType, {0, 30, 0}, 20);
        secondBeam = placeBeam(project, beamType, {0, 30, 10}, {20, 30, 10});
    }
    std::size_t countDummies() const {
        std::size_t count = 0;
        for (const ElementId id : project.document().getAllElementIds()) {
            count += project.document().require(id).isDummy() ? 1 : 0;
        }
        return count;
    }

    ElementId secondColumn;
    ElementId secondBeam;
};

TEST_F(ConnectionPaste, ACopyOfAConnectionAloneTakesTheMembersThatStandWhereItsOwnStood) {
    addSecondFrame();
    const ElementId placed = placeGenericConnection(project, {column, beam});
    const ElementId copy = project.copy(placed, {0, 30, 0});

    EXPECT_EQ(members(copy), (Arr<InputMemberId>{whole(secondColumn), whole(secondBeam)}));
    EXPECT_TRUE(vecAlmostEqual(connection(copy).getOrigin(), {0, 30, 10}));
    EXPECT_EQ(members(placed), (Arr<InputMemberId>{whole(column), whole(beam)}));
    EXPECT_EQ(countDummies(), 0U);
}

TEST_F(ConnectionPaste, ACandidateThatLeavesTheOtherWayLosesAndOfTwoAlikeTheOlderWins) {
    secondColumn = placeColumn(project, columnType, {0, 30, 0}, 20);
    // Placed first, so of the lower id: it leaves the origin towards -x, and is farther by its tolerance.
    const ElementId backwards = placeBeam(project, beamType, {0, 30, 10}, {-20, 30, 10});
    secondBeam = placeBeam(project, beamType, {0, 30, 10}, {20, 30, 10});
    const ElementId placed = placeGenericConnection(project, {column, beam});
    EXPECT_EQ(members(project.copy(placed, {0, 30, 0})), (Arr<InputMemberId>{whole(secondColumn), whole(secondBeam)}));

    // Two beams on the same line at the third frame: both lie at distance 0, and the lower id is taken.
    const ElementId thirdColumn = placeColumn(project, columnType, {0, 60, 0}, 20);
    const ElementId older = placeBeam(project, beamType, {0, 60, 10}, {20, 60, 10});
    placeBeam(project, beamType, {0, 60, 10}, {20, 60, 10});
    EXPECT_EQ(members(project.copy(placed, {0, 60, 0})), (Arr<InputMemberId>{whole(thirdColumn), whole(older)}));
    EXPECT_TRUE(project.contains(backwards));
}

TEST_F(ConnectionPaste, WhereNothingStandsThePasteFailsAndLeavesNothing) {
    const ElementId placed = placeGenericConnection(project, {column, beam});
    const std::size_t count = doc().getElementCount();
    EXPECT_TRUE(failsWith(StructuralConnectionFailures::StructuralConnectionCannotReplaceRefs, [&] {
        project.copy(placed, {0, 60, 0});
    }));
    EXPECT_EQ(doc().getElementCount(), count);
}

TEST_F(ConnectionPaste, AConnectionIsPickedUpAtItsOriginOnTheNearestLevelOfItsMembers) {
    const ElementId placed = placeGenericConnection(project, {column, beam});
    const std::optional<CopyPoint> point = doc().require(placed).getPasteHelper()->getCopyPointAndInsertionLevel();
    ASSERT_TRUE(point);
    EXPECT_TRUE(vecAlmostEqual(point->point, {0, 0, 10}));
    // "Ground" at 0 and "Top" at 20 are both farther than 3.
    EXPECT_EQ(point->levelId, kInvalidId);
}

TEST_F(ConnectionPaste, ConnectionsOfTheSameMembersAndTypeAreEquivalentInAnyOrder) {
    DLLAccess_Trabeon& module = DLLAccess_Trabeon::getInstance();
    const ElementId first = placeGenericConnection(project, {column, beam});
    const ElementId second = placeGenericConnection(project, {beam, column});
    const ElementId alone = placeGenericConnection(project, {beam});
    EXPECT_TRUE(module.areConnectionsEquivalent(doc().require(first), doc().require(second)));
    EXPECT_FALSE(module.areConnectionsEquivalent(doc().require(first), doc().require(alone)));
    EXPECT_FALSE(module.areConnectionsEquivalent(doc().require(first), doc().require(beam)));

    // Another generic type is another kind of connection, told apart by its name.
    const ElementId otherType =
        project.edit("Type", [&] { return StructuralConnectionHandlerType::createGeneric(doc())->getId(); });
    project.changeType(second, otherType);
    EXPECT_FALSE(module.areConnectionsEquivalent(doc().require(first), doc().require(second)));
}

}  // namespace
}  // namespace trabeon
