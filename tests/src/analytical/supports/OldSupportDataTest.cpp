// What opening older projects makes of their reactions and of the releases that beams kept themselves.

#include "../ModelledMembersTest.h"
#include "analysis/AnalyticalModelStick.h"
#include "analytical/autofix/AnalyticalAutofixTracker.h"
#include "analytical/octree/AnalyticalOctreeTracker.h"
#include "analytical/reactions/ReactionsUpToDateElem.h"
#include "analytical/reactions/StructuralElemSetTracking.h"
#include "analytical/supports/AnalyticalSupportInfo.h"
#include "analytical/supports/AnalyticalSupportTracker.h"
#include "analytical/tracking/AnalyticalSetTracker.h"
#include "analytical/tracking/AnalyticalTrackUtil.h"
#include "app/Building.h"
#include "app/Supports.h"
#include "database/files/DocumentFile.h"
#include "database/files/StoredDocument.h"
#include "foundation/DebugModes.h"
#include "framing/StructFramUserData.h"
#include "framing/StructRelease.h"

namespace trabeon {
namespace {

// Writes a beam the way an older project stored it, with no analytical model and with the releases
// in the beam's own data. Opening such a file has to make the model from the beam, and the test
// then reads the releases from that model.
class OldSupportData : public ModelledMembersTest {
protected:
    /// As a beam was written before its analytical model held its releases, with those given.
    StoredDocument withOldReleases(ElementId girder, const Arr<std::pair<const char*, StoredValue>>& releases) {
        // With its model taken out of the project, the girder is stored without one, which leaves
        // the conversion a model to make. The check lets a second file be written for the same
        // girder after the first call has removed its model.
        if (modelId(girder).isValid()) {
            project.remove(modelId(girder));
        }
        StoredDocument file(doc());
        // The file no longer counts this upgrade as done, so that opening it converts the beam.
        file.dropUpgrade("ConvertToAnalyticalModels").element(girder).remove("m_params");
        for (const auto& [name, release] : releases) {
            // An empty list sets nothing here, which leaves the releases in the beam's data as
            // they were saved.
            file.objectIn<StructFramUserData>(girder).set(name, release);
        }
        return file;
    }
    // The flags go in the order Fx, Fy, Fz, Mx, My, Mz, with true for released: {false, false,
    // false, false, true, true} frees My and Mz and holds the other four.
    static StoredValue storedRelease(bool start, StructReleaseType type, const std::array<bool, 6>& released) {
        StoredValue release = StructRelease(start);
        StoredObject& object = release.object();
        // Type and flags are written straight into the stored fields and need not agree, which is
        // what lets a pinned end hold Mx.
        object.set("m_releaseType", type);
        const char* const names[] = {"m_Fx", "m_Fy", "m_Fz", "m_Mx", "m_My", "m_Mz"};
        for (std::size_t i = 0; i < released.size(); ++i) {
            object.set(names[i], released[i]);
        }
        return release;
    }
};

// Models members with the current trackers, rewrites the saved trackers and records in an older
// layout, and opens the result. What was known before is compared with what the opened document
// holds.
class OldSupportDataRecords : public ModelledMembersTest {
protected:
    void checkMemberSupports(bool check) {
        changeStructuralSettings(project, [check](StructuralSettings& settings) {
            settings.setAnalyticalModelAutoCheckMemberSupports(check);
        });
    }

