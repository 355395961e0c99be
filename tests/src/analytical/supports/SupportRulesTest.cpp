// What a user sees of the rules by which beams and columns are held up: the records that each edit leaves, and the
// warning of a member that may not be supported.

#include "../ModelledMembersTest.h"
#include "analysis/AnalyticalModel.h"
#include "analytical/supports/AnalyticalSupportHelper.h"
#include "analytical/supports/AnalyticalSupportTracker.h"
#include "analytical/supports/SupportRuleTools.h"
#include "analytical/tracking/AnalyticalTrackUtil.h"
#include "app/Datums.h"
#include "app/Sketching.h"
#include "app/Supports.h"
#include "database/failures/HostFailures.h"
#include "database/modules/DLLAccess_Trabeon.h"
#include "essentials/sketches/CurveElem.h"
#include "geometry/curves/GArc.h"

namespace trabeon {
namespace {

struct Expected {
    AnalyticalSupportType_e type;
    AnalyticalSupportPriority_e priority;
    XYZ point;
    ElementId supporter;
};

class SupportRules : public ModelledMembersTest {
protected:
    SupportRules() { autoSupport(true); }

    void autoSupport(bool on) {
        changeStructuralSettings(
            project, [&](StructuralSettings& settings) { settings.setAnalyticalModelAutoCheckMemberSupports(on); });
    }
    /// On its footing, from the ground to height 10.
    ElementId post(const XYZ& base) {
        footing(base);
        return column(base);
    }
    ElementId pinnedBeam(const XYZ& start, const XYZ& end) {
        const ElementId id = beam(start, end);
        project.set(modelId(id), ParamId::startReleaseType, ReleaseType::Pinned);
        project.set(modelId(id), ParamId::endReleaseType, ReleaseType::Pinned);
        return id;
    }

    /// The support tracker's record of the member's model, if it has one.
    const AnalyticalSupportData* recordOf(ElementId memberId) {
        return AnalyticalTrackUtil::getAnalyticalSupportTracker(doc())->getAnalyticalSupportData(modelId(memberId));
    }

    /// Point records as type, priority, point and the supporter's member; a curve record's point is its start, and a
    /// surface record's the origin.
    Arr<Expected> records(ElementId memberId) const {
        Arr<Expected> found;
        for (const Owner<AnalyticalSupportInfo>& info : supportsOf(project, memberId)) {
            XYZ point;
            if (const auto* onPoint = dynamic_cast<const AnalyticalSupportPoint*>(info.get())) {
                point = onPoint->getSupportPoint();
            } else if (const auto* onCurve = dynamic_cast<const AnalyticalSupportCurve*>(info.get())) {
                point = onCurve->getCurve()->getEnd(0);
            }
            const auto& supporter = project.get<AnalyticalModel>(info->getSupportingElement());
            found.push_back({info->getSupportType(), info->getSupportPriority(), point, supporter.getElementId()});
        }
        return found;
    }
    void expectRecords(ElementId memberId, const Arr<Expected>& expected) const {
        const Arr<Expected> found = records(memberId);
        ASSERT_EQ(found.size(), expected.size()) << memberId;
        for (std::size_t i = 0; i < found.size(); ++i) {
            EXPECT_EQ(found[i].type, expected[i].type) << i;
            EXPECT_EQ(found[i].priority, expected[i].priority) << i;
            EXPECT_LT(vecDist(found[i].point, expected[i].point), 1e-6) << i << ": " << found[i].point;
            EXPECT_EQ(found[i].supporter, expected[i].supporter) << i;
        }
    }
    /// The members on which warning 51 stands.
    IdSet unsupported() const {
        IdSet members;
        for (const StandingWarning& warning : warningsOf(project)) {
            if (warning.type == WarningType::mayNotBeSupported) {
                for (const ElementId id : warning.elements) {
                    members.insert(project.get<AnalyticalModel>(id).getElementId());
                }
            }
        }
        return members;
    }
    /// Every warning that the document keeps.
    Arr<WarningType> warningTypes() const {
        Arr<WarningType> types;
        for (const StandingWarning& warning : warningsOf(project)) {
            types.push_back(warning.type);
        }
        return types;
    }

