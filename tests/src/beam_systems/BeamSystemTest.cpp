// Beam systems as a user makes and changes them: a rectangle x 0 to 20, y 0 to 12 on a level at height 10, beams
// along y, of a type 0.5 wide.
#include "app/BeamSystems.h"
#include "app/Datums.h"
#include "app/Families.h"
#include "app/Views.h"
#include "beam_systems/JoistSystem.h"
#include "database/ids/ParamId.h"
#include "essentials/drivers/CurveDriver.h"
#include "essentials/sketches/CurveElem.h"
#include "essentials/sketches/Sketch.h"
#include "families/instances/FamilyInstance.h"
#include "geometry/curves/GLine.h"
#include "support/ModelTest.h"

namespace trabeon {
namespace {

constexpr double kHeight = 10;

OwnerArr<GCurve> rectangle(double x0, double y0, double x1, double y1, double z = kHeight) {
    OwnerArr<GCurve> sides;
    sides.push_back(std::make_unique<GLine>(XYZ{x0, y0, z}, XYZ{x1, y0, z}));
    sides.push_back(std::make_unique<GLine>(XYZ{x1, y0, z}, XYZ{x1, y1, z}));
    sides.push_back(std::make_unique<GLine>(XYZ{x1, y1, z}, XYZ{x0, y1, z}));
    sides.push_back(std::make_unique<GLine>(XYZ{x0, y1, z}, XYZ{x0, y0, z}));
    return sides;
}

Arr<const GCurve*> pointersTo(const OwnerArr<GCurve>& curves) {
    Arr<const GCurve*> pointers;
    for (const Owner<GCurve>& curve : curves) {
        pointers.push_back(curve.get());
    }
    return pointers;
}

class BeamSystemTest : public ModelTest {
protected:
    BeamSystemTest() {
        levelId = addLevel(project, "Level 2", kHeight);
        addPlan(project, levelId);
        beamType = addRectangularType(project, MemberKind::Framing, 0.5, 1);
    }

    ElementId createBase(double width = 20) {
        const OwnerArr<GCurve> sides = rectangle(0, 0, width, 12);
        return createBeamSystem(project, levelId, pointersTo(sides), XYZ{0, 1, 0});
    }

    const JoistSystem& systemOf(ElementId id) const { return project.get<JoistSystem>(id); }

    /// The beams of the system with their x, in the order of their held beams.
    Map<double, ElementId> beamsByX(ElementId systemId) const {
        Map<double, ElementId> beams;
        const JoistSystem& joistSystem = systemOf(systemId);
        for (int i = 0; i < joistSystem.numHeldBeams(); ++i) {
            const ElementId beamId = joistSystem.getHeldBeam(i).getBeamId();
            if (beamId.isValid()) {
                const auto& beam = project.get<FamilyInstance>(beamId);
                beams.emplace(std::round(beam.getCurveDriver()->getEnds()[0].x * 1000) / 1000, beamId);
            }
        }
        return beams;
    }

    Arr<double> positions(ElementId systemId) const {
        Arr<double> xs;
        for (const auto& [x, id] : beamsByX(systemId)) {
            xs.push_back(x);
        }
        return xs;
    }

    ElementId levelId;
    ElementId beamType;
};

TEST_F(BeamSystemTest, createLaysThreeLockedBeamsHostedByTheSystem) {
    const ElementId id = createBase();
    EXPECT_EQ(positions(id), (Arr<double>{4, 10, 16}));
    for (const auto& [x, beamId] : beamsByX(id)) {
        const auto& beam = project.get<FamilyInstance>(beamId);
        EXPECT_TRUE(beam.isLocked());
        EXPECT_EQ(beam.getHostId(), id);
        const auto ends = beam.getCurveDriver()->getEnds();
        EXPECT_TRUE(vecAlmostEqual(ends[0], {x, 0, kHeight})) << ends[0];
        EXPECT_TRUE(vecAlmostEqual(ends[1], {x, 12, kHeight})) << ends[1];
    }
    EXPECT_EQ(project.parameter(id, ParamId::beamSystemBeamsOfSameType), ParameterValue(3));
    EXPECT_EQ(project.parameter(id, ParamId::beamSystemCenterlineSpacing), ParameterValue(6.0));
}

}  // namespace
}  // namespace trabeon
