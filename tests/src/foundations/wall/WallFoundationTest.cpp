/*
 * Checks the analytical line of a foundation under a wall: where it runs, what makes it move, and
 * the elevations read with it. A test places a wall, puts a foundation under it, changes the wall,
 * a neighbour, a floor or a datum, and compares the ends of the line. The line follows the place
 * where the base of the wall is analysed, which may differ from where the wall stands. The last
 * tests cover the regeneration step behind the line and the opening of a document whose foundation
 * lacks its data.
 */
#include "building/foundations/WallFoundation.h"

#include "analysis/AnalyticalModel.h"
#include "app/Settings.h"
#include "app/Supports.h"
#include "database/files/StoredDocument.h"
#include "database/regeneration/GeomStepList.h"
#include "foundations/wall/AnalyticalWallFoundationGStep.h"
#include "foundations/wall/StructContFootingUserData.h"
#include "geometry/curves/GArc.h"
#include "host/building/BuildingTest.h"

namespace trabeon {
namespace {

class WallFooting : public BuildingTest {
protected:
    ElementId found(ElementId wallId) { return placeWallFoundation(project, footingType, wallId); }

    // Asks the foundation anew at each call, so the result shows the state after the last edit.
    // The array is empty when nothing is analysed.
    OwnerArr<GCurve> curvesOf(ElementId id) const {
        OwnerArr<GCurve> curves;
        project.get<WallFoundation>(id).getAnalyticalModelCurves(curves);
        return curves;
    }

    // Passes only for exactly one curve, which also keeps the access to the first one valid.
    // Direction counts: the start is compared with end 0, and the end is looked at only if the
    // start fits.
    testing::AssertionResult runs(ElementId id, const XYZ& start, const XYZ& end) const {
        const OwnerArr<GCurve> curves = curvesOf(id);
        if (curves.size() != 1) {
            return testing::AssertionFailure() << curves.size() << " curves";
        }
        const testing::AssertionResult starts = isNear(curves[0]->getEnd(0), start);
        return starts ? isNear(curves[0]->getEnd(1), end) : starts;
    }

    /// Keeps the wall's model on the datum, whatever its neighbours.
    void analyseOn(ElementId wallId, AnalyticalDirection direction, ElementId datumId) {
        project.edit("Project", [&] {
            AnalyticalModel& model = *doc().require(wallId).getAnalyticalModelForWrite();
            model.setAlignmentMethod(direction, AnalyticalAlignmentMethod::Projection);
            model.setProjectionDatumPlane(direction, datumId);
        });
    }

