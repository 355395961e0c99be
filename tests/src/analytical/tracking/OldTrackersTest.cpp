// Which documents have the analytical trackers, and what opening makes of missing and stale ones.

#include "analytical/hubs/HubsTracker.h"
#include "analytical/octree/AnalyticalOctree.h"
#include "analytical/supports/AnalyticalSupportInfo.h"
#include "analytical/supports/AnalyticalSupportTracker.h"
#include "columns/StructColumnUserData.h"
#include "database/files/StoredDocument.h"
#include "foundation/DebugModes.h"
#include "framing/StructFramUserData.h"
#include "src/analytical/TrackerTest.h"

namespace trabeon {
namespace {

using namespace AnalyticalTrackUtil;

// Handed to dropUpgrade before a stored file is opened, so that opening has to clear the trackers
// of a document this upgrade has not treated yet.
constexpr char kUpgrade[] = "RemoveFamiliesFromAnalyticalTrackers";

// A tracker that is not there shows up as kInvalidId. However many are absent, the set holds that
// id once, so a single erase leaves just the real ones, and an empty result means that the
// document has none.
IdSet trackerIds(const ADocument& doc) {
    IdSet ids{getAnalyticalSupportTrackerId(doc), getAnalyticalSetTrackerId(doc), getAnalyticalAutofixTrackerId(doc),
              getAnalyticalOctreeTrackerId(doc)};
    ids.erase(kInvalidId);
    return ids;
}

using OldTrackers = TrackerTest;

TEST_F(OldTrackers, MissingOnesAreRecoveredFromTheModel) {
    const IdSet ids{column(10, 10), beam({10, 10, 10}, {300, 10, 10})};
    StoredDocument file(doc());
    // Counted in the open document, which keeps its trackers while the loop takes them out of the
    // stored file. The number is what the reopened document has to reach again.
    const std::size_t numTrackers = trackerIds(doc()).size();
    for (const ElementId id : trackerIds(doc())) {
        file.removeElement(id);
    }
    {
        // The same file is opened twice. With the old model switched off, opening recovers
        // nothing; the mode ends with this block, so the second opening runs with the old model
        // and has to recover the trackers.
        const ScopedDebugMode newModel(DebugModes::EnableOldAnalyticalModel, false);
        EXPECT_EQ(trackerIds(*file.open()), IdSet{});
    }
    continueWith(file.open());
    EXPECT_EQ(trackerIds(doc()).size(), numTrackers);
    // Recovery files both members in the octree at once, so none is left waiting for the octree
    // update, while the support check, which has not run, still has both to do.
    EXPECT_EQ(octree().getElements(), ids);
    EXPECT_EQ(list(AnalyticalSet_SupportCheck), ids);
    EXPECT_EQ(list(AnalyticalSet_OctreeUpdate), IdSet{});

    const ElementId added = column(50, 50);
    EXPECT_TRUE(octreeTracker().isElementInOctree(added));
}

TEST_F(OldTrackers, MissingOnesFindTheSupportsWhereTheSettingsCheckThem) {
    // With the automatic check on, recovery must search for the supports itself and not just queue
    // the members. The girder starts over the post at (0, 0) and its other end, at x = 20, rests
    // on nothing, so exactly one support is expected.
    switchOn(&StructuralSettings::setAnalyticalModelAutoCheckMemberSupports);
    const ElementId post = column(0, 0);
    const ElementId girder = beam({0, 0, 10}, {20, 0, 10});
    StoredDocument file(doc());
    for (const ElementId id : trackerIds(doc())) {
        file.removeElement(id);
    }
    continueWith(file.open());
    const AnalyticalSupportData* carried = getAnalyticalSupportTracker(doc())->getAnalyticalSupportData(girder);
    ASSERT_NE(carried, nullptr);
    ASSERT_EQ(carried->getSupportInfos().size(), 1u);
    EXPECT_EQ(carried->getSupportInfos()[0]->getSupportingElement(), post);
}

TEST_F(OldTrackers, StaleIdsLeaveAllButTheChangedList) {
    const ElementId ordinary = column(10, 10);
    const ElementId inFamily = beam({10, 10, 10}, {30, 10, 10});
    const ElementId missing = column(10, 10, 10, 20);
    // No element is placed for this id. It goes on the changed list alone, to show that this list
    // is not filtered by whether an element exists.
    const ElementId onlyChanged{90000};
    project.edit("Age", [&] {
        sets().addElementToChangedElements(onlyChanged);
        // Added by hand, so that these three lists also hold both ids and have something to lose
        // on opening.
        for (const auto set : {AnalyticalSet_Pinned, AnalyticalSet_WallsBraces, AnalyticalSet_HardPoints}) {
            sets().addElement(set, inFamily);
            sets().addElement(set, missing);
        }
    });
    StoredDocument file(doc());
    // The id in the lists is that of the analytical model, so the physical member goes along with
    // it. The lists in the file still name the model.
    file.dropUpgrade(kUpgrade).removeElement(memberOf(missing)).removeElement(missing);
    // This model stays in the file but now carries a family id, so it has to leave the lists for
    // another reason than the one that is missing.
    file.element(inFamily).set("m_familyId", project.get(beamType).getId());
    // The hubs tracker goes together with its upgrade. Opening must then make one, and not a
    // second.
    file.removeElements<HubsTracker>().dropUpgrade("AddHubsTracker");
    continueWith(file.open());

    EXPECT_EQ(doc().getAll<HubsTracker>().size(), 1u);
    EXPECT_NE(HubsTracker::getHubsTracker(doc()), nullptr);

    EXPECT_EQ(octree().getElements(), IdSet{ordinary});
    // Walks the lists by number, which needs the enumerators from Pinned to HardPoints to be
    // consecutive. A failure prints the number of the list.
    for (int set = AnalyticalSet_Pinned; set <= AnalyticalSet_HardPoints; ++set) {
        const IdSet ids = list(AnalyticalSet_e(set));
        EXPECT_FALSE(ids.contains(inFamily) || ids.contains(missing)) << set;
    }
    EXPECT_EQ(list(AnalyticalSet_Changed), (IdSet{ordinary, onlyChanged}));
    EXPECT_TRUE(list(AnalyticalSet_SupportUpdate).contains(ordinary));
}

TEST_F(OldTrackers, AFamilyLosesItsTrackers) {
    continueWith(app.newProject());
    StoredDocument file(doc());
    // A new project is stored and only its header is changed to a family, so the file holds
    // trackers that a family should not have.
    file.dropUpgrade(kUpgrade).header().kind = DocumentKind::family;
    const Owner<ADocument> family = file.open();
    EXPECT_EQ(trackerIds(*family), IdSet{});
    // The ids come from doc(), which is still the project, since the family is held apart from it.
    // This checks that the tracker elements themselves are gone, not just that the look-up finds
    // none.
    for (const ElementId id : trackerIds(doc())) {
        EXPECT_FALSE(family->isElementValid(id));
    }
}

TEST_F(OldTrackers, ThoseOfADocumentThatNamedPhysicalMembersNameTheirModels) {
    switchOn(&StructuralSettings::setAnalyticalModelAutoCheckMemberSupports);
    const ElementId post = memberOf(column(0, 0));
    const ElementId girder = memberOf(beam({0, 0, 10}, {20, 0, 10}));
    // Leads from model back to member, the reverse of what the upgrade does: asMember uses it to
    // rewrite each stored id to the form it had before the conversion.
    const Map<ElementId, ElementId> memberOfModel{{modelOf(post), post}, {modelOf(girder), girder}};
    const auto asMember = [&](StoredValue& id) { id = StoredValue(memberOfModel.at(id.as<ElementId>())); };

    // Before members had analytical models, the trackers named the members themselves; a level names no member.
    StoredDocument file(doc());
    file.dropUpgrade("ConvertToAnalyticalModels");
    // The member's reference goes as well as the model; otherwise it would name an element that is
    // no longer in the file.
    file.removeElement(modelOf(post)).objectIn<StructColumnUserData>(post).remove("m_analyticalModelId");
    file.removeElement(modelOf(girder)).objectIn<StructFramUserData>(girder).remove("m_analyticalModelId");
    file.element(getAnalyticalSetTrackerId(doc())).set("m_changedElements", IdSet{post, girder, ground});
    StoredObject& octreeContainer = file.element(getAnalyticalOctreeTrackerId(doc()))["m_oOctreeContainer"].object();
    // The octree names its elements twice, as keys of the cell map and as ids in the leaves. Both
    // have to be rewritten, or the file would mix members with models.
    for (StoredValue& entry : octreeContainer["m_cellMap"].items()) {
        asMember(entry[0]);
    }
    for (StoredObject* leaf : file.objects<AnalyticalOctreeLeaf>()) {
        for (StoredValue& id : (*leaf)["m_elementsInCell"].items()) {
            asMember(id);
        }
    }
    StoredValue& supportMap = file.element(getAnalyticalSupportTrackerId(doc()))["m_supportMap"];
    // With an empty map the support half of this test would have nothing to convert.
    ASSERT_FALSE(supportMap.items().empty());
    for (StoredValue& entry : supportMap.items()) {
        asMember(entry[0]);
    }
    for (StoredObject* record : file.objects<AnalyticalSupportInfo>()) {
        asMember((*record)["m_supportingElement"]);
    }
    continueWith(file.open());

    // Asked anew after opening, because the earlier models were taken out of the file. If no
    // models had been made, the ids would be invalid and the comparisons below would mean nothing.
    const IdSet models{modelOf(post), modelOf(girder)};
    ASSERT_FALSE(models.contains(kInvalidId));
    EXPECT_EQ(octree().getElements(), models);
    // Collected from the leaves to check them apart from the cell map. A set, since a member may
    // lie in more than one leaf.
    IdSet filed;
    octree().getOctreeRoot()->forEachLeaf([&](const AnalyticalOctreeLeaf& leaf) {
        filed.insert(leaf.getElementsInCell().begin(), leaf.getElementsInCell().end());
    });
    EXPECT_EQ(filed, models);
    EXPECT_EQ(list(AnalyticalSet_Changed), models);

    const AnalyticalSupportTracker& supports = *getAnalyticalSupportTracker(doc());
    // The entry must have moved to the model's id, not been copied there, and the support it
    // records must name the post's model too.
    EXPECT_EQ(supports.getAnalyticalSupportData(girder), nullptr);
    const AnalyticalSupportData* carried = supports.getAnalyticalSupportData(modelOf(girder));
    ASSERT_NE(carried, nullptr);
    ASSERT_EQ(carried->getSupportInfos().size(), 1u);
    EXPECT_EQ(carried->getSupportInfos()[0]->getSupportingElement(), modelOf(post));
}

// Does without the fixture, so that the mode is set before the application exists and outlasts it.
// Placing, moving, changing a setting and removing each get a chance to create a tracker.
TEST(NewAnalyticalModel, NeedsNoTrackers) {
    const ScopedDebugMode newModel(DebugModes::EnableOldAnalyticalModel, false);
    Application app;
    Project project = app.newProject();
    addLevel(project, "Ground", 0);
    const ElementId id = placeColumn(project, addRectangularType(project, MemberKind::Column, 1, 1), {0, 0, 0}, 10);
    project.move(id, {5, 0, 0});
    changeStructuralSettings(project, [](auto& settings) { settings.setAnalyticalModelHorizontalAutofixTolerance(3); });
    project.remove(id);
    EXPECT_EQ(trackerIds(project.document()), IdSet{});
}

}  // namespace
}  // namespace trabeon
