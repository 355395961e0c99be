/*
 * Tests the sections that a type states through its parameters, as opposed to those measured from
 * its drawn profile. Parameters are set one by one or through setSection and read back as a
 * section, an error code or single values. The shape is found on the family and the dimensions on
 * the type. fillEveryField and fieldsOf walk the stored layout of a section class, which lets the
 * round trip and the copies be compared field by field. Other tests cover weight, undo, refusals,
 * filling from the profile and the shape as text.
 */
#include "SectionTest.h"
#include "app/Building.h"
#include "app/Settings.h"
#include "database/parameters/ParamTable.h"
#include "foundation/Options.h"
#include "foundation/Resources.h"
#include "foundation/persistence/ClassLayout.h"
#include "sections/SectionCatalogue.h"

namespace trabeon {
namespace {

using Code = StructuralSectionErrorCode;

class CertifiedSections : public SectionTest {
protected:
    /// A type of a steel column family of the I profile, whose family has shape 7, with every parameter of that shape.
    ElementId slopedType() {
        const ElementId type = addType(project, iFamily(MemberKind::Column, "Sloped"));
        project.set(type, ParamId::sectionShape, static_cast<int>(StructuralSectionShape::ISlopedFlange));
        // The flange is 0.05 thick at 0.125, a quarter of the width, and the centroid is the
        // middle of the 0.5 by 1 box. Emptying the angle makes the definition incomplete, while
        // emptying the area does not, as a test below shows.
        const std::pair<ElementId, double> values[]{
            {ParamId::sectionWidth, 0.5},
            {ParamId::sectionHeight, 1},
            {ParamId::sectionFlangeThickness, 0.05},
            {ParamId::sectionFlangeThicknessLocation, 0.125},
            {ParamId::sectionSlopedFlangeAngle, 0.14},
            {ParamId::sectionWebThickness, 0.04},
            {ParamId::sectionWebFillet, 0.03},
            {ParamId::sectionFlangeFillet, 0.01},
            {ParamId::sectionCentroidHorizontal, 0.25},
            {ParamId::sectionCentroidVertical, 0.5},
            {ParamId::sectionArea, 0.08},
        };
        for (const auto& [paramId, value] : values) {
            project.set(type, paramId, value);
        }
        return type;
    }