    /// Up to height 10, or from 10 to 20 above one another.
    ElementId tallColumn(const XYZ& base, double top) {
        return still(placeColumn(project, addRectangularType(project, MemberKind::Column, 1, 1), base, top));
    }
    /// One foot thick, with its top at height 10.
    ElementId floorWithOpening() {
        const Arr<CurveLoop> loops{CurveLoop::polygon({{0, 0, 10}, {20, 0, 10}, {20, 20, 10}, {0, 20, 10}}),
                                   CurveLoop::polygon({{7, 7, 10}, {13, 7, 10}, {13, 13, 10}, {7, 13, 10}})};
        return still(placeFloor(project, addFloorType(project, nextName(), 1), loops));
    }
    /// One foot thick, with its top at height 0.
    ElementId mat(const XYZ& corner, const XYZ& opposite) {
        const ElementId type = addFloorType(project, nextName(), 1, FloorKind::FoundationSlab);
        return still(placeFloor(project, type, corner, opposite));
    }
    /// Along the wall's base, where its analytical curve lies.
    ElementId stripFooting(ElementId wallId) {
        return placeWallFoundation(project, addWallFoundationType(project, nextName(), 2, 1), wallId);
    }
    IdSet membersOf(const IdSet& modelIds) const {
        IdSet members;
        for (const ElementId id : modelIds) {
            members.insert(project.get<AnalyticalModel>(id).getElementId());
        }
        return members;
    }

