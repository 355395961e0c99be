#include "SectionTest.h"

namespace trabeon {
namespace {

using Code = StructuralSectionErrorCode;
using Recognition = SectionTest;

TEST_F(Recognition, ARolledIIsMeasuredWithTheFilletsOfItsFineDetail) {
    const ElementId type = addType(project, iFamily(MemberKind::Framing));
    const ElementId beam = placeBeam(project, type, {0, 0, 12}, {20, 0, 12});

    const Owner<StructuralSection> section = sectionOf(project, beam);
    const auto& i = as<StructuralSectionGeneralI>(section);
    EXPECT_NEAR(i.getWidth(), 0.5, kExact);
    EXPECT_NEAR(i.getHeight(), 1, kExact);
    EXPECT_NEAR(i.getFlangeThickness(), 0.05, kExact);
    EXPECT_NEAR(i.getWebThickness(), 0.03, kExact);
    EXPECT_NEAR(i.getWebFillet(), 0.04, 1e-6);
    EXPECT_NEAR(i.getFlangeFillet(), 0.02, 1e-6);
    EXPECT_NEAR(i.getFlangeThicknessLocation(), 0.125, kExact);
    EXPECT_EQ(i.getSlopedFlangeAngle(), 0);

    const RecognisedSection recognised = recogniseSection(project, type);
    EXPECT_EQ(recognised.code, Code::Success);
    EXPECT_NEAR(recognised.placement.getSectionSize().u, 0.5, kExact);
    EXPECT_NEAR(recognised.placement.getSectionSize().v, 1, kExact);
    EXPECT_EQ(recognised.placement.getBasePoint(), SectionBasePoint::Center);
    EXPECT_NEAR(recognised.placement.getRotationAngle(), 0, kExact);

    project.set(type, familyParameter(project, type, "h"), 1.2);
    EXPECT_NEAR(as<StructuralSectionGeneralI>(sectionOf(project, beam)).getHeight(), 1.2, kExact);
    project.undo();
    EXPECT_NEAR(as<StructuralSectionGeneralI>(sectionOf(project, beam)).getHeight(), 1, kExact);
}

}  // namespace
}  // namespace trabeon
