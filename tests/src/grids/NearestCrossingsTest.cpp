#include "src/grids/GridTest.h"

namespace trabeon {
namespace {

using NearestCrossings = GridTest;

/// The element's near references as (grids, distance), in their order.
Arr<std::pair<GridPair, double>> nearOnes(const GridsForColumn& record) {
    Arr<std::pair<GridPair, double>> found;
    for (const GridIntRef& ref : record.getGridIntRefs()) {
        EXPECT_EQ(ref.getType(), GridIntRefType::Near);
        found.emplace_back(ref.getGrids(), ref.getDistance());
    }
    return found;
}

void expectNearOnes(const GridsForColumn& record, const Arr<std::pair<GridPair, double>>& expected) {
    const Arr<std::pair<GridPair, double>> found = nearOnes(record);
    ASSERT_EQ(found.size(), expected.size());
    for (std::size_t i = 0; i < found.size(); ++i) {
        EXPECT_TRUE(isSameGridPair(found[i].first, expected[i].first)) << i;
        EXPECT_NEAR(found[i].second, expected[i].second, 1e-9) << i;
    }
}

// Far outside the net: B/2 at (30, 20) is nearest, and the next, A/2, lies 16 farther.
TEST_F(NearestCrossings, ANewGridNearerThanTheNearestCrossingTakesOverAlsoAfterOpeningAndUndo) {
    addFourGrids();
    const ElementId id = column({100, 100, 0});
    expectNearOnes(refs(id), {{{b, two}, std::hypot(70, 80)}});

    // It crosses 1 and 2 at (0, 25) and (30, 25): only the second is within the band, and B/2 is not.
    reopen();
    const ElementId d = grid("D", {-10, 25, 0}, {40, 25, 0});
    expectNearOnes(refs(id), {{{d, two}, std::hypot(70, 75)}});

    project.undo();
    expectNearOnes(refs(id), {{{b, two}, std::hypot(70, 80)}});
    const ElementId three = grid("3", {35, -10, 0}, {35, 30, 0});
    expectNearOnes(refs(id), {{{b, three}, std::hypot(65, 80)}});
}

// Inside a bay, all four crossings are equally far, farther than the first look around the column reaches.
TEST_F(NearestCrossings, AColumnInTheMiddleOfABayIsNearAllFourCorners) {
    addFourGrids();
    const ElementId id = column({15, 10, 0});
    const double corner = std::hypot(15, 10);
    expectNearOnes(refs(id), {{{a, one}, corner}, {{a, two}, corner}, {{b, one}, corner}, {{b, two}, corner}});

    // Moved toward A/1, it keeps that one alone: B/1, the next, lies more than the tolerance farther.
    project.move(id, {-1, -1, 0});
    expectNearOnes(refs(id), {{{a, one}, std::hypot(14, 9)}});
}

}  // namespace
}  // namespace trabeon
