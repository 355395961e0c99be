/*
 * Checks how level faces are gathered from a tree of nodes, either as loops or as a set of
 * elevations for one facing. The placements of nested instances have to be combined on the way
 * down, so the expected figures are in the coordinates of the outermost node.
 */
#include "analytical/geometry/HorizontalFaces.h"

#include <gtest/gtest.h>

#include "Shapes.h"
#include "geometry/solids/Geometry.h"
#include "geometry/solids/Sweeps.h"
#include "graphics/GGroup.h"
#include "graphics/GInstance.h"

namespace trabeon::AnalyticalUtil {
namespace {

std::shared_ptr<GNode> block(const Outline& box) {
    return createBox(box);
}

Owner<GInstance> movedTo(const std::shared_ptr<GNode>& node, const XYZ& offset) {
    return std::make_unique<GInstance>(node, Trf::translation(offset));
}

TEST(HorizontalFaces, AreFoundThroughNestedInstances) {
    // The inner shift puts the block at x 10..14, y 0..2, z -1..1. The quarter turn then takes (x,
    // y) to (-y, x), giving x -2..0 and y 10..14.
    const std::shared_ptr<GNode> inner = movedTo(block({{0, 0, -2}, {4, 2, 0}}), {10, 0, 1});
    const GInstance footing(inner, Trf::rotation(kZAxis, kHalfPi));

    const OwnerArr<CurveLoop> tops = getActiveCurveLoops(footing);
    ASSERT_EQ(tops.size(), 1u);
    EXPECT_TRUE(tops[0]->getOutline().isAlmostEqual({{-2, 10, 1}, {0, 14, 1}}));
    EXPECT_EQ(getTopBottomElevations(footing, Facing::Up), Set<double>{1});
    EXPECT_EQ(getTopBottomElevations(footing, Facing::Down), Set<double>{-1});
}

TEST(HorizontalFaces, LeaveOutWhatIsNotDrawnOrNotLevel) {
    const auto topsOf = [](VisibleType type, double tilt) {
        const std::shared_ptr<GNode> solid = block({kOrigin, {1, 1, 1}});
        solid->transform(Trf::rotation(kYAxis, tilt));
        solid->setVisibleType(type);
        return getActiveCurveLoops(*solid).size();
    };
    // A tilt of 1e-12 still counts as level, one of 0.01 does not.
    EXPECT_EQ(topsOf(VisibleType::Visible, 1e-12), 1u);
    EXPECT_EQ(topsOf(VisibleType::Visible, 0.01), 0u);
    EXPECT_EQ(topsOf(VisibleType::Secondary, 0), 1u);
    EXPECT_EQ(topsOf(VisibleType::Reference, 0), 0u);
}

TEST(HorizontalFaces, AFaceMetTwiceKeepsItsFirstPlace) {
    const std::shared_ptr<GNode> shared = block({kOrigin, {1, 1, 1}});
    GGroup group;
    group.add<GInstance>(shared, Trf::translation({0, 0, 2}));
    // This instance has its top at 6, but it shows the same face as the first, so only 2 + 1 = 3
    // is reported.
    group.add<GInstance>(shared, Trf::translation({0, 0, 5}));
    EXPECT_EQ(getTopBottomElevations(group, Facing::Up), Set<double>{3});
}

}  // namespace
}  // namespace trabeon::AnalyticalUtil
