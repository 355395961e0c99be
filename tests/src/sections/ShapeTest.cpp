/*
 * Builds section shapes directly through their constructors, without a project, and reads them
 * back through their getters. The tests cover thicknesses derived from a slope, copies made
 * through the base class, the order of the constructor arguments, and the mapping from shapes to
 * general shapes and names. A last test walks the parameter table, where the section parameters
 * must have their definitions.
 */
#include <gtest/gtest.h>

#include "foundation/Exceptions.h"
#include "sections/SectionTransformation.h"
#include "sections/StructuralSectionUtils.h"
#include "sections/shapes/StructuralSectionShapes.h"

namespace trabeon {
namespace {

// Fills the fifteen analysis properties where a test does not care about them.
constexpr std::array<double, 15> kNone{};

// Varies just the five values on which the flange thickness cases turn. The properties sit in the
// middle of the argument list and the slope angle comes at its very end, so a value added or
// dropped in between would shift the angle.
StructuralSectionISlopedFlange slopedI(double width, double web, double flange, double location, double angle) {
    const auto& p = kNone;
    return {width, 1,    flange, location, web,   0,     0,     0,     0,     p[0], p[1], p[2], p[3], p[4], p[5],
            p[6],  p[7], p[8],   p[9],     p[10], p[11], p[12], p[13], p[14], 0,    0,    0,    0,    angle};
}

// The thickness at a distance x from the flange tip is the given thickness plus tan(angle) times
// (x - location). It therefore grows towards the web and falls below the given value nearer to the
// tip.
TEST(SectionShapes, AFlangeThickensWithItsSlopeFromWhereItsThicknessIsGiven) {
    const struct {
        double location;
        double angle;
        double flangeCenter;
        double quarterWidth;
    } kCases[]{
        // Width 0.5 and web 0.04: the flange centre lies at 0.115, the quarter of the width at 0.125.
        {0.125, 0.14, 0.05 + std::tan(0.14) * -0.01, 0.05},
        {0.115, 0.14, 0.05, 0.05 + std::tan(0.14) * 0.01},
        {0.2, 0, 0.05, 0.05},
        {0.2, kPi / 2, 0.05, 0.05},
    };
    // In the first case the centre lies 0.01 nearer to the tip than the location, so 0.05 drops to
    // about 0.0486, while the quarter point is the location itself. The second case swaps the two,
    // and the quarter point reads about 0.0514. With an angle of 0 the flange is flat. At kPi / 2
    // the tangent would be enormous, so the expected 0.05 shows that such an angle adds no slope.
    for (const auto& given : kCases) {
        const StructuralSectionISlopedFlange i = slopedI(0.5, 0.04, 0.05, given.location, given.angle);
        EXPECT_NEAR(i.getFlangeThicknessInFlangeCenter(), given.flangeCenter, 1e-12);
        EXPECT_NEAR(i.getFlangeThicknessInQuarterWidth(), given.quarterWidth, 1e-12);
    }

    // A channel's flange centre lies half of the width beside its web from the tip.
    const StructuralSectionGeneralU u(0.3, 0.8, 0.04, 0.1, 0, 0, 0.1, 0.03, 0, 0, 0, 0, nullptr);
    // The flange centre is (0.3 - 0.03) / 2 = 0.135 from the tip, 0.035 past the location 0.1,
    // which gives about 0.0435. The centre of the whole width is at 0.15, 0.05 past it, which
    // gives about 0.0450.
    EXPECT_NEAR(u.getFlangeThicknessInFlangeCenter(), 0.04 + std::tan(0.1) * (0.135 - 0.1), 1e-12);
    EXPECT_NEAR(u.getFlangeThicknessInWidthCenter(), 0.04 + std::tan(0.1) * 0.05, 1e-12);

    // Both faces of a tee's web slope.
    const StructuralSectionGeneralT tee(0.4, 0.5, 0.05, 0.1, 0, 0, 0, 0.04, 0.15, 0, 0, 0, 0.02, 0, 0, nullptr);
    // Half of the height 0.5 is 0.25, which lies 0.1 beyond the 0.15 where the web is 0.04 thick.
    // Each face adds tan(0.02) * 0.1, about 0.002, so the web reads about 0.044.
    EXPECT_NEAR(tee.getWebThicknessInHeightCenter(), 0.04 + 2 * std::tan(0.02) * 0.1, 1e-12);
}

// Copies through the base class pointer, as code that holds just an Owner<StructuralSection> has
// to. A copy cut down to a base class would make the reference cast throw std::bad_cast.
TEST(SectionShapes, ACopyKeepsItsClassFieldsAndProperties) {
    // The properties run from 0.5, the principal axes angle, through 0.07, the area, to 15, the
    // shear area of the weak axis. The two values after them belong to the lipped Z itself, so
    // checking 0.25 and 0.05 shows that the most derived fields are copied too.
    const StructuralSectionZProfileWithLips z(0.3, 0.6, 0.01, 0.009, 0.02, 0.1, 0.2, 0.5, 0.07, 3, 4, 5, 6, 7, 8, 9, 10,
                                              11, 12, 13, 14, 15, 0.25, 0.05);
    const Owner<StructuralSection> copy = z.copy();
    const auto& copied = dynamic_cast<const StructuralSectionZProfileWithLips&>(*copy);
    EXPECT_NE(&copied, &z);
    EXPECT_EQ(copied.getBottomFlangeLength(), 0.25);
    EXPECT_EQ(copied.getLipLength(), 0.05);
    EXPECT_EQ(copied.getInnerFillet(), 0.02);
    EXPECT_EQ(copied.getCentroidVertical(), 0.2);
    EXPECT_EQ(copied.getPrincipalAxesAngle(), 0.5);
    EXPECT_EQ(copied.getSectionArea(), 0.07);
    EXPECT_EQ(copied.getShearAreaWeakAxis(), 15);
    EXPECT_EQ(copied.getStructuralSectionShape(), StructuralSectionShape::ZProfileWithLips);
    EXPECT_EQ(copied.getStructuralSectionGeneralShape(), StructuralSectionGeneralShape::GeneralLZ);

    // The pipe takes its wall thicknesses between its first two properties.
    const auto& p = kNone;
    // The property 0.3 stands before the walls 0.02 and 0.018, and the area 0.04 after them.
    // Passing p[0] to p[14] in one run, as for other shapes, would put properties into the walls.
    const StructuralSectionPipeStandard pipe(0.5, 0, 0, 0.3, 0.02, 0.018, 0.04, p[2], p[3], p[4], p[5], p[6], p[7],
                                             p[8], p[9], p[10], p[11], p[12], p[13], p[14]);
    EXPECT_EQ(pipe.getPrincipalAxesAngle(), 0.3);
    EXPECT_EQ(pipe.getWallNominalThickness(), 0.02);
    EXPECT_EQ(pipe.getSectionArea(), 0.04);
    // A round section is bounded by a square whose sides are both the diameter.
    EXPECT_EQ(pipe.getBoundarySize().u, 0.5);
    EXPECT_EQ(pipe.getBoundarySize().v, 0.5);

    // A recognised section has no properties.
    const StructuralSectionGeneralI recognised(0.5, 1, 0.05, 0.125, 0, 0, 0, 0.03, 0, 0, 0, 0, nullptr);
    // The null last argument means that there are no analysis properties. The area getter has to
    // answer 0 then, while getAnalysisParams() returns null, which is how a caller tells a missing
    // area from a real one.
    EXPECT_EQ(recognised.getSectionArea(), 0);
    EXPECT_FALSE(recognised.getAnalysisParams());
}

/// The fifteen analysis properties, in the order in which the constructors take them, as 101 to 115.
testing::AssertionResult hasPropertiesFrom101(const StructuralSection& section) {
    // Returns an AssertionResult instead of asserting, so that the caller's EXPECT_TRUE reports
    // its own line together with the message given here.
    const StructuralSectionAnalysisParams* params = section.getAnalysisParams();
    if (!params) {
        return testing::AssertionFailure() << "no properties";
    }
    // Index 0 must hold 101 and index 14 must hold 115. Since the values are all different, two
    // exchanged arguments show up at the first index that is wrong.
    for (std::size_t i = 0; i < params->values().size(); ++i) {
        if (params->values()[i] != 101.0 + static_cast<double>(i)) {
            return testing::AssertionFailure() << "property " << i << " reads " << params->values()[i];
        }
    }
    // The loop compares by index alone. This reads the last value through its named getter as
    // well, which ties the getter to the end of the array.
    return section.getShearAreaWeakAxis() == 115 ? testing::AssertionSuccess()
                                                 : testing::AssertionFailure() << "the last property is not the last";
}

// Other modules make the shapes whole, with every dimension and property: each lands where its name says.
TEST(SectionShapes, AShapeMadeWholeKeepsEachDimensionAndPropertyAsGiven) {
    // Seven dimensions come before the properties and seven more after them, so the checks on both
    // sides would notice if the run of properties were one too long or too short.
    const StructuralSectionIWideFlange wide(0.5, 1, 0.05, 0.03, 0.02, 0.1, 0.2, 101, 102, 103, 104, 105, 106, 107, 108,
                                            109, 110, 111, 112, 113, 114, 115, 0.8, 0.07, 0.06, 0.3, 0.35, 0.25, 0.021);
    EXPECT_EQ(wide.getStructuralSectionShape(), StructuralSectionShape::IWideFlange);
    EXPECT_EQ(wide.getWidth(), 0.5);
    EXPECT_EQ(wide.getHeight(), 1);
    EXPECT_EQ(wide.getFlangeThickness(), 0.05);
    EXPECT_EQ(wide.getWebThickness(), 0.03);
    EXPECT_EQ(wide.getWebFillet(), 0.02);
    EXPECT_EQ(wide.getCentroidHorizontal(), 0.1);
    EXPECT_EQ(wide.getCentroidVertical(), 0.2);
    EXPECT_EQ(wide.getClearWebHeight(), 0.8);
    EXPECT_EQ(wide.getFlangeToeOfFillet(), 0.07);
    EXPECT_EQ(wide.getWebToeOfFillet(), 0.06);
    EXPECT_EQ(wide.getBoltSpacing(), 0.3);
    EXPECT_EQ(wide.getBoltSpacingTwoRows(), 0.35);
    EXPECT_EQ(wide.getBoltSpacingBetweenRows(), 0.25);
    EXPECT_EQ(wide.getBoltDiameter(), 0.021);
    EXPECT_TRUE(hasPropertiesFrom101(wide));

    // The nominal wall comes before the design wall. The two are given as 0.02 and 0.018, close
    // but different, so that an exchange is noticed.
    const StructuralSectionRectangleHSS box(0.4, 0.6, 0.02, 0.018, 0.01, 0.03, 0.2, 0.3, 101, 102, 103, 104, 105, 106,
                                            107, 108, 109, 110, 111, 112, 113, 114, 115);
    EXPECT_EQ(box.getStructuralSectionShape(), StructuralSectionShape::RectangleHSS);
    EXPECT_EQ(box.getWidth(), 0.4);
    EXPECT_EQ(box.getHeight(), 0.6);
    EXPECT_EQ(box.getWallNominalThickness(), 0.02);
    EXPECT_EQ(box.getWallDesignThickness(), 0.018);
    EXPECT_EQ(box.getInnerFillet(), 0.01);
    EXPECT_EQ(box.getOuterFillet(), 0.03);
    EXPECT_EQ(box.getCentroidHorizontal(), 0.2);
    EXPECT_EQ(box.getCentroidVertical(), 0.3);
    EXPECT_TRUE(hasPropertiesFrom101(box));

    // Here both walls directly follow the diameter and come before the centroid, unlike the pipe
    // above, which takes them after its first property.
    const StructuralSectionRoundHSS tube(0.5, 0.02, 0.018, 0.25, 0.26, 101, 102, 103, 104, 105, 106, 107, 108, 109, 110,
                                         111, 112, 113, 114, 115);
    EXPECT_EQ(tube.getStructuralSectionShape(), StructuralSectionShape::RoundHSS);
    EXPECT_EQ(tube.getDiameter(), 0.5);
    EXPECT_EQ(tube.getWallNominalThickness(), 0.02);
    EXPECT_EQ(tube.getWallDesignThickness(), 0.018);
    EXPECT_EQ(tube.getCentroidHorizontal(), 0.25);
    EXPECT_EQ(tube.getCentroidVertical(), 0.26);
    EXPECT_TRUE(hasPropertiesFrom101(tube));

    // The top web fillet is the last argument, far from the web and flange fillets. The three are
    // 0.012, 0.01 and 0.011, so none can pass for another.
    const StructuralSectionLAngle angle(0.3, 0.4, 0.02, 0.025, 0.01, 0.011, 0.08, 0.12, 101, 102, 103, 104, 105, 106,
                                        107, 108, 109, 110, 111, 112, 113, 114, 115, 0.15, 0.1, 0.12, 0.019, 0.016,
                                        0.012);
    EXPECT_EQ(angle.getStructuralSectionShape(), StructuralSectionShape::LAngle);
    EXPECT_EQ(angle.getWidth(), 0.3);
    EXPECT_EQ(angle.getHeight(), 0.4);
    EXPECT_EQ(angle.getFlangeThickness(), 0.02);
    EXPECT_EQ(angle.getWebThickness(), 0.025);
    EXPECT_EQ(angle.getWebFillet(), 0.01);
    EXPECT_EQ(angle.getFlangeFillet(), 0.011);
    EXPECT_EQ(angle.getCentroidHorizontal(), 0.08);
    EXPECT_EQ(angle.getCentroidVertical(), 0.12);
    EXPECT_EQ(angle.getBoltSpacingShorterFlange(), 0.12);
    EXPECT_EQ(angle.getBoltDiameterLongerFlange(), 0.019);
    EXPECT_EQ(angle.getBoltDiameterShorterFlange(), 0.016);
    EXPECT_EQ(angle.getTopWebFillet(), 0.012);
    EXPECT_TRUE(hasPropertiesFrom101(angle));

    // The properties end the list here, with just width, height and centroid before them. The
    // centroid is the middle of the rectangle: 1.2 / 2 = 0.6 and 2 / 2 = 1.
    const StructuralSectionConcreteRectangle concrete(1.2, 2, 0.6, 1, 101, 102, 103, 104, 105, 106, 107, 108, 109, 110,
                                                      111, 112, 113, 114, 115);
    EXPECT_EQ(concrete.getStructuralSectionShape(), StructuralSectionShape::ConcreteRectangle);
    EXPECT_EQ(concrete.getWidth(), 1.2);
    EXPECT_EQ(concrete.getHeight(), 2);
    EXPECT_EQ(concrete.getCentroidHorizontal(), 0.6);
    EXPECT_EQ(concrete.getCentroidVertical(), 1);
    EXPECT_TRUE(hasPropertiesFrom101(concrete));
}

TEST(SectionShapes, GeneralShapesAndNames) {
    using Shape = StructuralSectionShape;
    using General = StructuralSectionGeneralShape;
    EXPECT_EQ(StructuralSectionUtils::getGeneralShape(Shape::ISlopedFlange), General::GeneralI);
    EXPECT_EQ(StructuralSectionUtils::getGeneralShape(Shape::IWideFlange), General::NotDefined);
    EXPECT_EQ(StructuralSectionUtils::getGeneralShape(Shape::IWelded), General::NotDefined);
    EXPECT_EQ(StructuralSectionUtils::getGeneralShape(Shape::RectangularBar), General::GeneralF);
    EXPECT_EQ(StructuralSectionUtils::getGeneralShape(Shape::ZProfile), General::GeneralLZ);
    EXPECT_EQ(StructuralSectionUtils::getGeneralShape(Shape::ConcreteRound), General::NotDefined);
    EXPECT_EQ(StructuralSectionUtils::getGeneralShape(Shape::Reserved3), General::NotDefined);
    // A reserved value is still a known one and maps to NotDefined, whereas a number outside the
    // enumeration throws.
    EXPECT_THROW(StructuralSectionUtils::getGeneralShape(static_cast<Shape>(36)), ArgumentOutOfRangeException);

    EXPECT_STREQ(getNameAsConstChar(SectionBasePoint::Left), "Left");
    // The name lookup answers an unknown value with a null pointer instead of throwing, so a
    // caller must test the result before using it as a string. Setting a base point with the same
    // unknown value does throw.
    EXPECT_EQ(getNameAsConstChar(static_cast<SectionBasePoint>(9)), nullptr);
    EXPECT_EQ(getNameAsConstChar(static_cast<StructuralSectionErrorCode>(8)), nullptr);
    SectionTransformation placement;
    EXPECT_THROW(placement.setBasePoint(static_cast<SectionBasePoint>(9), {1, 1}), ArgumentOutOfRangeException);
}

}  // namespace
}  // namespace trabeon

