/*
 * Tests what copying through a link leaves in the project: the copies, the watches that tie them
 * to their originals, and the settings kept for the link. A test prepares elements in the linked
 * model, starts a session, copies by linked ids, and then reads the project's elements, the link's
 * settings or the session's type map. Linked ids and project ids belong to different documents, so
 * settings are asked with a pick through the link and never with the bare linked id. Some checks
 * run after the session ends, or after the link is reloaded or unloaded, because settings outlast
 * a session while the type map does not.
 */
#include "app/Building.h"
#include "building/floors/Floor.h"
#include "building/walls/VWall.h"
#include "database/ids/ParamId.h"
#include "database/regeneration/RegenObserver.h"
#include "database/storage/ESSchemaStorage.h"
#include "essentials/links/BlmLink.h"
#include "families/types/FamilySymbol.h"
#include "geometry/curves/GCurve.h"
#include "src/copy_monitor/CopyMonitorTest.h"

namespace trabeon {
namespace {

// The link is placed before a test's body runs, so types that a test adds to the linked model are
// newer than the link.
class CopyMonitorCopying : public CopyMonitorTest {
protected:
    Pick throughLink(ElementId linkedId) const { return project.get<BlmLinkInstance>(link).makePickThrough(linkedId); }
    // Looks the settings up anew at each call, so the answer also holds after a deletion, an undo
    // or a reload.
    bool hasTypeEntry(ElementId linkedTypeId) {
        return doc()
            .require<CopyWatchProperties>(copySettingsOf(project, link))
            .getTypeCopyMap()
            .contains(throughLink(linkedTypeId));
    }
    ElementId typeOf(ElementId id) const { return project.get(id).getTypeId(); }
    const CopyWatchModeMgr& manager() const { return *getCopyWatchModeMgr(project.document()); }

