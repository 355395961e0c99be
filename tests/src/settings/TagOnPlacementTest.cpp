/*
 * Tests which elements get a tag as they are placed. A shared map holds a switch for each kind of
 * element and, for beam systems, whether the system or its beams are tagged. The choices are made
 * before placing, since placement is what reads them, and a tag also needs a loaded tag type and a
 * suitable active view. The tests therefore load types and activate a plan first, then place
 * elements and look in the document for tags that point at them.
 */
#include "app/Annotations.h"
#include "app/BeamSystems.h"
#include "app/Datums.h"
#include "app/Families.h"
#include "app/Members.h"
#include "app/Views.h"
#include "beam_systems/JoistSystem.h"
#include "beam_systems/tags/BeamSystemTag.h"
#include "database/ids/CategoryId.h"
#include "database/ids/ParamId.h"
#include "essentials/annotation/IndependentTag.h"
#include "essentials/drivers/CurveDriver.h"
#include "essentials/views/DBView.h"
#include "families/StructuralEnums.h"
#include "families/instances/FamilyInstance.h"
#include "geometry/curves/GLine.h"
#include "settings/TagOnPlacementMap.h"
#include "support/ModelTest.h"

namespace trabeon {
namespace {

class TagOnPlacement : public ModelTest {
protected:
    // Reached without a document, so it is no part of the project. The tests expect the switches
    // to start off, so a choice must not leak from one test into the next.
    TagOnPlacementMap& choices = TagOnPlacementMap::instance();
};

TEST_F(TagOnPlacement, OnlyBeamsBracesAndColumnsHaveAKeyOfTheirOwn) {
    const std::pair<StructType, TagOnPlacementKey> keyed[] = {
        {StructType::Beam, TagOnPlacementKey::Beams},
        {StructType::Brace, TagOnPlacementKey::Braces},
        {StructType::Column, TagOnPlacementKey::Columns},
    };
    for (const auto& [type, key] : keyed) {
        EXPECT_EQ(TagOnPlacementMap::structTypeToTagOnPlacementKey(type), key);
    }
    for (const StructType type : {StructType::NonStructural, StructType::Footing, StructType::UnknownFraming}) {
        // Read anew in each round, so that every type has to raise a warning of its own.
        const std::size_t before = debugWarningsRaised();
        expectDebugWarning("this StructType doesn't have corresponding tag on placement key");
        EXPECT_EQ(TagOnPlacementMap::structTypeToTagOnPlacementKey(type), TagOnPlacementKey::None);
        EXPECT_EQ(debugWarningsRaised(), before + 1);
    }
}

TEST_F(TagOnPlacement, ABeamSystemTagsItselfOrItsBeams) {
    constexpr TagOnPlacementKey kSystems = TagOnPlacementKey::BeamSystems;
    EXPECT_FALSE(choices.isTagOnSystem(kSystems) || choices.isTagOnFraming(kSystems));

    choices.setTagOnPlacement(kSystems, true);
    // The type can be chosen for beam systems alone. For another key the call warns and leaves the
    // choice for beam systems as it was, which the next check shows.
    expectDebugWarning("Only beam system supported.");
    choices.setTagOnPlacementType(TagOnPlacementKey::Beams, TagOnPlacementType::Framing);
    EXPECT_TRUE(choices.isTagOnSystem(kSystems) && !choices.isTagOnFraming(kSystems));

    choices.setTagOnPlacementType(kSystems, TagOnPlacementType::Framing);
    EXPECT_TRUE(!choices.isTagOnSystem(kSystems) && choices.isTagOnFraming(kSystems));
}

TEST_F(TagOnPlacement, APlacedBeamSystemIsTaggedItselfOrInItsBeamsAsChosen) {
    constexpr TagOnPlacementKey kSystems = TagOnPlacementKey::BeamSystems;
    const ElementId level = addLevel(project, "Deck", 10);
    addRectangularType(project, MemberKind::Framing, 0.5, 1);
    addBeamSystemTagType(project);
    addType(project, {"Framing tag", CategoryId::framingTags});
    activateView(project, addPlan(project, level));
    const struct {
        bool on;
        TagOnPlacementType type;
        bool systemTagged;
        bool beamsTagged;
    } rows[] = {
        {false, TagOnPlacementType::System, false, false},
        {true, TagOnPlacementType::System, true, false},
        {true, TagOnPlacementType::Framing, false, true},
    };
    // Each row places its system 40 further along X. The systems are 20 wide, so they stay apart
    // in the one document.
    double x = 0;
    for (const auto& row : rows) {
        choices.setTagOnPlacement(kSystems, row.on);
        choices.setTagOnPlacementType(kSystems, row.type);
        // The four sides run end to end round a closed rectangle of 20 by 12, at the height of the
        // level.
        const GLine sides[] = {{{x, 0, 10}, {x + 20, 0, 10}},
                               {{x + 20, 0, 10}, {x + 20, 12, 10}},
                               {{x + 20, 12, 10}, {x, 12, 10}},
                               {{x, 12, 10}, {x, 0, 10}}};
        x += 40;
        const ElementId systemId =
            createBeamSystem(project, level, {&sides[0], &sides[1], &sides[2], &sides[3]}, XYZ{0, 1, 0});
        const JoistSystem& system = project.get<JoistSystem>(systemId);
        // Without beams the check for all of them would pass and the check for any of them would
        // fail, whatever was tagged.
        ASSERT_GT(system.numHeldBeams(), 0);
        IdSet beams;
        for (int index = 0; index < system.numHeldBeams(); ++index) {
            beams.insert(system.getHeldBeam(index).getBeamId());
        }
        // Holds tags from earlier rows too, which does no harm because the checks below look just
        // for this row's system and beams.
        IdSet tagged;
        for (const IndependentTag* tag : doc().getAll<IndependentTag>()) {
            tagged.insert(tag->getFirstTaggedLocalElementId());
        }
        const auto systemTags = std::ranges::count_if(doc().getAll<BeamSystemTag>(), [&](const BeamSystemTag* tag) {
            return tag->getFirstTaggedLocalElementId() == systemId;
        });
        EXPECT_EQ(systemTags, row.systemTagged ? 1 : 0) << &row - rows;
        // std::ranges::includes needs both sets to iterate in ascending order. Together with the
        // next check it demands that all beams are tagged or none, so a partly tagged system fails
        // in either case.
        EXPECT_EQ(std::ranges::includes(tagged, beams), row.beamsTagged) << &row - rows;
        EXPECT_EQ(std::ranges::any_of(beams, [&](ElementId id) { return tagged.contains(id); }), row.beamsTagged)
            << &row - rows;
    }
}

// Beams tagged on placement are tagged by the system in the plan it keeps for that, at the framing tag's own head, so
// that the beams a later layout adds are tagged there too, each once.
TEST_F(TagOnPlacement, ABeamSystemTaggingItsBeamsTagsTheBeamsItMakesLater) {
    constexpr TagOnPlacementKey kSystems = TagOnPlacementKey::BeamSystems;
    const ElementId level = addLevel(project, "Deck", 10);
    addRectangularType(project, MemberKind::Framing, 0.5, 1);
    addType(project, {"Framing tag", CategoryId::framingTags});
    const ElementId plan = addPlan(project, level);
    activateView(project, plan);
    choices.setTagOnPlacement(kSystems, true);
    choices.setTagOnPlacementType(kSystems, TagOnPlacementType::Framing);
    const GLine sides[] = {
        {{0, 0, 10}, {20, 0, 10}}, {{20, 0, 10}, {20, 12, 10}}, {{20, 12, 10}, {0, 12, 10}}, {{0, 12, 10}, {0, 0, 10}}};
    const ElementId systemId =
        createBeamSystem(project, level, {&sides[0], &sides[1], &sides[2], &sides[3]}, XYZ{0, 1, 0});
    // The system keeps the plan that was active when it was placed, and later layouts tag their
    // beams there.
    EXPECT_EQ(project.get<JoistSystem>(systemId).getTaggingViewId(), plan);

    const auto expectEachBeamTaggedOnceAtItsHead = [&](int beams) {
        const JoistSystem& system = project.get<JoistSystem>(systemId);
        // A failed ASSERT leaves this lambda and not the test. It guards the loop, which asks for
        // beams by index.
        ASSERT_EQ(system.numHeldBeams(), beams);
        for (int index = 0; index < beams; ++index) {
            const auto& beam = project.get<FamilyInstance>(system.getHeldBeam(index).getBeamId());
            Arr<const IndependentTag*> tags;
            for (const IndependentTag* tag : doc().getAll<IndependentTag>()) {
                if (tag->getFirstTaggedLocalElementId() == beam.getId()) {
                    tags.push_back(tag);
                }
            }
            ASSERT_EQ(tags.size(), 1u) << index;
            // Worked out from the beam's present curve, so a tag left behind at the place of an
            // earlier layout would fail.
            const XYZ head =
                getDefHeadPosForStructuralFramingTag(project.get<DBView>(plan), *beam.getCurveDriver()->getGeomCurve());
            EXPECT_EQ(tags.front()->getHeadPos(), head) << index;
        }
    };
    expectEachBeamTaggedOnceAtItsHead(project.get<JoistSystem>(systemId).numHeldBeams());
    // The rule comes first, as the number of lines belongs to a fixed-number layout. Each set is
    // its own commit, so the system is laid out again more than once, and a beam tagged twice
    // would show as a count other than 1.
    project.set(systemId, ParamId::beamSystemLayoutRule, JoistSystem::FixedNumber);
    project.set(systemId, ParamId::beamSystemNumberOfLines, 7);
    expectEachBeamTaggedOnceAtItsHead(7);
}

TEST_F(TagOnPlacement, OnlyTheKindsThatAreSwitchedOnAreTagged) {
    const ElementId columnType = addRectangularType(project, MemberKind::Column, 1, 1);
    const ElementId beamType = addRectangularType(project, MemberKind::Framing, 1, 1);
    const auto tags = [&] { return doc().getAll<IndependentTag>(); };
    activateView(project, addPlan(project, addLevel(project, "Deck", 3)));

    EXPECT_FALSE(tagsColumnsOnPlacement());
    EXPECT_TRUE(setTagColumnsOnPlacement(true));
    EXPECT_TRUE(tagsColumnsOnPlacement());
    placeColumn(project, columnType, {-9, 0, 0}, 10);
    // The switch is on, but without a column tag type nothing is tagged and the column is still
    // placed.
    EXPECT_TRUE(tags().empty()) << "no tag is loaded";

    addType(project, {"Column tag", CategoryId::columnTags});
    addType(project, {"Framing tag", CategoryId::framingTags});
    const ElementId column = placeColumn(project, columnType, {4, 5, 0}, 10);
    placeBeam(project, beamType, {0, 0, 3}, {20, 0, 3});
    // The beam got no tag although a framing tag type is loaded, because its switch is still off.
    ASSERT_EQ(tags().size(), 1u);
    EXPECT_EQ(tags()[0]->getFirstTaggedLocalElementId(), column);
    // The height is dropped before comparing: what counts is that the head stands on the column in
    // plan.
    EXPECT_TRUE(isNear(tags()[0]->getHeadPos().withZ(0), {4, 5, 0}));

    choices.setTagOnPlacement(TagOnPlacementKey::Beams, true);
    placeBeam(project, beamType, {0, 9, 3}, {20, 9, 3});
    placeBrace(project, beamType, {0, 20, 0}, {20, 20, 9});
    activateView(project, add3dView(project));
    placeColumn(project, columnType, {30, 0, 0}, 10);
    // One more than before, from the beam: braces have a switch of their own, which is off, and
    // the last column was placed with a 3D view active.
    EXPECT_EQ(tags().size(), 2u);
}

}  // namespace
}  // namespace trabeon
