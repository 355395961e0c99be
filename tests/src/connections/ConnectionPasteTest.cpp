// Copying a connection without its members: the copy finds the members that stand where its own stood.

#include "connections/StructuralConnectionUtil.h"
#include "database/copying/Copying.h"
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

TEST_F(ConnectionPaste, WhereNothingStandsThePasteFailsAndLeavesNothing) {
    const ElementId placed = placeGenericConnection(project, {column, beam});
    const std::size_t count = doc().getElementCount();
    EXPECT_TRUE(failsWith(StructuralConnectionFailures::StructuralConnectionCannotReplaceRefs, [&] {
        project.copy(placed, {0, 60, 0});
    }));
    EXPECT_EQ(doc().getElementCount(), count);
}

}  // namespace
}  // namespace trabeon
