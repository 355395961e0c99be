// What a user is warned of when members hold each other up in a ring, when analytical models stray from their
// members, and when a structure with reactions changes.

#include "../ModelledMembersTest.h"
#include "analytical/checks/AnalyticalWarnings.h"
#include "app/AnalyticalChecks.h"
#include "app/Sketching.h"
#include "app/Supports.h"
#include "database/failures/PostedWarnings.h"
#include "database/files/StoredDocument.h"
#include "essentials/sketches/CurveElem.h"

namespace trabeon {
namespace {

class CheckScenarios : public ModelledMembersTest {
protected:
    void setting(void (StructuralSettings::*setter)(bool), bool on) {
        changeStructuralSettings(project, [&](StructuralSettings& settings) { (settings.*setter)(on); });
    }
    ElementId pinnedBeam(const XYZ& start, const XYZ& end) {
        const ElementId id = beam(start, end);
        project.set(modelId(id), ParamId::startReleaseType, ReleaseType::Pinned);
        project.set(modelId(id), ParamId::endReleaseType, ReleaseType::Pinned);
        return id;
    }
    /// On its footing, from the ground to height 10.
    ElementId post(const XYZ& base) {
        footing(base);
        return column(base);
    }

    /// The members on which the warnings of the type stand, one set for each warning.
    Arr<IdSet> warnings(WarningType type) const {
        Arr<IdSet> found;
        for (const StandingWarning& warning : warningsOf(project)) {
            if (warning.type == type) {
                IdSet members;
                for (const ElementId id : warning.elements) {
                    const auto* model = project.document().get<AnalyticalModel>(id);
                    members.insert(model ? model->getElementId() : id);
                }
                found.push_back(members);
            }
        }
        return found;
    }
    Arr<WarningType> warningTypes() const {
        Arr<WarningType> types;
        for (const StandingWarning& warning : warningsOf(project)) {
            types.push_back(warning.type);
        }
        std::ranges::sort(types);
        return types;
    }
    AString lastJournalData() const {
        AString text;
        for (const JournalEntry& entry : journal()) {
            if (entry.kind == JournalEntry::Kind::Data) {
                text = entry.text;
            }
        }
        return text;
    }
};

TEST_F(CheckScenarios, BeamsThatHoldEachOtherUpInARingAreFoundOnDemand) {
    setting(&StructuralSettings::setAnalyticalModelAutoCheckMemberSupports, false);
    const ElementId first = pinnedBeam({-10, 0, 10}, {12, 0, 10});
    const ElementId second = pinnedBeam({22, -10, 10}, {0, 12, 10});
    const ElementId third = pinnedBeam({0, 22, 10}, {0, 0, 10});
    for (const XYZ& start : {XYZ{-10, 0, 0}, {22, -10, 0}, {0, 22, 0}}) {
        post(start);
    }
    EXPECT_EQ(warningsOf(project), Arr<StandingWarning>{});

    EXPECT_TRUE(checkMemberSupports(project));
    EXPECT_EQ(warnings(WarningType::supportCycle), Arr<IdSet>{(IdSet{first, second, third})});
    EXPECT_EQ(membersWarnedUnsupported(project), (IdSet{first, second, third}));
    EXPECT_EQ(lastJournalData(), "0 Unsupported, 1 Circular Support Chains");

    project.remove(second);
    EXPECT_EQ(warnings(WarningType::supportCycle), Arr<IdSet>{});
}

TEST_F(CheckScenarios, AModelThatStraysFromItsMemberIsWarnedOf) {
    setting(&StructuralSettings::setAnalyticalModelAutoCheckMemberSupports, false);
    setting(&StructuralSettings::setAnalyticalModelAutoCheckConsistency, true);
    post({0, 0, 0});
    post({20, 0, 0});
    const ElementId girder = pinnedBeam({0, 0, 10}, {20, 0, 10});
    EXPECT_EQ(warningTypes(), Arr<WarningType>{WarningType::modelInstability});

    wall({100, 100, 0}, {120, 100, 0});
    EXPECT_EQ(warningTypes(), Arr<WarningType>{});

    offsetModel(girder, {0, 0, 2});
    const Arr<WarningType> strayed{WarningType::analyticalGap, WarningType::analyticalGap,
                                   WarningType::analyticalDiscrepancy};
    EXPECT_EQ(warningTypes(), strayed);
    EXPECT_TRUE(checkAnalyticalConsistency(project));
    EXPECT_EQ(warningTypes(), strayed);
    EXPECT_EQ(lastJournalData(), "Analytical Warnings:  0 GI, 0 LI, 2 AG, 0 ABS, 1 AD");

    offsetModel(girder, {});
    const ElementId slab = floor({-1, -1, 11}, {21, 1, 11});
    offsetModel(girder, {0, 0, -0.1});
    EXPECT_EQ(warnings(WarningType::analyticalBeamSlab), Arr<IdSet>{(IdSet{girder, slab})});
    offsetModel(girder, {});
    EXPECT_EQ(warnings(WarningType::analyticalBeamSlab), Arr<IdSet>{});
}

TEST_F(CheckScenarios, JoinedWallsAndAFloorOnAWallAreWarnedOfOnlyWhenTheirModelsPart) {
    setting(&StructuralSettings::setAnalyticalModelAutoCheckMemberSupports, false);
    setting(&StructuralSettings::setAnalyticalModelAutoCheckConsistency, true);
    const ElementId south = wall({0, 0, 0}, {20, 0, 0});
    const ElementId east = wall({20, 0, 0}, {20, 20, 0});
    EXPECT_EQ(warnings(WarningType::analyticalGap), Arr<IdSet>{});
    offsetModel(east, {5, 0, 0});
    EXPECT_EQ(warnings(WarningType::analyticalGap), Arr<IdSet>{(IdSet{south, east})});
    offsetModel(east, {});
    EXPECT_EQ(warnings(WarningType::analyticalGap), Arr<IdSet>{});

    // The floor's south edge is sketched as resting on the south wall, whose top carries it.
    const ElementId slab = floor({0, 0, 10}, {20, 20, 10});
    editSketch(project, slab, [&](SketchEditor& sketch) {
        for (const ElementId curve : sketchCurves(project, slab)) {
            const GCurve& edge = project.get<CurveElem>(curve).getGeomCurve();
            if (std::abs(edge.getEnd(0).y) < 1e-9 && std::abs(edge.getEnd(1).y) < 1e-9) {
                sketch.setSupport(curve, south);
            }
        }
    });
    EXPECT_EQ(warnings(WarningType::analyticalGap), Arr<IdSet>{});
    offsetModel(slab, {0, 0, 5});
    EXPECT_EQ(warnings(WarningType::analyticalGap), Arr<IdSet>{(IdSet{south, slab})});
    offsetModel(slab, {});
    EXPECT_EQ(warnings(WarningType::analyticalGap), Arr<IdSet>{});
}

// Of two parallel sticks only the ends of the one tested are held against the other, so a beam whose model stops inside
// the longer one's meets it, while the longer one's ends meet nothing. Each is tested in its own turn, the lower id
// first, and the later answer stands; a warning that the earlier posted still took its number.
TEST_F(CheckScenarios, JoinedBeamsAreTestedFromEachSideInTurn) {
    struct Case {
        bool longerFirst;
        XYZ shorterOffset;
        /// The gap warnings of the pair as stored, each as whether its first and its second model is the longer beam's.
        Arr<std::pair<bool, bool>> standing;
    };
    const XYZ inside{-14, 0, 0};
    const XYZ apart{0, 50, 0};
    const Arr<Case> cases{
        // The longer one's turn posts, the shorter one's withdraws.
        {.longerFirst = true, .shorterOffset = inside, .standing = {}},
        // The shorter one's turn finds nothing to withdraw, and the longer one's posts, which the commit then finds
        // no longer holding, as the models themselves overlap.
        {.longerFirst = false, .shorterOffset = inside, .standing = {}},
        // Both find the gap, and the first to post names its own model first.
        {.longerFirst = true, .shorterOffset = apart, .standing = {{true, false}}},
        {.longerFirst = false, .shorterOffset = apart, .standing = {{false, true}}},
    };
    setting(&StructuralSettings::setAnalyticalModelAutoCheckMemberSupports, false);
    setting(&StructuralSettings::setAnalyticalModelCheckDiscrepancy, false);
    setting(&StructuralSettings::setAnalyticalModelCheckInstability, false);
    setting(&StructuralSettings::setAnalyticalModelAutoCheckConsistency, true);
    const auto stored = [&] { return StoredDocument(doc()).record<PostedWarnings>(); };
    double y = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "longer first " << c.longerFirst << ", offset " << c.shorterOffset.x);
        y += 1000;
        const auto longer = [&] { return beam({0, y, 10}, {20, y, 10}); };
        const auto shorter = [&] { return beam({20, y, 10}, {30, y, 10}); };
        const ElementId first = c.longerFirst ? longer() : shorter();
        const ElementId second = c.longerFirst ? shorter() : longer();
        const ElementId longerModel = modelId(c.longerFirst ? first : second);
        const ElementId shorterModel = modelId(c.longerFirst ? second : first);
        ASSERT_LT(modelId(first), modelId(second));
        const std::int64_t posted =
            doc().getAppInfo<PostedWarnings>() ? stored()["m_nextSerial"].as<std::int64_t>() : 0;

