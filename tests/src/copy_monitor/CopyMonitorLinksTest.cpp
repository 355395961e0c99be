/*
 * Tests how a project keeps track of its links: where a link and its nested links lie, which
 * settings belong to which link, and what depends on elements seen through a link. The registry of
 * links and settings is driven through sessions, through deletion and undo, through a merge with a
 * second version, and through stored files that are altered before they are opened. Altered files
 * stand for older or damaged documents, and the tests then read what opening them made. Unlike the
 * copying tests, each test here places its own links, because their number, order and placement
 * matter.
 */
#include <cmath>
#include <numbers>

#include "app/Building.h"
#include "app/SpanSymbols.h"
#include "app/Views.h"
#include "database/Transaction.h"
#include "database/files/StoredDocument.h"
#include "database/ids/ParamId.h"
#include "database/links/HostOrLinkElementId.h"
#include "database/modules/DLLAccess_Trabeon.h"
#include "essentials/copywatch/ProjectCopySettingsElem.h"
#include "essentials/links/BlmLink.h"
#include "span_symbols/SpanDirectionSymbol.h"
#include "src/copy_monitor/CopyMonitorTest.h"

namespace trabeon {
namespace {

using CopyMonitorLinks = CopyMonitorTest;

TEST_F(CopyMonitorLinks, APickThroughALinkStopsResolvingWhenItsElementIsGone) {
    const ElementId link = linkIt();
    const Pick pick = project.get<BlmLinkInstance>(link).makePickThrough(linkedGridA);
    EXPECT_EQ(resolveLinkedPick(project, pick), linkedGridA);
    // The pick was made while the grid existed and is not told of the deletion. The grid is looked
    // up when the pick is resolved, so that is where the failure shows.
    linked.remove(linkedGridA);
    EXPECT_THROW(resolveLinkedPick(project, pick), ArgumentException);
}

TEST_F(CopyMonitorLinks, ANestedLinkLiesWhereTheOuterOnePutsIt) {
    const ElementId outer = linkIt();
    Project inner = app.newProject();
    // The nested shift of (5, 0, 0) is in the outer model's axes. The outer link turns it to (0,
    // 5, 0) and adds its own origin (100, 0, 2), which gives (100, 5, 2).
    const ElementId nested = linkNestedModel(project, outer, inner, Trf::translation({5, 0, 0}));
    EXPECT_FALSE(project.get<BlmLinkInstance>(nested).isTopLevel());
    EXPECT_TRUE(isNear(project.get<BlmLinkInstance>(nested).getTotalTrf().origin, {100, 5, 2}));
    // Only the outer link is moved, so the nested one's height of 3 has to come from combining
    // both placements anew.
    project.move(outer, {0, 0, 1});
    EXPECT_TRUE(isNear(project.get<BlmLinkInstance>(nested).getTotalTrf().origin, {100, 5, 3}));
    project.remove(outer);
    EXPECT_FALSE(project.contains(nested));
}

TEST_F(CopyMonitorLinks, TemporaryLinksNestAndEndInTurn) {
    const ElementId first = linkIt();
    const ElementId second = linkIt();
    const ElementId third = linkIt();
    startCopyMonitor(project, first);
    {
        // Each setter puts back the link that was current before it when its scope ends. The
        // braces therefore matter: the inner one must end first, to return to the second link and
        // then to the session's own.
        const CopyWatchModeMgr::TempLinkIdSetter outer(doc(), second);
        {
            const CopyWatchModeMgr::TempLinkIdSetter inner(doc(), third);
            EXPECT_EQ(CopyWatchModeMgr::getCurrentLinkId(doc()), third);
            EXPECT_EQ(CopyWatchModeMgr::getCurrentCopyWatchProperties(doc())->getLinkId(), third);
        }
        EXPECT_EQ(CopyWatchModeMgr::getCurrentLinkId(doc()), second);
    }
    EXPECT_EQ(CopyWatchModeMgr::getCurrentLinkId(doc()), first);
    finishCopyMonitor(project);
}

TEST_F(CopyMonitorLinks, AFileWhoseLinksDoNotMatchTheirSettingsIsRefusedAsDamaged) {
    linkIt();
    StoredDocument file(doc());
    // Drops the last settings from one of two lists that go together, leaving a link without its
    // partner. Opening must refuse this and not pair links with the wrong settings.
    file.record<CopyWatchModeMgr>()["m_linkCopyWatchProps"].items().pop_back();
    EXPECT_THROW(file.open(), FileException);
}

TEST_F(CopyMonitorLinks, AnOldDocumentGetsItsRuleKeysManagerAndLinkSettings) {
    const ElementId mainLink = linkIt();
    const ElementId optionLink = linkModel(project, linked, placement(), addDesignOption(project, "Option"));
    const ElementId grid = addGrid(project, "C", {0, 0, 0}, {10, 0, 0});
    const ElementId watch = project.edit("Watch", [&] {
        // The watch hangs on settings that belong to no link, so removing the main link's settings
        // from the file below does not touch it.
        auto& ownSettings = doc().addElement(CopyWatchProperties::create(doc(), kInvalidId));
        const Arr<WatchedQuantity> rules{WatchedQuantity::place, WatchedQuantity::elevation, WatchedQuantity::name};
        return doc().addElement(WatchElem::create(doc(), ownSettings, grid, Pick(grid), rules)).getId();
    });
    StoredDocument file(doc());
    file.setUpgradeNumber(1300);
    for (StoredObject* rule : file.objects<WatchRule>()) {
        // Sets every key to the same invalid value, so the keys found after opening can only have
        // been given by the upgrade.
        rule->set("m_key", -1);
    }
    file.removeElement(copySettingsOf(project, mainLink));
    // With the whole record gone, the upgrade has to build the registry from the links that it
    // finds in the document.
    file.removeRecord<CopyWatchModeMgr>();
    continueWith(file.open());

    const auto& upgraded = project.get<WatchElem>(watch);
    ASSERT_EQ(upgraded.getNumWatchRules(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(upgraded.getWatchRule(i).getKey(), i);
    }
    // The three rules got the keys 0, 1 and 2, so the next must be 3; a lower number would hand
    // out a key already in use.
    EXPECT_EQ(upgraded.getCell<MonitorRelationshipCell>()->getNextKey(), 3);
    ASSERT_NE(getCopyWatchModeMgr(doc()), nullptr);
    EXPECT_NE(ProjectCopySettingsElem::find(doc()), nullptr);
    const ElementId settingsId = copySettingsOf(project, mainLink);
    ASSERT_TRUE(settingsId.isValid());
    EXPECT_EQ(project.get<CopyWatchProperties>(settingsId).getLinkId(), mainLink);
    // A link in a design option gets no settings from the upgrade; only the main model's link
    // does.
    EXPECT_FALSE(copySettingsOf(project, optionLink).isValid());
}

TEST_F(CopyMonitorLinks, AnOldDocumentGivesSettingsOnlyToTheLinksThatLackThem) {
    const ElementId kept = linkIt();
    const ElementId keptSettings = copySettingsOf(project, kept);
    const ElementId bare = linkIt();
    StoredDocument file(doc());
    file.setUpgradeNumber(2000);
    file.removeElement(copySettingsOf(project, bare));
    // The link placed last is the last item in both lists. Both are shortened, so they still match
    // and the file opens, unlike one where a single list is cut.
    for (const char* registry : {"m_linkDocIds", "m_linkCopyWatchProps"}) {
        file.record<CopyWatchModeMgr>()[registry].items().pop_back();
    }
    continueWith(file.open());

    // The link that had settings keeps the very same element, and the total of two shows that no
    // second one was made for it.
    EXPECT_EQ(copySettingsOf(project, kept), keptSettings);
    const ElementId made = copySettingsOf(project, bare);
    ASSERT_TRUE(made.isValid());
    EXPECT_EQ(project.get<CopyWatchProperties>(made).getLinkId(), bare);
    EXPECT_EQ(count<CopyWatchProperties>(), 2u);
}

// Another version of the document, which a merge of two versions of one model brings, has deleted one link and
// registered others.
TEST_F(CopyMonitorLinks, AMergeTakesEachLinkOfTheOtherVersionOnce) {
    const ElementId gone = linkIt();
    const ElementId both = linkIt();
    const ElementId bothSettings = copySettingsOf(project, both);
    // The second version is opened from the stored first one, so both links and their settings
    // have the same ids in the two documents.
    const Owner<ADocument> version = StoredDocument(doc()).open();
    ElementId added;
    ElementId refused;
    {
        Transaction transaction(*version, "Link twice");
        version->deleteElements({gone});
        const ElementId symbolId = version->require<BlmLinkInstance>(both).getTypeId();
        added = BlmLinkInstance::create(*version, symbolId, placement()).getId();
        refused = BlmLinkInstance::create(*version, symbolId, placement()).getId();
        // Also registers settings that belong to no link, so that the merge has such a case to
        // take over.
        getCopyWatchModeMgrForWrite(*version)->createAddCopyWatchPropsIfNeeded(*version, kInvalidId);
        transaction.commit();
    }
    const CopyWatchModeMgr& other = *getCopyWatchModeMgr(*version);

    project.edit("Merge", [&] {
        // Gets the links deleted in the other version, that version's registry, and the settings
        // that must not be taken over. Only the registry is merged here; the link elements
        // themselves are not brought along.
        getCopyWatchModeMgrForWrite(doc())->mergeIntoSelf(IdSet{gone}, &other,
                                                          IdSet{other.findCopyWatchProps(refused)});
    });
    EXPECT_FALSE(copySettingsOf(project, gone).isValid());
    // Both versions know this link, and the project's own settings stay in force.
    EXPECT_EQ(copySettingsOf(project, both), bothSettings);
    EXPECT_EQ(copySettingsOf(project, added), other.findCopyWatchProps(added));
    EXPECT_FALSE(copySettingsOf(project, refused).isValid());
    EXPECT_EQ(copySettingsOf(project, kInvalidId), other.findCopyWatchProps(kInvalidId));
    StoredDocument file(doc());
    // The two are the link known to both versions and the added one. Settings without a link were
    // merged too, but they are not counted in this list.
    EXPECT_EQ(file.record<CopyWatchModeMgr>()["m_linkDocIds"].items().size(), 2u);
    project.undo();
    EXPECT_TRUE(copySettingsOf(project, gone).isValid());
    EXPECT_FALSE(copySettingsOf(project, added).isValid());
}

TEST_F(CopyMonitorLinks, ASpanSymbolOnALinkedFloorFollowsTheLink) {
    const ElementId floor = placeFloor(linked, addFloorType(linked, "Slab", 0.5), XYZ{0, 0, 0}, XYZ{20, 10, 0});
    const ElementId link = linkIt();
    const ElementId plan = addPlan(project, level0);
    setViewScale(project, plan, 0.01);
    // The head at (96, 5) in the project is (5, 4) in the linked model, on a floor that reaches
    // from 0 to 20 and from 0 to 10.
    const ElementId symbol = placeSpanSymbol(project, plan, HostOrLinkElementId(link, ForeignElemRef(floor)),
                                             addSpanSymbolType(project), XYZ{96, 5, 0});
    const auto& placed = project.get<SpanDirectionSymbol>(symbol);
    // The floor spans along the linked model's x axis, which the link turns by a quarter.
    EXPECT_NEAR(placed.getSpanDirectionAngle(), std::numbers::pi / 2, 1e-9);
    EXPECT_FALSE(placed.isParameterModifiable(ParamId::spanSymbolAngle));
    // Distances from the head to the floor's edges, on paper at 1:100: across the span 6 and 4,
    // along it 5 and 15, so 6 becomes 0.06.
    const Arr<double> extents{0.06, 0.04, 0.05, 0.15};
    const auto readExtents = [&] {
        Arr<double> values;
        for (const ElementId paramId : SpanDirectionSymbol::kExtentParams) {
            values.push_back(project.parameter(symbol, paramId).asDouble());
        }
        return values;
    };
    for (std::size_t i = 0; i < extents.size(); ++i) {
        EXPECT_NEAR(readExtents()[i], extents[i], 1e-9) << i;
    }
    // The head goes from 96 to 103 with the link. The floor moves by the same amount, so the
    // distances to its edges must not change.
    project.move(link, {7, 0, 0});
    EXPECT_TRUE(isNear(placed.getHeadPos().withZ(0), {103, 5, 0}));
    for (std::size_t i = 0; i < extents.size(); ++i) {
        EXPECT_NEAR(readExtents()[i], extents[i], 1e-9) << i;
    }
    // Without its model the floor cannot be found: the symbol keeps what it had, and nothing is reported.
    unloadLink(project, link);
    for (std::size_t i = 0; i < extents.size(); ++i) {
        EXPECT_NEAR(readExtents()[i], extents[i], 1e-9) << i;
    }
}

// A mirroring link turns the floor's outline the other way round, which the fit must not take for an entry.
TEST_F(CopyMonitorLinks, ASpanSymbolOnAFloorInAMirroredLinkReachesAsOnTheSameFloorHere) {
    const ElementId linkedFloor = placeFloor(linked, addFloorType(linked, "Slab", 0.5), XYZ{0, 0, 0}, XYZ{20, 10, 0});
    // The mirror plane stands at x = 50, so x becomes 100 - x and the linked floor from 0 to 20
    // lands on 80 to 100. The local floor below covers the same ground, which lets both symbols
    // share one head position and one set of expected values.
    const ElementId link = linkModel(project, linked, Trf::mirror({50, 0, 0}, {1, 0, 0}));
    const ElementId localFloor =
        placeFloor(project, addFloorType(project, "Slab", 0.5), XYZ{80, 0, 0}, XYZ{100, 10, 0});
    const ElementId plan = addPlan(project, level0);
    setViewScale(project, plan, 0.01);
    const ElementId type = addSpanSymbolType(project);
    // Cross extents first, then span extents: 5 and 10 from the middle of a floor 20 by 10, at 1:100.
    const Arr<double> extents{0.05, 0.05, 0.10, 0.10};
    for (const HostOrLinkElementId& floor :
         {HostOrLinkElementId(localFloor), HostOrLinkElementId(link, ForeignElemRef(linkedFloor))}) {
        const ElementId symbol = placeSpanSymbol(project, plan, floor, type, XYZ{90, 5, 0});
        for (std::size_t i = 0; i < extents.size(); ++i) {
            EXPECT_NEAR(project.parameter(symbol, SpanDirectionSymbol::kExtentParams[i]).asDouble(), extents[i], 1e-9)
                << floor.isInLink() << i;
        }
    }
}

TEST_F(CopyMonitorLinks, TheInterfaceAnswersForLinksAndCurvedDatumsOnly) {
    const ElementId link = linkIt();
    DLLAccess_Trabeon& module = DLLAccess_Trabeon::getInstance();
    Pick pick(level0);
    EXPECT_EQ(module.getLinkedElementPick(project.get(level0), linkedGridA, pick), Err::Failed);
    // A refused call leaves the caller's pick as it was.
    EXPECT_EQ(pick, Pick(level0));
    EXPECT_EQ(module.getLinkedElementPick(project.get(link), linkedGridA, pick), Err::Ok);
    EXPECT_TRUE(pick.isLinkPick());
    EXPECT_EQ(resolveLinkedPick(project, pick), linkedGridA);

    const ElementId arc = addArcGrid(project, "R", {0, 0, 0}, 10, 0, std::numbers::pi / 2);
    XYZ middle;
    EXPECT_FALSE(module.getCurvedDatumPlaneMidPoint(project.get(level0), middle));
    ASSERT_TRUE(module.getCurvedDatumPlaneMidPoint(project.get(arc), middle));
    // The arc has a radius of 10 and runs from 0 to a quarter turn, so its middle lies at 45
    // degrees, where x and y are equal, about 7.07 each. Checking the distance and the equality
    // together fixes the point.
    EXPECT_NEAR(std::hypot(middle.x, middle.y), 10, 1e-9);
    EXPECT_NEAR(middle.x, middle.y, 1e-9);
    // A level is not an instance, so it has no origin to give.
    EXPECT_FALSE(module.getInstanceTrfOrigin(doc(), level0, middle));
}

TEST_F(CopyMonitorLinks, EachSideFindsTheWatchesThatTheOtherKeepsOnIt) {
    const ElementId link = linkIt();
    startCopyMonitor(project, link);
    copyFromLink(project, {linkedGridA});
    finishCopyMonitor(project);
    // Now each document links the other. The project watches a linked grid, and the linked model
    // watches a level of the project, so each side has exactly one watch and a mix-up would show
    // in the ids.
    const ElementId back = linkModel(linked, project, {});
    startCopyMonitor(linked, back);
    const Arr<ElementId> keptByLinked = copyFromLink(linked, {level30});
    finishCopyMonitor(linked);

    Arr<ElementId> watches;
    // The first two calls ask for the project's own watches, once by the link and once by the
    // document it shows, and must agree.
    EXPECT_EQ(getWatchElemsFromADocForLink(doc(), link, watches), 1);
    EXPECT_EQ(watches, doc().getIdsOfClass(WatchElem::kClass));
    EXPECT_EQ(getWatchElemsFromADoc(doc(), &linked.document(), watches), 1);
    EXPECT_EQ(watches, doc().getIdsOfClass(WatchElem::kClass));
    startCopyMonitor(project, link);
    const ADocument* other = nullptr;
    // This call turns the question round: within a session it gives the watches that the linked
    // document keeps on this one, along with that document.
    EXPECT_EQ(getWatchElemsFromCurrentLink(doc(), &other, watches), 1);
    EXPECT_EQ(other, &linked.document());
    EXPECT_EQ(watches, keptByLinked);
    Trf trf;
    EXPECT_EQ(getOtherDocumentAndTrf(doc(), &other, &trf), Err::Ok);
    EXPECT_TRUE(trf.isAlmostEqual(placement()));
    cancelCopyMonitor(project);
    // Without a session there is no other side, so the call reports that there was nothing to do
    // and hands back the document itself.
    EXPECT_EQ(getOtherDocumentAndTrf(doc(), &other, &trf), Err::NothingToDo);
    EXPECT_EQ(other, &doc());
}

TEST_F(CopyMonitorLinks, DeletingOnlyTheSettingsTakesTheLinkOutOfTheRegistry) {
    const ElementId link = linkIt();
    project.remove(copySettingsOf(project, link));
    EXPECT_TRUE(project.contains(link));
    EXPECT_FALSE(copySettingsOf(project, link).isValid());
    // Starting a session makes up for the missing settings. Cancelling takes back what the session
    // did, so the link ends without settings again.
    startCopyMonitor(project, link);
    EXPECT_TRUE(copySettingsOf(project, link).isValid());
    cancelCopyMonitor(project);
    EXPECT_FALSE(copySettingsOf(project, link).isValid());
}

}  // namespace
}  // namespace trabeon
