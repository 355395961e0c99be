/*
 * Checks SewShell, which moves an end of a solid onto a given plane by trimming or lengthening the
 * faces beside it. The solid is changed in place, and on failure must stay as it was. Results are
 * compared with known volumes, and with a longer member cut by the same planes. Curved beams add a
 * difficulty, as a plane can meet them in a second place that has to be left alone.
 */
#include "geometry/solids/SewShell.h"

#include <random>

#include "host/geometry/solids/SampleSolids.h"

namespace brelm::samples {
namespace {

Err sewEnd(Geometry& solid, int endTag, const XYZ& normal, const XYZ& origin) {
    // The end is named by its face's tag, which must still find it after the sewing.
    return SewShell(solid, Plane(normal, origin), {solid.findFace(endTag)});
}

TEST(SewShell, TrimsAndLengthens) {
    const struct {
        const char* name;
        Owner<Geometry> solid;
        XYZ normal, origin;
        // A tilted plane gives the section times the height at its centroid. The miter z = 10 - x
        // adds on one side what it takes off on the other, so 3.5 * 10 stays. The wedge is 2 * (3
        // * 12 / 2) = 36.
        double volume;
    } cases[] = {
        {"shorter", iColumn(), kZAxis, {0, 0, 7}, 24.5},
        {"longer, with the normal turned in", iColumn(), -kZAxis, {0, 0, 12}, 42},
        {"where it is", iColumn(), kZAxis, {0, 0, 10}, 35},
        {"a miter, which does both", iColumn(), {1, 0, 1}, {0, 0, 10}, 35},
        {"pipe", pipe(), {1, 2, -2}, {0, 0, 11}, 33 * kPi},
        {"fillet", angleBar(), kZAxis, {0, 0, 20}, 120 - 5 * kPi},
        // The wedge is 12 high at y = 2 and runs out on the base at y = -1.
        {"into the other end", block(), {0, -4, 1}, {0, -1, 0}, 36},
        {"into the other end between the seams",
         createExtrusion(CurveLoop::circle(kOrigin, 1), kZAxis),
         {0, -3, 1},
         kOrigin,
         2},
    };
    for (const auto& [name, solid, normal, origin, volume] : cases) {
        SCOPED_TRACE(name);
        const int faces = solid->numSubNodes();
        ASSERT_EQ(sewEnd(*solid, 1, normal, origin), Err::Ok);
        expectSound(*solid);
        EXPECT_NEAR(solid->volume(), volume, 1e-9);
        // Sewing may use up a face, as the wedge loses the side at y = -2, but it must not add
        // one.
        EXPECT_LE(solid->numSubNodes(), faces);
        EXPECT_TRUE(surfacesAreCoincident(solid->findFace(1)->getSurface(), Plane(normal, origin)));
    }
}

TEST(SewShell, GivesWhatCuttingALongerMemberGives) {
    const OwnerArr<CurveLoop> sections[] = {profile(iShape()), profile(filletedAngle()),
                                            profile(CurveLoop::circle(kOrigin, 1), CurveLoop::circle(kOrigin, 2))};
    for (unsigned seed = 0; seed < 150 && !HasFailure(); ++seed) {
        SCOPED_TRACE(seed);
        std::mt19937 random(seed);
        // An even spread from -bound to bound.
        const auto within = [&](double bound) { return bound * (2. * random() / random.max() - 1); };
        const Owner<Geometry> member = createExtrusion(sections[seed % 3], {0, 0, 4});
        const Owner<Geometry> longer = createExtrusion(sections[seed % 3], {0, 0, 60});
        // From z = -30 to 30 it reaches well past either end plane, so trimming it shows what the
        // sewn member should be.
        longer->move({0, 0, -30});

        // So short a member often has its two end planes meet within it.
        const Plane start({within(0.8), within(0.8), 1}, {0, 0, within(0.7)});
        // The normal points back into the member, because trimWithPlane keeps the front. SewShell
        // does not depend on the sense.
        const Plane end({within(1.5), within(1.5), -1}, {0, 0, 4 + within(1)});
        ASSERT_EQ(SewShell(*member, start, {member->findFace(kStartCapTag)}), Err::Ok);
        longer->trimWithPlane(start);
        ASSERT_EQ(SewShell(*member, end, {member->findFace(kEndCapTag)}), Err::Ok);
        longer->trimWithPlane(end);
        expectSound(*member);
        EXPECT_NEAR(member->volume(), longer->volume(), 1e-8);
    }
}

TEST(SewShell, FollowsACurvedBeamAndSparesItsFarEnd) {
    // Planes through the axis turn the end by an angle. Each also passes through the beam half a turn away.
    for (double turn : {-0.3, 0.3}) {
        const Owner<Geometry> beam = curvedBeam(iShape(), 10, 4);
        // The plane holds the axis and stands at the angle turn. The beam runs from 0 to 4
        // radians, so it is met again at turn + π, 2.84 or 3.44, and only the near end may move.
        ASSERT_EQ(sewEnd(*beam, 0, {-std::sin(turn), std::cos(turn), 0}, kOrigin), Err::Ok);
        expectSound(*beam);
        EXPECT_NEAR(beam->volume(), 35 * (4 - turn), 1e-9);
    }
    const Owner<Geometry> bentBar = curvedBeam(CurveLoop::circle(kOrigin, 1), 10, 4);
    // A bent round bar is made of facets and falls short of the exact volume, so the measure is
    // taken from the bar itself.
    const double perRadian = bentBar->volume() / 4;
    ASSERT_EQ(sewEnd(*bentBar, 0, {-std::sin(0.3), std::cos(0.3), 0}, kOrigin), Err::Ok);
    expectSound(*bentBar);
    EXPECT_NEAR(bentBar->volume(), perRadian * 3.7, 0.01);
}

TEST(SewShell, MitersAQuarterCircleWhoseOtherEndThePlaneMeets) {
    for (const CurveLoop& section : {iShape(), CurveLoop::circle(kOrigin, 1)}) {
        const Owner<Geometry> beam = curvedBeam(section, 20, kHalfPi);
        const double volume = beam->volume();
        const double farArea = beam->findFace(1)->area();
        // The plane x + y = 20 meets the end at {20, 0, 0} at 45 degrees and also passes through
        // the centre {0, 20, 0} of the other end. The beam grows outside radius 20 and shrinks
        // inside by about as much, so its volume hardly changes.
        ASSERT_EQ(sewEnd(*beam, 0, {1, 1, 0}, {20, 0, 0}), Err::Ok);
        expectSound(*beam);
        EXPECT_NEAR(beam->volume(), volume, 0.2);
        EXPECT_NEAR(beam->findFace(1)->area(), farArea, 1e-9);
    }
}

TEST(SewShell, ChangesNothingWhenItFails) {
    const Owner<Geometry> solid = block();
    // The plane x = 0 runs parallel to the upright edges, so lengthening or trimming them cannot
    // bring them to it.
    EXPECT_EQ(sewEnd(*solid, 1, kXAxis, kOrigin), Err::Failed) << "the sides never reach it";
    EXPECT_EQ(sewEnd(*solid, 1, kZAxis, {0, 0, -1}), Err::Failed) << "nothing would be left";
    EXPECT_EQ(SewShell(*solid, Plane(), {}), Err::BadArguments);
    // The face belongs to another solid, which lives until the call has returned.
    EXPECT_EQ(SewShell(*solid, Plane(), {tube()->findFace(1)}), Err::BadArguments);
    EXPECT_NEAR(solid->volume(), 80, 1e-12);
}

}  // namespace
}  // namespace brelm::samples
