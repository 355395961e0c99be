/*
 * Checks what a deletion takes along, whom it tells and in what order, and what remains when it
 * fails halfway. The fixture's `erase` runs deleteSelection in a transaction and answers the ids
 * of all that went, which the tests compare with what the surviving blocks and records heard. Some
 * tests make a document state or a record throw in the middle, to see that elements, indexes and
 * records still agree afterwards. After each test the fixture also undoes and redoes every step,
 * so each deletion here is checked in both directions.
 */
#include "database/deletion/Deletion.h"

#include "BlockFixture.h"
#include "database/Setter.h"
#include "database/records/UniqueElementHelper.h"

namespace brelm::blocks {
namespace {

class Deletion : public BlockFixture {
protected:
    IdSet erase(const IdSet& ids) {
        return edit([&] { return deleteSelection(doc, ids); });
    }
    Block& addOn(const IdSet& supportIds) {
        return add<Block>({}, [&](Block& block) { block.supportIds = supportIds; });
    }
};

TEST_F(Deletion, AFailureAsAnElementLeavesTheDocumentKeepsIt) {
    RefusingState& state = doc.getState<RefusingState>();
    const ElementId id = add().getId();
    // Set only after the block is in, so that the first notice counted is the one from the
    // deletion. The state forgets the id as it throws, so the rollback and the fixture's undo can
    // touch the block freely.
    state.refused = id;
    EXPECT_THROW(erase({id}), std::bad_alloc);
    EXPECT_TRUE(doc.isElementValid(id));
}

/// The blocks of the document, which undo does not keep but rebuilds from them.
class LiveBlocksRecord : public AppInfo {
public:
    static const PersistentClass<LiveBlocksRecord, AppInfo> kClass;
    static constexpr AppInfoType kInfoType{911};

    AppInfoType getInfoType() const override { return kInfoType; }
    bool copyAppInfoForUndo() const override { return false; }
    void onElementAddition(ElementId id) override { blocks.insert(id); }
    void onElementDeletion(const Arr<ElementId>& ids) override {
        for (const ElementId id : ids) {
            blocks.erase(id);
        }
    }
    // Removed ids go first and restored ones are looked up after that, so an id found in both sets
    // stays exactly if its element is there now.
    void rebuildAppInfoAfterUndo(const IdSet& restoredIds, const IdSet& removedIds) override {
        for (const ElementId id : removedIds) {
            blocks.erase(id);
        }
        for (const ElementId id : restoredIds) {
            if (getDocument().getElement(id)) {
                blocks.insert(id);
            }
        }
    }

    IdSet blocks;
};

const PersistentClass<LiveBlocksRecord, AppInfo> LiveBlocksRecord::kClass{"LiveBlocksRecord", Version{1}, {}};

/// Hears of a deletion after the record above, and fails once when told to.
class RefusingRecord : public AppInfo {
public:
    static const PersistentClass<RefusingRecord, AppInfo> kClass;
    static constexpr AppInfoType kInfoType{912};

    AppInfoType getInfoType() const override { return kInfoType; }
    bool copyAppInfoForUndo() const override { return false; }
    void onElementDeletion(const Arr<ElementId>&) override {
        // The flag is cleared before the throw, so only one deletion fails and the same test can
        // then delete successfully.
        if (std::exchange(refuse, false)) {
            throw std::bad_alloc();
        }
    }

