// Comparing a steel member's family section with its fabrication shape.

#include "addins/steel_model/SteelModel.h"
#include "app/Views.h"
#include "connections/StructuralConnectionTestUtil.h"
#include "geometry/curves/GArc.h"
#include "geometry/curves/GLine.h"
#include "src/connections/ConnectionTest.h"

namespace trabeon {
namespace {

/// A closed outline through the corners.
OwnerArr<GCurve> polygonOutline(const Arr<XYZ>& corners) {
    OwnerArr<GCurve> outline;
    for (std::size_t i = 0; i < corners.size(); ++i) {
        outline.push_back(std::make_unique<GLine>(corners[i], corners[(i + 1) % corners.size()]));
    }
    return outline;
}

const Arr<XYZ> kRectangle{{0, 0, 0}, {2, 0, 0}, {2, 1, 0}, {0, 1, 0}};
/// The same rectangle, its bottom drawn as two lines.
const Arr<XYZ> kSplitRectangle{{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {2, 1, 0}, {0, 1, 0}};

TEST(ConnectionComparison, OnlyTheFamilysOutlineIsMergedBeforeTheMatch) {
    OwnerArr<GCurve> family = polygonOutline(kSplitRectangle);
    StructuralConnectionTestUtil::mergeOutline(family);
    ASSERT_EQ(family.size(), 4u);
    EXPECT_TRUE(StructuralConnectionTestUtil::outlinesMatch(family, polygonOutline(kRectangle)));
    // Split sides of the fabrication shape stay split: one of its halves matches no side of the family.
    const OwnerArr<GCurve> split = polygonOutline(kSplitRectangle);
    EXPECT_FALSE(StructuralConnectionTestUtil::outlinesMatch(split, polygonOutline(kRectangle)));

    // Lines that meet at a corner are not merged.
    OwnerArr<GCurve> corner = polygonOutline(kRectangle);
    StructuralConnectionTestUtil::mergeOutline(corner);
    EXPECT_EQ(corner.size(), 4u);
}

TEST(ConnectionComparison, CornersAndArcsMatchWithinTheTolerance) {
    const struct {
        double shift;
        bool matches;
    } cases[] = {{0, true}, {0.0004, true}, {0.0005, false}, {0.01, false}};
    for (const auto& c : cases) {
        const OwnerArr<GCurve> shifted = polygonOutline({{c.shift, 0, 0}, {2, 0, 0}, {2, 1, 0}, {0, 1, 0}});
        EXPECT_EQ(StructuralConnectionTestUtil::outlinesMatch(polygonOutline(kRectangle), shifted), c.matches)
            << c.shift;
    }
    // Lines match either way round; arcs by their centres and radii alone.
    OwnerArr<GCurve> reversed;
    reversed.push_back(std::make_unique<GLine>(XYZ{2, 0, 0}, XYZ{0, 0, 0}));
    OwnerArr<GCurve> forward;
    forward.push_back(std::make_unique<GLine>(XYZ{0, 0, 0}, XYZ{2, 0, 0}));
    EXPECT_TRUE(StructuralConnectionTestUtil::outlinesMatch(forward, reversed));
    OwnerArr<GCurve> half;
    half.push_back(std::make_unique<GArc>(XYZ{}, 0.5, 0.0, kPi, kXAxis, kYAxis));
    OwnerArr<GCurve> otherHalf;
    otherHalf.push_back(std::make_unique<GArc>(XYZ{}, 0.5, kPi, 2 * kPi, kXAxis, kYAxis));
    EXPECT_TRUE(StructuralConnectionTestUtil::outlinesMatch(half, otherHalf));
    EXPECT_FALSE(StructuralConnectionTestUtil::outlinesMatch(half, forward));
}

class ConnectionComparisonOfMembers : public ConnectionTest {};

TEST_F(ConnectionComparisonOfMembers, OnlyALinkedMemberHasAFabricationShapeToCompare) {
    bool same = true;
    EXPECT_EQ(StructuralConnectionTestUtil::sameFamilyAndFabricationShape(doc(), ElementId{99999}, same),
              Err::NotFound);
    EXPECT_FALSE(same);
    same = true;
    EXPECT_EQ(StructuralConnectionTestUtil::sameFamilyAndFabricationShape(doc(), beam, same), Err::NothingToDo);
    EXPECT_FALSE(same);
    EXPECT_FALSE(StructuralConnectionTestUtil::hasFabricationShape(doc(), beam));

    steel_model::SteelModel model;
    model.install();
    project.edit("Fabricate", [&] { model.addFabricationData(doc(), {beam}, false); });
    EXPECT_TRUE(StructuralConnectionTestUtil::hasFabricationShape(doc(), beam));
    EXPECT_FALSE(StructuralConnectionTestUtil::hasFabricationShape(doc(), column));
    // Without a view to read the graphics in, the comparison cannot run.
    EXPECT_EQ(StructuralConnectionTestUtil::sameFamilyAndFabricationShape(doc(), beam, same), Err::NothingToDo);
    doc().setActiveViewId(add3dView(project));
    EXPECT_EQ(StructuralConnectionTestUtil::sameFamilyAndFabricationShape(doc(), beam, same), Err::Ok);
    EXPECT_TRUE(same);
    EXPECT_EQ(StructuralConnectionTestUtil::sameFamilyAndFabricationShape(doc(), column, same), Err::NothingToDo);
    model.uninstall();
}

}  // namespace
}  // namespace trabeon
