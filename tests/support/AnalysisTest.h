// A project with a type of each member, and short ways to place members and to read their analytical models. Columns
// and walls run from z = 0 to 10 unless they are given other heights.
#pragma once

#include "app/Analysis.h"
#include "app/Building.h"
#include "app/Datums.h"
#include "app/Families.h"
#include "app/Members.h"
#include "database/ids/CategoryId.h"
#include "database/ids/ParamId.h"
#include "geometry/curves/GCurve.h"
#include "support/ModelTest.h"

namespace trabeon {

class AnalysisTest : public ModelTest {
protected:
    ElementId beam(const XYZ& start, const XYZ& end) { return placeBeam(project, beamType, start, end); }
    ElementId brace(const XYZ& start, const XYZ& end) { return placeBrace(project, beamType, start, end); }
    ElementId column(double x, double y, double base = 0, double top = 10) {
        return placeColumn(project, columnType, XYZ{x, y, base}, top);
    }
    ElementId wall(const XYZ& start, const XYZ& end, double top = 10) {
        return placeWall(project, wallType, start, end, top);
    }
    /// With its top at the height of the first corner.
    ElementId slab(const XYZ& corner, const XYZ& opposite) { return placeFloor(project, floorType, corner, opposite); }

    const AnalyticalModel& model(ElementId id) const { return analyticalModel(project, id); }
    ElementId modelId(ElementId id) const { return model(id).getId(); }

    /// Whether the first curve of the member's model runs between the points.
    testing::AssertionResult runs(ElementId id, const XYZ& start, const XYZ& end) const {
        const GCurve* curve = model(id).getCurve();
        if (curve && isNear(curve->getEnd(0), start) && isNear(curve->getEnd(1), end)) {
            return testing::AssertionSuccess();
        }
        return curve ? testing::AssertionFailure() << "it runs from " << curve->getEnd(0) << " to " << curve->getEnd(1)
                     : testing::AssertionFailure() << "it has no curve";
    }
    /// Whether the member's model has exactly this box.
    testing::AssertionResult spans(ElementId id, const XYZ& low, const XYZ& high) const {
        const Outline box = model(id).getBoundingBox();
        return box.isAlmostEqual({low, high}, 1e-6) ? testing::AssertionSuccess() : testing::AssertionFailure() << box;
    }

    const ElementId ground = addLevel(project, "Ground", 0);
    // Sections are 1 by 1; walls, floors and foundations 1 thick.
    const ElementId beamType = addRectangularType(project, MemberKind::Framing, 1, 1);
    const ElementId columnType = addRectangularType(project, MemberKind::Column, 1, 1);
    const ElementId wallType = addWallType(project, "Wall", 1);
    const ElementId floorType = addFloorType(project, "Slab", 1);
};

}  // namespace trabeon