    bool refuse = false;
};

const PersistentClass<RefusingRecord, AppInfo> RefusingRecord::kClass{"RefusingRecord", Version{1}, {}};

// A record that undo rebuilds from the elements lets go of them as it hears of their deletion. Where the deletion then
// fails before they have gone, the rollback does not restore them, since they never left: the record is rebuilt from
// them instead.
TEST_F(Deletion, ARecordThatLetGoOfElementsWhoseDeletionFailedHasThemBack) {
    // The records are added before the blocks, since a LiveBlocksRecord knows only of the
    // additions it hears.
    LiveBlocksRecord& live = *edit([&] { return doc.getOrAddAppInfo<LiveBlocksRecord>(); });
    RefusingRecord& refusing = *edit([&] { return doc.getOrAddAppInfo<RefusingRecord>(); });
    const ElementId first = add().getId();
    const ElementId second = add().getId();
    ASSERT_EQ(live.blocks, (IdSet{first, second}));
    refusing.refuse = true;
    EXPECT_THROW(erase({first, second}), std::bad_alloc);
    EXPECT_TRUE(doc.isElementValid(first));
    EXPECT_EQ(live.blocks, (IdSet{first, second}));
    // A normal deletion afterwards shows that the rebuilt record still follows the document.
    erase({first});
    EXPECT_EQ(live.blocks, IdSet{second});
}

TEST_F(Deletion, AFailureAsAnElementEntersTheDocumentLeavesNoTraceOfIt) {
    const Arr<ElementId> blocks = doc.getIdsOfClass(ARuntimeClass::of<Block>());
    // The id that the next block will get, so its very first notice is the one that fails.
    const ElementId refused = doc.getNextElementId();
    doc.getState<RefusingState>().refused = refused;
    EXPECT_THROW(add(), std::bad_alloc);
    EXPECT_FALSE(doc.isElementValid(refused));
    EXPECT_EQ(doc.getIdsOfClass(ARuntimeClass::of<Block>()), blocks);
    // The index names no element that is not there.
    const ElementId next = add().getId();
    EXPECT_EQ(doc.getAll<Block>().size(), blocks.size() + 1);
    EXPECT_TRUE(doc.isElementValid(next));
}

// Root, child and grandchild form a chain of hosts. The watcher refers to two of them itself and
// to the third through its cell, and still gets one update that names all three. The stranger
// refers to none of them and hears nothing.
TEST_F(Deletion, WatchersAndTrackersHearOnceOfAllThatGoes) {
    auto& tracker = *edit([&] { return &doc.addElement(std::make_unique<WeightTracker>()); });
    const Block& root = add();
    const Block& child = addHostedBy(root);
    const Block& grandchild = addHostedBy(child);
    const IdSet all{root.getId(), child.getId(), grandchild.getId()};
    Block& watcher = addNextTo({root.getId(), grandchild.getId()});
    const Block& stranger = add();
    edit([&] {
        watcher.addCell(std::make_unique<NoteCell>("note", child.getId()));
        tracker.setWeight(grandchild.getId(), 1);
        tracker.setWeight(stranger.getId(), 2);
    });

    EXPECT_EQ(erase({root.getId()}), all);
    EXPECT_EQ(watcher.updates, Arr<IdSet>{all});
    EXPECT_EQ(watcher.neighbourIds, IdSet{});
    EXPECT_EQ(watcher.getCell<NoteCell>()->getAboutId(), kInvalidId);
    EXPECT_TRUE(stranger.updates.empty());
    EXPECT_EQ(tracker.deletionCount, 1);
    EXPECT_EQ(tracker.getWeights().size(), 1u);
    // An element that is told of every deletion is not asked for its parents at all.
    EXPECT_EQ(tracker.timesAskedForParents, 0);
}

TEST_F(Deletion, TheBlocksOfARowHearOfEachOtherThroughTheSetThatTheyShare) {
    Block& first = add();
    Block& second = add();
    Block& third = add();
    const ElementId a = first.getId();
    const ElementId b = second.getId();
    const ElementId c = third.getId();
    edit([&] {
        const SharedIdSet row{a, b, c};
        for (Block* block : {&first, &second, &third}) {
            setField(*block, block->rowIds, row);
        }
    });
    // A block is in its own row but is not listed as its own child.
    EXPECT_EQ(doc.getChildren(b), (Arr<ElementId>{a, c}));
    EXPECT_TRUE(doc.getChildrenOutsideGroups(b).empty());

    // The survivors hear of 'b' only through the shared set, as they have no other reference to
    // it.
    EXPECT_EQ(erase({b}), IdSet{b});
    EXPECT_EQ(first.updates, Arr<IdSet>{{b}});
    EXPECT_EQ(third.updates, Arr<IdSet>{{b}});
    EXPECT_EQ(first.rowIds.toSet(), (IdSet{a, c}));
    EXPECT_EQ(doc.getChildren(a), Arr<ElementId>{c});

    undoMgr().undo();
    EXPECT_EQ(doc.getChildren(a), (Arr<ElementId>{b, c}));
    EXPECT_EQ(erase({b, c}), (IdSet{b, c}));
    // Alone in its row, the first watches only itself.
    EXPECT_FALSE(doc.hasChildren(a));
}

TEST_F(Deletion, AnElementThatLetsGoOfAnEssentialParentLivesOn) {
    const ElementId first = add().getId();
    const ElementId second = add().getId();
    const Block& carried = addOn({first, second});
    const ElementId carriedId = carried.getId();
    const Block& onTop = addHostedBy(carried);
    const ElementId onTopId = onTop.getId();

    // Only `first` goes: `carried` drops it and stands on `second`. What rests on `carried` is not
    // even updated, since its host survives.
    EXPECT_EQ(erase({first}), IdSet{first});
    EXPECT_EQ(carried.supportIds, IdSet{second});
    EXPECT_TRUE(onTop.updates.empty());
    // Now the last support goes, so `carried` follows it and takes along the block it hosts.
    EXPECT_EQ(erase({second}), (IdSet{second, carriedId, onTopId}));
}

// The ids are root 2, spare 3, carried 4, a block 5 hosted by root, and late 6 hosted by 5.
// `carried` stands on 2, 3 and 6, and 6 goes only because 5 does. Updated as soon as 2 is known to
// go, it would still hold 6 and need a second update; it must wait until {2, 5, 6} is complete.
TEST_F(Deletion, ASurvivorIsUpdatedAfterAllItsParentsThatGo) {
    const Block& root = add();
    const ElementId spare = add().getId();
    Block& carried = addOn({root.getId(), spare});
    const ElementId late = addHostedBy(addHostedBy(root)).getId();
    edit([&] { setField(carried, carried.supportIds, {root.getId(), spare, late}); });

    const IdSet deleted = erase({root.getId()});
    EXPECT_EQ(deleted.size(), 3u);
    EXPECT_EQ(carried.updates, Arr<IdSet>{deleted});
    EXPECT_EQ(carried.supportIds, IdSet{spare});
}

// Each block is hosted by the one before it, and the first by the last, so the deletion must stop
// when it comes back to where it began. A walk that recursed once per block would be 20000 calls
// deep.
TEST_F(Deletion, RingsAndLongChainsGoWhole) {
    constexpr std::size_t kLength = 20000;
    const ElementId firstId = edit([&] {
        Block& first = add();
        const Block* last = &first;
        for (std::size_t i = 1; i < kLength; ++i) {
            last = &addHostedBy(*last);
        }
        setField(first, first.hostId, last->getId());
        return first.getId();
    });
    // Any member will do as a start. The blocks were added one after another, so the first id plus
    // 7 is the eighth block.
    EXPECT_EQ(erase({ElementId{firstId.value() + 7}}).size(), kLength);
}

TEST_F(Deletion, InstancesGoWithTheirTypeAndRecordsCanStillReadThem) {
    add();
    const auto& record = *edit([&] { return doc.getOrAddAppInfo<LogRecord>(); });
    erase({typeId});
    // Neither line ends in "?", so both elements could still be read when the record heard of
    // them. The record came after the block, so no addition is logged.
    EXPECT_EQ(record.log, (Arr<AString>{"deleted 1", "deleted 2"}));
    EXPECT_EQ(doc.getElementCount(), 0u);
}

TEST_F(Deletion, TheChildIndexFollowsEditsAndUndo) {
    const ElementId first = add().getId();
    const ElementId second = add().getId();
    Block& child = addNextTo({first});
    const Arr<ElementId> onlyChild{child.getId()};

    edit([&] {
        child.preTouchElement();
        // Asks the index between the pre-touch and the write, when the old neighbours still hold.
        // The index must not settle on that answer, as the field changes on the next line.
        EXPECT_EQ(doc.getChildren(first), onlyChild);
        child.neighbourIds = {second};
    });
    EXPECT_FALSE(doc.hasChildren(first));
    EXPECT_EQ(doc.getChildren(second), onlyChild);

    undoMgr().undo();
    EXPECT_EQ(doc.getChildren(first), onlyChild);
    EXPECT_FALSE(doc.hasChildren(second));
    // This step undoes the adding of the child itself, so nobody watches `first` any more.
    undoMgr().undo();
    EXPECT_FALSE(doc.hasChildren(first));
}

// The element stays usable for the rest of the transaction and has gone once the commit is
// through.
TEST_F(Deletion, ADeferredOneWaitsForRegeneration) {
    const ElementId id = add().getId();
    edit([&] {
        doc.deleteElementDeferred(id);
        EXPECT_TRUE(doc.isElementValid(id));
    });
    EXPECT_FALSE(doc.isElementValid(id));
}

/// Takes a partner with it from inside its own update.
class Avenger : public Block {
public:
    static const PersistentClass<Avenger, Block> kClass;