    struct Frame {
        ElementId left, right, girder;
    };
    /// With member supports checked: columns on footings at the origin and 20 along x, and a beam between their tops
    /// at 10.
    Frame frameOnFootings() {
        // Switched on before anything is placed, so that supports are found as the members come
        // in.
        checkMemberSupports(true);
        footing({0, 0, 0});
        footing({20, 0, 0});
        const ElementId left = column({0, 0, 0});
        const ElementId right = column({20, 0, 0});
        return {left, right, beam({0, 0, 10}, {20, 0, 10})};
    }
    /// The frame's beam rests on its two columns, the left one first.
    void expectTheBeamRestsOnBothColumns(const Frame& frame) {
        // The records are compared by position, so their order counts. A failed size check leaves
        // this helper before found is indexed, but the calling test goes on.
        const SupportInfos found = supportsOf(project, frame.girder);
        ASSERT_EQ(found.size(), 2u);
        EXPECT_EQ(found[0]->getSupportingElement(), modelId(frame.left));
        EXPECT_EQ(found[1]->getSupportingElement(), modelId(frame.right));
    }
};

TEST_F(OldSupportData, AProjectFromBeforeReactionsGetsOneElementForThem) {
    StoredDocument file(doc());
    // The lowered number makes the file old enough for later upgrades to run. The element and the
    // record are taken out as well, so that one found after opening must have been made by it.
    file.setUpgradeNumber(1283).removeElements<ReactionsUpToDateElem>().removeRecord<StructuralElemSetTracking>();
    continueWith(file.open());
    EXPECT_EQ(doc().getAll<ReactionsUpToDateElem>().size(), 1u);
    EXPECT_TRUE(reactionsAreUpToDate(project));
}

TEST_F(OldSupportData, ABeamHandsItsOwnReleasesToItsModelAsTheyWere) {
    const ElementId girder = beam({0, 0, 10}, {20, 0, 10});
    // A pinned start that holds Mx, which a pinned release would free, and a fixed end.
    const std::array<bool, 6> heldMx{false, false, false, false, true, true};
    // Both files are written before either is opened, because continueWith puts the opened
    // document in place of the one they are made from.
    StoredDocument first =
        withOldReleases(girder, {{"m_startRelease", storedRelease(true, StructReleaseType::Pinned, heldMx)},
                                 {"m_endRelease", storedRelease(false, StructReleaseType::Fixed, {})}});
    StoredDocument second = withOldReleases(girder, {});

    continueWith(first.open());
    // The stored start release comes back as release 0 of the model and the end release as release
    // 1.
    const auto& model = project.get<AnalyticalModelStick>(modelId(girder));
    EXPECT_EQ(model.getRelease(0).type, ReleaseType::Pinned);
    EXPECT_EQ(model.getRelease(0).released, heldMx);
    EXPECT_EQ(model.getRelease(1).type, ReleaseType::Fixed);
    EXPECT_EQ(model.getRelease(1).released, (std::array<bool, 6>{}));

    // Another old project knows nothing of the first one's releases.
    continueWith(second.open());
    // End 1 was Fixed in the first project, so a type left over from that opening would show here.
    const auto& other = project.get<AnalyticalModelStick>(modelId(girder));
    EXPECT_NE(other.getRelease(1).type, ReleaseType::Fixed);
}

// Takes current point and curve records, folds them back into the single older class inside the
// file, and checks that opening tells them apart again with geometry, priority and supporter kept.
TEST_F(OldSupportDataRecords, OneClassOfRecordsBecomesPointsAndCurves) {
    checkMemberSupports(true);
    footing({0, 0, 0});
    // The one column stands under the beam's start and nothing stands under its end at 20, which
    // is why the beam has a single record.
    const ElementId left = column({0, 0, 0});
    const ElementId girder = beam({0, 0, 10}, {20, 0, 10});
    const ElementId lower = wall({40, 0, 0}, {60, 0, 0});
    placeWallFoundation(project, addWallFoundationType(project, "Strip", 2, 1), lower);
    // Switched off again once the records exist, so that those read after opening come from the
    // file and are not found anew.
    checkMemberSupports(false);
    const SupportInfos beamBefore = supportsOf(project, girder);
    // These records are still read after the old document has been replaced, so they must not
    // depend on it.
    const SupportInfos wallBefore = supportsOf(project, lower);
    ASSERT_EQ(beamBefore.size(), 1u);
    ASSERT_FALSE(wallBefore.empty());

    // Before there were classes of records, one class held the kind and the geometry of each.
    StoredDocument file(doc());
    file.setUpgradeNumber(1716);
    for (StoredObject* record : file.objects<AnalyticalSupportPoint>()) {
        // The geometry is copied out first, since the next line removes the field that holds it.
        const StoredValue point = (*record)["m_point"];
        record->remove("m_point").setClass(ARuntimeClass::of<AnalyticalSupportInfo>());
        // The kind is now told by a value instead of by the class, and the upgrade has to choose
        // the new class from it.
        record->set("m_supportType", AnalyticalSupportType_e::Point).set("m_supportPoint", point);
    }
    for (StoredObject* record : file.objects<AnalyticalSupportCurve>()) {
        const StoredValue curve = (*record)["m_oCurve"];
        record->remove("m_oCurve").setClass(ARuntimeClass::of<AnalyticalSupportInfo>());
        record->set("m_supportType", AnalyticalSupportType_e::Curve).set("m_pSupportCurve", curve);
    }
    continueWith(file.open());

    const SupportInfos beamAfter = supportsOf(project, girder);
    ASSERT_EQ(beamAfter.size(), 1u);
    // The cast gives null if the upgrade made a record of another class, and the assertion then
    // stops the test before the pointer is used.
    const auto* point = dynamic_cast<const AnalyticalSupportPoint*>(beamAfter[0].get());
    ASSERT_NE(point, nullptr);
    // The column at the origin reaches up to 10, where the beam starts, hence the point (0, 0,
    // 10).
    EXPECT_EQ(point->getSupportPoint(), XYZ(0, 0, 10));
    EXPECT_EQ(point->getSupportPriority(), AnalyticalSupportPriority_e::P1);
    EXPECT_EQ(point->getSupportingElement(), modelId(left));

    const SupportInfos wallAfter = supportsOf(project, lower);
    ASSERT_EQ(wallAfter.size(), wallBefore.size());
    // Records are paired by index, so the upgrade has to keep their order as well as their number.
    for (std::size_t i = 0; i < wallAfter.size(); ++i) {
        const auto* curve = dynamic_cast<const AnalyticalSupportCurve*>(wallAfter[i].get());
        // The class of the older record is taken for granted here, which requires that the wall
        // has curve supports alone. The foundation under its whole length provides them.
        const auto* was = static_cast<const AnalyticalSupportCurve*>(wallBefore[i].get());
        ASSERT_NE(curve, nullptr);
        EXPECT_EQ(curve->getSupportPriority(), was->getSupportPriority());
        EXPECT_EQ(curve->getCurve()->getEnds(), was->getCurve()->getEnds());
    }
}

// Goes through three rounds: the same graph written from sets gives identical bytes, those bytes
// survive opening and saving, and lists in disorder are put right on reading.
TEST_F(OldSupportDataRecords, TheSupportGraphIsSavedAsPlainArraysAndSetsOfIdsAre) {
    const auto [left, right, girder] = frameOnFootings();
    const AnalyticalSupportTracker& tracker = *AnalyticalTrackUtil::getAnalyticalSupportTracker(doc());
    // Both references reach into the current document, so they are used only until another one is
    // opened below.
    const AnalyticalSupportData& carried = *tracker.getAnalyticalSupportData(modelId(girder));
    ASSERT_EQ(carried.getSupportInfos().size(), 2u);
    // The graph is kept from both sides: the girder names the column as a neighbor, and the column
    // names the girder as something it supports.
    ASSERT_TRUE(carried.hasNeighbor(modelId(left)));
    ASSERT_TRUE(tracker.getAnalyticalSupportData(modelId(left))->isSupporting(modelId(girder)));

    // Each record written with an owner array of copies of its supports and with ordered sets makes the same file.
    const AString saved = saveDocumentToBytes(doc());
    StoredDocument file(saved);
    StoredValue& graph = file.element(tracker.getId())["m_supportMap"];
    ASSERT_EQ(graph.items().size(), tracker.getSupportMap().size());
    // An entry is a pair, with the member's model id at 0 and its record at 1.
    for (StoredValue& entry : graph.items()) {
        const AnalyticalSupportData& data = tracker.getSupportMap().at(entry[0].as<ElementId>());
        SupportInfos records;
        for (const AnalyticalSupportInfo* info : data.getSupportInfos()) {
            // Copies are needed because the array owns its records while the tracker keeps its
            // own. A null record stays null, so that the positions do not shift.
            records.push_back(info ? cloneObject(*info) : nullptr);
        }
        entry[1]
            .object()
            .set("m_oInfoArray", records)
            .set("m_elementsSupported", IdSet(data.getElementsSupported().begin(), data.getElementsSupported().end()))
            .set("m_neighbors", IdSet(data.getNeighbors().begin(), data.getNeighbors().end()));
    }
    // An IdSet is in order and free of duplicates, so the bytes can match only if the tracker's
    // plain lists were saved that way too.
    EXPECT_EQ(file.toBytes(), saved);

    // Such a file opens with the same graph, which is saved as it was.
    continueWith(file.open());
    EXPECT_EQ(saveDocumentToBytes(doc()), saved);
    EXPECT_EQ(supportsOf(project, girder).size(), 2u);

    // A damaged file whose lists are out of order and name an id twice opens with them in order.
    StoredDocument damaged(saved);
    // Looked up again, since the tracker used above belonged to the document that has been
    // replaced.
    const ElementId trackerId = AnalyticalTrackUtil::getAnalyticalSupportTracker(doc())->getId();
    for (StoredValue& entry : damaged.element(trackerId)["m_supportMap"].items()) {
        if (entry[0].as<ElementId>() == modelId(girder)) {
            // The file now lists right, left, right, which has to be read as left, right.
            entry[1].object().set("m_neighbors", Arr<ElementId>{modelId(right), modelId(left), modelId(right)});
        }
    }
    continueWith(damaged.open());
    const AnalyticalSupportData& reread =
        *AnalyticalTrackUtil::getAnalyticalSupportTracker(doc())->getAnalyticalSupportData(modelId(girder));
    EXPECT_EQ(reread.getNeighbors(), (Arr<ElementId>{modelId(left), modelId(right)}));
    // A lookup by id has to find the left column too, although the file listed it after the right
    // one.
    EXPECT_TRUE(reread.hasNeighbor(modelId(left)));
}

// Moves the octree and the pinned list back into the support tracker, deletes the three other
// trackers from the file, and checks that opening makes them again with the same contents.
TEST_F(OldSupportDataRecords, OneTrackerThatHeldEverythingIsSplitIntoFour) {
    using namespace AnalyticalTrackUtil;
    const ElementId post = column({0, 0, 0});
    const ElementId girder = beam({0, 0, 10}, {20, 0, 10});
    const IdSet models{modelId(post), modelId(girder)};
    // The tracker is asked for at each call and the paths are copied, so the same lambda serves
    // before and after opening and its results can be compared.
    const auto cellsOfGirder = [&] {
        const OctreeCellPaths& cells =
            getAnalyticalOctreeTracker(doc())->getOctreeContainer()->getCellMap().at(modelId(girder)).m_cells;
        return Arr<OctreePath>(cells.begin(), cells.end());
    };
    const Arr<OctreePath> cells = cellsOfGirder();

    // Before the work lists, the octree and the autofix data had trackers of their own, the support tracker held them.
    // A damaged file gives the girder's cells there out of order and one twice.
    StoredDocument file(doc());
    file.setUpgradeNumber(1954);
    StoredObject& supports = file.element(getAnalyticalSupportTrackerId(doc()));
    // The container has to be copied over before the octree tracker is removed from the file
    // further down.
    supports.set("m_oOctreeContainer", file.element(getAnalyticalOctreeTrackerId(doc()))["m_oOctreeContainer"]);
    for (StoredValue& entry : supports["m_oOctreeContainer"]["m_cellMap"].items()) {
        if (entry[0].as<ElementId>() == modelId(girder)) {
            // Cells A, B, C become C, B, A, C. The girder must lie in at least one cell, or there
            // would be no last one to repeat.
            Arr<OctreePath> damaged(cells.rbegin(), cells.rend());
            damaged.push_back(cells.back());
            entry[1]["m_cells"] = damaged;
        }
    }
    // The old list names the girder and not the post, and exactly this set is expected in the set
    // tracker after opening.
    supports.set("m_pinnedElements", IdSet{modelId(girder)});
    for (const ElementId id : {getAnalyticalOctreeTrackerId(doc()), getAnalyticalSetTrackerId(doc()),
                               getAnalyticalAutofixTrackerId(doc())}) {
        file.removeElement(id);
    }
    {
        // With this mode set to false, opening leaves none of the four trackers, not even the
        // support tracker that the file does hold. The setting ends with the block, before the
        // file is opened again below.
        const ScopedDebugMode oldModel(DebugModes::EnableOldAnalyticalModel, false);
        const Owner<ADocument> opened = file.open();
        EXPECT_EQ(getAnalyticalSupportTracker(*opened), nullptr);
        EXPECT_EQ(getAnalyticalSetTracker(*opened), nullptr);
        EXPECT_EQ(getAnalyticalOctreeTracker(*opened), nullptr);
        EXPECT_EQ(getAnalyticalAutofixTracker(*opened), nullptr);
    }
    continueWith(file.open());

    ASSERT_NE(getAnalyticalOctreeTracker(doc()), nullptr);
    ASSERT_NE(getAnalyticalAutofixTracker(doc()), nullptr);
    EXPECT_EQ(getAnalyticalOctreeTracker(doc())->getOctreeContainer()->getElements(), models);
    // Equal to the cells from before the damage, so they are back in order and the repeated one is
    // gone.
    EXPECT_EQ(cellsOfGirder(), cells);
    EXPECT_EQ(getAnalyticalSetTracker(doc())->getPinnedElements().toSet(), IdSet{modelId(girder)});
    const AnalyticalSupportTracker& tracker = *getAnalyticalSupportTracker(doc());
    // The support tracker may keep a container after the move, but not one with elements in it.
    EXPECT_TRUE(!tracker.getOctreeContainer() || tracker.getOctreeContainer()->getElements().empty());
}

// Gives the file an octree but a blank support graph: the first has to be moved, the second worked
// out again from the model.
TEST_F(OldSupportDataRecords, TheOctreeOfTheOneTrackerMovesIntoAContainerAndTheSupportsAreFoundAnew) {
    using namespace AnalyticalTrackUtil;
    const auto [left, right, girder] = frameOnFootings();
    const IdSet filed = getAnalyticalOctreeTracker(doc())->getOctreeContainer()->getElements();
    const AnalyticalSupportData& girderRecord =
        *getAnalyticalSupportTracker(doc())->getAnalyticalSupportData(modelId(girder));
    // Copied, because the record it comes from belongs to the document that is about to be
    // replaced.
    const Arr<ElementId> near = girderRecord.getNeighbors();
    ASSERT_TRUE(girderRecord.hasNeighbor(modelId(left)) && girderRecord.hasNeighbor(modelId(right)));

    // Before the octree had a container, the one tracker held its root and its map of cells, and a support graph that
    // this test leaves knowing nothing; the tracker is of a version that asks to be filled again.
    StoredDocument file(doc());
    file.setUpgradeNumber(1817);
    StoredObject& supports = file.element(getAnalyticalSupportTrackerId(doc())).setVersion(17);
    // A reference into the octree tracker's stored element, so it has to be read before that
    // element is removed.
    StoredObject& container = file.element(getAnalyticalOctreeTrackerId(doc()))["m_oOctreeContainer"].object();
    supports.set("m_oOctree", container["m_oOctreeRoot"]).set("m_cellMap", container["m_cellMap"]);
    // The keys stay and their records are emptied, so supports and neighbors seen after opening
    // cannot have been read from the file.
    for (StoredValue& entry : supports["m_supportMap"].items()) {
        entry[1]
            .object()
            .set("m_oInfoArray", SupportInfos{})
            .set("m_neighbors", IdSet{})
            .set("m_elementsSupported", IdSet{});
    }
    for (const ElementId id : {getAnalyticalOctreeTrackerId(doc()), getAnalyticalSetTrackerId(doc()),
                               getAnalyticalAutofixTrackerId(doc())}) {
        file.removeElement(id);
    }
    continueWith(file.open());

    EXPECT_EQ(getAnalyticalOctreeTracker(doc())->getOctreeContainer()->getElements(), filed);
    const AnalyticalSupportTracker& tracker = *getAnalyticalSupportTracker(doc());
    // Neither the container nor the older root and cell map may stay behind in the support
    // tracker.
    EXPECT_EQ(tracker.getOctreeContainer(), nullptr);
    EXPECT_EQ(tracker.getOctreeRoot(), nullptr);
    EXPECT_TRUE(tracker.getCellMap().empty());
    EXPECT_EQ(tracker.getAnalyticalSupportData(modelId(girder))->getNeighbors(), near);
    expectTheBeamRestsOnBothColumns({left, right, girder});
}

// Keeps the trackers in the file but empties them, so that opening has to refill what exists and
// not create what is absent.
TEST_F(OldSupportDataRecords, TrackersThatOneVersionWroteEmptyAreFilledAgainFromTheModel) {
    using namespace AnalyticalTrackUtil;
    const auto [left, right, girder] = frameOnFootings();
    // The brace stands clear of the frame and gives the list of walls and braces something to lose
    // and regain.
    const ElementId diagonal = brace({40, 0, 0}, {50, 0, 10});
    const AnalyticalSetTracker& lists = *getAnalyticalSetTracker(doc());
    const IdSet filed = getAnalyticalOctreeTracker(doc())->getOctreeContainer()->getElements();
    // Not const, because the brace is added to the expected set after opening.
    IdSet pinned = lists.getPinnedElements().toSet();
    const IdSet wallsAndBraces = lists.getWallsBraces().toSet();
    ASSERT_EQ(wallsAndBraces, IdSet{modelId(diagonal)});
    ASSERT_EQ(supportsOf(project, girder).size(), 2u);

    // The support tracker of that version said that it had been written empty, with the other trackers.
    StoredDocument file(doc());
    file.setUpgradeNumber(1984);
    StoredObject& supports = file.element(getAnalyticalSupportTrackerId(doc())).setVersion(18);
    // The entries go too, keys included, so the refill cannot learn from the map which members it
    // once held.
    supports["m_supportMap"].items().clear();
    file.element(getAnalyticalOctreeTrackerId(doc()))
        .set("m_oOctreeContainer", std::make_unique<AnalyticalOctreeContainer>(doc()));
    file.element(getAnalyticalSetTrackerId(doc())).set("m_pinnedElemIds", IdSet{}).set("m_wallOrBraceIds", IdSet{});
    continueWith(file.open());

    // Once refilled, the tracker must stop asking for it.
    EXPECT_FALSE(getAnalyticalSupportTracker(doc())->shouldUpgradeForClearedVersion());
    EXPECT_EQ(getAnalyticalOctreeTracker(doc())->getOctreeContainer()->getElements(), filed);
    // Refilled, a brace with pinned ends counts as pinned too, and not only as bracing.
    pinned.insert(modelId(diagonal));
    EXPECT_EQ(getAnalyticalSetTracker(doc())->getPinnedElements().toSet(), pinned);
    EXPECT_EQ(getAnalyticalSetTracker(doc())->getWallsBraces().toSet(), wallsAndBraces);
    expectTheBeamRestsOnBothColumns({left, right, girder});
}

// Records leaders, followers and chains, moves them into the support tracker of the file together
// with two made-up entries, and compares what the autofix tracker holds after opening.
TEST_F(OldSupportDataRecords, TheOldAutofixLeadersAndChainsMoveToTheAutofixTracker) {
    using namespace AnalyticalTrackUtil;
    // Left to autofix, two walls in a run make one chain behind one leader.
    const ElementId type = addWallType(project, nextName(), 1);
    const ElementId first = placeWall(project, type, {0, 0, 0}, {10, 0, 0}, 10, Use::structural);
    const ElementId second = placeWall(project, type, {10, 0, 0}, {20, 0, 0}, 10, Use::structural);
    const AnalyticalAutofixTracker& before = *getAnalyticalAutofixTracker(doc());
    const int chain = before.getChainId(modelId(first));
    ASSERT_GE(chain, 0);
    ASSERT_EQ(before.getChainId(modelId(second)), chain);
    // The leader, the members and the lists below are copied out, since the tracker they come from
    // does not stay the current one.
    const ElementId leader = before.getChain(chain)->getLeaderId();
    const IdSet members = before.getChain(chain)->getMemberIds();
    const std::size_t chainCount = before.getChains().size();
    Map<ElementId, std::pair<Arr<ElementId>, Arr<ElementId>>> leaders;
    // The argument true selects the lists stored under the xy names: the followers set as
    // m_xyFollowers below are read back through getFollowers(true).
    for (const auto& [id, data] : before.getAutofixMap()) {
        leaders[id] = {{data.getLeaders(true).begin(), data.getLeaders(true).end()},
                       {data.getFollowers(true).begin(), data.getFollowers(true).end()}};
    }
    ASSERT_FALSE(leaders.empty());

    // The support tracker held them once, with an entry under a negative key that no element has, and one under an
    // element that autofix never visits, which only the move can bring over, and which a damaged file gives with its
    // followers out of order and one twice.
    StoredDocument file(doc());
    file.setUpgradeNumber(1954);
    const ElementId autofixId = getAnalyticalAutofixTrackerId(doc());
    StoredValue autofixMap = file.element(autofixId)["m_autofixMap"];
    // Both made-up entries are copied from entry 0 before anything is inserted, because the stray
    // one then takes that place.
    StoredValue stray = autofixMap[0];
    stray[0] = StoredValue(ElementId(-2));
    StoredValue kept = autofixMap[0];
    kept[0] = StoredValue(type);
    // Second, first, second has to come back as first, second.
    kept[1].object().set("m_xyFollowers", Arr<ElementId>{modelId(second), modelId(first), modelId(second)});
    autofixMap.items().insert(autofixMap.items().begin(), stray);
    autofixMap.items().push_back(kept);
    StoredObject& supports = file.element(getAnalyticalSupportTrackerId(doc()));
    supports.set("m_autofixMap", autofixMap);
    supports.set("m_oaChains", file.element(autofixId)["m_oaChains"]);
    file.removeElement(autofixId);
    const IdSet walls{modelId(first), modelId(second)};
    // The kept entry was copied from the first one and so shares its leaders. The right side is
    // evaluated before leaders[type] adds its own entry, so begin() still means the first of the
    // recorded ones.
    leaders[type] = {leaders.begin()->second.first, Arr<ElementId>(walls.begin(), walls.end())};
    continueWith(file.open());

    const AnalyticalAutofixTracker& after = *getAnalyticalAutofixTracker(doc());
    // The wall type's entry is counted and the one under -2 is not, so the size shows that the
    // stray was dropped.
    EXPECT_EQ(after.getAutofixMap().size(), leaders.size());
    EXPECT_EQ(after.getAnalyticalLeaderData(ElementId(-2)), nullptr);
    for (const auto& [id, expected] : leaders) {
        const AnalyticalLeaderData* data = after.getAnalyticalLeaderData(id);
        ASSERT_NE(data, nullptr) << id;
        // The comparison goes element by element, so the order of the ids counts as well.
        EXPECT_TRUE(std::ranges::equal(data->getLeaders(true), expected.first)) << id;
        EXPECT_TRUE(std::ranges::equal(data->getFollowers(true), expected.second)) << id;
    }
    ASSERT_EQ(after.getChains().size(), chainCount);
    // The chain number itself is kept, so ids noted before the move still lead to the same chain.
    EXPECT_EQ(after.getChainId(modelId(first)), chain);
    EXPECT_EQ(after.getChainId(modelId(second)), chain);
    EXPECT_EQ(after.getChain(chain)->getLeaderId(), leader);
    EXPECT_EQ(after.getChain(chain)->getMemberIds(), members);
    EXPECT_TRUE(getAnalyticalSupportTracker(doc())->getChains().empty());
}

}  // namespace
}  // namespace trabeon