    const ElementId link = linkIt();
};

TEST_F(CopyMonitorCopying, ATypeIsCopiedOncePerSessionAndAgainWhenItWasDeleted) {
    const ElementId second = placeColumn(linked, linkedColumnType, {20, 0, 0}, {linkedLevel0, linkedLevel20});
    const ElementId third = placeColumn(linked, linkedColumnType, {30, 0, 0}, {linkedLevel0, linkedLevel20});
    const ElementId fourth = placeColumn(linked, linkedColumnType, {40, 0, 0}, {linkedLevel0, linkedLevel20});
    startCopyMonitor(project, link);
    // Two columns of one linked type in a single batch must share one copied type, which the
    // session's map then records under the linked type's id.
    copyFromLink(project, {linkedColumn, second});
    ASSERT_EQ(columns().size(), 2u);
    const ElementId copiedType = typeOf(columns()[0]->getId());
    EXPECT_EQ(typeOf(columns()[1]->getId()), copiedType);
    EXPECT_EQ(project.get<FamilySymbol>(copiedType).getName(), linked.get(linkedColumnType).getName());
    EXPECT_EQ(manager().getTypeMapInSession(), (Map<ElementId, ElementId>{{linkedColumnType, copiedType}}));

    // Deleting the type takes both columns with it and leaves the session running. The next copy
    // must not reuse the dead id, so it makes a new type.
    project.remove(copiedType);
    EXPECT_TRUE(columns().empty());
    copyFromLink(project, {third});
    ASSERT_EQ(columns().size(), 1u);
    const ElementId copiedAgain = typeOf(columns()[0]->getId());
    EXPECT_NE(copiedAgain, copiedType);
    EXPECT_TRUE(project.contains(copiedAgain));
    finishCopyMonitor(project);
    EXPECT_TRUE(manager().getTypeMapInSession().empty());

    // The first session's map was emptied when it finished, yet the fourth column gets the type
    // that the third brought. A new session therefore finds an earlier copy without that map.
    startCopyMonitor(project, link);
    copyFromLink(project, {fourth});
    finishCopyMonitor(project);
    ASSERT_EQ(columns().size(), 2u);
    EXPECT_EQ(typeOf(columns()[1]->getId()), copiedAgain);
}

TEST_F(CopyMonitorCopying, ReloadingBringsTheSettingsUpToDateAndKeepsTheUsersChoices) {
    const ElementId spare = addRectangularType(linked, MemberKind::Column, 2, 2);
    const ElementId hostType = addRectangularType(project, MemberKind::Column, 3, 3);
    startCopyMonitor(project, link);
    // The spare type was added after the link was placed; starting the session gives it an entry.
    EXPECT_TRUE(hasTypeEntry(spare));
    EXPECT_EQ(settings().getParameterValue(ParamId::copySplitColumnsByLevels), ParameterValue(0));
    mapCopyType(project, linkedColumnType, hostType);
    copyFromLink(project, {linkedGridA});
    finishCopyMonitor(project);

    const ElementId extra = addRectangularType(linked, MemberKind::Column, 4, 4);
    // One linked type comes and one goes between the sessions, and the copied grid's original goes
    // too.
    linked.remove(IdSet{spare, linkedGridA});
    reloadLink(project, link);
    startCopyMonitor(project, link);
    EXPECT_TRUE(hasTypeEntry(extra));
    EXPECT_FALSE(hasTypeEntry(spare));
    // The two entries are those of the linked column type and of the extra one. The grid's entry
    // is gone with its original, while the mapping to the project's own type survives the reload.
    EXPECT_EQ(settings().getTypeCopyMap().size(), 2u);
    EXPECT_TRUE(settings().getCopiedElemsMap().empty());
    EXPECT_EQ(settings().getCopyTypeFor(throughLink(linkedColumnType)), hostType);
    finishCopyMonitor(project);

    const ElementId gone = addRectangularType(linked, MemberKind::Column, 5, 5);
    reloadLink(project, link);
    // No session is running here: the reload alone brings the entry.
    EXPECT_TRUE(hasTypeEntry(gone));
    linked.remove(gone);
    // With the model unloaded, starting a session must not take its types for deleted, so the
    // entry stays although the type is already gone from the linked model.
    unloadLink(project, link);
    startCopyMonitor(project, link);
    EXPECT_TRUE(hasTypeEntry(gone));
    cancelCopyMonitor(project);
}

TEST_F(CopyMonitorCopying, AColumnOfTheMappedTypeTakesTheProjectsType) {
    const ElementId hostType = addRectangularType(project, MemberKind::Column, 3, 3);
    startCopyMonitor(project, link);
    // The mapping has to be in place before the copy, which otherwise brings the linked type
    // itself.
    mapCopyType(project, linkedColumnType, hostType);
    copyFromLink(project, {linkedColumn});
    finishCopyMonitor(project);
    ASSERT_EQ(columns().size(), 1u);
    EXPECT_EQ(typeOf(columns()[0]->getId()), hostType);
}

TEST_F(CopyMonitorCopying, DeletingTheMappedTypeDropsItsEntryUntilUndone) {
    const ElementId spare = addRectangularType(linked, MemberKind::Column, 2, 2);
    const ElementId hostType = addRectangularType(project, MemberKind::Column, 3, 3);
    startCopyMonitor(project, link);
    mapCopyType(project, linkedColumnType, hostType);
    copyFromLink(project, {linkedColumn});
    finishCopyMonitor(project);
    const auto copyTypeOf = [&](ElementId linkedTypeId) {
        return doc()
            .require<CopyWatchProperties>(copySettingsOf(project, link))
            .getCopyTypeFor(throughLink(linkedTypeId));
    };

    // Only the entry that pointed to the deleted type is dropped. The spare type's entry stays,
    // and one undo brings back both the type and the mapping.
    project.remove(hostType);
    EXPECT_FALSE(hasTypeEntry(linkedColumnType));
    EXPECT_TRUE(hasTypeEntry(spare));
    project.undo();
    EXPECT_EQ(copyTypeOf(linkedColumnType), hostType);

    // After a second deletion a new session gives the linked type an entry again, but one that no
    // longer names the deleted type.
    project.remove(hostType);
    startCopyMonitor(project, link);
    ASSERT_TRUE(hasTypeEntry(linkedColumnType));
    EXPECT_NE(copyTypeOf(linkedColumnType), hostType);
    cancelCopyMonitor(project);
}

TEST_F(CopyMonitorCopying, AColumnFindsNoLevelToStandOnInAProjectWithoutLevels) {
    project.remove(IdSet{level0, level10, level20, level30});
    startCopyMonitor(project, link);
    // The warning is announced before the copy that raises it. The refusal leaves the session
    // open, so it is still finished in the ordinary way, and no column may remain.
    expectDebugWarning("Can't find level");
    EXPECT_TRUE(refuses<InvalidOperationException>([&] { copyFromLink(project, {linkedColumn}); }));
    finishCopyMonitor(project);
    EXPECT_TRUE(columns().empty());
}

TEST_F(CopyMonitorCopying, WallsAndFloorsAreCopiedThroughTheLink) {
    const ElementId wall = placeWall(linked, addWallType(linked, "Wall", 1), XYZ{0, 0, 0}, XYZ{20, 0, 0}, 10.0);
    const ElementId floor = placeFloor(linked, addFloorType(linked, "Slab", 0.5), XYZ{0, 0, 0}, XYZ{20, 10, 0});
    startCopyMonitor(project, link);
    const Arr<ElementId> watches = copyFromLink(project, {wall, floor});
    finishCopyMonitor(project);
    EXPECT_EQ(watches.size(), 2u);

    ASSERT_EQ(count<VWall>(), 1u);
    const GCurve& path = doc().getAll<VWall>().front()->getPathCurve();
    // The link turns the model a quarter about the vertical and shifts it by 100 along x, so a
    // linked point (x, y) lands at (100 - y, x). The wall's end (20, 0) comes to (100, 20), and
    // the floor of 20 by 10 covers x from 90 to 100 and y from 0 to 20. Heights are set to 0
    // because only the plan position is compared.
    EXPECT_TRUE(isNear(path.getEnd(0).withZ(0), {100, 0, 0}));
    EXPECT_TRUE(isNear(path.getEnd(1).withZ(0), {100, 20, 0}));
    ASSERT_EQ(count<Floor>(), 1u);
    const Outline box = doc().getAll<Floor>().front()->getBoundingBox();
    EXPECT_TRUE(isNear(box.min.withZ(0), {90, 0, 0}));
    EXPECT_TRUE(isNear(box.max.withZ(0), {100, 20, 0}));
    for (const WatchElem* watch : doc().getAll<WatchElem>()) {
        EXPECT_TRUE(project.contains(watch->getCopyId()));
        // Each watch must name the original of its own copy, so the wall's and the floor's must
        // not be swapped.
        EXPECT_EQ(watch->getOriginal().getLinkedPick().getElementId(),
                  doc().getAll<VWall>().front()->getId() == watch->getCopyId() ? wall : floor);
    }
}

TEST_F(CopyMonitorCopying, ABatchRegeneratesAsOftenHoweverManyElementsItCopies) {
    Arr<ElementId> grids;
    for (int i = 0; i < 12; ++i) {
        grids.push_back(addGrid(linked, "G" + std::to_string(i), {40.0 + i, -10, 0}, {40.0 + i, 30, 0}));
    }
    startCopyMonitor(project, link);
    // The trace begins after the session has started, so the passes of starting it are not
    // counted.
    StepTrace trace(doc());
    copyFromLink(project, {linkedGridA});
    const int passesForOne = trace.getPassCount();
    // Cleared so that the second count covers the twelve grids alone. An equal count shows that
    // the batch regenerates as a whole and not once for each element.
    trace.clear();
    copyFromLink(project, grids);
    EXPECT_EQ(trace.getPassCount(), passesForOne);
    // One watch from the first copy and twelve from the batch.
    EXPECT_EQ(count<WatchElem>(), 13u);
    finishCopyMonitor(project);
}

TEST_F(CopyMonitorCopying, ACopyBringsTheDataOfItsOriginalWithItsSchemasBlockingFlags) {
    const GUIDvalue schema{"5A1C7E00-0000-4000-8000-0000000000C1"};
    linked.edit("Grid data", [&] {
        // The schema is added to the linked document only, so finding it in the project later
        // proves that the copy brought it.
        ESSchemaStorage::addSchema(linked.document(), {.guid = schema, .name = "Survey", .blocksWriting = true});
        ESSchemaStorage::setEntity(linked.document().require(linkedGridA), schema, "checked");
    });
    startCopyMonitor(project, link);
    copyFromLink(project, {linkedGridA});
    finishCopyMonitor(project);
    const ElementId copy = doc().getAll<WatchElem>().front()->getCopyId();
    EXPECT_EQ(*ESSchemaStorage::getEntity(project.get(copy), schema), "checked");
    ASSERT_NE(ESSchema::lookup(doc(), schema), nullptr);
    EXPECT_TRUE(ESSchema::lookup(doc(), schema)->blocksWriting);
    // This flag was left unset in the linked document and must not be turned on along with the
    // other.
    EXPECT_FALSE(ESSchema::lookup(doc(), schema)->blocksReading);
}

TEST_F(CopyMonitorCopying, DeletingACopyTakesItsWatchAndItsEntry) {
    startCopyMonitor(project, link);
    copyFromLink(project, {linkedGridA, linkedGridB});
    const ElementId copy = doc().getAll<WatchElem>().front()->getCopyId();
    // The first watch belongs to the first grid, as the check of that grid's entry below confirms.
    // Watch and entry must go together: an entry left behind would still report the grid as
    // copied.
    project.remove(copy);
    EXPECT_EQ(count<WatchElem>(), 1u);
    EXPECT_EQ(settings().getCopiedElemsMap().size(), 1u);
    EXPECT_FALSE(settings().isElementAlreadyCopied(throughLink(linkedGridA)));
    copyFromLink(project, {linkedGridA});
    EXPECT_EQ(count<WatchElem>(), 2u);
    finishCopyMonitor(project);
}

}  // namespace
}  // namespace trabeon
