/*
 * Asks whether two members, or their analytical models, meet within the support tolerance. The
 * fixture's helpers put one pair through the single checks in both orders, and for members also
 * through the combined check, so that these cannot drift apart. Cases where members and models
 * must agree go through expectBoth; the others use only the helper for the side they describe.
 */
#include "analytical/checks/ElementIntersection.h"

#include "../ModelledMembersTest.h"

namespace trabeon::AnalyticalUtil {
namespace {

class MembersTouch : public ModelledMembersTest {
protected:
    /// Each is asked in both orders, with the support tolerance of 1, one by one and at once.
    void expectMembers(ElementId a, ElementId b, bool touch, const char* what) {
        expectMembers(a, b, touch, touch, what);
    }
    // The two answers are given separately because the order of the arguments can matter, as the
    // parallel beams in Sticks show. The combined check must match both.
    void expectMembers(ElementId a, ElementId b, bool ab, bool ba, const char* what) {
        EXPECT_EQ(checkAnalyticalIntersection(member(a), member(b)), ab) << what;
        EXPECT_EQ(checkAnalyticalIntersection(member(b), member(a)), ba) << what;
        const MeetingBothWays both = checkAnalyticalIntersectionBothWays(member(a), member(b));
        EXPECT_EQ(both.ab, ab) << what;
        EXPECT_EQ(both.ba, ba) << what;
    }
    // The model check is handed its tolerance, whereas the member check above is called without
    // one.
    void expectModels(ElementId a, ElementId b, bool touch, const char* what) {
        EXPECT_EQ(checkAnalyticalIntersection(model(a), model(b), 1), touch) << what;
        EXPECT_EQ(checkAnalyticalIntersection(model(b), model(a), 1), touch) << what;
    }
    void expectBoth(ElementId a, ElementId b, bool touch, const char* what) {
        expectMembers(a, b, touch, what);
        expectModels(a, b, touch, what);
    }
};

TEST_F(MembersTouch, Sticks) {
    const ElementId post = column({0, 0, 0});
    const ElementId girder = beam({0, 0, 10}, {20, 0, 10});
    expectBoth(post, girder, true, "framed in");
    expectBoth(girder, beam({20, 0, 10}, {40, 0, 10}), true, "end to end");
    expectBoth(post, footing({0, 0, 0}), true, "on its footing");
    // Lifts the girder's model 2 above the column's top, beyond the tolerance of 1. It comes last
    // because the cases above need the girder in place.
    offsetModel(girder, {0, 0, 2});
    expectBoth(post, girder, false, "raised");

    // Of parallel lines only the ends of the first are held against the other.
    const ElementId shorter = beam({20, 20, 10}, {30, 20, 10});
    const ElementId longer = beam({0, 20, 10}, {20, 20, 10});
    // Moves the model from x = 20..30 to 5..15, inside the longer one's 0..20. Its ends then lie
    // on the longer line, while the longer one's ends are 5 away from it, hence true one way and
    // false the other.
    offsetModel(shorter, {-15, 0, 0});
    expectMembers(shorter, longer, true, false, "one inside the other");
}

TEST_F(MembersTouch, AnInPlaceFootingIsKnownByItsTop) {
    const ElementId pad = inPlaceFooting({30, 30, 0});
    expectBoth(pad, column({31, 31, 0.5}), true, "just above");
    expectBoth(pad, column({29, 29, 1.5}), false, "well above");
    expectBoth(pad, column({34, 30, 0}), false, "beside");
    // Two in-place footings do not meet even on the same spot.
    expectModels(pad, inPlaceFooting({30, 30, 0}), false, "two in place");
}

TEST_F(MembersTouch, TwoFootingsAreAsFarApartAsTheirMiddles) {
    const ElementId pad = footing({0, 0, 0});
    // The distances 0.9 and 1.1 lie on either side of the tolerance of 1.
    expectModels(pad, footing({0.9, 0, 0}), true, "near");
    expectModels(pad, footing({0, 1.1, 0}), false, "apart");
}

TEST_F(MembersTouch, SticksAndAWall) {
    const ElementId shear = wall({0, 0, 0}, {20, 0, 0});
    expectBoth(shear, beam({5, 0.9, 5}, {5, 9, 5}), true, "stops just short");
    expectBoth(shear, beam({8, 2, 5}, {8, 9, 5}), false, "stops well short");
    expectBoth(shear, beam({25, -5, 5}, {25, 9, 5}), false, "passes its end");
    // Runs 0.5 beside the wall's plane from x = 15 and leaves the wall at 20. Having one end
    // beyond the wall does not matter as long as part of the beam is alongside it.
    expectBoth(shear, beam({15, 0.5, 7}, {30, 0.5, 7}), true, "runs along and out of it");
    expectBoth(shear, column({40, 0, -5}), false, "in its plane, far off");
}

TEST_F(MembersTouch, AFloor) {
    const ElementId slab = floor({0, 0, 10}, {20, 20, 10});
    expectBoth(slab, column({5, 5, 0}), true, "carried");
    expectBoth(slab, beam({0, 9, 9.5}, {20, 9, 9.5}), true, "just below");
    expectBoth(slab, beam({0, 12, 8}, {20, 12, 8}), false, "well below");
    // The floors share the edge at x = 20 and still do not meet.
    expectBoth(slab, floor({20, 0, 10}, {40, 20, 10}), false, "two floors are not compared");
    expectMembers(slab, column({50, 50, 0}), true, "its outline is not consulted");

    const ElementId pad = footing({15, 15, 10});
    // Here members and models answer differently for the same pair, so expectBoth would fail.
    expectMembers(slab, pad, false, "a footing is not compared");
    expectModels(slab, pad, true, "but its model is");
}

}  // namespace
}  // namespace trabeon::AnalyticalUtil
