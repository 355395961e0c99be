/*
 * Checks cutting solids and sheets with a plane, first on cases with known volumes and caps, then
 * on random planes checked by adding the two halves up. cutWithPlane returns a new piece with its
 * cap and leaves the source alone, while trimWithPlane changes the solid itself. By default the
 * part in front of the plane, on the side its normal points to, is kept. Most attention goes to
 * planes through vertices, edges, seams and faces, where small errors decide on which side
 * something lies.
 */
#include <random>

#include "geometry/solids/Sections.h"
#include "host/geometry/solids/SampleSolids.h"

namespace brelm::samples {
namespace {

/// A block with a V groove along its top whose bottom is at y = 1, and a keel whose tip is at y = -1.
Owner<Geometry> groovedKeel() {
    // The section is 8 for the block, less 1 for the groove, plus 2 for the keel.
    return createExtrusion(CurveLoop::polygon({{0, -1}, {2, 0}, {2, 2}, {1, 2}, {0, 1}, {-1, 2}, {-2, 2}, {-2, 0}}),
                           {0, 0, 10});
}

TEST(PlaneCut, KeepsTheFrontAndClosesIt) {
    const double root2 = std::sqrt(2.);
    // The part of a circle of radius 2 beyond a chord at distance 1: r² * acos(1/2) - 1 * √3. That
    // is what lies past a plane grazing the pipe's bore.
    const double segment = 4 * kPi / 3 - std::sqrt(3.);
    const struct {
        const char* name;
        Owner<Geometry> solid;
        // The normal points to the part that is kept and need not be of unit length.
        XYZ normal, origin;
        double volume, capArea;
        // A loop may bound a hole or a separate region. Below the groove the cap touches the
        // groove's bottom along a line, and must still come out as one loop, not two.
        size_t capLoops;
    } cases[] = {
        {"square across an I", iColumn(), kZAxis, {0, 0, 4}, 21, 3.5, 1},
        {"miter of an I", iColumn(), {0, 1, -1}, {0, 0, 5}, 17.5, 3.5 * root2, 1},
        {"both flanges", iColumn(), kXAxis, {0.5, 0, 0}, 5, 10, 2},
        {"along the web's face, keeping the web", iColumn(), -kXAxis, {0.25, 0, 0}, 27.5, 40, 1},
        {"along the web's face, losing the web", iColumn(), kXAxis, {0.25, 0, 0}, 7.5, 10, 2},
        {"through two edges", block(), {2, 1, 0}, kOrigin, 40, 10 * std::sqrt(20.), 1},
        {"through three vertices", createBox({kOrigin, {1, 1, 1}}), {-1, -1, -1}, kXAxis, 1. / 6, std::sqrt(0.75), 1},
        {"tube, with its hole", tube(), {1, 0, 1}, {0, 0, 5}, 60, 12 * root2, 2},
        {"tube, through the hole's corners", tube(), {1, 1, 0}, kOrigin, 60, 20 * root2, 2},
        {"pipe, in ellipses", pipe(), {1, 0, 1}, {0, 0, 5}, 15 * kPi, 3 * kPi * root2, 2},
        {"pipe, along its seams", pipe(), kYAxis, kOrigin, 15 * kPi, 20, 2},
        {"pipe, between its seams", pipe(), kXAxis, kOrigin, 15 * kPi, 20, 2},
        {"pipe, grazing the bore", pipe(), kYAxis, kYAxis, 10 * segment, 20 * std::sqrt(3.), 1},
        {"pipe, grazing the bore at a seam", pipe(), -kXAxis, kXAxis, 30 * kPi - 10 * segment, 20 * std::sqrt(3.), 1},
        {"hoof",
         createExtrusion(CurveLoop::circle(kOrigin, 1), {0, 0, 10}),
         {0, 1, -1},
         kOrigin,
         2. / 3,
         kHalfPi * root2,
         1},
        {"below a groove's bottom", groovedKeel(), -kYAxis, kYAxis, 60, 40, 1},
        {"curved beam, lengthwise", curvedBeam(iShape(), 10, kPi), kZAxis, kOrigin, 17.5 * kPi, 5 * kPi, 1},
    };
    for (const auto& [name, solid, normal, origin, volume, capArea, capLoops] : cases) {
        SCOPED_TRACE(name);
        const PlaneCut cut = solid->cutWithPlane(Plane(normal, origin));
        ASSERT_TRUE(cut.cutFace);
        expectSound(*cut.piece);
        EXPECT_NEAR(cut.piece->volume(), volume, 1e-9);
        EXPECT_NEAR(cut.cutFace->area(), capArea, 1e-9);
        EXPECT_EQ(cut.cutFace->getLoops().size(), capLoops);
        // The cap closes the piece from behind, so its outward normal is against the plane's.
        EXPECT_TRUE(vecAlmostEqual(cut.cutFace->evaluateNormal(), -normal.unit()));
    }
}

TEST(PlaneCut, DoesNotCutWhatItOnlyTouches) {
    const Owner<Geometry> solid = groovedKeel();
    // These touch the keel's edge, the base, and the one vertex {0, -1, 0}. Reversing the plane
    // must swap the outcome, not turn the contact into a cut.
    for (const Plane& touching : {Plane(kYAxis, -kYAxis), Plane(kZAxis, kOrigin), Plane({0, 1, 1}, -kYAxis)}) {
        EXPECT_EQ(solid->cutWithPlane(touching).outcome, CutOutcome::WhollyKept);
        EXPECT_EQ(solid->cutWithPlane(touching.reversed()).outcome, CutOutcome::WhollyRemoved);
    }
    // The plane is √8 / √2 = 2 from the axis, the outer radius, so it is tangent to the pipe
    // between its seams.
    EXPECT_EQ(pipe()->cutWithPlane(Plane({1, 1, 0}, {-std::sqrt(8.), 0, 0})).outcome, CutOutcome::WhollyKept);
    EXPECT_EQ(solid->trimWithPlane(Plane(-kZAxis, kOrigin)), CutOutcome::WhollyRemoved);
    EXPECT_TRUE(solid->geomIsEmpty());
}

TEST(PlaneCut, LeavesNoSliverWhereTwoPartsTouched) {
    // The first cut thins the tube's wall to nothing at a corner of the hole, and the second passes through there.
    const Owner<Geometry> pinched = tube();
    pinched->trimWithPlane(Plane({0.1, -1, 0}, {-1, 1, 0}));
    const PlaneCut cut = pinched->cutWithPlane(Plane(kXAxis, {-1, 0, 0}));
    expectSound(*cut.piece);
    // At x = -1 the wall reaches from y = -2 to -1 below the hole, which gives the one loop. Above
    // the hole it runs from y = 1 to 1, and that strip of no width must not become a second.
    EXPECT_EQ(cut.cutFace->getLoops().size(), 1u);
}

TEST(PlaneCut, KeepsTagsAndGivesTheCapThePlanesParameters) {
    const Owner<Geometry> solid = block();
    // The axes -y and x make z the normal, so the piece kept behind is the lower 4. The cap's
    // parameters are -y and x, hence the envelope of ±2 by ±1.
    const Plane plane = Plane::fromAxes({0, 0, 4}, -kYAxis, kXAxis);
    const PlaneCut cut = solid->cutWithPlane(plane, {.keep = PlaneSide::Behind, .faceTag = 99, .section = true});
    EXPECT_EQ(cut.piece->findFace(99), cut.cutFace);
    EXPECT_TRUE(cut.cutFace->isCutFace());
    EXPECT_EQ(cut.cutFace->getEnvelope(), (Envelope{{-2, -1}, {2, 1}}));
    EXPECT_GT(cut.cutFace->getFirstLoop()->signedArea(plane), 0);
    // Tag 1 is the end cap at z = 10, which has been cut away.
    EXPECT_FALSE(cut.piece->findFace(1));
    EXPECT_EQ(cut.piece->findFace(2)->getHistory(), solid->findFace(2)->getHistory());
    EXPECT_NEAR(solid->volume(), 80, 1e-12);
}

TEST(PlaneCut, GivesTrueSectionLoops) {
    const Plane plane({0, 3, 4}, {0, 0, 5});
    const OwnerArr<CurveLoop> loops = computeSectionLoops(*pipe(), plane);
    ASSERT_EQ(loops.size(), 2u);
    // The normal {0, 3, 4} leans so that its cosine with z is 4 / 5, and the areas 4π and π grow
    // by 1 / 0.8. A hole runs the other way round, so its area is negative.
    EXPECT_NEAR(loops[0]->getSignedArea(plane.getNorm()), 4 * kPi / 0.8, 1e-9);
    EXPECT_NEAR(loops[1]->getSignedArea(plane.getNorm()), -kPi / 0.8, 1e-9);
    EXPECT_EQ((*loops[0])[0].curveType(), CurveType::Ellipse);
    EXPECT_TRUE(computeSectionLoops(*pipe(), Plane(kZAxis, {0, 0, 11})).empty());
}

TEST(PlaneCut, LeavesASheetOpen) {
    Geometry sheet;
    createFaceByCurveLoop(sheet, iShape());
    const PlaneCut cut = sheet.cutWithPlane(Plane(kXAxis, {0.5, 0, 0}));
    EXPECT_FALSE(cut.cutFace);
    // The two flange ends beyond x = 0.5 are 0.5 by 0.5 each. An open sheet has no inside to
    // close, so there is no cap.
    EXPECT_NEAR(cut.piece->area(), 0.5, 1e-12);
}

/// Half of the planes go through vertices, or along edges or faces, where cuts go wrong.
Plane randomPlaneThrough(const Geometry& solid, std::mt19937& random) {
    const auto fraction = [&] { return random() / double(random.max()); };
    const Arr<const Edge*> edges = solid.getEdges();
    const auto anyEdge = [&]() -> const Edge& { return *edges[random() % edges.size()]; };
    const XYZ anyWay{fraction() - 0.5, fraction() - 0.5, fraction() - 0.5};
    const Edge& edge = anyEdge();
    const XYZ vertex = edge.evalxyz(0);
    const XYZ along = edge.getCurve().derivativeAt(0);
    // In turn: a plane just through the vertex, one along the edge, one along the edge and through
    // another edge's end, and one touching a face at the vertex.
    const XYZ normals[] = {anyWay, along.cross(anyWay), along.cross(anyEdge().evalxyz(1) - vertex),
                           edge.getFace(0)->normalAt(vertex)};
    // Choices 4 to 7 fall through to a general plane. So does a normal that is nearly zero, as
    // when the other edge picked is the same one and the cross product vanishes.
    if (const size_t choice = random() % 8; choice < 4 && normals[choice].length() > 1e-3) {
        return Plane(normals[choice], vertex);
    }
    return Plane(anyWay, midpoint(edge.evalxyz(fraction()), anyEdge().evalxyz(fraction())));
}

TEST(PlaneCut, HalvesAddUpHoweverOftenASolidIsCut) {
    const Owner<Geometry> solids[] = {iColumn(),  tube(),        pipe(),
                                      angleBar(), groovedKeel(), curvedBeam(iShape(), 6, 4.5)};
    // Each seed starts its own generator, so the seed in the trace is enough to single out a
    // failing case. The loop ends at the first failure.
    for (unsigned seed = 0; seed < 600 && !HasFailure(); ++seed) {
        SCOPED_TRACE(seed);
        std::mt19937 random(seed);
        Owner<Geometry> solid = solids[seed % std::size(solids)]->copy();
        // Two seeds in five are mirrored and moved far out. As 5 and 6 have no common factor, each
        // of the six solids gets both treatments.
        if (seed % 5 < 2) {
            solid->transform(Trf::translation({900, -400, 50}) * Trf::mirror(kOrigin, {1, 2. + seed, 30}));
        }
        for (int round = 0; round < 5; ++round) {
            const Plane plane = randomPlaneThrough(*solid, random);
            PlaneCut front = solid->cutWithPlane(plane);
            PlaneCut behind = solid->cutWithPlane(plane, {.keep = PlaneSide::Behind});
            // Either the plane cuts and gives two pieces, or it misses and gives none. A miss uses
            // up the round, and the same solid meets another plane.
            ASSERT_EQ(!front.piece, !behind.piece);
            if (!front.piece) {
                continue;
            }
            expectSound(*front.piece);
            expectSound(*behind.piece);
            EXPECT_NEAR(front.piece->volume() + behind.piece->volume(), solid->volume(), 1e-6);
            // In the plane's own coordinates z is the distance in front of it, so this finds
            // material left on the wrong side.
            EXPECT_GT(front.piece->computeOutline(plane.getVecs().inverse()).min.z, -1e-7);

            // A face in the plane becomes part of one cap only, which is then larger than the other by that much.
            double areaInPlane = 0;
            for (const Face* face : std::as_const(*solid).getFaces()) {
                const Interval depths = face->computeOutline(plane.getVecs().inverse()).span(2);
                areaInPlane += std::max(-depths.low, depths.high) < 1e-8 ? face->area() : 0;
            }
            const auto uncutArea = [](const PlaneCut& cut) {
                return cut.piece->area() - (cut.cutFace ? cut.cutFace->area() : 0);
            };
            EXPECT_NEAR(uncutArea(front) + uncutArea(behind) + areaInPlane, solid->area(), 1e-6);
            // Going on with the larger piece keeps the solid from dwindling, while faces from
            // earlier cuts stay for later planes to meet.
            solid = std::move(front.piece->volume() > behind.piece->volume() ? front.piece : behind.piece);
        }
    }
}

}  // namespace
}  // namespace brelm::samples
