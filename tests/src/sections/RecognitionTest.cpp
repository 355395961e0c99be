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

namespace trabeon {
namespace {

using Code = StructuralSectionErrorCode;

class Refusals : public SectionTest {
protected:
    Code recognise(FamilyDefinition family) {
        family.parameters = {{"b", 0.5}, {"h", 1.0}, {"tf", 0.05}, {"tw", 0.03}};
        return recogniseSection(project, addType(project, family)).code;
    }
};

TEST_F(Refusals, VariantsOfTheIAreNoSection) {
    EXPECT_EQ(recognise(profileFamily(MemberKind::Framing, "Rounded", {iLoop(0.04, 0.02)}, {iLoop(0.04, 0.02)})),
              Code::MediumDetailShapeHasRounding);

    ProfileLoop chamfered = iLoop(0, 0);
    chamfered[2] = {0.25, -0.46};
    chamfered.insert(chamfered.begin() + 3, ProfileCorner{0.24, -0.45});
    EXPECT_EQ(recognise(profileFamily(MemberKind::Framing, "Chamfered", {iLoop(0, 0)}, {chamfered})),
              Code::MediumAndFineDetailShapesAreInconsistent);

    FamilyDefinition stiffened = iFamily(MemberKind::Framing, "Stiffened");
    stiffened.geometry.solids.push_back(
        {.profile = {rectangleLoop(0.5, 0.9)}, .axis = Axis::X, .start = 5, .end = 5.02});
    EXPECT_EQ(recognise(stiffened), Code::ElementNotSupported);

    FamilyDefinition sniped = iFamily(MemberKind::Framing, "Sniped");
    for (FamilySolid& solid : sniped.geometry.solids) {
        solid.cuts = {{{memberLength() + -0.5, 0, 0.5}, {1, 0, 1}}};
    }
    EXPECT_EQ(recognise(sniped), Code::ElementNotSupported);

    ProfileLoop hexagon;
    for (int corner = 0; corner < 6; ++corner) {
        hexagon.push_back({0.2 * std::cos(corner * kPi / 3), 0.2 * std::sin(corner * kPi / 3)});
    }
    EXPECT_EQ(recognise(profileFamily(MemberKind::Column, "Hexagon", {hexagon})), Code::ShapeNotRecognized);
}

class Channels : public SectionTest {
protected:
    const Arr<SectionCorner> kSharp{{-0.15, -0.4}, {0.15, -0.4}, {0.15, -0.36}, {-0.12, -0.36},
                                    {-0.12, 0.36}, {0.15, 0.36}, {0.15, 0.4},   {-0.15, 0.4}};

    static Arr<SectionCorner> bent(double outer) {
        return {{-0.15, -0.4, outer}, {0.15, -0.4}, {0.15, -0.38}, {-0.13, -0.38, 0.03},
                {-0.13, 0.38, 0.03},  {0.15, 0.38}, {0.15, 0.4},   {-0.15, 0.4, outer}};
    }
    static Arr<SectionCorner> sharpened(Arr<SectionCorner> corners) {
        for (SectionCorner& corner : corners) {
            corner.fillet = 0;
        }
        return corners;
    }
};

TEST_F(Channels, ASharpChannelIsPlacedByTheBackOfItsWeb) {
    const ElementId centred = columnTypeOf("Centred", {loopOf(kSharp)});
    const RecognisedSection recognised = recogniseSection(project, centred);
    ASSERT_EQ(recognised.code, Code::Success);
    const auto& u = as<StructuralSectionGeneralU>(recognised.section);
    EXPECT_NEAR(u.getWidth(), 0.3, kExact);
    EXPECT_NEAR(u.getHeight(), 0.8, kExact);
    EXPECT_NEAR(u.getFlangeThickness(), 0.04, kExact);
    EXPECT_NEAR(u.getWebThickness(), 0.03, kExact);
    EXPECT_EQ(recognised.placement.getBasePoint(), SectionBasePoint::Left);

    const struct {
        const char* name;
        Trf placed;
        UV offset;
        double rotation;
    } kPlacements[]{
        {"At the origin", {}, {-0.15, 0}, 0},
        {"Shifted", Trf::translation({0.1, 0.2, 0}), {-0.05, 0.2}, 0},
        {"Turned", Trf::rotation(kZAxis, kPi), {0.15, 0}, kPi},
    };
    for (const auto& placement : kPlacements) {
        SCOPED_TRACE(placement.name);
        const ElementId type = columnTypeOf(placement.name, {loopOf(kSharp, placement.placed)});
        const std::optional<SectionPlacement> found = sectionPlacement(project, type);
        ASSERT_TRUE(found);
        EXPECT_NEAR(found->offset.u, placement.offset.u, kExact);
        EXPECT_NEAR(found->offset.v, placement.offset.v, kExact);
        EXPECT_NEAR(found->rotation, placement.rotation, kExact);
        EXPECT_FALSE(found->mirrored);
        const auto& turned = as<StructuralSectionGeneralU>(sectionOf(project, type));
        EXPECT_NEAR(turned.getWidth(), 0.3, kExact);
        EXPECT_NEAR(turned.getWebThickness(), 0.03, kExact);
    }
}

TEST_F(Channels, ABentChannelIsACProfileWhileItsBendsFollowTheWall) {
    const ElementId bentType = columnTypeOf("Bent", {loopOf(sharpened(bent(0.05)))}, {loopOf(bent(0.05))});
    const auto& c = as<StructuralSectionGeneralC>(sectionOf(project, bentType));
    EXPECT_NEAR(c.getWallNominalThickness(), 0.02, kExact);
    EXPECT_NEAR(c.getInnerFillet(), 0.03, 1e-6);
    EXPECT_EQ(c.getLipLength(), 0);

    const ElementId wrongBend = columnTypeOf("Wrong bend", {loopOf(sharpened(bent(0.06)))}, {loopOf(bent(0.06))});
    expectDebugWarning("Where is the section ?");
    EXPECT_EQ(recogniseSection(project, wrongBend).code, Code::Failure);
    EXPECT_FALSE(sectionOf(project, wrongBend));
}

}  // namespace
}  // namespace trabeon