    static constexpr auto Point = AnalyticalSupportType_e::Point;
    static constexpr auto Curve = AnalyticalSupportType_e::Curve;
    static constexpr auto Surface = AnalyticalSupportType_e::Surface;
    static constexpr auto P1 = AnalyticalSupportPriority_e::P1;
    static constexpr auto P2 = AnalyticalSupportPriority_e::P2;
    static constexpr auto P3 = AnalyticalSupportPriority_e::P3;
    static constexpr auto P4 = AnalyticalSupportPriority_e::P4;
};

TEST_F(SupportRules, AFrameStandsOnItsColumnsAndTheirFootings) {
    const ElementId left = post({0, 0, 0});
    const ElementId right = post({20, 0, 0});
    const ElementId girder = pinnedBeam({0, 0, 10}, {20, 0, 10});
    const auto expectFrame = [&] {
        expectRecords(girder, {{Point, P1, {0, 0, 10}, left}, {Point, P1, {20, 0, 10}, right}});
        for (const ElementId post : {left, right}) {
            const Arr<Expected> found = records(post);
            ASSERT_EQ(found.size(), 1u);
            EXPECT_EQ(found[0].priority, P1);
            EXPECT_LT(vecDist(found[0].point, project.get<AnalyticalModel>(modelId(post)).getCurve()->getEnd(0)), 1e-6);
        }
        EXPECT_EQ(warningTypes(), Arr<WarningType>{});
    };
    expectFrame();
    EXPECT_EQ(DLLAccess_Trabeon::getInstance().analyticalGetStructuralJoinsFromParent(model(girder)),
              (IdSet{left, right}));
    EXPECT_EQ(membersOf(bestSupportersOf(project, girder)), (IdSet{left, right}));

    project.remove(right);
    expectRecords(girder, {{Point, P1, {0, 0, 10}, left}});
    EXPECT_EQ(unsupported(), IdSet{girder});
    EXPECT_NE(dumpAnalyticalModel(project, girder).find("Element is NOT fully supported"), AString::npos);

    project.undo();
    expectFrame();
    reopen();
    expectFrame();
}

// A beam placed beside a column finds it in its own search, and the column, which does not change, learns of the beam
// from that search; a beam placed on the column is also carried by it. Whichever of the two goes in a later edit, the
// record of the other no longer names it.
TEST_F(SupportRules, AMemberThatGoesIsNamedByNoneOfTheRecordsThatLearntOfIt) {
    const struct {
        XYZ start, end;
        bool carried, columnGoes;
    } cases[] = {{{0.3, -10, 5}, {0.3, 10, 5}, false, false},
                 {{0.3, -10, 5}, {0.3, 10, 5}, false, true},
                 {{0, 0, 10}, {20, 0, 10}, true, false}};
    XYZ at{0, 0, 0};
    for (const auto& [start, end, carried, columnGoes] : cases) {
        SCOPED_TRACE(testing::Message() << carried << columnGoes);
        const ElementId column = post(at);
        const ElementId beam = pinnedBeam(at + start, at + end);
        at += XYZ{40, 0, 0};
        const ElementId going = columnGoes ? column : beam;
        const ElementId staying = columnGoes ? beam : column;
        const ElementId goingModel = modelId(going);
        const auto knows = [&] {
            const AnalyticalSupportData* data = recordOf(staying);
            return std::pair{data && data->hasNeighbor(goingModel), data && data->isSupporting(goingModel)};
        };
        for (const int round : {0, 1}) {
            SCOPED_TRACE(round);
            EXPECT_EQ(knows(), std::pair(true, carried));
            project.remove(going);
            EXPECT_EQ(knows(), std::pair(false, false));
            project.undo();
        }
    }
}

// A record written from outside may stop listing a neighbour whose own record still names the member; when the member
// goes, that neighbour forgets it all the same, also in the project saved and opened again.
TEST_F(SupportRules, AMemberThatGoesIsForgottenByANeighbourThatItsRecordNoLongerLists) {
    for (const bool reopened : {false, true}) {
        SCOPED_TRACE(reopened);
        const double y = reopened ? 100 : 0;
        const ElementId column = post({0, y, 0});
        const ElementId girder = pinnedBeam({0, y, 10}, {20, y, 10});
        const ElementId columnModel = modelId(column);
        ASSERT_TRUE(recordOf(girder)->hasNeighbor(columnModel));
        ASSERT_TRUE(recordOf(girder)->getSupportingElements().contains(columnModel));
        project.edit("Forget", [&] {
            AnalyticalTrackUtil::getAnalyticalSupportTracker(doc())
                ->getAnalyticalSupportDataFW(columnModel)
                ->setNeighbors({});
        });
        if (reopened) {
            reopen();
        }
        project.remove(column);
        EXPECT_FALSE(recordOf(girder)->hasNeighbor(columnModel));
        EXPECT_FALSE(recordOf(girder)->getSupportingElements().contains(columnModel));
    }
}

// A column that moves away from the girder that it carried is no longer its neighbour, and the girder's record forgets
// it; the column's record may still name the girder among what it carries. When the girder goes, the column forgets it,
// also in the project saved and opened again.
TEST_F(SupportRules, AGirderThatGoesIsForgottenByAColumnThatMovedAwayFromIt) {
    for (const bool reopened : {false, true}) {
        SCOPED_TRACE(reopened);
        const double y = reopened ? 200 : 0;
        const ElementId column = post({0, y, 0});
        const ElementId girder = pinnedBeam({0, y, 10}, {20, y, 10});
        const ElementId girderModel = modelId(girder);
        ASSERT_TRUE(recordOf(column)->isSupporting(girderModel));
        project.move(column, {0, 50, 0});
        ASSERT_FALSE(recordOf(girder)->hasNeighbor(modelId(column)));
        if (reopened) {
            reopen();
        }
        project.remove(girder);
        EXPECT_FALSE(recordOf(column)->hasNeighbor(girderModel));
        EXPECT_FALSE(recordOf(column)->isSupporting(girderModel));
    }
}

TEST_F(SupportRules, AFrameBuiltWhileTheCheckWasOffIsFoundWhenItIsOn) {
    autoSupport(false);
    const ElementId left = post({0, 0, 0});
    const ElementId right = post({20, 0, 0});
    const ElementId girder = pinnedBeam({0, 0, 10}, {20, 0, 10});
    EXPECT_TRUE(supportsOf(project, girder).empty());
    autoSupport(true);
    expectRecords(girder, {{Point, P1, {0, 0, 10}, left}, {Point, P1, {20, 0, 10}, right}});
    EXPECT_EQ(warningTypes(), Arr<WarningType>{});
}

// A neighbour whose test fails gives nothing, not even the records that it made before it failed, which would
// otherwise be handed on with the next neighbour's and named after it.
TEST_F(SupportRules, ANeighbourWhoseTestFailsGivesNoneOfTheRecordsItMade) {
    const Arr<ElementId> models{modelId(column({0, 0, 0})), modelId(column({20, 0, 0}))};
    ASSERT_LT(models[0], models[1]);
    AnalyticalSupportHelperCache cache(doc(), IdSet(models.begin(), models.end()));
    const auto choose = [&](AnalyticalSupportHelper& other) -> trabeon::SupportRules::NeighborTest {
        const bool fails = other.getElement()->getId() == models[0];
        return [fails](AnalyticalSupportHelper&, SupportInfos& found) {
            trabeon::SupportRules::addPoint(found, {0, 0, 10}, AnalyticalSupportPriority_e::P1);
            return fails ? Err::Failed : Err::Ok;
        };
    };
    SupportInfos found;
    ASSERT_EQ(trabeon::SupportRules::collectSupports(doc(), models, cache, &found, choose), Err::Ok);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0]->getSupportingElement(), models[1]);
}

