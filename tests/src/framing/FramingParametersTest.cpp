// The parameters of beams and braces, and the releases that older documents kept with them.

#include "FramingTest.h"
#include "analysis/AnalyticalModel.h"
#include "analysis/AnalyticalToPhysicalAssociationManager.h"
#include "app/Settings.h"
#include "database/failures/HostFailures.h"
#include "database/ids/CategoryId.h"
#include "database/parameters/ParamTable.h"
#include "database/regeneration/SuspendAtomVerification.h"
#include "families/solids/CutPairGStep.h"
#include "framing/StructRelease.h"

namespace trabeon {

// Checks which parameters a horizontal beam and a sloping brace offer, what they read back, and
// which requests are refused or corrected. The fixture places both members anew for each test,
// from the steel type of its base class, so an edit in one test can't reach another. A test
// typically edits through the project and then reads the result, in several cases from a second
// place as well, such as the user data or the analytical model. The last test works on release
// objects directly and needs the girder only to see which parameter is marked as changed.
class FramingParameters : public FramingTest {
protected:
    // Asks the instance for its ids at each call, so the answer for one member can change between
    // two edits of a test.
    bool lists(ElementId id, ElementId paramId) const {
        return std::ranges::count(instance(id).getParameterIds(), paramId) > 0;
    }

