/*
 * Checks the warning for a beam whose analytical line leaves the plane of the floor around it, and
 * the floor's test of saved loops against its present model. The fixture places the floor before a
 * test body starts; a test then sets the two switches, sinks a beam and moves one of the two
 * elements. The warning is looked up by the pair of analytical model ids, so beam and floor both
 * need a model when it is queried.
 */
#include "floors/StructFloorUserData.h"

#include "analysis/AnalyticalModel.h"
#include "analytical/checks/AnalyticalWarnings.h"
#include "app/Families.h"
#include "app/Members.h"
#include "app/Settings.h"
#include "database/failures/PostedWarnings.h"
#include "host/building/BuildingTest.h"

namespace trabeon {
namespace {

class FloorData : public BuildingTest {
protected:
    /// In the floor, with its analytical line 0.1 under the floor's and no autofix to lift it.
    ElementId sunkenBeam() {
        const ElementId id =
            placeBeam(project, addRectangularType(project, MemberKind::Framing, 0.2, 0.2), {2, 5, 0}, {18, 5, 0});
        project.edit("Fix height", [&] {
            for (const auto end : {AnalyticalElementSelector::Start, AnalyticalElementSelector::End}) {
                doc().require(id).getAnalyticalModelForWrite()->setAlignmentMethod(
                    end, AnalyticalDirection::EndZ, AnalyticalAlignmentMethod::Projection);
            }
        });
        // Has to follow the edit above: under automatic alignment the line could be lifted back,
        // and no gap would be left to warn of.
        project.move(id, {0, 0, -0.1});
        return id;
    }

    void checkConsistency(bool automatically, bool beamsInSlabs) {
        changeStructuralSettings(project, [&](StructuralSettings& settings) {
            settings.setAnalyticalModelAutoCheckConsistency(automatically);
            settings.setAnalyticalModelCheckBeamSlabDistance(beamsInSlabs);
        });
    }

    // Builds the expected warning from the present model ids, the beam's first and the floor's
    // second, and looks for its equal among those posted.
    bool warnsOf(ElementId beamId) {
        return PostedWarnings::of(doc()).contains(AnalyticalBeamSlabWarning(project.get(beamId).getAnalyticalModelId(),
                                                                            project.get(floor).getAnalyticalModelId()));
    }

    const ElementId floor = rectangularFloor();
};

TEST_F(FloorData, BeamOutOfTheAnalyticalPlaneIsWarnedOfUntilEitherMovesBack) {
    checkConsistency(true, true);
    const ElementId beam = sunkenBeam();
    EXPECT_TRUE(warnsOf(beam));
    project.move(beam, {0, 0, 0.1});
    EXPECT_FALSE(warnsOf(beam));
    // The beam is level with the floor again, so raising the floor by 0.1 opens the same gap from
    // the other side.
    project.move(floor, {0, 0, 0.1});
    EXPECT_TRUE(warnsOf(beam));
    project.move(floor, {0, 0, -0.1});
    EXPECT_FALSE(warnsOf(beam));
}

TEST_F(FloorData, BeamCheckNeedsBothSwitches) {
    checkConsistency(false, true);
    const ElementId beam = sunkenBeam();
    EXPECT_FALSE(warnsOf(beam));
    checkConsistency(true, false);
    // Shifts the beam along Y only. It stays 0.1 too low, but is regenerated under the new
    // settings.
    project.move(beam, {0, 1, 0});
    EXPECT_FALSE(warnsOf(beam));
}

TEST_F(FloorData, SavedLoopsFollowTheModelAndANullLoopIsAChange) {
    const auto differs = [&](const OwnerArr<CurveLoop>& loops) {
        return project.get<Floor>(floor).getHostObjStructUserData()->checkForChangedAM(loops);
    };
    OwnerArr<CurveLoop> loops = copyLoops(project.get(floor).getAnalyticalModel()->getLoops());
    EXPECT_FALSE(differs(loops));
    project.move(floor, {1, 0, 0});
    EXPECT_TRUE(differs(loops));
    project.undo();
    EXPECT_FALSE(differs(loops));
    // The array keeps its size, so only the empty entry can make the difference.
    loops[0].reset();
    EXPECT_TRUE(differs(loops));
}

TEST_F(FloorData, FloorOutlivesItsModel) {
    EXPECT_FALSE(project.remove(project.get(floor).getAnalyticalModelId()).contains(floor));
    EXPECT_EQ(project.get(floor).getAnalyticalModelId(), kInvalidId);
}

}  // namespace
}  // namespace trabeon