    // Asks for the code alone. The call also fills in a section and a placement, which are dropped
    // on return.
    Code certifiedCode(ElementId type) {
        Owner<StructuralSection> section;
        SectionTransformation placement;
        return StructuralSectionUtils::getCertifiedStructuralSection(&project.get<FamilySymbol>(type), &section,
                                                                     &placement);
    }
};

TEST_F(CertifiedSections, ASlopedFlangeIsReadFromTheTypeAndWeighsByItsArea) {
    const ElementId type = slopedType();
    const ElementId column = placeColumn(project, type, {0, 0, 0}, 12.0);
    project.set(column, ParamId::structuralMaterial, addMaterial(project, "Steel of 150", 150));

    const Owner<StructuralSection> section = sectionOf(project, column);
    const auto& sloped = as<StructuralSectionISlopedFlange>(section);
    // The stated 0.05 holds at a quarter of the width. The middle of the flange beside the web
    // lies at (0.5 - 0.04) / 4 = 0.115 from the edge, a little further out, so the slope leaves it
    // thinner there.
    EXPECT_NEAR(sloped.getFlangeThicknessInQuarterWidth(), 0.05, kExact);
    // 0.05 + tan(0.14) (0.115 - 0.125)
    EXPECT_NEAR(sloped.getFlangeThicknessInFlangeCenter(), 0.048591, 1e-6);
    EXPECT_NEAR(section->getSectionArea(), 0.08, kExact);

    // Area times length times density: 0.08 * 12 * 150 = 144, and 180 once the area is 0.1. Only
    // the type is changed, and the weight of the column follows.
    EXPECT_NEAR(project.parameter(column, ParamId::weight).asDouble(), 144, 1e-9);
    project.set(type, ParamId::sectionArea, 0.1);
    EXPECT_NEAR(project.parameter(column, ParamId::weight).asDouble(), 180, 1e-9);
    // One undo takes back the last set alone, so the area is 0.08 again.
    project.undo();
    EXPECT_NEAR(project.parameter(column, ParamId::weight).asDouble(), 144, 1e-9);
}

// The weight method is chosen once for the life of the process, so a process of its own chooses the nominal one:
// 98.0665 a foot along 12 feet, that is 3.6576 metres, divided by the standard gravity.
TEST_F(CertifiedSections, WithTheNominalMethodASteelMemberWeighsItsNominalWeightAlongItsLength) {
    // In this style the child process runs the test program anew instead of continuing from a copy
    // of this one, so a weight method chosen by an earlier test does not carry over.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The option is set before the first weight is read, or the choice would already be made. By
    // area the column would weigh 144, so 36.576 shows that the nominal weight was used. The exit
    // code carries the result, and the printed weight serves the match on stderr and shows the
    // value when the test fails.
    EXPECT_EXIT(
        {
            Options::setProfileInt("Misc", "NominalWeightCalculationMethod", 1);
            const ElementId type = slopedType();
            project.set(type, ParamId::sectionNominalWeight, 98.0665);
            const ElementId column = placeColumn(project, type, {0, 0, 0}, 12.0);
            project.set(column, ParamId::structuralMaterial, addMaterial(project, "Steel of 150", 150));
            const double weight = project.parameter(column, ParamId::weight).asDouble();
            std::fprintf(stderr, "weight %.12g\n", weight);
            std::exit(std::abs(weight - 36.576) < 1e-9 ? 0 : 1);
        },
        testing::ExitedWithCode(0), "weight");
}

TEST_F(CertifiedSections, AnIncompleteTypeHasNoSectionUnlessDetectionIsForced) {
    const ElementId type = slopedType();
    const ElementId column = placeColumn(project, type, {0, 0, 0}, 12.0);
    // An empty value is not a zero: it takes the angle out of the definition.
    project.set(type, ParamId::sectionSlopedFlangeAngle, {});
    EXPECT_FALSE(sectionOf(project, column));
    EXPECT_EQ(definitionDataOf(project, column).first, Code::IncompleteDefinition);
    {
        const ScopedDebugMode detect(DebugModes::StructuralSectionAlwaysDetectShape, true);
        EXPECT_TRUE(dynamic_cast<const StructuralSectionGeneralI*>(sectionOf(project, column).get()));
    }
    project.set(type, ParamId::sectionSlopedFlangeAngle, 0.14);
    // The area is not needed for a complete definition: the section still comes, but with an area
    // of 0.
    project.set(type, ParamId::sectionArea, {});
    const Owner<StructuralSection> section = sectionOf(project, column);
    ASSERT_TRUE(section);
    EXPECT_EQ(section->getSectionArea(), 0);
}

TEST_F(CertifiedSections, TheShapeIsEnteredByItsTextInItsOwnCase) {
    const ElementId type = addType(project, iFamily(MemberKind::Column));
    const AString text = getStructuralSectionShapeText(StructuralSectionShape::RectangleHSS);
    project.setText(type, ParamId::sectionShape, text);
    // 14 is the number of RectangleHSS. The text was set on the type, and the shape is read from
    // its family.
    EXPECT_EQ(project.get<FamilySymbol>(type).getSymbolFamily().getStructuralSectionShape(), 14);

    AString shouted = text;
    // toupper is undefined for a negative char, hence the unsigned parameter.
    std::ranges::transform(shouted, shouted.begin(), [](unsigned char c) { return std::toupper(c); });
    EXPECT_TRUE(refuses<ArgumentException>([&] { project.setText(type, ParamId::sectionShape, shouted); },
                                           loadString("String_Structural_EnterValidStructuralSectionShape")));
    // The refused text must leave the earlier shape in place, not clear it.
    EXPECT_EQ(project.get<FamilySymbol>(type).getSymbolFamily().getStructuralSectionShape(), 14);
    EXPECT_EQ(project.get(type).getParameterText(ParamId::sectionShape), text);
}

/// Gives each double field of the section a value of its own, and the properties too.
void fillEveryField(StructuralSection& section, double seed) {
    // The cast to void gives the start of the most derived object, from which the slot offsets of
    // its runtime class are counted. The address of the StructuralSection part need not be the
    // same.
    char* object = static_cast<char*>(dynamic_cast<void*>(&section));
    int index = 0;
    // The index runs on from one level of the class to the next, so no two fields get the same
    // value: with a seed of 7 they are 7.01, 7.02 and so on. A swapped pair of fields therefore
    // shows.
    for (const ClassLayout::Level& level : section.getRuntimeClass().layout().levels) {
        for (const ClassLayout::Slot& slot : level.saved) {
            // Size alone does not make a double. A slot whose type brings its own copy operation
            // may be just as large, and raw bytes must not be written over it.
            if (slot.type.size == sizeof(double) && !slot.type.copy) {
                *reinterpret_cast<double*>(object + slot.offset) = seed + 0.01 * ++index;
            }
        }
    }
    // The properties start a whole 1 above the seed. Index 0 is read back as the angle of the
    // principal axes, 1 as the area and 14 as the shear area of the weak axis, which gives seed +
    // 1, + 1.1 and + 2.4.
    std::array<double, StructuralSectionAnalysisParams::kCount> properties{};
    for (std::size_t i = 0; i < properties.size(); ++i) {
        properties[i] = seed + 1 + 0.1 * static_cast<double>(i);
    }
    auto params = std::make_unique<StructuralSectionAnalysisParams>(properties);
    section.acquireAnalysisParams(&params);
}

// Reads what fillEveryField writes, so both need the same walk and the same test of the slots. The
// fields are keyed by name alone: a name used on two levels would keep only the value of the later
// one.
Map<AString, double> fieldsOf(const StructuralSection& section) {
    Map<AString, double> fields;
    const char* object = static_cast<const char*>(dynamic_cast<const void*>(&section));
    for (const ClassLayout::Level& level : section.getRuntimeClass().layout().levels) {
        for (const ClassLayout::Slot& slot : level.saved) {
            if (slot.type.size == sizeof(double) && !slot.type.copy) {
                fields[slot.name] = *reinterpret_cast<const double*>(object + slot.offset);
            }
        }
    }
    return fields;
}

TEST_F(CertifiedSections, EveryShapeIsWrittenAndReadBack) {
    // The fields that no parameter holds for the shape, and the extras that are read but never written.
    const Arr<AString> rolledParallel{"m_flangeThicknessLocation", "m_webThicknessLocation", "m_flangeFillet",
                                      "m_slopedFlangeAngle"};
    const Arr<AString> rolledSloped{"m_webThicknessLocation", "m_flangeToeOfFillet"};
    // Keyed by the number of the shape. A shape that is not listed here has to bring back all of
    // its double fields.
    const Map<int, Arr<AString>> leftAtZero{
        {6, rolledParallel},
        {7, rolledSloped},
        {8, {"m_flangeThicknessLocation", "m_webThicknessLocation"}},
        {9, rolledParallel},
        {10, rolledSloped},
        {11, {"m_flangeThicknessLocation", "m_webThicknessLocation"}},
        {17,
         {"m_flangeThicknessLocation", "m_webThicknessLocation", "m_flangeFillet", "m_slopedFlangeAngle",
          "m_slopedWebAngle", "m_topWebFillet", "m_clearWebHeight", "m_flangeToeOfFillet", "m_webToeOfFillet",
          "m_boltSpacing", "m_boltDiameter"}},
        {18,
         {"m_webThicknessLocation", "m_flangeToeOfFillet", "m_slopedWebAngle", "m_topWebFillet", "m_clearWebHeight",
          "m_webToeOfFillet", "m_boltSpacing", "m_boltDiameter"}},
        {19, {"m_flangeToeOfFillet", "m_webToeOfFillet"}},
        {20, {"m_lipLength"}},
        {23, {"m_lipLength"}},
        {25, {"m_lipLength"}},
    };
    // Keeps, for each shape, the type it was written to and the values it had, as the sections
    // themselves are gone when the reading starts.
    Map<int, std::pair<ElementId, Map<AString, double>>> written;
    // Numbers without a class, such as a reserved one, are passed over. The count of 32 after the
    // loop makes sure that no shape drops out unnoticed.
    for (int shape = 2; shape <= kLastStructuralSectionShape; ++shape) {
        const char* name = getStructuralSectionShapeName(static_cast<StructuralSectionShape>(shape));
        const ARuntimeClass* shapeClass = ARuntimeClass::find(AString("StructuralSection") + name);
        if (!shapeClass) {
            continue;
        }
        Owner<AObject> made = shapeClass->createObject();
        auto& section = dynamic_cast<StructuralSection&>(*made);
        // The class was found by the name of the shape, so this checks that the two agree before
        // anything is written.
        EXPECT_EQ(static_cast<int>(section.getStructuralSectionShape()), shape);
        fillEveryField(section, shape);
        // Each shape needs a family of its own, because the shape belongs to the family and a
        // second type would change it for the first.
        const ElementId type = addType(project, iFamily(MemberKind::Column, AString("Shape ") + name));
        EXPECT_TRUE(setSection(project, type, section)) << name;
        written[shape] = {type, fieldsOf(section)};
    }
    ASSERT_EQ(written.size(), 32);

    // From here on the values come from the stored project and not from objects still in memory.
    // The ids of the types stay valid.
    reopen();
    for (const auto& [shape, typeAndFields] : written) {
        const auto& [type, fields] = typeAndFields;
        SCOPED_TRACE(shape);
        const Owner<StructuralSection> read = sectionOf(project, type);
        ASSERT_TRUE(read);
        EXPECT_EQ(static_cast<int>(read->getStructuralSectionShape()), shape);
        const Map<AString, double> readFields = fieldsOf(*read);
        const Arr<AString> none;
        const Arr<AString>& zeros = leftAtZero.contains(shape) ? leftAtZero.at(shape) : none;
        for (const auto& [field, value] : fields) {
            const bool zero = std::ranges::find(zeros, field) != zeros.end();
            // A field that is absent from the section read back makes at throw, so it cannot pass
            // as a zero.
            EXPECT_EQ(readFields.at(field), zero ? 0 : value) << field;
        }
        // The properties are compared apart from the fields, since fieldsOf does not reach them.
        EXPECT_EQ(read->getPrincipalAxesAngle(), shape + 1);
        EXPECT_EQ(read->getSectionArea(), shape + 1.1);
        EXPECT_EQ(read->getShearAreaWeakAxis(), shape + 1 + 1.4);
    }
}

// A copy is of the same class as the original, with every field and property: 48 shape classes, 4 of them abstract.
TEST(SectionShapeCopies, EveryConcreteShapeCopiesItselfWhole) {
    const ARuntimeClass& sectionClass = ARuntimeClass::of<StructuralSection>();
    int concrete = 0;
    // Goes through the declared classes rather than the shape numbers, so general shapes are
    // covered too. A class whose kind is not declared counts as no section.
    for (const ARuntimeClass* shapeClass : ARuntimeClass::all()) {
        // The module's own; a test may add shapes of its own.
        if (shapeClass == &sectionClass || !shapeClass->isDeclaredKindOf(sectionClass).value_or(false) ||
            !shapeClass->name().starts_with("StructuralSection")) {
            continue;
        }
        // An abstract class gives no object, which is how 4 of the 48 drop out and 44 remain.
        const Owner<AObject> made = shapeClass->createObject();
        if (!made) {
            continue;
        }
        SCOPED_TRACE(shapeClass->name());
        auto& section = dynamic_cast<StructuralSection&>(*made);
        // The running count is also the seed, so each class has values that differ from those of
        // the one before.
        fillEveryField(section, ++concrete);
        const Owner<StructuralSection> copy = section.copy();
        ASSERT_TRUE(copy);
        // The copy must be an object of its own, and the next check rules out one cut down to a
        // base class.
        EXPECT_NE(copy.get(), &section);
        EXPECT_EQ(&copy->getRuntimeClass(), shapeClass);
        EXPECT_EQ(copy->getStructuralSectionShape(), section.getStructuralSectionShape());
        EXPECT_EQ(copy->getStructuralSectionGeneralShape(), section.getStructuralSectionGeneralShape());
        EXPECT_EQ(fieldsOf(*copy), fieldsOf(section));
        EXPECT_EQ(copy->getPrincipalAxesAngle(), section.getPrincipalAxesAngle());
        EXPECT_EQ(copy->getShearAreaWeakAxis(), section.getShearAreaWeakAxis());
        // Ties the copy to the value filled in: equal getters alone would also pass if neither
        // section had any properties.
        EXPECT_DOUBLE_EQ(copy->getShearAreaWeakAxis(), concrete + 1 + 1.4);
    }
    EXPECT_EQ(concrete, 44);
}

TEST_F(CertifiedSections, AWriteIsUndoneAndRefusedWhereNoSectionIsTaken) {
    const ElementId type = addType(project, iFamily(MemberKind::Column));
    // A bar of 0.2 by 0.3 with its centroid at half of each, and 0.06 as its area.
    const StructuralSectionRectangularBar bar(0.2, 0.3, 0.1, 0.15, 0, 0.06, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    EXPECT_TRUE(setSection(project, type, bar));
    EXPECT_EQ(project.parameter(type, ParamId::sectionArea).asDouble(), 0.06);
    // A single undo takes back the whole write, the shape on the family as well as the dimensions
    // on the type.
    project.undo();
    EXPECT_EQ(project.get<FamilySymbol>(type).getSymbolFamily().getStructuralSectionShape(), 0);
    EXPECT_TRUE(project.parameter(type, ParamId::sectionWidth).isEmpty());

    // A footing type does belong to a family, but to one that takes no section, so the state is
    // refused. The wall type below has no family symbol at all, and there the argument is refused.
    const ElementId footingType = addFootingType(project, 2, 2, 1);
    EXPECT_TRUE(
        refuses<InvalidOperationException>([&] { setSection(project, footingType, bar); },
                                           "This type of family does not support Structural Section Properties."));
    const ElementId wallType = addWallType(project, "Wall", 0.8);
    EXPECT_TRUE(refuses<ArgumentException>([&] { setSection(project, wallType, bar); },
                                           "Can not get valid family symbol from the provided ID."));
    // Reading the section of a wall type throws as writing does, whereas asking for its placement
    // just gives nothing.
    EXPECT_THROW(sectionOf(project, wallType), ArgumentException);
    EXPECT_FALSE(sectionPlacement(project, wallType));
}

/// A bar that claims to be a rectangular tube.
class MislabelledBar final : public StructuralSectionRectangularBar {
public:
    static const PersistentClass<MislabelledBar, StructuralSectionRectangularBar> kClass;

    using StructuralSectionRectangularBar::StructuralSectionRectangularBar;

private:
    // The shape is all that differs from a real bar; the fields stay those of the base class.
    StructuralSectionShape getStructuralSectionShape_() const override { return StructuralSectionShape::RectangleHSS; }
};

// Declares the class before any test runs, so it is among the classes that the copy test goes
// through. Its name lacks the StructuralSection prefix, which keeps it out of the 44.
const PersistentClass<MislabelledBar, StructuralSectionRectangularBar> MislabelledBar::kClass{"MislabelledBar"};

TEST_F(CertifiedSections, ASectionOfAnotherClassThanItsShapeIsNotWritten) {
    const ElementId type = addType(project, iFamily(MemberKind::Column));
    const MislabelledBar bar(0.2, 0.3, 0.1, 0.15, 0, 0.06, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    expectDebugWarning(
        "StructuralSectionRectangleHSS class have wrong StructuralSectionShape enum assigned, or bug is here in code. "
        "Is a "
        "serious issue");
    // The shape is claimed as RectangleHSS but the object is no instance of that class, so the
    // write stops before the dimensions and reports false.
    EXPECT_FALSE(setSection(project, type, bar));
    // The shape is chosen all the same; no dimension is written.
    EXPECT_EQ(project.get<FamilySymbol>(type).getSymbolFamily().getStructuralSectionShape(),
              static_cast<int>(StructuralSectionShape::RectangleHSS));
    EXPECT_TRUE(project.parameter(type, ParamId::sectionWidth).isEmpty());
    EXPECT_TRUE(project.parameter(type, ParamId::sectionArea).isEmpty());
}

TEST_F(CertifiedSections, FillingWritesWhatIsEmptyAndNotZero) {
    const ElementId type = addType(project, iFamily(MemberKind::Framing));
    project.set(type, ParamId::sectionShape, static_cast<int>(StructuralSectionShape::IParallelFlange));
    // Entered beforehand and different from the 0.5 of the section written below, so an
    // overwritten width would show.
    project.set(type, ParamId::sectionWidth, 0.45);
    const ElementId beam = placeBeam(project, type, {0, 0, 12}, {20, 0, 12});

    // Called with the beam, yet the values arrive on its type.
    EXPECT_TRUE(fillSectionParameters(project, beam));
    EXPECT_NEAR(project.parameter(type, ParamId::sectionHeight).asDouble(), 1, kExact);
    EXPECT_NEAR(project.parameter(type, ParamId::sectionFlangeThickness).asDouble(), 0.05, kExact);
    EXPECT_NEAR(project.parameter(type, ParamId::sectionWebThickness).asDouble(), 0.03, kExact);
    EXPECT_NEAR(project.parameter(type, ParamId::sectionWebFillet).asDouble(), 0.04, 1e-6);
    EXPECT_EQ(project.parameter(type, ParamId::sectionWidth).asDouble(), 0.45);
    // The centroid is not filled in, so the type stays without a complete definition although
    // filling reported success.
    EXPECT_TRUE(project.parameter(type, ParamId::sectionCentroidHorizontal).isEmpty());
    EXPECT_EQ(certifiedCode(type), Code::IncompleteDefinition);

    // States the centroid at 0.25 and 0.5 too. Unlike filling, setSection replaces the width of
    // 0.45, and the definition is complete.
    const StructuralSectionIParallelFlange written(0.5, 1, 0.05, 0.03, 0.04, 0.25, 0.5, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                                   0, 0, 0, 0, 0, 0, 0, 0, 0);
    EXPECT_TRUE(setSection(project, type, written));
    EXPECT_EQ(project.parameter(type, ParamId::sectionWidth).asDouble(), 0.5);
    EXPECT_EQ(certifiedCode(type), Code::Success);
}

}  // namespace
}  // namespace trabeon

namespace trabeon {
namespace {

TEST_F(CertifiedSections, AShapeWithoutAClassHasNoSection) {
    const ElementId type = addType(project, iFamily(MemberKind::Column));
    // A new family has shape 0, for which there is neither a section nor a claim to one.
    EXPECT_EQ(certifiedCode(type), Code::Failure);
    EXPECT_FALSE(StructuralSectionUtils::hasCertifiedStructuralSection(&doc(), type));

    project.set(type, ParamId::sectionShape, static_cast<int>(StructuralSectionShape::Reserved1));
    // A shape set on the family is enough for this answer. It does not promise a section, as the
    // Failure below shows.
    EXPECT_TRUE(StructuralSectionUtils::hasCertifiedStructuralSection(&doc(), type));
    expectDebugWarning(SectionCatalogue::kShapeEnumExtended);
    EXPECT_EQ(certifiedCode(type), Code::Failure);
    EXPECT_FALSE(StructuralSectionUtils::hasCertifiedStructuralSection(&doc(), ground));
}

}  // namespace
}  // namespace trabeon

namespace trabeon {
namespace {

TEST_F(CertifiedSections, TheShapeParameterShowsAndReadsOnlyTheShapesItLists) {
    const ElementId type = addType(project, iFamily(MemberKind::Column));
    const ParamDef& shapeParam = *getParamDef(doc(), ParamId::sectionShape);
    const Element& element = project.get(type);

    // 20 is the number of CProfile; the parameter holds an integer and shows it as text.
    EXPECT_EQ(shapeParam.formatString(doc(), ParameterValue(20)),
              getStructuralSectionShapeText(StructuralSectionShape::CProfile));
    expectDebugWarning(
        "Wrong value assigned. Invalid value should not ever be assigned nor serialized. Find how it happen and fix "
        "code there");
    EXPECT_EQ(shapeParam.formatString(doc(), ParameterValue(-1)),
              loadString("String_Generated_Enum_StructuralSectionShape_Invalid"));

    // No specific shape is a shape that can be entered; the reserved values and the invalid one are not.
    const std::optional<ParameterValue> none =
        shapeParam.scanString(element, getStructuralSectionShapeText(StructuralSectionShape::NotDefined));
    // The empty result means a refusal, so it is checked apart from the value 0, which is a valid
    // entry.
    ASSERT_TRUE(none);
    EXPECT_EQ(none->asInteger(), 0);
    for (const StructuralSectionShape unlisted :
         {StructuralSectionShape::Invalid, StructuralSectionShape::Reserved1, StructuralSectionShape::Reserved3,
          StructuralSectionShape::Reserved4}) {
        // Declared inside the loop, so a message left by one shape cannot pass for that of the
        // next.
        AString error;
        EXPECT_FALSE(shapeParam.scanString(element, getStructuralSectionShapeText(unlisted), &error));
        EXPECT_EQ(error, loadString("String_Structural_EnterValidStructuralSectionShape"));
    }
    // A part of a name is not matched to a shape. The place for the error may be left out.
    EXPECT_FALSE(shapeParam.scanString(element, "Sigma"));
}

}  // namespace
}  // namespace trabeon
