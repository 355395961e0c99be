// Which grids lie too far from an element to be worth locating it against.
#include "essentials/gridnet/GridNetTrackerCell.h"
#include "geometry/Outline.h"
#include "src/grids/GridTest.h"

namespace trabeon {
namespace {

using TooFar = GridTest;

TEST_F(TooFar, AGridIsTooFarWhenItsBoxMissesTheElementsBoxWidenedByTheDistanceAndTolerance) {
    const ElementId id = column({0, 0, 0});
    const GridNetTrackerCell& cell = *GridNetUtils::getTrackerCell(project.get(id));
    const Outline box = project.get(id).getBoundingBox();
    // The column stands from 0 to 10; a reach of 2 + 1 takes in what starts 2.5 beside it, and nothing 4 above it.
    const Map<ElementId, Outline> grids{
        {ElementId(1), Outline{{box.max.x + 2.5, -5, 0}, {box.max.x + 2.5, 5, 10}}},
        {ElementId(2), Outline{{box.max.x + 3.5, -5, 0}, {box.max.x + 3.5, 5, 10}}},
        {ElementId(3), Outline{{-5, 0, box.max.z + 4}, {5, 0, box.max.z + 20}}},
    };
    const Map<ElementId, bool> expected{{ElementId(1), false}, {ElementId(2), true}, {ElementId(3), true}};
    EXPECT_EQ(tracker().setTooFarMap(cell, grids, 2, 1), expected);

    const Map<ElementId, bool> noneTooFar{{ElementId(1), false}, {ElementId(2), false}, {ElementId(3), false}};
    EXPECT_EQ(tracker().setTooFarMap(cell, grids, 1e30, 1), noneTooFar);
}

}  // namespace
}  // namespace trabeon