TEST_F(SupportRules, ACantileverStandsOnlyOnAFixedEnd) {
    const ElementId left = post({0, 0, 0});
    const ElementId girder = pinnedBeam({0, 0, 10}, {20, 0, 10});
    expectRecords(girder, {{Point, P1, {0, 0, 10}, left}});
    EXPECT_EQ(unsupported(), IdSet{girder});
    project.set(modelId(girder), ParamId::startReleaseType, ReleaseType::Fixed);
    EXPECT_EQ(unsupported(), IdSet{});
}

TEST_F(SupportRules, ADemolishedColumnStillGivesItsRecordButNoSupport) {
    addPhase(project, "Second");
    addPhase(project, "Third");
    const Arr<ElementId> phase = phases(project);
    const ElementId left = post({0, 0, 0});
    const ElementId pad = footing({20, 0, 0});
    const ElementId right = column({20, 0, 0});
    setPhases(project, pad, phase[0], phase[1]);
    setPhases(project, right, phase[0], phase[1]);
    const ElementId girder = pinnedBeam({0, 0, 10}, {20, 0, 10});
    setPhases(project, girder, phase[2]);
    expectRecords(girder, {{Point, P1, {0, 0, 10}, left}, {Point, P1, {20, 0, 10}, right}});
    EXPECT_EQ(unsupported(), IdSet{girder});
}

TEST_F(SupportRules, AColumnMovedFromUnderABeamNoLongerCarriesIt) {
    const ElementId first = post({0, 0, 0});
    const ElementId pad = footing({20, 20, 0});
    const ElementId second = column({20, 20, 0});
    const ElementId girder = pinnedBeam({0, 0, 10}, {20, 20, 10});
    expectRecords(girder, {{Point, P1, {0, 0, 10}, first}, {Point, P1, {20, 20, 10}, second}});

    project.move(IdSet{second, pad}, {0, -10, 0});
    expectRecords(girder, {{Point, P1, {0, 0, 10}, first}});
    EXPECT_EQ(unsupported(), IdSet{girder});
    project.move(IdSet{second, pad}, {0, 10, 0});
    EXPECT_EQ(unsupported(), IdSet{});
}

TEST_F(SupportRules, AHangerCarriesTheBeamBelowAndHangsFromTheOneAbove) {
    const ElementId left = post({0, 0, 0});
    post({20, 0, 0});
    const ElementId girder = pinnedBeam({0, 0, 10}, {20, 0, 10});
    const ElementId hanger =
        still(placeColumn(project, addRectangularType(project, MemberKind::Column, 1, 1), {10, 0, 4}, 10));
    changeModel(hanger, [](AnalyticalModel& model) { model.setAnalyzeAs(AnalyzeAs::Hanger); });
    const ElementId low = pinnedBeam({10, -5, 4}, {10, 5, 4});

    expectRecords(hanger, {{Point, P3, {10, 0, 10}, girder}});
    expectRecords(low, {{Point, P3, {10, 0, 4}, hanger}});
    EXPECT_EQ(unsupported(), IdSet{low});
    EXPECT_EQ(records(girder).size(), 2u);
    EXPECT_EQ(records(girder)[0].supporter, left);
}

TEST_F(SupportRules, AFloorStandsOnceItsColumnsLeaveOneLine) {
    const ElementId slab = floorWithOpening();
    const ElementId first = post({2, 2, 0});
    const ElementId second = post({10, 2, 0});
    const ElementId third = post({18, 2, 0});
    expectRecords(slab,
                  {{Point, P1, {2, 2, 10}, first}, {Point, P1, {10, 2, 10}, second}, {Point, P1, {18, 2, 10}, third}});
    EXPECT_EQ(unsupported(), IdSet{slab});

    // Through the opening it carries nothing.
    post({10, 10, 0});
    tallColumn({10, 10, 0}, 20);
    EXPECT_EQ(records(slab).size(), 3u);

    const ElementId fourth = post({10, 18, 0});
    EXPECT_EQ(records(slab).size(), 4u);
    EXPECT_EQ(unsupported(), IdSet{});
    EXPECT_EQ(membersOf(bestSupportersOf(project, slab)), (IdSet{first, second, third, fourth}));
}

TEST_F(SupportRules, AFloorStandsOnTwoBeamsInItsPlane) {
    const ElementId slab = floorWithOpening();
    for (const XYZ& end : {XYZ{-5, 2, 0}, {25, 2, 0}, {-5, 18, 0}, {25, 18, 0}}) {
        post(end);
    }
    const ElementId south = pinnedBeam({-5, 2, 10}, {25, 2, 10});
    const ElementId north = pinnedBeam({-5, 18, 10}, {25, 18, 10});
    expectRecords(slab, {{Curve, P1, {-5, 2, 10}, south}, {Curve, P1, {-5, 18, 10}, north}});
    EXPECT_EQ(unsupported(), IdSet{});
    project.remove(north);
    EXPECT_EQ(unsupported(), IdSet{slab});
}