    // Hands back the whole value and not a number, so that a test can also ask for the error of a
    // parameter without a value.
    ParameterValue elevation(ElementId id, ElementId paramId) const { return project.parameter(id, paramId); }
};

TEST_F(WallFooting, ReadsItsElevationsFromBothReferenceHeights) {
    setReferenceHeight(project, BaseElevationType::Shared, 100);
    const ElementId wallId = wall({0, 0, -4}, {20, 0, -4});
    const ElementId id = found(wallId);
    // The top lies at the base of the wall, -4, and the bottom one thickness of 1 lower. The
    // shared values are 100 less.
    const std::pair<ElementId, double> expected[]{{ParamId::elevationAtTop, -4},
                                                  {ParamId::elevationAtBottom, -5},
                                                  {ParamId::sharedElevationAtTop, -104},
                                                  {ParamId::sharedElevationAtBottom, -105}};
    for (const auto& [paramId, value] : expected) {
        EXPECT_EQ(elevation(id, paramId), ParameterValue(value));
        EXPECT_FALSE(project.get(id).isParameterModifiable(paramId));
    }

    // Of a foundation that slopes in part only the level part is analysed, and there is no one elevation.
    setWallProfile(project, wallId,
                   {CurveLoop::polygon({{0, 0, -4}, {12, 0, -4}, {20, 0, -6}, {20, 0, 10}, {0, 0, 10}})});
    EXPECT_EQ(elevation(id, ParamId::elevationAtTop).getErr(), Err::NoValue);
    EXPECT_EQ(elevation(id, ParamId::elevationAtBottom).getErr(), Err::NoValue);
    // The line stops at x = 12, where the base of the profile begins to fall from -4 to -6.
    EXPECT_TRUE(runs(id, {0, 0, -4}, {12, 0, -4}));
}

TEST_F(WallFooting, JoinedLinesMeetWhereTheAnalyticalWallsDo) {
    const ElementId southWall = wall({0, 0, -4}, {20, 0, -4});
    const ElementId eastWall = wall({20, 0, -4}, {20, 10, -4});
    // The walls meet at x = 20, but the east one is analysed on a plane at x = 20.5. The south
    // line therefore has to grow by 0.5 to meet the other.
    const ElementId plane = addReferencePlane(project, {20.5, 0, 0}, {20.5, 10, 0});
    analyseOn(eastWall, AnalyticalDirection::Horizontal, plane);
    const ElementId south = found(southWall);
    const ElementId east = found(eastWall);
    // The lines are first looked at in the reopened document, so the join has to hold there too
    // and not only in the session that made it.
    reopen();
    EXPECT_TRUE(runs(south, {0, 0, -4}, {20.5, 0, -4}));
    EXPECT_TRUE(runs(east, {20.5, 0, -4}, {20.5, 10, -4}));

    // Brings the plane to 20.5 - 0.75 = 19.75, short of the wall's end, so the line is now cut
    // back instead of lengthened.
    project.move(plane, {-0.75, 0, 0});
    EXPECT_TRUE(runs(south, {0, 0, -4}, {19.75, 0, -4}));

    // An extended end stays, and so does one whose neighbour has no line.
    project.set(south, ParamId::footingEndExtension, 1.0);
    // The end lies 1 beyond the wall's own end at 20 and is not drawn to the plane at 19.75.
    EXPECT_TRUE(runs(south, {0, 0, -4}, {21, 0, -4}));
    project.undo();
    // A wall that is not structural leaves its foundation without a line, so the south one falls
    // back to its own end at x = 20.
    project.set(eastWall, ParamId::wallIsStructural, false);
    EXPECT_TRUE(curvesOf(east).empty());
    EXPECT_TRUE(runs(south, {0, 0, -4}, {20, 0, -4}));
    project.set(eastWall, ParamId::wallIsStructural, true);
    EXPECT_EQ(curvesOf(east).size(), 1u);
}

TEST_F(WallFooting, LiesWhereTheBaseOfItsWallIsAnalysed) {
    const ElementId onLevel = wall({0, 20, -4}, {20, 20, -4});
    // The wall stands at -4 but its base is analysed on the ground level, so the line is expected
    // at 0.
    analyseOn(onLevel, AnalyticalDirection::Bottom, ground);
    EXPECT_TRUE(runs(found(onLevel), {0, 20, 0}, {20, 20, 0}));

    const ElementId floor = placeFloor(project, floorType, XYZ{0, 0, 2}, XYZ{20, 10, 2});
    const ElementId onFloor = wall({0, 5, 0}, {20, 5, 0});
    // The wall was placed at 0. Attached to the floor, its base rises to 2 and takes the line
    // along.
    attachWall(project, onFloor, WallEdge::Base, floor);
    EXPECT_TRUE(runs(found(onFloor), {0, 5, 2}, {20, 5, 2}));
}

TEST_F(WallFooting, UnderAWallOnAFloorThatKeepsItsDefaultHeightLiesOnTheFloorsLevel) {
    // Its top is 2 above the ground level, on which it is analysed once it keeps to its default projection.
    const ElementId floor = placeFloor(project, floorType, XYZ{0, 0, 2}, XYZ{20, 10, 2});
    const ElementId onFloor = wall({0, 5, 0}, {20, 5, 0});
    attachWall(project, onFloor, WallEdge::Base, floor);
    const ElementId id = found(onFloor);
    EXPECT_TRUE(runs(id, {0, 5, 2}, {20, 5, 2}));

    project.edit("Keep the floor to its projection", [&] {
        AnalyticalModel& model = *doc().require(floor).getAnalyticalModelForWrite();
        model.setAlignmentMethod(AnalyticalDirection::Vertical, AnalyticalAlignmentMethod::Projection);
        model.setProjectionType(AnalyticalDirection::Vertical, AnalyticalProjectionType::Default);
    });
    // Only the floor was edited. The change has to pass from the floor's model through the wall to
    // the foundation, whose line drops from 2 to 0.
    EXPECT_TRUE(runs(id, {0, 5, 0}, {20, 5, 0}));
}

TEST_F(WallFooting, LiesOnWhatTheBaseOfItsWallIsFoundToStandOn) {
    const ElementId floor = placeFloor(project, floorType, XYZ{0, 0, -1}, XYZ{20, 10, -1});
    // The base is 0.3 below the floor's top and is not attached to it. Until detection is turned
    // on, the line stays at the wall's own base.
    const ElementId wallId = wall({0, 5, -1.3}, {20, 5, -1.3});
    const ElementId id = found(wallId);
    EXPECT_TRUE(runs(id, {0, 5, -1.3}, {20, 5, -1.3}));

    project.edit("Autodetect", [&] {
        AnalyticalModel& model = *doc().require(wallId).getAnalyticalModelForWrite();
        model.setAlignmentMethod(AnalyticalDirection::Bottom, AnalyticalAlignmentMethod::Projection);
        model.setProjectionType(AnalyticalDirection::Bottom, AnalyticalProjectionType::Autodetect);
    });
    // Read from the floor's model, because the line has to meet the plane in which the floor is
    // analysed, wherever in the slab that lies.
    const double floorPlane = project.get(floor).getAnalyticalModel()->getLoops().at(0)->getEnd(0).z;
    EXPECT_TRUE(runs(id, {0, 5, floorPlane}, {20, 5, floorPlane}));
}

TEST_F(WallFooting, UnderACurvedWallIsAnArc) {
    // A quarter circle of radius 10 about the origin, from {10, 0, 0} to {0, 10, 0}.
    const ElementId id = found(placeWall(project, wallType, GArc({}, 10, 0, kHalfPi), 10));
    EXPECT_TRUE(runs(id, {10, 0, 0}, {0, 10, 0}));
    EXPECT_EQ(curvesOf(id).at(0)->curveType(), CurveType::Arc);
    EXPECT_EQ(project.get(id).getAnalyticalModel()->getCurves().size(), 1u);
}

TEST_F(WallFooting, StepTellsWhereItsLineChanged) {
    const ElementId wallId = wall({0, 0, 0}, {20, 0, 0});
    const ElementId id = found(wallId);
    // Fetched again for each check, so that no pointer to a step is held across an edit or a
    // reopening.
    const auto step = [&] { return StructContFootingUserData::getAnalyticalGStep(project.get<WallFoundation>(id)); };
    project.move(wallId, {0, 5, 0});
    // The outline has to cover the middle of the line both before the move, at y = 0, and after
    // it, at y = 5.
    EXPECT_TRUE(step()->getAnalyticalOutline()->outlinesIntersect(Outline::at({10, 0, 0})));
    EXPECT_TRUE(step()->getAnalyticalOutline()->outlinesIntersect(Outline::at({10, 5, 0})));

    project.set(footingType, ParamId::thickness, 2.0);
    // A thicker footing leaves the line in place, so the outline is there but empty. After
    // reopening there is none at all, which callers must tell apart from an empty one.
    EXPECT_TRUE(step()->getAnalyticalOutline()->getSubOutlines().empty());
    reopen();
    EXPECT_EQ(step()->getAnalyticalOutline(), nullptr);
}

TEST_F(WallFooting, NeedsNothingToCarryIt) {
    changeStructuralSettings(
        project, [](StructuralSettings& settings) { settings.setAnalyticalModelAutoCheckMemberSupports(true); });
    // The check is on and nothing lies below the foundation, yet it counts as supported.
    EXPECT_TRUE(isSupported(project, found(wall({0, 0, 0}, {20, 0, 0}))));
}

TEST_F(WallFooting, HandsItsOwnStepOnToItsNewModel) {
    const ElementId id = found(wall({0, 0, 0}, {20, 0, 0}));
    project.set(id, ParamId::enableAnalyticalModel, false);
    project.edit("Hold the step", [&] {
        // The model is off at this point, so the step is put on the foundation itself. Turning the
        // model on again has to move it over: the first query below no longer finds it on the
        // foundation, the second finds it still at version 0.
        doc().require(id).getGeomStepsForWrite().addGStep(std::make_unique<AnalyticalWallFoundationGStep>());
    });
    project.set(id, ParamId::enableAnalyticalModel, true);

    const auto& foundation = project.get<WallFoundation>(id);
    EXPECT_EQ(AnalyticalWallFoundationGStep::getAnalyticalGStep(foundation), nullptr);
    EXPECT_EQ(StructContFootingUserData::getAnalyticalGStep(foundation)->getVersion(), 0);
    EXPECT_TRUE(runs(id, {0, 0, 0}, {20, 0, 0}));
}

TEST_F(WallFooting, OfAnOldDocumentGetsItsData) {
    const ElementId id = found(wall({0, 0, -4}, {20, 0, -4}));
    // With the model deleted and the field taken out of the stored copy, the foundation comes back
    // with neither. The elevation can be read only if opening has supplied the data again.
    project.remove(project.get(id).getAnalyticalModelId());
    StoredDocument file(doc());
    file.setUpgradeNumber(1641).element(id).remove("m_structData");
    continueWith(file.open());
    EXPECT_EQ(elevation(id, ParamId::elevationAtTop), ParameterValue(-4.0));
}

}  // namespace
}  // namespace trabeon
