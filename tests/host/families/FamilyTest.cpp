/*
 * Checks how family definitions become types, and types become placed instances with solids,
 * mostly by comparing volumes and bounding boxes with values worked out by hand. An instance takes
 * its shape from a computed symbol, a secondary FamilySymbol that names the type as its primary
 * and is shared by instances of equal shape. The tests change a type, a length or a parameter
 * through the project and then read the instance again, so each edit has regenerated the model
 * before the check. Further tests cover nested instances, pasting between projects, a damaged file
 * and definitions that must be refused.
 */
#include "MemberTest.h"
#include "app/Views.h"
#include "database/files/StoredDocument.h"
#include "database/ids/CategoryId.h"
#include "essentials/views/DBView.h"
#include "families/FamilyFailures.h"
#include "families/solids/CopyGeomToInstGStep.h"

namespace trabeon {
namespace {

class Families : public MemberTest {
protected:
    // Secondary symbols are the computed ones; the types that a user picks are primary and are not
    // counted.
    std::size_t countComputedSymbols() {
        return std::ranges::count_if(doc().getAll<FamilySymbol>(), &FamilySymbol::isSecondary);
    }
};

TEST_F(Families, AnIShapeHasItsFilletsAtFineDetailOnly) {
    const ElementId type = addIShapedType(project, MemberKind::Framing, "W", {0.5, 1, 0.1, 0.05, 0.04});
    const ElementId beam = placeBeam(project, type, {0, 0, 12}, {0, 20, 12});
    // Two flanges of 0.5 x 0.1 and a web of 0.8 x 0.05, the height of 1 less both flanges, make
    // 0.14.
    const double plain = 2 * 0.5 * 0.1 + 0.8 * 0.05;

    EXPECT_EQ(volumeOf(project, beam, DetailLevel::Coarse), 0);
    EXPECT_NEAR(volumeOf(project, beam, DetailLevel::Medium), 20 * plain, kExact);
    // Each of the four fillets fills a square of side 0.04 less a quarter circle of that radius,
    // which together adds (4 - pi) * 0.04 * 0.04.
    EXPECT_NEAR(volumeOf(project, beam, DetailLevel::Fine), 20 * (plain + (4 - kPi) * 0.04 * 0.04), kExact);
    EXPECT_TRUE(fills(beam, {-0.25, 0, 11.5}, {0.25, 20, 12.5}));
}

TEST_F(Families, ProfilesHaveHolesAndSolidsHaveCuts) {
    FamilyDefinition tube = profileFamily(MemberKind::Column, "Tube", {circleLoop(2), circleLoop(1)});
    // The loops are given by diameter: radii 1 and 0.5 leave pi * (1 - 0.25) of area.
    EXPECT_NEAR(volume(placeColumn(project, addType(project, tube), {0, 0, 0}, 12)), 12 * 0.75 * kPi, kExact);

    FamilyDefinition sniped = rectangularFamily(MemberKind::Framing);
    sniped.name = "Sniped";
    // The cutting plane satisfies x + z = member length, so it takes a triangle with legs of 0.5
    // off the upper end corner: 0.5 * 0.5 / 2 = 0.125 over a width of 1.
    sniped.geometry.solids[0].cuts = {{{memberLength() - 0.5, 0, 0.5}, {1, 0, 1}}};
    EXPECT_NEAR(volume(placeBeam(project, addType(project, sniped), {5, 0, 0}, {12, 0, 0})), 7 - 0.125, kExact);
}

TEST_F(Families, InstancesOfOneLengthShareASymbolWhichGoesWithTheLast) {
    const ElementId a = placeBeam(project, beamType, {0, 0, 0}, {20, 0, 0});
    // Its run of 12 by 16 makes a length of 20, equal to that of the first beam though the
    // direction differs.
    const ElementId b = placeBeam(project, beamType, {0, 5, 0}, {12, 21, 0});
    const FamilySymbol& shared = instance(a).getComputedSymbol();
    EXPECT_TRUE(shared.isSecondary());
    EXPECT_EQ(shared.getPrimarySymbolId(), beamType);
    EXPECT_EQ(&instance(b).getComputedSymbol(), &shared);
    EXPECT_FALSE(instanceHasOwnGeometry(instance(a)));

    reopen();
    // Compares addresses, not shapes: after opening, both instances must still draw the very same
    // node.
    EXPECT_EQ(instance(a).getGRep()->getSubNode(0)->getSubNode(0), instance(b).getGRep()->getSubNode(0)->getSubNode(0));
    // The first beam now needs a symbol of length 15 while the second keeps the one of 20, hence
    // two.
    moveEnd(project, a, 1, {15, 0, 0});
    EXPECT_EQ(countComputedSymbols(), 2);
    project.remove(b);
    EXPECT_EQ(countComputedSymbols(), 1);
    // Undo brings back the second beam with its symbol. The first then returns to length 20 and
    // shares that one, and the symbol of length 15 goes.
    project.undo();
    moveEnd(project, a, 1, {20, 0, 0});
    EXPECT_EQ(countComputedSymbols(), 1);
}

TEST_F(Families, AFileInWhichATypeNamesAnotherElementAsItsPrimaryIsDamaged) {
    const ElementId beam = placeBeam(project, beamType, {0, 0, 0}, {20, 0, 0});
    StoredDocument file(doc());
    // The id exists in the file but belongs to a level, so a check for a missing element alone
    // would not catch it.
    file.element(instance(beam).getComputedSymbol().getId()).set("m_primaryId", ground);
    EXPECT_THROW(file.open(), CorruptDataException);
}

TEST_F(Families, InstancesFollowTheirTypeAndItsSize) {
    const ElementId beam = placeBeam(project, beamType, {0, 0, 0}, {10, 0, 0});
    // A half circle of radius 10 about (20, 0, 0). It ends where the straight beam ends, so that
    // end is kept from joining; otherwise the two could cut each other and the volumes would not
    // be plain length times section.
    const ElementId arc = placeArcBeam(project, beamType, {30, 0, 0}, {20, 10, 0}, {10, 0, 0});
    setJoinAllowed(project, arc, 1, false);
    project.set(beamType, familyParameter(project, beamType, "h"), 2.0);
    EXPECT_NEAR(volume(beam), 20, kExact);
    EXPECT_NEAR(volume(arc), 2 * 10 * kPi, kExact);

    project.changeType(beam, addRectangularType(project, MemberKind::Framing, 0.5, 3));
    EXPECT_TRUE(fills(beam, {0, -0.25, -1.5}, {10, 0.25, 1.5}));
    EXPECT_TRUE(refuses<ArgumentException>([&] { project.changeType(beam, columnType); }));
    EXPECT_TRUE(refuses<ArgumentException>([&] { project.changeType(beam, kInvalidId); }));
    // A zero width is a valid argument that makes no solid, so it is reported as a failure of the
    // edit and not as an ArgumentException like the two cases above.
    EXPECT_TRUE(failsWith(FamilyFailures::CannotMakeType,
                          [&] { project.set(beamType, familyParameter(project, beamType, "b"), 0.0); }));

    project.remove(familyOf(project, beam));
    EXPECT_FALSE(project.contains(beam));
    EXPECT_EQ(countComputedSymbols(), 0);
}

TEST_F(Families, SectionParametersAreEmptyUntilSetAndDriveNoSolid) {
    const ElementId beam = placeBeam(project, beamType, {0, 0, 0}, {10, 0, 0});
    EXPECT_TRUE(project.parameter(beamType, ParamId::sectionWidth).isEmpty());
    // The width of 3 reaches the computed symbol, yet the solid stays 10 x 1 x 1.
    project.set(beamType, ParamId::sectionWidth, 3.0);
    EXPECT_EQ(instance(beam).getComputedSymbol().getDoubleParam(ParamId::sectionWidth), 3);
    EXPECT_NEAR(volume(beam), 10, kExact);
    // An empty value clears the parameter again, which differs from setting it to zero.
    project.set(beamType, ParamId::sectionWidth, {});
    EXPECT_TRUE(project.parameter(beamType, ParamId::sectionWidth).isEmpty());

    const ElementId footingType = addFootingType(project, 4, 4, 1);
    EXPECT_FALSE(project.get(footingType).hasParameter(ParamId::sectionWidth));
    EXPECT_EQ(project.get<FamilySymbol>(footingType).getSymbolFamily().getStructuralSectionShape(), -1);
}

TEST_F(Families, AnAnnotationFlexesWithItsInstanceParameterAndKeepsItsSizeOnPaper) {
    FamilyDefinition arrow{"Arrow", CategoryId::spanDirectionSymbols, {{"Reach", 0.05, true}}};
    arrow.geometry.curves = {{{0, 0}, {Formula::parameter("Reach"), 0}}};
    const ElementId plan = addPlan(project, ground);
    // At a scale of 0.01 a reach of 0.08 on paper covers 8 in the model, so the tip lies at 3 + 8
    // = 11.
    setViewScale(project, plan, 0.01);
    const ElementId symbol = placeSymbol(project, addType(project, arrow), plan, {3, 4, 0});
    // The tag is kept to show that the line stays the same line for whatever refers to it, even
    // after the reach has changed.
    const int tag = instance(symbol).getComputedSymbol().getCurves()[0].curve->getTag();

    project.set(symbol, familyParameter(project, symbol, "Reach"), 0.08);
    EXPECT_TRUE(isNear(project.get<DBView>(plan).getGRep(symbol)->getBBox().max, {11, 4, 0}));
    EXPECT_EQ(instance(symbol).getComputedSymbol().getCurves()[0].curve->getTag(), tag);
    EXPECT_NEAR(instance(symbol).getComputedSymbol().getRefFace(RefFace::Right)->getOrigin().x, 0.08, kExact);
}

TEST_F(Families, NestedInstancesFollowTheirOwner) {
    FamilyDefinition cap = rectangularFootingFamily();
    cap.name = "Pile Cap";
    // The pile sits a quarter of the cap's width off centre, at 10 + 4 / 4 = 11, and hangs from
    // the underside at -1 down to -20.
    cap.geometry.nested = {
        {addFootingType(project, 1, 1, 19), {Formula::parameter("Width") / 4, 0, -Formula::parameter("Thickness")}}};
    const ElementId capType = addType(project, cap);
    const ElementId footing = placeFooting(project, capType, {10, 0, 0});
    const ElementId pile = instance(footing).getSubComponentIds().at(0);
    EXPECT_TRUE(fills(pile, {10.5, -0.5, -20}, {11.5, 0.5, -1}));

    // The turn sends the offset along y, the width of 8 makes it 2, and the level takes all of it
    // down by 2. The pile keeps its id through the three edits.
    project.rotate({footing}, {10, 0, 0}, kHalfPi);
    project.set(capType, ParamId::foundationTypeWidth, 8.0);
    project.move(ground, {0, 0, -2});
    EXPECT_TRUE(fills(pile, {9.5, 1.5, -22}, {10.5, 2.5, -3}));

    const ElementId copy = project.copy(footing, {20, 0, 0});
    EXPECT_TRUE(fills(instance(copy).getSubComponentIds().at(0), {29.5, 1.5, -22}, {30.5, 2.5, -3}));
    project.remove(footing);
    EXPECT_FALSE(project.contains(pile));
}

TEST_F(Families, APastedMemberBringsItsFamilyAlong) {
    Project source = app.newProject();
    addLevel(source, "Upper", 11);
    const ElementId type = addIShapedType(source, MemberKind::Framing, "W", {0.5, 1, 0.1, 0.05});
    const ElementId beam = placeBeam(source, type, {0, 0, 12}, {20, 0, 12});
    // The source has a level at 11 that the target lacks, yet the copy keeps its height of 12 and
    // moves only by the 3 along y.
    const ElementId copy = project.paste(source, {beam}, {0, 3, 0}).at(beam);

    EXPECT_TRUE(fills(copy, {0, 2.75, 11.5}, {20, 3.25, 12.5}));
    project.set(instance(copy).getTypeId(), familyParameter(project, copy, "h"), 2.0);
    EXPECT_TRUE(fills(copy, {0, 2.75, 11}, {20, 3.25, 13}));
}

TEST_F(Families, BadDefinitionsAreRefused) {
    const ElementId family = familyOf(project, beamType);
    const auto add = [&](const Profile& profile) {
        addType(project, profileFamily(MemberKind::Framing, "Bad", profile));
    };
    // Each command breaks one rule, among them an unknown parameter, a size that is not a number,
    // an empty profile, a name already taken, text for a length, a type given in place of a family
    // and a negative width.
    const std::function<void()> commands[] = {
        [&] { add({rectangleLoop(Formula::parameter("unknown"), 1)}); },
        [&] { add({rectangleLoop(std::nan(""), 1)}); },
        [&] { add({rectangleLoop(1, 1, 0.6)}); },
        [&] { add({}); },
        [&] { addFamily(project, rectangularFamily(MemberKind::Framing)); },
        [&] { addType(project, family, "1 x 1"); },
        [&] {
            addType(project, family, "Odd", {{"depth", 2.0}});
        },
        [&] {
            addType(project, family, "Odd", {{"b", "wide"}});
        },
        [&] { addType(project, beamType, "Odd"); },
        [&] { addRectangularType(project, MemberKind::Column, -1, 1); },
    };
    for (const std::function<void()>& command : commands) {
        // The loop variable must be a reference: its distance from the start of the array is the
        // index printed on failure.
        EXPECT_TRUE(refuses<ArgumentException>(command)) << &command - commands;
    }
}

}  // namespace
}  // namespace trabeon