        project.edit("Offset both models", [&] {
            doc().require<AnalyticalModel>(longerModel).setOffset(AnalyticalElementSelector::Whole, {1, 0, 0});
            doc().require<AnalyticalModel>(shorterModel).setOffset(AnalyticalElementSelector::Whole, c.shorterOffset);
        });
        StoredObject record = stored();
        Arr<std::pair<bool, bool>> standing;
        for (StoredValue& entry : record["m_entries"].items()) {
            StoredObject& warning = entry[1]["warning"].object();
            const ElementId one = warning["m_elem1"].as<ElementId>();
            const ElementId other = warning["m_elem2"].as<ElementId>();
            if (IdSet{one, other} == IdSet{longerModel, shorterModel}) {
                standing.emplace_back(one == longerModel, other == longerModel);
            }
        }
        EXPECT_EQ(standing, c.standing);
        EXPECT_EQ(record["m_nextSerial"].as<std::int64_t>(), posted + 1);
    }
}

// A short beam joined at each end to a longer one keeps each pair's answers apart. Its model moved inside one of theirs
// meets it, while that one's ends meet nothing, and both sides find the gap to the other one. The longer ones' turns
// come first and each posts, naming its own model first; the short one's withdraws the warning of the one that it lies
// in and finds the other standing. Each way round, so that no order of walking the joins hides a pair's answer.
TEST_F(CheckScenarios, AMemberJoinedToTwoHasEachPairTestedFromBothSides) {
    setting(&StructuralSettings::setAnalyticalModelAutoCheckMemberSupports, false);
    setting(&StructuralSettings::setAnalyticalModelCheckDiscrepancy, false);
    setting(&StructuralSettings::setAnalyticalModelCheckInstability, false);
    setting(&StructuralSettings::setAnalyticalModelAutoCheckConsistency, true);
    const auto stored = [&] { return StoredDocument(doc()).record<PostedWarnings>(); };
    for (const bool insideLeft : {true, false}) {
        SCOPED_TRACE(insideLeft ? "inside the left one" : "inside the right one");
        const double y = insideLeft ? 0 : 1000;
        const ElementId left = modelId(beam({0, y, 10}, {20, y, 10}));
        const ElementId right = modelId(beam({30, y, 10}, {50, y, 10}));
        const ElementId shorter = modelId(beam({20, y, 10}, {30, y, 10}));
        ASSERT_LT(left, right);
        ASSERT_LT(right, shorter);
        const std::int64_t posted =
            doc().getAppInfo<PostedWarnings>() ? stored()["m_nextSerial"].as<std::int64_t>() : 0;

        project.edit("Offset the three models", [&] {
            doc().require<AnalyticalModel>(left).setOffset(AnalyticalElementSelector::Whole, {1, 0, 0});
            doc().require<AnalyticalModel>(right).setOffset(AnalyticalElementSelector::Whole, {1, 0, 0});
            doc().require<AnalyticalModel>(shorter).setOffset(AnalyticalElementSelector::Whole,
                                                              {insideLeft ? -14.0 : 14.0, 0, 0});
        });
        StoredObject record = stored();
        Arr<std::pair<ElementId, ElementId>> gaps;
        for (StoredValue& entry : record["m_entries"].items()) {
            StoredObject& warning = entry[1]["warning"].object();
            const ElementId one = warning["m_elem1"].as<ElementId>();
            if (warning.isKindOf(AnalyticalGapWarning::kClass) && (one == left || one == right || one == shorter)) {
                gaps.emplace_back(one, warning["m_elem2"].as<ElementId>());
            }
        }
        EXPECT_EQ(gaps, (Arr<std::pair<ElementId, ElementId>>{{insideLeft ? right : left, shorter}}));
        EXPECT_EQ(record["m_nextSerial"].as<std::int64_t>(), posted + 2);
    }
}

TEST_F(CheckScenarios, ReactionsGoOutOfDateWhenTheStructureChanges) {
    post({0, 0, 0});
    const ElementId moved = post({20, 0, 0});
    project.move(moved, {1, 0, 0});
    EXPECT_TRUE(reactionsAreUpToDate(project));
    EXPECT_EQ(warnings(WarningType::reactionsOutOfDate), Arr<IdSet>{});

    const ElementId load = placeLoad(project);
    project.set(load, ParamId::loadIsReaction, 1);
    project.move(moved, {1, 0, 0});
    EXPECT_FALSE(reactionsAreUpToDate(project));
    EXPECT_EQ(warnings(WarningType::reactionsOutOfDate).size(), 1u);

    project.remove(load);
    EXPECT_TRUE(reactionsAreUpToDate(project));
    EXPECT_EQ(warnings(WarningType::reactionsOutOfDate), Arr<IdSet>{});
}

}  // namespace
}  // namespace trabeon
