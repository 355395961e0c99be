// A project with two levels and a type of wall, floor and wall foundation.
#pragma once

#include "app/Building.h"
#include "app/Datums.h"
#include "database/ids/ParamId.h"
#include "graphics/GRep.h"
#include "support/ModelTest.h"

namespace trabeon {

class BuildingTest : public ModelTest {
protected:
    /// 1 wide.
    ElementId wall(const XYZ& start, const XYZ& end, double top = 10) {
        return placeWall(project, wallType, start, end, top);
    }
    /// From (0, 0) to (20, 10), and 0.5 thick under z = 0.
    ElementId rectangularFloor() { return placeFloor(project, floorType, XYZ{0, 0, 0}, XYZ{20, 10, 0}); }

    double volume(ElementId id) const { return project.parameter(id, ParamId::volume).asDouble(); }

    testing::AssertionResult fills(ElementId id, const Outline& expected) const {
        const Outline box = project.get(id).getGRep()->getBBox();
        return box.isAlmostEqual(expected, 1e-6) ? testing::AssertionSuccess() : testing::AssertionFailure() << box;
    }

    const ElementId ground = addLevel(project, "Ground", 0);
    const ElementId roof = addLevel(project, "Roof", 12);
    const ElementId wallType = addWallType(project, "Wall", 1);
    const ElementId floorType = addFloorType(project, "Slab", 0.5);
    /// 3 wide and 1 thick.
    const ElementId footingType = addWallFoundationType(project, "Strip", 3, 1);
};

}  // namespace trabeon