#include "geometry/curves/GArc.h"
#include "sections/recognition/SectionDetector.h"

namespace trabeon {
namespace {

using Detector = SectionTest;

TEST_F(Detector, ASectionIsDetectedOnlyIntoAnOwner) {
    const ElementId type = addType(project, iFamily(MemberKind::Framing));
    const SectionDetector detector;
    SectionTransformation placement;
    try {
        detector.detectSection(&project.get<FamilySymbol>(type), &placement, nullptr);
        ADD_FAILURE() << "A missing owner was taken.";
    } catch (const ArgumentNullException& refused) {
        EXPECT_EQ(refused.getArgumentName(), "section");
    }
    // Without a placement to write, the section is still recognised.
    Owner<StructuralSection> section;
    EXPECT_EQ(detector.detectSection(&project.get<FamilySymbol>(type), nullptr, &section),
              StructuralSectionErrorCode::Success);
    EXPECT_TRUE(dynamic_cast<const StructuralSectionGeneralI*>(section.get()));
}

TEST_F(Detector, AnElementOtherThanATypeIsReadOnlyWhenItRunsStraight) {
    const ElementId type = addType(project, iFamily(MemberKind::Framing));
    const ElementId straight = placeBeam(project, type, {0, 0, 12}, {10, 0, 12});
    const ElementId bent = placeBeam(project, type, GArc({5, 0, 12}, 5, 0, kPi / 2, kXAxis, kYAxis));
    ElementSections sections;
    EXPECT_EQ(BrelmSectionAnalyzer().analyse(&project.get(straight), &sections), StructuralSectionErrorCode::Success);
    // Both ends of the I, with its twelve corners.
    EXPECT_EQ(sections.ends[0].outer.size(), 12);
    EXPECT_EQ(sections.ends[1].outer.size(), 12);
    for (const ElementId refused : {bent, ground}) {
        EXPECT_EQ(BrelmSectionAnalyzer().analyse(&project.get(refused), &sections),
                  StructuralSectionErrorCode::ElementNotSupported)
            << refused;
    }
}

}  // namespace
}  // namespace trabeon

namespace trabeon {
namespace {

using Entries = SectionTest;

/// The name of the argument that the call refused as null, or nothing where it took them all.
template <class Call>
std::optional<AString> refusedArgument(Call&& call) {
    try {
        call();
    } catch (const ArgumentNullException& refused) {
        return refused.getArgumentName();
    }
    return std::nullopt;
}

TEST_F(Entries, CheckTheirArgumentsBeforeTheyTouchAnOutput) {
    const ElementId type = addType(project, iFamily(MemberKind::Framing));
    const auto* symbol = &project.get<FamilySymbol>(type);
    SectionTransformation kept;
    kept.setBasePoint(SectionBasePoint::Top, {2, 3});

    Owner<StructuralSection> section = std::make_unique<StructuralSectionGeneralS>(0.3, 0, 0, nullptr);
    SectionTransformation placement = kept;
    EXPECT_EQ(
        refusedArgument([&] { StructuralSectionUtils::getCertifiedStructuralSection(symbol, &section, nullptr); }),
        "transform");
    EXPECT_TRUE(section);
    EXPECT_EQ(refusedArgument([&] { StructuralSectionUtils::detectStructuralSection(symbol, nullptr, &placement); }),
              "section");
    EXPECT_EQ(placement, kept);

    // With all of them given, the outputs are reset even where the type has no certified section to give.
    EXPECT_EQ(StructuralSectionUtils::getCertifiedStructuralSection(symbol, &section, &placement),
              StructuralSectionErrorCode::Failure);
    EXPECT_FALSE(section);
    EXPECT_EQ(placement, SectionTransformation());

    UV offset{1, 2};
    bool mirrored = true;
    EXPECT_EQ(refusedArgument([&] {
                  StructuralSectionUtils::getStructuralSectionTransform(&doc(), type, &offset, &mirrored, nullptr);
              }),
              "rotation");
    EXPECT_EQ(offset, (UV{1, 2}));
    EXPECT_TRUE(mirrored);
}

}  // namespace
}  // namespace trabeon