    using Block::Block;
    // Asks for another deletion while one is still running. The request comes before the base
    // update, which strikes deleted ids from `ownedIds`.
    void updateForDeletion(UpdateForDeletionArgs& args) override {
        getDocument().deleteElements(ownedIds);
        Block::updateForDeletion(args);
    }
};

const PersistentClass<Avenger, Block> Avenger::kClass{"Avenger", Version{1}, {}};

TEST_F(Deletion, OneAskedForInsideAnotherFollowsIt) {
    const ElementId first = add().getId();
    const ElementId second = add().getId();
    const auto& avenger = add<Avenger>({}, [&](Avenger& block) {
        block.neighbourIds = {first};
        block.ownedIds = {second};
    });
    // The answer covers the nested request as well, and the avenger, which watches its owned
    // blocks, has let go of `second`.
    EXPECT_EQ(erase({first}), (IdSet{first, second}));
    EXPECT_EQ(avenger.ownedIds, IdSet{});
}

// One bad id spoils the whole selection: the ordinary block named beside it survives both
// attempts. The tracker is refused only as part of a selection, and deleteElementAndChildren does
// remove it. The lookup by key has to follow both that deletion and its undo.
TEST_F(Deletion, TheUserCannotDeleteUnknownOrUniqueElements) {
    const ElementId id = add().getId();
    const ElementId trackerId = edit([&] { return doc.addElement(std::make_unique<WeightTracker>()).getId(); });
    EXPECT_THROW(erase({id, ElementId{99}}), ArgumentException);
    EXPECT_THROW(erase({id, trackerId}), ArgumentException);
    EXPECT_TRUE(doc.isElementValid(id));

    edit([&] { doc.deleteElementAndChildren(trackerId); });
    EXPECT_EQ(UniqueElementHelper::getUniqueElementId(doc, WeightTracker::kKey), kInvalidId);
    undoMgr().undo();
    EXPECT_EQ(UniqueElementHelper::getUniqueElementId(doc, WeightTracker::kKey), trackerId);
}

}  // namespace
}  // namespace brelm::blocks