// An edit that opens a floor's outline is refused, but in the regeneration that finds that out the floor has no
// analytical surface and leaves the octree. The floor slopes, so that the analytical base of the wall on it lies on the
// sloped surface, moves with it, and is searched again in the same pass, before or after the floor.
TEST_F(SupportRules, AWallKeepsStandingOnAFloorWhoseOutlineIsOpenedAndRefused) {
    for (const bool wallFirst : {true, false}) {
        SCOPED_TRACE(wallFirst);
        const auto placeWallOnIt = [&] {
            return placeWall(project, addWallType(project, nextName(), 1), {2, 10, 0}, {18, 10, 0}, 10);
        };
        ElementId standing = wallFirst ? placeWallOnIt() : ElementId{};
        const ElementId slab = floor({0, 0, 0}, {20, 20, 0});
        standing = wallFirst ? standing : placeWallOnIt();
        slopeFloor(project, slab, {0, 0, 0}, {0.05, -0.05, 0});
        const Arr<Expected> before = records(standing);
        ASSERT_FALSE(before.empty());
        EXPECT_EQ(membersOf(bestSupportersOf(project, standing)), IdSet{slab});

        const ElementId side = sketchCurves(project, slab).at(1);
        const auto openOutline = [&] {
            editSketch(project, slab, [&](SketchEditor& sketch) {
                const GCurve& curve = project.get<CurveElem>(side).getGeomCurve();
                sketch.setCurve(side, *curve.createTransformed(Trf::translation({4, -4, 0})));
            });
        };
        EXPECT_TRUE(failsWith(SketchFailures::OpenLoopError, openOutline));
        expectRecords(standing, before);
        EXPECT_EQ(membersOf(bestSupportersOf(project, standing)), IdSet{slab});
        project.remove(IdSet{standing, slab});
    }
}

TEST_F(SupportRules, AWallStandsOnABeamAlongItsBaseAndOnWhatIsUnderIt) {
    const ElementId lower = wall({0, 0, 0}, {20, 0, 0});
    EXPECT_EQ(unsupported(), IdSet{lower});

    const ElementId base = pinnedBeam({0, 0, 0}, {20, 0, 0});
    Arr<Expected> beamRecords = records(lower);
    std::ranges::sort(beamRecords, {}, [](const Expected& record) { return record.point.x; });
    ASSERT_EQ(beamRecords.size(), 2u);
    for (const Expected& record : beamRecords) {
        EXPECT_EQ(record.priority, P3);
        EXPECT_EQ(record.supporter, base);
    }
    EXPECT_LT(vecDist(beamRecords[0].point, {0, 0, 0}), 1e-6);
    EXPECT_LT(vecDist(beamRecords[1].point, {20, 0, 0}), 1e-6);
    EXPECT_FALSE(unsupported().contains(lower));

    project.move(base, {0, 5, 0});
    EXPECT_TRUE(records(lower).empty());
    EXPECT_TRUE(unsupported().contains(lower));
    project.remove(base);

    const ElementId foundation = placeWallFoundation(project, addWallFoundationType(project, "Strip", 2, 1), lower);
    const Arr<Expected> onFoundation = records(lower);
    ASSERT_FALSE(onFoundation.empty());
    for (const Expected& record : onFoundation) {
        EXPECT_EQ(record.type, Curve);
        EXPECT_EQ(record.priority, P1);
        EXPECT_EQ(record.supporter, foundation);
    }
    EXPECT_EQ(unsupported(), IdSet{});

    const ElementId upper = still(placeWall(project, addWallType(project, nextName(), 1), {0, 0, 10}, {20, 0, 10}, 20));
    const Arr<Expected> onWall = records(upper);
    ASSERT_EQ(onWall.size(), 1u);
    EXPECT_EQ(onWall[0].type, Curve);
    EXPECT_EQ(onWall[0].priority, P1);
    EXPECT_EQ(onWall[0].supporter, lower);
}

