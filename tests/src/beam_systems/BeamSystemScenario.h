// A project with a level at height 10, a framing type 0.5 wide, and the beam system that the scenarios start from:
// the rectangle x 0 to 20, y 0 to 12 on that level, with its beams along Y.
#pragma once

#include <algorithm>

#include "app/BeamSystems.h"
#include "app/Datums.h"
#include "app/Families.h"
#include "app/Views.h"
#include "beam_systems/JoistSystem.h"
#include "database/ids/ParamId.h"
#include "essentials/datums/Level.h"
#include "essentials/drivers/CurveDriver.h"
#include "essentials/sketches/CurveElem.h"
#include "essentials/sketches/Sketch.h"
#include "families/instances/FamilyInstance.h"
#include "geometry/curves/GLine.h"
#include "support/ModelTest.h"

namespace trabeon {

class BeamSystemScenario : public ModelTest {
protected:
    /// A counter-clockwise rectangle at the level's height.
    static OwnerArr<GCurve> rectangle(double x0, double y0, double x1, double y1, double z = 10) {
        OwnerArr<GCurve> sides;
        const XYZ corners[] = {{x0, y0, z}, {x1, y0, z}, {x1, y1, z}, {x0, y1, z}};
        for (int i = 0; i < 4; ++i) {
            sides.push_back(std::make_unique<GLine>(corners[i], corners[(i + 1) % 4]));
        }
        return sides;
    }

    ElementId createSystem(const OwnerArr<GCurve>& sides, const XYZ& direction = {0, 1, 0}, bool is3D = false) {
        Arr<const GCurve*> profile;
        for (const Owner<GCurve>& side : sides) {
            profile.push_back(side.get());
        }
        return createBeamSystem(project, level, profile, direction, is3D);
    }
    ElementId baseSystem() { return createSystem(rectangle(0, 0, 20, 12)); }

    const JoistSystem& systemOf(ElementId id) const { return project.get<JoistSystem>(id); }

    /// The beams that the system holds, from the smallest x to the largest.
    Arr<ElementId> beamsOf(ElementId systemId) const {
        Arr<ElementId> beams;
        const JoistSystem& system = systemOf(systemId);
        for (int i = 0; i < system.numHeldBeams(); ++i) {
            if (const ElementId beamId = system.getHeldBeam(i).getBeamId(); project.contains(beamId)) {
                beams.push_back(beamId);
            }
        }
        std::ranges::sort(beams, {}, [this](ElementId id) { return endOf(id, 0).x; });
        return beams;
    }
    XYZ endOf(ElementId beamId, int end) const {
        return project.get<FamilyInstance>(beamId).getCurveDriver()->getEnds()[end];
    }
    /// Where the beam's solid stands in the model.
    Outline solidBoxOf(ElementId beamId) const {
        const auto& beam = project.get<FamilyInstance>(beamId);
        return beam.getLocalBox().transformed(beam.getTrf());
    }
    Arr<double> positionsOf(ElementId systemId) const {
        Arr<double> xs;
        for (const ElementId beamId : beamsOf(systemId)) {
            xs.push_back(endOf(beamId, 0).x);
        }
        return xs;
    }
    /// The sketch's side that runs along the segment, either way.
    ElementId sideOf(ElementId systemId, const XYZ& a, const XYZ& b) const {
        for (const CurveElem* curve : systemOf(systemId).getSketch()->getCurveElems()) {
            const auto ends = curve->getGeomCurve().getEnds();
            if ((vecAlmostEqual(ends[0], a) && vecAlmostEqual(ends[1], b)) ||
                (vecAlmostEqual(ends[0], b) && vecAlmostEqual(ends[1], a))) {
                return curve->getId();
            }
        }
        return {};
    }

    const ElementId level = addLevel(project, "Level 1", 10);
    /// A system is made on a level through its plan.
    const ElementId plan = addPlan(project, level);
    /// The first framing type, which new systems take.
    const ElementId beamType = addRectangularType(project, MemberKind::Framing, 0.5, 1);
};

inline testing::AssertionResult areAlmost(const Arr<double>& actual, const Arr<double>& expected,
                                          double tolerance = 1e-6) {
    const bool same = actual.size() == expected.size() && std::ranges::equal(actual, expected, [&](double a, double b) {
                          return std::abs(a - b) < tolerance;
                      });
    return same ? testing::AssertionSuccess() : testing::AssertionFailure() << testing::PrintToString(actual);
}

}  // namespace trabeon