#include "database/ids/ParamId.h"
#include "database/parameters/ParamTable.h"
#include "sections/ParamDefStructuralSectionShape.h"

namespace trabeon {
namespace {

TEST(SectionParameters, EveryDimensionAndPropertyHasItsDefinition) {
    const ParamTable& table = ParamTable::get();
    int defined = 0;
    // The ids are negative and count downwards. The range holds 67 of them, and leaving out the
    // name key gives the 66 expected below, which also proves that the key lies inside the range.
    for (int id = -1005501; id >= -1005567; --id) {
        if (id == ParamId::sectionNameKey.value()) {
            continue;
        }
        const ParamDef* def = table.findParamDef(ElementId(id));
        // Stops at the first id without a definition and prints it, since the count alone would
        // not tell which one is absent.
        ASSERT_TRUE(def) << id;
        ++defined;
    }
    EXPECT_EQ(defined, 66);
    EXPECT_TRUE(dynamic_cast<const ParamDefStructuralSectionShape*>(table.findParamDef(ParamId::sectionShape)));
    EXPECT_EQ(table.findParamDef(ParamId::sectionNote)->getStorageType(), StorageType::String);
    // The spec type is asked of ParamDefValue, so the definition is cast first, and the ASSERT
    // keeps a failed cast from being dereferenced.
    const auto* area = dynamic_cast<const ParamDefValue*>(table.findParamDef(ParamId::sectionArea));
    ASSERT_TRUE(area);
    EXPECT_EQ(area->getSpecType(), SpecTypeId::SectionArea);
    EXPECT_EQ(dynamic_cast<const ParamDefValue&>(*table.findParamDef(ParamId::sectionWarpingConstant)).getSpecType(),
              SpecTypeId::WarpingConstant);
    EXPECT_TRUE(table.findParamDef(ParamId::sectionNameKey)->isReadOnly());
}

}  // namespace
}  // namespace trabeon
