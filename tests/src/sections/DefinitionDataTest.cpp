#include "SectionTest.h"
#include "families/drivers/FamInstCurveDriver.h"
#include "families/positioning/GeomPosUtil.h"
#include "geometry/curves/GCurve.h"

namespace trabeon {
namespace {

using Code = StructuralSectionErrorCode;

class DefinitionData : public SectionTest {
protected:
    /// A certified rectangle 0.4 by 0.6 whose centroid lies `centroidOffset` to the right of its middle.
    ElementId rectangleType(const AString& name, MemberKind kind, double centroidOffset = 0) {
        const ElementId type = addType(project, iFamily(kind, name));
        project.set(type, ParamId::sectionShape, static_cast<int>(StructuralSectionShape::RectangularBar));
        project.set(type, ParamId::sectionWidth, 0.4);
        project.set(type, ParamId::sectionHeight, 0.6);
        project.set(type, ParamId::sectionCentroidHorizontal, 0.2 + centroidOffset);
        project.set(type, ParamId::sectionCentroidVertical, 0.3);
        return type;
    }
};

TEST_F(DefinitionData, ShorteningsComeFromTheEndsInForce) {
    const ElementId beam = placeBeam(project, rectangleType("Beam", MemberKind::Framing), {0, 0, 12}, {20, 0, 12});
    project.set(beam, ParamId::startExtension, 0.1);
    project.set(beam, ParamId::endExtension, 0.2);
    const auto [code, data] = definitionDataOf(project, beam);
    ASSERT_EQ(code, Code::Success);
    EXPECT_NEAR(data.getStartShortening(), -0.1, kExact);
    EXPECT_NEAR(data.getEndShortening(), -0.2, kExact);
    EXPECT_EQ(data.getYJust(), YJustification::Center);
    EXPECT_EQ(data.getZJust(), ZJustification::Center);
    ASSERT_TRUE(data.getSection());
    EXPECT_EQ(data.getSection()->getStructuralSectionShape(), StructuralSectionShape::RectangularBar);

    project.set(beam, ParamId::yzJustification, 1);
    const auto [independent, empty] = definitionDataOf(project, beam);
    EXPECT_EQ(independent, Code::ElementHasIndependentJustification);
    EXPECT_FALSE(empty.getSection());
    EXPECT_FALSE(empty.getCurve());
}

TEST_F(DefinitionData, ACutbackInForceShortensTheMember) {
    placeColumn(project, rectangleType("Column", MemberKind::Column), {0, 0, 0}, 12.0);
    const ElementId beam = placeBeam(project, rectangleType("Beam", MemberKind::Framing), {0, 0, 12}, {20, 0, 12});
    ASSERT_TRUE(
        dynamic_cast<const FamInstCurveDriver&>(*project.get<FamilyInstance>(beam).getCurveDriver()).getAddCutback(0));
    project.set(beam, ParamId::startJoinCutback, 0.1);
    project.set(beam, ParamId::endExtension, 0.2);
    const auto [code, data] = definitionDataOf(project, beam);
    ASSERT_EQ(code, Code::Success);
    EXPECT_NEAR(data.getStartShortening(), 0.1, kExact);
    EXPECT_NEAR(data.getEndShortening(), -0.2, kExact);
}

TEST_F(DefinitionData, AColumnsCurvesAreTheHostsReversed) {
    const ElementId column = placeColumn(project, rectangleType("Column", MemberKind::Column), {1, 2, 0}, 12.0);
    const auto [code, data] = definitionDataOf(project, column);
    ASSERT_EQ(code, Code::Success);
    const Owner<GCurve> host = GeomPosUtil::getDefinitionCurve(project.get<FamilyInstance>(column));
    EXPECT_TRUE(vecAlmostEqual(data.getCurve()->getEnd(0), host->getEnd(1)));
    EXPECT_TRUE(vecAlmostEqual(data.getCurve()->getEnd(1), host->getEnd(0)));
}

TEST_F(DefinitionData, ACertifiedAngleOnAColumnIsMirrored) {
    const ElementId type = addType(project, iFamily(MemberKind::Column, "Angle"));
    const std::pair<ElementId, double> values[]{
        {ParamId::sectionWidth, 0.2},
        {ParamId::sectionHeight, 0.3},
        {ParamId::sectionFlangeThickness, 0.02},
        {ParamId::sectionWebThickness, 0.02},
        {ParamId::sectionWebFillet, 0.01},
        {ParamId::sectionFlangeFillet, 0.005},
        {ParamId::sectionTopWebFillet, 0.005},
        {ParamId::sectionCentroidHorizontal, 0.05},
        {ParamId::sectionCentroidVertical, 0.08},
    };
    project.set(type, ParamId::sectionShape, static_cast<int>(StructuralSectionShape::LAngle));
    for (const auto& [paramId, value] : values) {
        project.set(type, paramId, value);
    }
    const ElementId column = placeColumn(project, type, {0, 0, 0}, 12.0);
    const auto [code, data] = definitionDataOf(project, column);
    ASSERT_EQ(code, Code::Success);
    EXPECT_TRUE(data.getIsMirrored());
    EXPECT_EQ(data.getSection()->getStructuralSectionGeneralShape(), StructuralSectionGeneralShape::GeneralW);
}

TEST_F(DefinitionData, AnArcBeamIsOffsetAcrossItsStart) {
    const ElementId type = rectangleType("Off centre", MemberKind::Framing, 0.05);
    const ElementId straight = placeBeam(project, type, {0, 0, 12}, {20, 0, 12});
    // The arc about the origin starts at a quarter turn.
    const ElementId arc =
        placeArcBeam(project, type, {30, 10, 12}, {30 - 10 / std::sqrt(2.0), 10 / std::sqrt(2.0), 12}, {20, 0, 12});
    const auto [straightCode, straightData] = definitionDataOf(project, straight);
    const auto [arcCode, arcData] = definitionDataOf(project, arc);
    ASSERT_EQ(straightCode, Code::Success);
    ASSERT_EQ(arcCode, Code::Success);
    EXPECT_NE(straightData.getYOffset(), 0);
    EXPECT_NEAR(arcData.getYOffset(), straightData.getYOffset(), 1e-9);
    EXPECT_NEAR(arcData.getZOffset(), straightData.getZOffset(), 1e-9);
}

}  // namespace
}  // namespace trabeon