    ElementId girder = beam({0, 0, 0}, {10, 0, 0});
    // Runs 8 across and 6 up, which makes it 10 long, the same length as the girder.
    ElementId brace = placeBrace(project, steel, {0, 20, 0}, {8, 20, 6});
};

TEST_F(FramingParameters, OnlyABeamPlacesItsStick) {
    EXPECT_TRUE(lists(girder, ParamId::stickSymbolLocation));
    EXPECT_FALSE(lists(brace, ParamId::stickSymbolLocation));
    for (const ElementId id : {girder, brace}) {
        EXPECT_TRUE(lists(id, ParamId::startConnectionType) && lists(id, ParamId::endConnectionType));
    }
    project.set(girder, ParamId::stickSymbolLocation, StickSymbolLocation::Bottom);
    EXPECT_EQ(data(girder).getStickSymbolLocation(), StickSymbolLocation::Bottom);
    // An unacceptable location raises an exception, unlike an unsuitable analyze-as value, which
    // is replaced while the call still succeeds.
    EXPECT_TRUE(refuses<ArgumentException>([&] { project.set(girder, ParamId::stickSymbolLocation, 4); }));
}

TEST_F(FramingParameters, AnOlderFamilyPlacesTheStickByItsOwnParameter) {
    FamilyDefinition family = rectangularFamily(MemberKind::Framing);
    family.name = "Older";
    family.traits.symbolicRepType = SymbolicRepType::FromFamily;
    // With this family the stick follows the family's own parameter: 3 reads as Top, and the 0 set
    // below reads as Center. The built-in location must then be absent from the list, or two
    // parameters would compete for one fact.
    family.parameters.push_back({"Stick View On Top", 3, true});
    const ElementId older = placeBeam(project, addType(project, family), {0, 40, 0}, {10, 40, 0});
    EXPECT_EQ(data(older).getStickSymbolLocation(), StickSymbolLocation::Top);
    EXPECT_FALSE(lists(older, ParamId::stickSymbolLocation) || lists(older, ParamId::startConnectionType));

    const ElementId onTop = familyParameter(project, older, "Stick View On Top");
    project.set(older, onTop, 0);
    EXPECT_EQ(data(older).getStickSymbolLocation(), StickSymbolLocation::Center);
    EXPECT_EQ(project.parameter(older, onTop), 0);
}

TEST_F(FramingParameters, ACopedBeamReadsTheDefaultDistanceOfItsUnits) {
    EXPECT_FALSE(lists(girder, ParamId::copingDistance));
    project.edit("Cope", [&] {
        // Each member is coped by the other, so both get a coping distance from a single edit.
        for (const auto& [id, other] : {std::pair{girder, brace}, std::pair{brace, girder}}) {
            CutPairGStep::addCutPairStep(doc().require(id), other, {.coped = true});
        }
    });
    EXPECT_TRUE(lists(girder, ParamId::copingDistance));
    EXPECT_EQ(project.parameter(girder, ParamId::copingDistance), 1.0 / 12);

    // The girder's distance was read before the switch and stays at 1/12 foot, one inch. The brace
    // is first read afterwards and gets the metric default of 20 mm, which is 20 / 304.8 or about
    // 0.0656 feet.
    setUnits(project, AUnits(UnitSystem::Metric));
    EXPECT_EQ(project.parameter(girder, ParamId::copingDistance), 1.0 / 12);
    EXPECT_NEAR(project.parameter(brace, ParamId::copingDistance).asDouble(), 20 / 304.8, 1e-12);
    project.set(brace, ParamId::copingDistance, 0.25);
    // A change as small as 1e-11 must not disturb the value already held.
    project.set(brace, ParamId::copingDistance, 0.25 + 1e-11);
    EXPECT_EQ(project.parameter(brace, ParamId::copingDistance), 0.25);
}

TEST_F(FramingParameters, AnalyzeAsFallsBackToWhatTheMemberCanBe) {
    using enum AnalyzesAsType;
    // Each row holds the member, the value asked for and the value expected. A beam asked for
    // SlabOnGrade ends up as Gravity, and a brace asked for Gravity as Lateral.
    const std::tuple<ElementId, AnalyzesAsType, AnalyzesAsType> cases[] = {{girder, Lateral, Lateral},
                                                                           {girder, SlabOnGrade, Gravity},
                                                                           {brace, Gravity, Lateral},
                                                                           {brace, NotForAnalysis, NotForAnalysis}};
    for (const auto& [id, asked, expected] : cases) {
        project.edit("Analyze as",
                     [&] { EXPECT_EQ(doc().require(id).setParameterValue(ParamId::analyzeAs, asked), Err::Ok); });
        EXPECT_EQ(project.parameter(id, ParamId::analyzeAs), ParameterValue(expected));
        // The analytical model keeps its own form of the value, so it is converted before the
        // comparison; parameter and model have to agree.
        EXPECT_EQ(convertAnalyzeAs(instance(id).getAnalyticalModel()->getAnalyzeAs()), expected);
    }
}

TEST_F(FramingParameters, ASteelMemberHasASurfaceAndAWeight) {
    project.set(steel, ParamId::sectionPerimeter, 4.0);
    project.set(steel, ParamId::structuralMaterial, addMaterial(project, "Heavy", 200));
    // The perimeter of 4 times the length of 10 gives a surface of 40. The volume of 1 x 1 x 10
    // times the material's 200 gives a weight of 2000.
    EXPECT_NEAR(project.parameter(girder, ParamId::surfaceArea).asDouble(), 40, kExact);
    EXPECT_NEAR(project.parameter(girder, ParamId::exactWeight).asDouble(), 2000, kExact);

    project.changeType(girder, addRectangularType(project, MemberKind::Framing, 1, 1, StructuralMaterialType::Wood));
    EXPECT_FALSE(lists(girder, ParamId::weight));
    EXPECT_EQ(project.parameter(girder, ParamId::camberSize), "");
}

TEST_F(FramingParameters, AMemberReadsTheRoleOfItsAssociatedElement) {
    EXPECT_EQ(project.parameter(girder, ParamId::associatedAnalyticalRole).getErr(), Err::NothingToDo);
    // A level is enough here, because the association only needs an element that carries the role
    // parameter.
    const ElementId partner = addLevel(project, "Stands for an analytical member", 30);
    project.edit("Associate", [&] {
        doc().require(partner).addParam(ParamId::associatedAnalyticalRole, 2);
        doc().getOrAddAppInfo<AnalyticalToPhysicalAssociationManager>()->addAssociation(partner, girder);
    });
    EXPECT_EQ(project.parameter(girder, ParamId::associatedAnalyticalRole), 2);
    // Removing the partner must end the association too, so the girder reports NothingToDo again
    // and not a stale role.
    project.remove(partner);
    EXPECT_EQ(project.parameter(girder, ParamId::associatedAnalyticalRole).getErr(), Err::NothingToDo);
}

TEST_F(FramingParameters, TheUsagesOnOfferDependOnTheKindOfMember) {
    const auto& usage = dynamic_cast<const ParamDefCombo&>(*getParamDef(doc(), ParamId::structuralUsage));
    EXPECT_EQ(usage.getChoiceList(doc(), {girder}), (ComboChoiceList{3, 8, 4, 6, 5}));
    EXPECT_EQ(usage.getChoiceList(doc(), {brace}), (ComboChoiceList{7, 9, 6}));
    // A mixed selection offers nothing, even though 6 appears in both single lists.
    EXPECT_TRUE(usage.getChoiceList(doc(), {girder, brace}).empty());
    // The filter list is not tied to a member, and 6 stands in it twice, so it can't be treated as
    // a set.
    EXPECT_EQ(usage.getChoiceListForFilter(doc()), (ComboChoiceList{3, 8, 4, 6, 5, 11, 7, 9, 12, 6}));
    project.setText(girder, ParamId::structuralUsage, "Joist");
    EXPECT_EQ(instance(girder).getStructUsage(), StructuralInstanceUsage::Joist);
}

TEST_F(FramingParameters, TheFamilyOfAMemberCannotLeaveItsCategory) {
    EXPECT_TRUE(failsWith(FamilyFailures::CannotChangeCategory, [&] {
        setFamilyCategory(project, familyOf(project, steel), CategoryId::structuralFoundations);
    }));
}

TEST_F(FramingParameters, AReleaseTypeDecidesTheFlagsAndTouchesWhatChanges) {
    const auto flagsOf = [](const StructRelease& r) {
        return std::array{r.fx(), r.fy(), r.fz(), r.mx(), r.my(), r.mz()};
    };
    // The constructor argument sets the start apart from the end: Pinned leaves mx false on the
    // first and makes it true on the second.
    StructRelease start(true), end;
    EXPECT_EQ(flagsOf(end), (std::array{false, false, false, false, true, true}));
    start.setRelease(nullptr, StructReleaseType::Pinned);
    EXPECT_FALSE(start.mx());
    // Only fx is named, yet my and mz come out true as well. With Fixed the same argument has no
    // effect and all six flags are false.
    start.setRelease(nullptr, StructReleaseType::UserDefined, {.fx = true});
    EXPECT_EQ(flagsOf(start), (std::array{true, false, false, false, true, true}));
    start.setRelease(nullptr, StructReleaseType::Fixed, {.fx = true});
    EXPECT_EQ(flagsOf(start), (std::array<bool, 6>{}));

    project.edit("Release", [&] {
        // Collecting has to begin before the release changes. The end already has my and mz
        // released, so Pinned alters mx alone and exactly one parameter is marked.
        const CollectedAtoms touched(doc());
        end.setRelease(&doc().require(girder), StructReleaseType::Pinned);
        EXPECT_TRUE(end.mx());
        EXPECT_EQ(touched.markedAtoms(), Set<Atom>{Atom::parameter(girder, ParamId::endReleaseMx)});
    });
}

}  // namespace trabeon
