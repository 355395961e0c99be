/*
 * Checks that extrusions and sweeps have the expected volumes, areas, faces and tags, and that
 * they survive transforms, copying and storage. Most tests build a solid from the sample profiles,
 * change it, and compare it with closed formulas or with its own earlier state. Profiles that
 * cannot bound a solid must give an empty result instead of a broken one. The last tests save a
 * solid to bytes and load it again, first intact and then with single bits flipped.
 */
#include "foundation/Cloning.h"
#include "foundation/Exceptions.h"
#include "foundation/persistence/Archive.h"
#include "host/geometry/solids/SampleSolids.h"

namespace brelm::samples {
namespace {

TEST(Sweeps, HaveExactMeasuresWhereverTheyStand) {
    CurveLoop clockwise = iShape();
    clockwise.flip();
    CurveLoop wholeCircle;
    // One arc that closes on itself still gives two side faces, and four faces with the caps.
    wholeCircle.append(GArc::circle(kOrigin, 1));
    // The loops come in no useful order. By nesting they are a 5 by 5 with a 3 by 3 hole, an
    // island in it and a separate square: 25 - 9 + 1 + 1 = 18, with a total edge length of 40.
    const auto nested =
        profile(rectangle(2, 2, 3, 3), rectangle(0, 0, 5, 5), rectangle(1, 1, 4, 4), rectangle(6, 0, 7, 1));
    const struct {
        const char* name;
        Owner<Geometry> solid;
        // A curved beam's volume is its section times the path of the centroid: 3.5 * 10 * π/2 for
        // the I. The leaning one is 4 high but 5 long, so two of its sides measure 4 and two
        // measure 5.
        double volume, area;
        // The ring keeps both caps where its ends meet, and each of its four sides comes in two
        // halves: 2 + 8 = 10.
        size_t faces;
    } cases[] = {
        {"block", block(), 80, 136, 6},
        {"I", iColumn(), 35, 157, 14},
        {"clockwise and downward", createExtrusion(clockwise, {0, 0, -10}), 35, 157, 14},
        {"tube", tube(), 120, 264, 10},
        {"pipe", pipe(), 30 * kPi, 66 * kPi, 6},
        {"one closed arc", createExtrusion(wholeCircle, {0, 0, 10}), 10 * kPi, 22 * kPi, 4},
        {"fillet", angleBar(), 60 - 2.5 * kPi, 112 + 4.5 * kPi, 9},
        {"island in a hole, and a second region", createExtrusion(nested, kZAxis), 18, 36 + 40, 18},
        {"leaning", createExtrusion(rectangle(0, 0, 1, 1), {3, 0, 4}), 4, 2 + 8 + 10, 6},
        {"curved I", curvedBeam(iShape(), 10, kHalfPi), 17.5 * kPi, 7 + 75 * kPi, 14},
        {"three quarters", curvedBeam(rectangle(-1, 0, 1, 1), 4, 1.5 * kPi), 12 * kPi, 4 + 36 * kPi, 6},
        {"ring", curvedBeam(rectangle(-1, 0, 1, 1), 4, kTwoPi), 16 * kPi, 4 + 48 * kPi, 10},
    };
    const Trf farOut = Trf::translation({5000, -3000, 200}) * Trf::rotation({1, 2, 3}, 0.7);
    for (const auto& [name, solid, volume, area, faces] : cases) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(solid);
        EXPECT_EQ(solid->getFaces().size(), faces);
        // The transforms add up on the same solid, so the last one moves a body that is already
        // mirrored.
        for (const Trf& trf : {Trf{}, Trf::mirror({1, 0, 0}, {1, 1, 2}), farOut}) {
            solid->transform(trf);
            solid->compact();
            expectSound(*solid);
            EXPECT_NEAR(solid->volume(), volume, 1e-8);
            EXPECT_NEAR(solid->area(), area, 1e-8);
        }
        solid->transform(Trf::scaling(2));
        EXPECT_NEAR(solid->volume(), 8 * volume, 1e-7);
    }
}

TEST(Sweeps, UseFacetsWherePlanesAndCylindersWillNotDo) {
    const Owner<Geometry> bentBar = curvedBeam(CurveLoop::circle(kOrigin, 1), 10, kHalfPi);
    expectSound(*bentBar);
    // The exact volume is π for the section times 10 * π/2 for the path. Facets may miss it by 0.4
    // percent.
    EXPECT_NEAR(bentBar->volume() / (5 * kPi * kPi), 1, 0.004);
    for (const Edge* edge : bentBar->getEdges()) {
        // Tags 0 and 1 are the caps. Edges that touch neither lie between facets and must stay
        // undrawn, so that the bar looks round.
        const bool isOnCap = std::min(edge->getFace(0)->getTag(), edge->getFace(1)->getTag()) <= 1;
        EXPECT_EQ(edge->isDrawn(), isOnCap);
    }

    // A circle swept at a slant has no circular cylinder for its side, so this bar is faceted too.
    // Its volume is π times the height of 4, not the length of 5.
    const Owner<Geometry> leaningBar = createExtrusion(CurveLoop::circle(kOrigin, 1), {3, 0, 4});
    expectSound(*leaningBar);
    EXPECT_NEAR(leaningBar->volume() / (4 * kPi), 1, 0.004);
}

TEST(Sweeps, RefuseWhatSweepsNoSolid) {
    CurveLoop open = rectangle(0, 0, 1, 1);
    open.remove(3);
    CurveLoop raised = rectangle(2, 2, 3, 3);
    raised.move(kZAxis);
    EXPECT_FALSE(createExtrusion(open, kZAxis));
    EXPECT_FALSE(createExtrusion(profile(), kZAxis));
    EXPECT_FALSE(createExtrusion(profile(rectangle(0, 0, 5, 5), raised), kZAxis));
    EXPECT_FALSE(createExtrusion(iShape(), kXAxis));
    EXPECT_FALSE(createExtrusion(iShape(), {0, 0, std::nan("")}));
    // The flanges reach 1 from the centre, so at radius 0.9 they would pass the axis by 0.1.
    EXPECT_FALSE(curvedBeam(iShape(), 0.9, 1)) << "the flanges cross the axis";
    EXPECT_FALSE(createBox({{0, 0, 0}, {1, 0, 1}}));
}

TEST(Sweeps, NameTheirFacesByTheProfileAlone) {
    CurveLoop loop = rectangle(0, 0, 2, 1);
    loop[1].setTag(77);
    for (double height : {1., 50.}) {
        const Owner<Geometry> slab = createExtrusion(loop, kZAxis * height);
        EXPECT_EQ(slab->findFace(0)->getHistory(), FaceHist{FaceOrigin::StartCap});
        EXPECT_EQ(slab->findFace(0)->evaluateNormal(), -kZAxis);
        EXPECT_EQ(slab->findFace(1)->evaluateAtCenterOfEnvelope().point, (XYZ{1, 0.5, height}));
        // Side tags follow the caps' 0 and 1, so curve 1 gives face 3. The history carries the
        // curve's own tag, 77, and neither depends on the height.
        EXPECT_EQ(slab->findFace(3)->getHistory(), (FaceHist{FaceOrigin::Side, 77}));
        EXPECT_EQ(slab->findFace(3)->evaluateNormal(), kXAxis);
        EXPECT_TRUE(slab->findFace(3)->isFaceVisible());
    }
}

TEST(Sweeps, GiveLoopsWhoseCurvesAllRunOneWay) {
    const Owner<Geometry> bar = angleBar();
    // Mirroring reverses the sense of the loops, so they must be turned round again to run
    // counter-clockwise about the outward normals.
    bar->transform(Trf::mirror(kOrigin, kXAxis));
    for (const Face* face : bar->getFaces()) {
        const CurveLoop curves = convertEdgeLoopToCurveLoop(*face->getFirstLoop());
        EXPECT_TRUE(curves.isContinuous() && !curves.isOpen());
        EXPECT_TRUE(curves.isCCW(face->evaluateAtCenterOfEnvelope().normal));
    }
    for (const EdgeUse& use : *bar->findFace(0)->getFirstLoop()) {
        const Owner<GCurve> curve = use.convertToCrv();
        // The fillet's quarter arc is given as 16 steps, hence 17 points, and must still be an arc
        // after mirroring.
        EXPECT_EQ(use.evaluatePnts().size(), curve->curveType() == CurveType::Line ? 2u : 17u);
        EXPECT_NE(curve->curveType(), CurveType::Ellipse);
    }
}

TEST(StoredSolids, ComeBackAsTheyWereAndStaySmall) {
    const Owner<Geometry> solid = pipe();
    // Keeps what is below z = 8 + x / 2. The top reaches 9 at x = 2, and the mean height of 8
    // gives 3π * 8 = 24π.
    solid->trimWithPlane(Plane({1, 0, -2}, {0, 0, 8}));
    Face& face = *solid->getFaces()[1];
    face.setRenderStyleId(ElementId(40));
    face.getEdges()[0]->setVisibleType(VisibleType::Hidden);

    const AString bytes = saveObject(*solid);
    const Owner<AObject> loaded = loadObject(bytes);
    const auto& read = dynamic_cast<const Geometry&>(*loaded);
    // Saving what was loaded must give the same bytes, so nothing is lost or reordered on the way.
    EXPECT_EQ(saveObject(read), bytes);
    EXPECT_TRUE(read.computeBBoxes().isAlmostEqual({{-2, -2, 0}, {2, 2, 9}}));
    expectSound(read);
    EXPECT_NEAR(read.volume(), 24 * kPi, 1e-9);
    EXPECT_EQ(read.getFaces()[1]->getEdges()[0]->getVisibleType(), VisibleType::Hidden);

    const Owner<Geometry> snapshot = cloneObject(*solid);
    face.setRenderStyleId(ElementId(41));
    remapIds(*snapshot, [](ElementId id) { return ElementId(id.value() + 100); });
    // 140 is the 40 from before the copy plus 100. The later change to 41 must not reach the
    // snapshot.
    EXPECT_EQ(snapshot->getFaces()[1]->getRenderStyleId(), ElementId(140));

    EXPECT_LT(saveObject(*iColumn()).size(), 1500u);
}

TEST(StoredSolids, AreRefusedOrUsableWhenDamaged) {
    const AString bytes = saveObject(*angleBar());
    for (size_t i = 0; i < bytes.size(); ++i) {
        AString damaged = bytes;
        // Flips one bit in each byte in turn, moving on through the eight bit positions.
        damaged[i] ^= char(1 << i % 8);
        try {
            // There is nothing to compare. Loading may throw FileException, which is caught, or
            // give an object, and a Geometry must then bear being cut. Another exception or a
            // crash fails the test.
            if (const Owner<AObject> loaded = loadObject(damaged);
                auto* solid = dynamic_cast<Geometry*>(loaded.get())) {
                solid->trimWithPlane(Plane({1, 1, 1}, {1, 1, 5}));
            }
        } catch (const FileException&) {
        }
    }
}

}  // namespace
}  // namespace brelm::samples