// A column through a wall meets its base and its top, and both of its ends lie outside it, with fewer of the wall's
// curves above the upper end than above the lower one. A column that stands rests on the top and carries the wall at
// its base; a hanger hangs from the base and holds the wall up at its top.
TEST_F(SupportRules, AColumnThroughAWallMeetsItAtItsTopAndAtItsBase) {
    const ElementId panel = wall({0, 0, 0}, {20, 0, 0});
    const ElementId standing = tallColumn({5, 0, -5}, 20);
    expectRecords(standing, {{Point, P3, {5, 0, 10}, panel}});
    expectRecords(panel, {{Point, P1, {5, 0, 0}, standing}});
    project.remove(standing);

    const ElementId hanging = tallColumn({15, 0, -5}, 20);
    changeModel(hanging, [](AnalyticalModel& model) { model.setAnalyzeAs(AnalyzeAs::Hanger); });
    expectRecords(hanging, {{Point, P2, {15, 0, 0}, panel}});
    expectRecords(panel, {{Point, P4, {15, 0, 10}, hanging}});
}

TEST_F(SupportRules, ABeamRestsOnTheTopOfACurvedWall) {
    const GArc path({0, 0, 0}, 10, 0, std::numbers::pi / 2);
    const ElementId curved = still(placeWall(project, addWallType(project, nextName(), 1), path, 10));
    const ElementId girder = pinnedBeam({0, 0, 10}, {6, 8, 10});
    const Arr<Expected> found = records(girder);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].priority, P2);
    EXPECT_EQ(found[0].supporter, curved);
    EXPECT_LT(vecDist(found[0].point, {6, 8, 10}), 1e-6);
}

TEST_F(SupportRules, ABraceHangsFromABeamAndRestsOnAFooting) {
    post({0, 0, 0});
    post({20, 0, 0});
    const ElementId girder = pinnedBeam({0, 0, 10}, {20, 0, 10});
    const ElementId pad = footing({20, 10, 0});
    const ElementId diagonal = brace({10, 0, 10}, {20, 10, 0});
    const Arr<Expected> found = records(diagonal);
    ASSERT_EQ(found.size(), 2u);
    // The upper end hangs from the beam; the footing carries the lower one.
    EXPECT_EQ(found[0].supporter, pad);
    EXPECT_EQ(found[0].priority, P2);
    EXPECT_EQ(found[1].supporter, girder);
    EXPECT_EQ(found[1].priority, P3);
    EXPECT_LT(vecDist(found[1].point, {10, 0, 10}), 1e-6);
    EXPECT_FALSE(unsupported().contains(diagonal));
}

TEST_F(SupportRules, AColumnStandsAndABraceRisesOnAWallFoundation) {
    const ElementId foundation = stripFooting(wall({0, 0, 0}, {20, 0, 0}));
    const auto onFoundation = [&](ElementId member) {
        Arr<Expected> found;
        std::ranges::copy_if(records(member), std::back_inserter(found),
                             [&](const Expected& record) { return record.supporter == foundation; });
        return found;
    };
    // The column's base lies on the foundation's curve: a point at its base.
    const Arr<Expected> post = onFoundation(column({8, 0, 0}));
    ASSERT_EQ(post.size(), 1u);
    EXPECT_EQ(post[0].type, Point);
    EXPECT_EQ(post[0].priority, P1);
    EXPECT_LT(vecDist(post[0].point, {8, 0, 0}), 1e-6);
    // The brace meets the curve below its upper end, so that the foundation carries it: along the whole curve.
    const Arr<Expected> rising = onFoundation(brace({12, 0, 0}, {12, 10, 10}));
    ASSERT_EQ(rising.size(), 1u);
    EXPECT_EQ(rising[0].type, Curve);
    EXPECT_EQ(rising[0].priority, P2);
    EXPECT_LT(vecDist(rising[0].point, {0, 0, 0}), 1e-6);
    // A brace that only touches the curve with its upper end hangs there.
    const Arr<Expected> hanging = onFoundation(brace({4, 10, -10}, {4, 0, 0}));
    ASSERT_EQ(hanging.size(), 1u);
    EXPECT_EQ(hanging[0].priority, P3);
}

TEST_F(SupportRules, AColumnStandsOnTheTopOfAnInPlaceFooting) {
    const ElementId pad = inPlaceFooting({5, 5, 0});
    project.move(pad, {10, 0, 0});
    const ElementId post = column({15, 5, 0});
    expectRecords(post, {{Point, P1, {15, 5, 0}, pad}});
}

