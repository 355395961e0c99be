/*
 * Models a few columns, beams, walls and floors and checks how the support lookups relate them and
 * what is kept of the answers. Joins are reported as ids of members, while support records and
 * cached helpers go by the ids of analytical models, so the tests move between the two with
 * member, model and modelId. Supporters are filtered by phase, whole records are stored and undone
 * through the tracker, and records that still name members are translated to models.
 */
#include "analytical/supports/SupportLookup.h"

#include "../ModelledMembersTest.h"
#include "analytical/geometry/HorizontalFaces.h"
#include "analytical/supports/AnalyticalSupportHelper.h"
#include "analytical/supports/AnalyticalSupportTracker.h"
#include "analytical/supports/StructuralJoins.h"
#include "analytical/tracking/AnalyticalTrackUtil.h"
#include "app/Datums.h"
#include "database/modules/DLLAccess_Trabeon.h"
#include "essentials/sketches/CurveElem.h"
#include "essentials/sketches/Sketch.h"
#include "geometry/solids/Face.h"

namespace trabeon::AnalyticalUtil {
namespace {

using SupportToolbox = ModelledMembersTest;

// Runs one pair of members through several spans of phases and expects the filter by phase to
// agree with the direct comparison of the two.
TEST_F(SupportToolbox, OnlySupportersThatStandWithTheMemberCount) {
    addPhase(project, "Third");
    const Arr<ElementId> phase = phases(project);
    const ElementId girder = beam({0, 0, 10}, {20, 0, 10});
    const ElementId post = column({0, 0, 0});
    SupportInfos infos;
    // The second supporter is an id that no element has, and its record has to be dropped whatever
    // the phases are.
    for (const ElementId supporter : {modelId(post), ElementId{999999}}) {
        infos.push_back(std::make_unique<AnalyticalSupportPoint>(kOrigin, AnalyticalSupportPriority_e::P1, supporter));
    }

    // An empty id means never demolished. In the second row the post goes in the phase in which
    // the girder is built, and that still counts as standing together. In the third row the girder
    // comes one phase later, and it does not.
    const struct {
        ElementId postBuilt, postDemolished, girderBuilt, girderDemolished;
        bool overlap;
    } cases[] = {
        {phase[0], {}, phase[2], {}, true},
        {phase[0], phase[1], phase[1], {}, true},
        {phase[0], phase[1], phase[2], {}, false},
        {phase[2], {}, phase[0], phase[1], false},
    };
    for (const auto& row : cases) {
        setPhases(project, post, row.postBuilt, row.postDemolished);
        setPhases(project, girder, row.girderBuilt, row.girderDemolished);
        EXPECT_EQ(analyticalPhasesOverlap(member(girder), member(post)), row.overlap) << &row - cases;
        // The expected bool counts as 1 or 0: the post's record is kept or dropped, and the
        // unknown supporter never adds to it.
        EXPECT_EQ(analyticalFilterSupportsByPhase(doc(), modelId(girder), infos).size(), row.overlap) << &row - cases;
    }
}

TEST_F(SupportToolbox, ARecordSetWholeIsKeptForItsMemberOrTakesThePlaceOfItsRecordAndTheInvalidIdHasNone) {
    const ElementId post = column({0, 0, 0});
    const ElementId neighbor = modelId(column({20, 0, 0}));
    const auto tracker = [&] { return AnalyticalTrackUtil::getAnalyticalSupportTracker(doc()); };
    ASSERT_NE(tracker(), nullptr);
    // The automatic support check is off, so that the column has no record of its own yet.
    ASSERT_EQ(tracker()->getAnalyticalSupportData(modelId(post)), nullptr);
    // Differs from a default record in both its flag and its neighbors, so a later replacement can
    // be told from a merge.
    AnalyticalSupportData unsupported;
    unsupported.setSupported(false);
    unsupported.setNeighbors({neighbor});
    project.edit("Records", [&] {
        tracker()->setAnalyticalSupportData(kInvalidId, unsupported);
        tracker()->setAnalyticalSupportData(modelId(post), unsupported);
    });
    EXPECT_EQ(tracker()->getAnalyticalSupportData(kInvalidId), nullptr);
    const AnalyticalSupportData* stored = tracker()->getAnalyticalSupportData(modelId(post));
    ASSERT_NE(stored, nullptr);
    EXPECT_FALSE(stored->isSupported());
    EXPECT_EQ(stored->getNeighbors(), Arr<ElementId>{neighbor});
    // A default record replaces the stored one entirely: the column is supported again and the old
    // neighbor is gone.
    project.edit("Again", [&] { tracker()->setAnalyticalSupportData(modelId(post), AnalyticalSupportData{}); });
    EXPECT_TRUE(tracker()->getAnalyticalSupportData(modelId(post))->isSupported());
    EXPECT_TRUE(tracker()->getAnalyticalSupportData(modelId(post))->getNeighbors().empty());
    // The first undo brings back the unsupported record, the second takes away the record itself.
    project.undo();
    project.undo();
    EXPECT_EQ(tracker()->getAnalyticalSupportData(modelId(post)), nullptr);
}

// A join may be known from one member's side or the other's, and getJoinedElements brings both
// together: the girder has its two columns from one side and the joist from the other.
TEST_F(SupportToolbox, JoinsAreFoundFromBothSides) {
    const ElementId left = column({0, 0, 0});
    const ElementId right = column({20, 0, 0});
    const ElementId girder = beam({0, 0, 10}, {20, 0, 10});
    const ElementId joist = beam({10, 0, 10}, {10, 20, 10});
    EXPECT_EQ(DLLAccess_Trabeon::getInstance().analyticalGetStructuralJoinsFromParent(model(girder)),
              (IdSet{left, right}));
    EXPECT_EQ(getJoinedElements(model(girder)), (IdSet{left, right, joist}));
    EXPECT_EQ(getJoinedElements(model(left)), IdSet{girder});
    EXPECT_TRUE(analyticalGetStructuralJoinsToParent(member(left), joist).empty());

    const ElementId hanger = column({10, 10, 0});
    // The column ends under the middle of the joist, and the attachment makes the joist its join.
    attachColumn(project, hanger, kTopEnd, joist);
    EXPECT_EQ(analyticalGetStructuralJoinsFromParent(member(hanger)), IdSet{joist});

    // A member whose analytical model is switched off no longer counts as joined.
    project.set(joist, ParamId::enableAnalyticalModel, false);
    EXPECT_EQ(getJoinedElements(model(girder)), (IdSet{left, right}));

    // Beams end to end, with nothing under the joint, are joined by the joint alone.
    const ElementId first = beam({0, 40, 10}, {20, 40, 10});
    const ElementId second = beam({20, 40, 10}, {40, 40, 10});
    EXPECT_EQ(analyticalGetStructuralJoinsToParent(member(first)), IdSet{second});
    EXPECT_EQ(analyticalGetStructuralJoinsToParent(member(second)), IdSet{first});
}

// The corner with the side wall is reported in both directions, but the partition that meets the
// front wall midway along it in just one.
TEST_F(SupportToolbox, WallsJoinAtEndsAndSidesAndFloorsWhatTheyWerePickedFrom) {
    const ElementId front = wall({0, 0, 0}, {20, 0, 0});
    const ElementId side = wall({20, 0, 0}, {20, 20, 0});
    const ElementId partition = wall({10, 0, 0}, {10, 20, 0}, Use::architectural);
    EXPECT_EQ(analyticalGetStructuralJoinsFromParent(model(front)), (IdSet{side, partition}));
    EXPECT_EQ(analyticalGetStructuralJoinsToParent(model(front)), IdSet{side});

    const ElementId slab = floor({10, 0, 10}, {20, 20, 10});
    project.edit("Pick walls", [&] {
        const Sketch& sketch = *project.get<Floor>(slab).getSketch();
        sketch.getCurveElem(sketch.getCurveElemIds()[0])->setCurveAssocProp(std::make_unique<CurveAssocProp>(front));
        sketch.getCurveElem(sketch.getCurveElemIds()[3])
            ->setCurveAssocProp(std::make_unique<CurveAssocProp>(partition));
    });
    // The architectural partition is left out although a curve names it. The side wall follows the
    // floor's edge at x = 20 in plan, but no curve names it, so it is not listed.
    EXPECT_EQ(analyticalGetStructuralJoinsFromParent(model(slab)), IdSet{front});
}

TEST_F(SupportToolbox, TheCachePreparesEachModelOnce) {
    const ElementId girder = beam({0, 0, 10}, {20, 0, 10});
    const ElementId slab = floor({0, 0, 10}, {20, 20, 10});
    const ElementId pad = inPlaceFooting({30, 30, 0});
    AnalyticalSupportHelperCache cache(doc());

    Err err = Err::Ok;
    // The cache goes by model ids. A member's own id gives no helper, reports bad arguments and
    // leaves no entry behind.
    EXPECT_FALSE(cache.getHelper(girder, &err));
    EXPECT_EQ(err, Err::BadArguments);
    EXPECT_FALSE(cache.contains(girder));

    const AnalyticalSupportHelper* stick = cache.getHelper(modelId(girder));
    EXPECT_EQ(stick->getCurves().size(), 3u);
    EXPECT_FALSE(stick->getFace());
    const AnalyticalSupportHelper* sheet = cache.getHelper(modelId(slab));
    EXPECT_EQ(sheet->getCurves().size(), 4u);
    // The helper hands out the model's own face and not a copy of it.
    EXPECT_EQ(sheet->getFace(), model(slab).getFace());

    AnalyticalSupportHelper& body = *cache.getHelper(modelId(pad));
    // The footing's helper has nothing to build a face from until it is given the loops.
    EXPECT_EQ(body.buildSupportFace(), Err::Failed);
    body.setLoops(*getActiveCurveLoops(member(pad)));
    ASSERT_EQ(body.buildSupportFace(), Err::Ok);
    // The pad is centred on (30, 30) and reaches 2 to each side, so its outline runs from 28 to
    // 32.
    EXPECT_TRUE(body.getFace()->getOutline().isAlmostEqual({{28, 28, 0}, {32, 32, 0}}));
    // The same pointer comes back after other models were added, so helpers already handed out
    // stay valid as the cache grows.
    EXPECT_EQ(cache.getHelper(modelId(girder)), stick);
}

TEST_F(SupportToolbox, OldDataThatNamesMembersComesToNameTheirModels) {
    const ElementId post = column({0, 0, 0});
    // An architectural wall has no analytical model, so there is nothing for its id to be
    // translated to.
    const ElementId partition = wall({10, 0, 0}, {10, 20, 0}, Use::architectural);
    SupportInfos infos;
    for (const ElementId supporter : {post, partition}) {
        infos.push_back(std::make_unique<AnalyticalSupportPoint>(kOrigin, AnalyticalSupportPriority_e::P1, supporter));
    }
    AnalyticalSupportData data;
    data.setSupportInfos(infos);
    data.setNeighbors({post, partition});
    data.addElementSupported(partition);

    const AnalyticalSupportData copy = data;

    Map<ElementId, ElementId> modelIds;
    data.upgradePhysicalToAnalytical(doc(), modelIds);
    // A record whose supporter has no model stays, with the invalid id as its supporter. In the
    // two lists of ids such an entry is dropped, which leaves one neighbor and nothing supported.
    EXPECT_EQ(data.getSupportingElements(), (IdSet{kInvalidId, modelId(post)}));
    EXPECT_EQ(data.getNeighbors(), Arr<ElementId>{modelId(post)});
    EXPECT_TRUE(data.getElementsSupported().empty());
    // A copy made before keeps its records and lists as they were.
    EXPECT_EQ(copy.getSupportingElements(), (IdSet{post, partition}));
    EXPECT_EQ(copy.getNeighbors(), (Arr<ElementId>{post, partition}));
    EXPECT_EQ(copy.getElementsSupported(), Arr<ElementId>{partition});
}

}  // namespace
}  // namespace trabeon::AnalyticalUtil
