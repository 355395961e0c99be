/*
 * Checks cutting a graphics tree by a plane and finding the first thing that a ray meets in one.
 * The cut test runs a plane cutter over a tree through the cut visitor and looks at which nodes
 * survive, which are shared and what the finishing callback receives. The ray tests set up an
 * intersector with a curve and options, let it traverse a target and then read its hit. Expected
 * values follow from the sample solids' dimensions, so changing those solids changes the numbers
 * here.
 */
#include "graphics/GInstance.h"
#include "graphics/GPoint.h"
#include "graphics/cutting/FirstRayIntersector.h"
#include "graphics/cutting/GRepCutVisitor.h"
#include "graphics/cutting/GenericPlaneCutter.h"
#include "host/geometry/solids/SampleSolids.h"

namespace brelm::samples {
namespace {

TEST(GRepCutVisitor, CutsThroughInstancesAndSharesWhatItDoesNotTouch) {
    const std::shared_ptr<const GNode> symbol = iColumn();
    GRep gRep(ElementId(7));
    // Mirrored, this column hangs from z = 0 down to -10, wholly on the side that is kept. The
    // next one stands from 0 to 10 and is cut, and the third starts at the plane and rises away
    // from it.
    gRep.add<GInstance>(symbol, Trf::mirror(kOrigin, kZAxis), 1);
    gRep.add<GInstance>(symbol, Trf::translation({0, 0, 10}) * Trf::mirror(kOrigin, kZAxis), 2);
    gRep.add<GInstance>(symbol, Trf::translation({0, 0, 4}), 3);
    gRep.add<GLine>(XYZ{0, 0, 0}, XYZ{0, 0, 10}, 4);
    gRep.add<GPoint>(XYZ{0, 0, 4}, 5);
    gRep.add<GPoint>(XYZ{0, 0, 5}, 6);
    gRep.add<GFilter>(DetailLevel::Fine, 7).attachSubNode(block());

    // The side that the normal points to is kept, here z up to 4.
    const GenericPlaneCutter cutter(Plane(-kZAxis, {0, 0, 4}));
    EXPECT_FALSE(cutter.insideCutter(gRep) || cutter.outsideCutter(gRep));
    Arr<double> sectionAreas;
    // Faces that are not cut faces are recorded as 0 instead of being skipped, so a callback for
    // the wrong face would show up in the list.
    const auto finish = [&](Geometry&, Face& face) { sectionAreas.push_back(face.isCutFace() ? face.area() : 0); };
    const Owner<GRep> cut = GRepCutVisitor::cutGRep(cutter, gRep, finish, GFilterTestData::model(DetailLevel::Coarse));

    Arr<int> tags;
    for (const Owner<GNode>& node : cut->getSubNodes()) {
        tags.push_back(node->getTag());
    }
    // Tag 3 touches the plane only with its foot and goes, tag 5 is a point on the plane and
    // stays, tag 6 lies above it, and tag 7 is filtered out at coarse detail.
    ASSERT_EQ(tags, (Arr<int>{1, 2, 4, 5}));
    EXPECT_EQ(cut->getElementId(), ElementId(7));
    // An instance that the plane does not touch keeps pointing to the very same symbol.
    EXPECT_EQ(cut->getSubNode(0)->getSubNode(0), symbol.get());
    EXPECT_TRUE(cut->getSubNode(1)->getOutline().isAlmostEqual({{-1, -2, 0}, {1, 2, 4}}));
    EXPECT_NEAR(cut->getBBox().max.z, 4, 1e-12);
    EXPECT_EQ(sectionAreas, Arr<double>{3.5});
    // Everything lies below z = 20 and this plane keeps what is above, so the result is null
    // rather than an empty tree.
    EXPECT_FALSE(GRepCutVisitor::cutGRep(GenericPlaneCutter(Plane(kZAxis, {0, 0, 20})), gRep));
}

TEST(FirstRayIntersector, FindsTheFirstHitAndItsIncidence) {
    const GLine east({-10, 0, 20}, {-5, 0, 20});
    const GLine eastThrough({-10, 0, 5}, {0, 0, 5});
    const GInstance lyingPipe(pipe(), Trf::translation({0, 5, 0}) * Trf::rotation(kXAxis, kHalfPi));
    const GArc bend({0, -10, 20}, 10, 0, kHalfPi);
    const GArc arch({0, 0, 20}, 10, 0, kHalfPi, -kXAxis, kZAxis);
    // The table below holds references, so the solids and curves need names here to outlive it.
    const Owner<Geometry> column = iColumn();
    const Owner<Geometry> round = pipe();
    const GLine stick({3, -5, 0}, {3, 5, 0});
    const GLine outward({0, 1.75, 20}, {10, 1.75, 20});
    const GLine offCentre({-10, 1, 20}, {0, 1, 20});
    const GLine inLine({2, 0, 5}, {8, 0, 5});
    const struct {
        const char* name;
        const GCurve& ray;
        const GNode& target;
        RayOptions options;
        double param, incidence;
    } cases[] = {
        {"the web, beyond the ray's end", east, *column, {.direction = kZAxis}, 9.75, -1},
        {"the flange tips, within the tolerance", east, *column, {.direction = kZAxis, .tolerance = 1.6}, 9, -1},
        {"on leaving", outward, *column, {.direction = -kZAxis}, 1, 1},
        {"a round column off centre", offCentre, *round, {.direction = kZAxis}, 10 - std::sqrt(3.), -std::sqrt(0.75)},
        {"the silhouette of a lying pipe", east, lyingPipe, {.direction = kZAxis}, 8, -1},
        {"a stick far below", east, stick, {.direction = kZAxis}, 13, 0},
        {"along an arc", bend, *column, {.direction = kZAxis}, std::acos(0.025), -std::sin(std::acos(0.025))},
        {"along an arch seen edge-on", arch, *column, {.direction = kZAxis}, std::acos(0.025), -1},
        {"a face, without a direction", eastThrough, *round, {}, 8, -1},
        {"a stick in line, without a direction", eastThrough, inLine, {}, 12, 0},
    };
    // Parameters are lengths on a line and angles on an arc. The web's face is at x = -0.25, so
    // from x = -10 it is met at 9.75, although the ray ends at 5. With a direction, heights along
    // it do not matter: the arch is judged by its straight track in plan and meets the web
    // squarely, at -1, while the flat bend meets it at a slant.
    for (const auto& [name, ray, target, options, param, incidence] : cases) {
        SCOPED_TRACE(name);
        FirstRayIntersector intersector(ray, options);
        intersector.traverse(target);
        ASSERT_TRUE(intersector.getHit());
        EXPECT_NEAR(intersector.getHit()->param, param, 1e-7);
        EXPECT_NEAR(intersector.getHit()->incidence, incidence, 1e-7);
        // Incidence is negative on entering a face and positive on leaving it; for a curve it is 0
        // and there is no face.
        EXPECT_EQ(intersector.getHit()->face != nullptr, incidence != 0);
    }

    FirstRayIntersector passingOver(east);
    // The ray at z = 20 clears the column and has no direction to look along, so nothing is hit,
    // yet the outline still takes in what was traversed.
    passingOver.traverse(*column);
    EXPECT_FALSE(passingOver.getHit());
    EXPECT_EQ(passingOver.getOutline(), column->computeBBoxes());
}

TEST(FirstRayIntersector, SeesOnlyWhatTheViewShows) {
    GRep gRep;
    gRep.add<GFilter>(DetailLevel::Fine).attachSubNode(block());
    gRep.add<GLine>(XYZ{2, -1, 0}, XYZ{2, 1, 0}).setVisibleType(VisibleType::Reference);
    gRep.add<GLine>(XYZ{3, -1, 0}, XYZ{3, 1, 0}).setGStyleId(ElementId(9));
    // This line lies behind the ray's start, at -1. The two before it would be hit at 12 and 13
    // but are ruled out by visible type and style, which leaves x = 4, at 14.
    gRep.add<GLine>(XYZ{-11, -1, 0}, XYZ{-11, 1, 0});
    gRep.add<GLine>(XYZ{4, -1, 0}, XYZ{4, 1, 0});

    const GLine ray({-10, 0, 0}, {0, 0, 0});
    FirstRayIntersector intersector(ray, {.filter = GFilterTestData::model(DetailLevel::Coarse),
                                          .direction = kZAxis,
                                          .isStyleExcluded = [](ElementId style) { return style == ElementId(9); }});
    intersector.traverse(gRep);
    EXPECT_NEAR(intersector.getHit().value().param, 14, 1e-12);
}

}  // namespace
}  // namespace brelm::samples
