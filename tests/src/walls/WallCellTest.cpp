/*
 * Checks the analytical settings of a wall, which are set as parameters on its analytical model
 * and read back through the wall's cell. They decide where the analytical surface lies, so one
 * test measures the distance of that surface from a point. The other replaces the model and reads
 * the settings anew.
 */
#include "analysis/AnalyticalModel.h"
#include "analytical/cells/AnalyticalWallCell.h"
#include "database/ids/SpecialIds.h"
#include "foundation/Exceptions.h"
#include "host/building/BuildingTest.h"

namespace trabeon {
namespace {

class WallCell : public BuildingTest {
protected:
    const AnalyticalWallCell& cell() {
        return dynamic_cast<const AnalyticalWallCell&>(*AnalyticalCell::getCell(doc(), id));
    }
    // Looked up on each call, since turning the analytical model off and on gives the wall another
    // one.
    ElementId model() const { return project.get(id).getAnalyticalModelId(); }

    double distanceOfSurfaceFrom(const XYZ& point) {
        Owner<Surface> surface;
        // A surface that cannot be had counts as very far away, so the comparisons fail instead of
        // passing by chance.
        return succeeded(cell().getAnalyticalSurface(surface)) ? std::abs(surface->signedDistance(point)) : kHuge;
    }

    const ElementId id = wall({0, 0, 0}, {20, 0, 0});
};

TEST_F(WallCell, ProjectionIsChosenOnlyWhereItAppliesAndOutlivesItsDatum) {
    const ElementId plane = addReferencePlane(project, {0, 2, 0}, {20, 2, 0});
    const auto projectOntoPlane = [&] { project.set(model(), ParamId::wallHorizontalAlignmentProjection, plane); };
    // Refused as long as the alignment method is not Projection, so the method has to be set
    // first.
    EXPECT_TRUE(refuses<ArgumentException>(projectOntoPlane));
    project.set(model(), ParamId::wallHorizontalAlignmentMethod, AnalyticalAlignmentMethod::Projection);
    projectOntoPlane();
    EXPECT_FALSE(cell().isAutofixEnabled(true));
    EXPECT_TRUE(cell().isAutofixEnabled(false));
    EXPECT_NEAR(distanceOfSurfaceFrom(kOrigin), 2, 1e-9);

    project.remove(plane);
    // The setting falls back to the centre plane when its datum is deleted, and the surface
    // returns from y = 2 to the wall's own line.
    EXPECT_EQ(project.parameter(model(), ParamId::wallHorizontalAlignmentProjection).asElementId(),
              AnalyticalPlaneId::center);
    EXPECT_NEAR(distanceOfSurfaceFrom(kOrigin), 0, 1e-9);
}

TEST_F(WallCell, OfASecondModelStartsFromTheDefaults) {
    // Changes the first model only, so that a value carried over to the second would show.
    project.set(model(), ParamId::wallTopAlignmentMethod, AnalyticalAlignmentMethod::Projection);
    project.set(id, ParamId::enableAnalyticalModel, false);
    project.set(id, ParamId::enableAnalyticalModel, true);
    EXPECT_EQ(cell().getAlignmentMethod(AnalyticalDirection::Top), AnalyticalAlignmentMethod::Autodetect);
    EXPECT_EQ(cell().getAnalyticalProjectionType(AnalyticalDirection::Bottom), AnalyticalProjectionType::Bottom);

    Owner<Plane> plane;
    ASSERT_EQ(cell().getAnalyticalProjectionPlaneFromAnalyticalCurves(plane), Err::Ok);
    EXPECT_TRUE(isNear(plane->getNorm(), -kYAxis));
}

}  // namespace
}  // namespace trabeon