TEST_F(SupportRules, AHangerHangsFromAFloorItPassesThroughButNotFromAMat) {
    const auto hanger = [&](const XYZ& base) {
        const ElementId id =
            still(placeColumn(project, addRectangularType(project, MemberKind::Column, 1, 1), base, 16));
        changeModel(id, [](AnalyticalModel& model) { model.setAnalyzeAs(AnalyzeAs::Hanger); });
        return id;
    };
    const ElementId slab = floor({0, 0, 10}, {20, 20, 10});
    const ElementId throughSlab = hanger({5, 5, 4});
    expectRecords(throughSlab, {{Point, P3, {5, 5, 10}, slab}});

    const ElementId matType = addFloorType(project, nextName(), 1, FloorKind::FoundationSlab);
    const ElementId mat = still(placeFloor(project, matType, {40, 0, 10}, {60, 20, 10}));
    ASSERT_EQ(project.get<Floor>(mat).getAnalyzesAs(), AnalyzesAsType::Mat);
    const ElementId throughMat = hanger({45, 5, 4});
    expectRecords(throughMat, {});
    EXPECT_TRUE(unsupported().contains(throughMat));
    // The mat is there for a column that stands on it.
    const ElementId onMat = tallColumn({50, 15, 10}, 20);
    expectRecords(onMat, {{Point, P1, {50, 15, 10}, mat}});
}

TEST_F(SupportRules, ABraceThroughACurvedWallIsHeldOnlyWhereAnEndLiesInIt) {
    const GArc path({0, 0, 0}, 10, 0, std::numbers::pi / 2);
    const ElementId curved = still(placeWall(project, addWallType(project, nextName(), 1), path, 10));
    // Along x + y = 12, which meets the circle at x = 6 - sqrt(14) and x = 6 + sqrt(14).
    const double root = std::sqrt(14.0);
    const XYZ onWall{6 + root, 6 - root, 3};

    const ElementId through = brace({12, 0, 2}, {0, 12, 8});
    EXPECT_TRUE(records(through).empty());
    project.remove(through);

    const ElementId fromWall = brace(onWall, {0, 12, 8});
    expectRecords(fromWall, {{Point, P2, onWall, curved}});
}

// Each foundation stands apart from the others, its top at height 0; a four-foot pad in place is centred on its point.
TEST_F(SupportRules, AGradeBeamRestsOnEachKindOfFoundation) {
    const ElementId pad = footing({0, 0, 0});
    expectRecords(beam({-10, 0, 0}, {10, 0, 0}), {{Point, P1, {0, 0, 0}, pad}});

    // Lying on a top face and crossing its edges, the beam is carried along its length.
    const ElementId inPlace = inPlaceFooting({30, 0, 0});
    expectRecords(beam({25, 0, 0}, {35, 0, 0}), {{Curve, P1, {25, 0, 0}, inPlace}});
    const ElementId slab = mat({60, -10, 0}, {80, 10, 0});
    expectRecords(beam({55, 0, 0}, {65, 0, 0}), {{Curve, P1, {55, 0, 0}, slab}});

    // Across a wall's base it rests on the wall's footing along the footing's whole curve, and meets the wall there.
    const ElementId lower = wall({100, 0, 0}, {120, 0, 0});
    const ElementId strip = stripFooting(lower);
    expectRecords(beam({110, -10, 0}, {110, 10, 0}),
                  {{Curve, P1, {100, 0, 0}, strip}, {Point, P4, {110, 0, 0}, lower}});
}

TEST_F(SupportRules, ABraceRisesFromTheEdgeOfAnInPlaceFooting) {
    const ElementId inPlace = inPlaceFooting({0, 0, 0});
    expectRecords(brace({2, 0, 0}, {12, 0, 10}), {{Point, P3, {2, 0, 0}, inPlace}});
    // From inside the face, off its edges, it meets none of them.
    expectRecords(brace({0, 0, 0}, {-10, 0, 10}), {});
}

TEST_F(SupportRules, ABraceRestsAlongASlabAndRisingFromItsEdgeIsHeldBetterByAMat) {
    const ElementId slab = floor({0, 0, 10}, {20, 20, 10});
    expectRecords(brace({15, 5, 10}, {25, 5, 10}), {{Curve, P2, {15, 5, 10}, slab}});
    expectRecords(brace({20, 15, 10}, {30, 15, 20}), {{Point, P4, {20, 15, 10}, slab}});
    const ElementId foundation = mat({60, 0, 0}, {80, 20, 0});
    expectRecords(brace({80, 15, 0}, {90, 15, 10}), {{Point, P3, {80, 15, 0}, foundation}});
}

TEST_F(SupportRules, AFloorOnTheGroundRestsOnEachKindOfFoundation) {
    const ElementId pad = footing({5, 5, 0});
    expectRecords(floor({0, 0, 0}, {10, 10, 0}), {{Point, P1, {5, 5, 0}, pad}});

    // A slab whose edge crosses another in its plane rests on that other's plane.
    const ElementId inPlace = inPlaceFooting({35, 5, 0});
    expectRecords(floor({30, 0, 0}, {35, 10, 0}), {{Surface, P1, {}, inPlace}});
    const ElementId slab = mat({60, 0, 0}, {80, 10, 0});
    expectRecords(floor({80, 0, 0}, {100, 10, 0}), {{Surface, P1, {}, slab}});
    // Only a mat carries a floor.
    const ElementId ordinary = floor({200, 0, 0}, {220, 10, 0});
    expectRecords(floor({220, 0, 0}, {240, 10, 0}), {});
    expectRecords(ordinary, {});

    // The wall reaches no lower than the floor, so only its footing carries it, along the footing's curve.
    const ElementId lower = wall({120, 0, 0}, {140, 0, 0});
    const ElementId strip = stripFooting(lower);
    expectRecords(floor({130, -10, 0}, {150, 10, 0}), {{Curve, P1, {120, 0, 0}, strip}});
}

// A floor that meets a wall rests along the stretch of their line of meeting that lies inside both: on a wall that ends
// under it at first, and hanging from one that goes on above it after that.
TEST_F(SupportRules, AFloorRestsOnAWallUnderItAndHangsFromOneThatGoesOnAboveIt) {
    const auto expectAlong = [&](ElementId slab, AnalyticalSupportPriority_e priority, ElementId panel, double from,
                                 double to) {
        const SupportInfos found = supportsOf(project, slab);
        ASSERT_EQ(found.size(), 1u);
        EXPECT_EQ(found[0]->getSupportPriority(), priority);
        EXPECT_EQ(found[0]->getSupportingElement(), modelId(panel));
        const auto* along = dynamic_cast<const AnalyticalSupportCurve*>(found[0].get());
        ASSERT_NE(along, nullptr);
        const XYZ start = along->getCurve()->getEnd(0);
        const XYZ end = along->getCurve()->getEnd(1);
        const auto [low, high] = std::minmax(start.x, end.x);
        EXPECT_NEAR(low, from, 1e-6);
        EXPECT_NEAR(high, to, 1e-6);
        EXPECT_LT(vecDist(start, {start.x, 0, 10}), 1e-6);
        EXPECT_LT(vecDist(end, {end.x, 0, 10}), 1e-6);
    };
    const ElementId under = wall({0, 0, 0}, {20, 0, 0});
    expectAlong(floor({5, -10, 10}, {30, 10, 10}), P1, under, 5, 20);

    const ElementId through =
        still(placeWall(project, addWallType(project, nextName(), 1), {100, 0, 0}, {120, 0, 0}, 20));
    expectAlong(floor({90, -10, 10}, {115, 10, 10}), P4, through, 100, 115);
}

TEST_F(SupportRules, AWallStandsOnAFootingAtItsBaseAndOnAFootingInPlaceWhereTheyOverlap) {
    const ElementId pad = footing({0, 0, 0});
    expectRecords(wall({-10, 0, 0}, {10, 0, 0}), {{Point, P1, {0, 0, 0}, pad}});
    // A pad beside the wall's base, off its surface, carries nothing.
    footing({0, 30, 0});
    expectRecords(wall({-10, 33, 0}, {10, 33, 0}), {});

    const ElementId inPlace = inPlaceFooting({60, 0, 0});
    // Along the line where its plane meets the pad's top, as far as both reach, whichever way that line runs.
    const ElementId onPad = wall({50, 0, 0}, {70, 0, 0});
    const SupportInfos found = supportsOf(project, onPad);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0]->getSupportPriority(), P1);
    EXPECT_EQ(found[0]->getSupportingElement(), modelId(inPlace));
    const auto* along = dynamic_cast<const AnalyticalSupportCurve*>(found[0].get());
    ASSERT_NE(along, nullptr);
    const auto [low, high] = std::minmax({along->getCurve()->getEnd(0).x, along->getCurve()->getEnd(1).x});
    EXPECT_NEAR(low, 58, 1e-6);
    EXPECT_NEAR(high, 62, 1e-6);
    EXPECT_LT(vecDist(along->getCurve()->getEnd(0), {along->getCurve()->getEnd(0).x, 0, 0}), 1e-6);
}

}  // namespace
}  // namespace trabeon
