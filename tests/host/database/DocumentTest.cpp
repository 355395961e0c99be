/*
 * Drives a document through edits, undo, redo, deletion, loading and closing, and checks after
 * each that its lookups still agree with its elements. The tests start from a fixture document in
 * which one block type, typeId, is already filed. Blocks come in through add, and changes are made
 * inside edit, which undoMgr then takes back or repeats as one step. Because the indexes by class,
 * category, box and parent are also read in the middle of an edit, many tests put the same
 * question during the edit, after it, after undo and after redo. The rest cover collectors,
 * tracking records, types, cells, document states and links into a second document.
 */
#include "BlockFixture.h"
#include "database/DocumentState.h"
#include "database/FilteredElementCollector.h"
#include "database/Setter.h"
#include "database/events/DocumentEvents.h"
#include "database/files/DocumentFile.h"
#include "database/helpers/NamingHelper.h"
#include "database/links/HostOrLinkElementId.h"
#include "database/links/LinkedDocumentSource.h"
#include "database/records/ElemSetTracking.h"
#include "database/records/ElementTracking.h"
#include "database/records/UniqueElementHelper.h"
#include "database/records/UniqueElementsTracking.h"
#include "foundation/Cloning.h"
#include "foundation/Events.h"

namespace brelm::blocks {
namespace {

using Documents = BlockFixture;
using Ids = Arr<ElementId>;

// Reaches only from x to x + 0.5, so boxes asked for at whole numbers do not overlap: near(10)
// ends at 10.5 and near(11) starts at 11.
Outline near(double x) {
    return Outline::around({x, 0, 0}, {x + 0.5, 0.5, 0.5});
}

// The type has an element behind its id but is no Block, so get gives null where require throws;
// the ids in the loop have no element at all.
TEST_F(Documents, AnIdOfTheWrongKindIsNullOrAClearError) {
    EXPECT_EQ(doc.get<Block>(typeId), nullptr);
    // 5000 is merely beyond the ids given out so far. 1LL << 50 does not fit in 32 bits and would
    // become 0 if a lookup narrowed it.
    for (const ElementId id : {kInvalidId, CategoryId::levels, ElementId{0}, ElementId{5000}, ElementId{1LL << 50}}) {
        EXPECT_EQ(doc.getElement(id), nullptr);
        EXPECT_THROW(doc.require(id), ArgumentException);
    }
    // Caught by hand because the message is compared as well as the type of the exception; FAIL
    // covers the case where nothing is thrown.
    try {
        doc.require<Block>(typeId);
        FAIL();
    } catch (const ArgumentException& error) {
        EXPECT_STREQ(error.what(), "Element 1 is of class BlockType, not Block.");
    }
}

TEST_F(Documents, TheIndexesFollowEditsUndoAndDeletion) {
    // Asked before any block is filed, and again after the first: a class filed later joins what its bases list.
    EXPECT_EQ(doc.getIdsOfClass(ARuntimeClass::of<Element>()), Ids{typeId});
    Block& block = add({0, 0, 0});
    EXPECT_EQ(doc.getIdsOfClass(ARuntimeClass::of<Element>()), (Ids{typeId, block.getId()}));
    const Ids onlyBlock{block.getId()};
    edit([&] {
        // The block changes its place and its category in one transaction, and both questions
        // below must see the new values before it ends.
        block.setPosition({10, 0, 0});
        setField(block, block.categoryId, CategoryId::structuralColumns);
        EXPECT_EQ(doc.getIdsIntersecting(near(10)), onlyBlock);
        EXPECT_EQ(doc.getIdsOfCategory(CategoryId::structuralColumns), onlyBlock);
    });
    EXPECT_EQ(doc.getIdsIntersecting(near(0)), Ids{});

    // One undo brings back both the box and the category. The block itself stays listed, since it
    // was added in an earlier transaction.
    undoMgr().undo();
    EXPECT_EQ(doc.getIdsIntersecting(near(0)), onlyBlock);
    EXPECT_EQ(doc.getIdsOfCategory(CategoryId::structuralColumns), Ids{});
    EXPECT_EQ(doc.getIdsOfClass(ARuntimeClass::of<Element>()), (Ids{typeId, block.getId()}));

    // A deleted element has to leave each index, including the one for structuralFraming, the
    // category a block has unless it is given another.
    edit([&] { doc.deleteElementAndChildren(block.getId()); });
    EXPECT_EQ(doc.getIdsIntersecting(near(0)), Ids{});
    EXPECT_EQ(doc.getIdsOfCategory(CategoryId::structuralFraming), Ids{});
    EXPECT_TRUE(doc.getAll<Block>().empty());
}

TEST_F(Documents, TheBoxIndexFollowsABlockThatMovesAwayAndBackOrChangesAfterItWasRead) {
    Block& block = add({0, 0, 0});
    const Ids onlyBlock{block.getId()};
    // Asks at all three places, so a stale entry left at an old place fails as surely as a missing
    // one at the new place. The streamed numbers are the place expected and the place asked.
    const auto expectOnlyNear = [&](double x) {
        for (const double other : {0.0, 10.0, 20.0}) {
            EXPECT_EQ(doc.getIdsIntersecting(near(other)), other == x ? onlyBlock : Ids{}) << x << " " << other;
        }
    };
    edit([&] {
        block.setPosition({10, 0, 0});
        expectOnlyNear(10);
        // Back where it was first filed, once more in the same transaction.
        block.setPosition({0, 0, 0});
        expectOnlyNear(0);
        block.setPosition({10, 0, 0});
        expectOnlyNear(10);
        // Read between its pre-touch and its change: the commit reads it again.
        block.preTouchElement();
        expectOnlyNear(10);
        // Written straight to the field, after the index has already read the box at 10 again.
        // Only the earlier pre-touch tells the commit that this block must be read once more.
        block.position = {20, 0, 0};
    });
    expectOnlyNear(20);
    // The transaction went from 0 to 10, 0, 10 and 20, yet one undo must return to 0 and one redo
    // to 20, with none of the places between left in the index.
    undoMgr().undo();
    expectOnlyNear(0);
    undoMgr().redo();
    expectOnlyNear(20);

    // Filed anew when its deletion is undone, at the place it went from.
    edit([&] { doc.deleteElementAndChildren(block.getId()); });
    EXPECT_EQ(doc.getIdsIntersecting(near(20)), Ids{});
    undoMgr().undo();
    expectOnlyNear(20);
}

// A question in the middle of an edit reads what it asks about of the blocks that changed, and the end of the edit the
// rest, also of those that changed again after the question.
TEST_F(Documents, TheIndexReadsAtTheEndOfAnEditWhatAQuestionLeft) {
    // The blocks stand at least 10 apart so that each box question can meet one at most. First and
    // third start as children of host, while second has no host.
    Block& host = add({0, 0, 0});
    Block& other = add({40, 0, 0});
    Block& first = addHostedBy(host, {10, 0, 0});
    Block& second = add({20, 0, 0});
    Block& third = addHostedBy(host, {30, 0, 0});
    const auto column = CategoryId::structuralColumns;
    edit([&] {
        first.setPosition({11, 0, 0});
        setField(second, second.categoryId, column);
        setField(third, third.hostId, other.getId());
        // Asks for boxes only, so the new category of second and the new host of third may still
        // be waiting to be read.
        EXPECT_EQ(doc.getIdsIntersecting(near(11)), Ids{first.getId()});
        // Changed again once its box was read, and another block whose box no question reads before the end.
        first.setPosition({12, 0, 0});
        setField(first, first.categoryId, column);
        // A neighbour counts as a parent too: first stays a child of host through hostId and also
        // becomes a child of other, as expectFiled checks.
        setField(first, first.neighbourIds, IdSet{other.getId()});
        EXPECT_EQ(doc.getIdsIntersecting(near(12)), Ids{first.getId()});
        second.setPosition({21, 0, 0});
        // Third has already left for its new host in this edit, although no question about parents
        // was put before this one.
        EXPECT_EQ(doc.getChildren(host.getId()), Ids{first.getId()});
        // Changed after the question about parents and followed by no further question, so only
        // the end of the edit can file it.
        setField(third, third.categoryId, column);
    });
    // Checks the whole outcome for either state, so that the same expectations serve the commit,
    // the undo and the redo.
    const auto expectFiled = [&](bool changed) {
        const Ids columns = changed ? Ids{first.getId(), second.getId(), third.getId()} : Ids{};
        EXPECT_EQ(doc.getIdsOfCategory(column), columns);
        EXPECT_EQ(doc.getIdsIntersecting(near(changed ? 12 : 10)), Ids{first.getId()});
        EXPECT_EQ(doc.getIdsIntersecting(near(changed ? 21 : 20)), Ids{second.getId()});
        // First stood at 11 only in the middle of the edit, so an entry there would be a leftover
        // in either state.
        EXPECT_EQ(doc.getIdsIntersecting(near(11.2)), Ids{});
        EXPECT_EQ(doc.getChildren(host.getId()), changed ? Ids{first.getId()} : (Ids{first.getId(), third.getId()}));
        EXPECT_EQ(doc.getChildren(other.getId()), changed ? (Ids{first.getId(), third.getId()}) : Ids{});
    };
    expectFiled(true);
    undoMgr().undo();
    expectFiled(false);
    undoMgr().redo();
    expectFiled(true);
}

// A block pre-touched for its geometry alone has its box read again and not its parents, until anything else of it
// changes, before the question or after it.
TEST_F(Documents, TheIndexReadsTheBoxAloneOfABlockWhoseGeometryAloneChanged) {
    Block& host = add({0, 0, 0});
    Block& other = add({40, 0, 0});
    Block& block = addHostedBy(host, {10, 0, 0});
    const auto column = CategoryId::structuralColumns;
    // Announces a change of geometry alone and then writes the field directly, unlike setPosition,
    // so that the index can tell this case from a full change.
    const auto moveTo = [&](double x) {
        block.preTouchGeometry();
        block.position = {x, 0, 0};
    };
    edit([&] {
        block.setPosition({11, 0, 0});
        // This question and the next bring both box and parents up to date, so that the count
        // taken below starts from a block with nothing left to read.
        EXPECT_EQ(doc.getIdsIntersecting(near(11)), Ids{block.getId()});
        EXPECT_EQ(doc.getChildren(host.getId()), Ids{block.getId()});
        const int asked = block.timesAskedForParents;
        moveTo(13);
        EXPECT_EQ(doc.getIdsIntersecting(near(13)), Ids{block.getId()});
        EXPECT_EQ(doc.getIdsIntersecting(near(11)), Ids{});
        EXPECT_EQ(doc.getChildren(host.getId()), Ids{block.getId()});
        // The children were listed without asking the block for its parents again, which shows
        // that a change of geometry did not mark them stale.
        EXPECT_EQ(block.timesAskedForParents, asked);
        // Its geometry first and its host after, before the question.
        moveTo(15);
        // The geometry was announced first, and the wider change must add to that mark: both the
        // box and the parents are now due.
        setField(block, block.hostId, other.getId());
        EXPECT_EQ(doc.getChildren(host.getId()), Ids{});
        EXPECT_EQ(doc.getChildren(other.getId()), Ids{block.getId()});
        // Its category first and its geometry after: it stays stale for both.
        setField(block, block.categoryId, column);
        // The narrower announcement comes second here and must not replace the wider one, or the
        // category would stay filed under its old value.
        moveTo(17);
        EXPECT_EQ(doc.getIdsIntersecting(near(17)), Ids{block.getId()});
        EXPECT_EQ(doc.getIdsOfCategory(column), Ids{block.getId()});
    });
    const auto expectFiled = [&](bool changed) {
        EXPECT_EQ(doc.getIdsIntersecting(near(changed ? 17 : 10)), Ids{block.getId()});
        EXPECT_EQ(doc.getIdsOfCategory(column), changed ? Ids{block.getId()} : Ids{});
        EXPECT_EQ(doc.getChildren(host.getId()), changed ? Ids{} : Ids{block.getId()});
        EXPECT_EQ(doc.getChildren(other.getId()), changed ? Ids{block.getId()} : Ids{});
    };
    expectFiled(true);
    undoMgr().undo();
    expectFiled(false);
    undoMgr().redo();
    expectFiled(true);
}

// Fills a second document with clones, as opening a file would, and checks that indexes and unique
// elements are complete once loading ends.
TEST_F(Documents, LoadedElementsAreIndexedAndMissingUniqueOnesRecovered) {
    const Block& host = add({4, 0, 0});
    const Block& hosted = addHostedBy(host, {8, 0, 0});
    ADocument loaded(DocumentKind::family);
    loaded.beginLoading();
    // The clones keep their ids, so numbering has to go on after the highest of them; otherwise
    // the recovered unique element could be given an id already in use.
    loaded.setNextElementId(doc.getNextElementId());
    for (const Element* element : doc.getAll<Element>()) {
        loaded.addLoadedElement(cloneObject(*element));
    }
    // A clone of host is already in the document under that id, and a second one is refused
    // instead of replacing it.
    EXPECT_THROW(loaded.addLoadedElement(cloneObject(host)), ArgumentException);
    // The first call makes the missing element and names it; the second finds nothing left to
    // make, so recovery can be repeated.
    EXPECT_EQ(UniqueElementHelper::recoverMissingElements(loaded), Arr<AString>{"Weights"});
    EXPECT_EQ(UniqueElementHelper::recoverMissingElements(loaded), Arr<AString>{});
    loaded.regenerate();
    loaded.endLoading();

    EXPECT_EQ(loaded.getIdsIntersecting(near(4)), Ids{host.getId()});
    EXPECT_EQ(loaded.getChildren(host.getId()), Ids{hosted.getId()});
    EXPECT_NE(UniqueElementHelper::getUniqueElement<WeightTracker>(loaded, WeightTracker::kKey), nullptr);
    // What was loaded or recovered is the starting state of the document and must not appear as a
    // step the user could undo.
    EXPECT_FALSE(loaded.getUndoMgr().canUndo());
    EXPECT_FALSE(AppInfo::isAppInfoTypeAccessible(loaded, AppInfoType::copyWatchModeMgr));
}

// Five blocks, four of them at the origin, differ in category, placement and owning view, so that
// each filter has something to leave out.
TEST_F(Documents, ACollectorCombinesItsFilters) {
    const ElementId beam = add({0, 0, 0}).getId();
    const ElementId farBeam = add({20, 0, 0}).getId();
    const ElementId column =
        add<Block>({}, [](Block& block) { block.categoryId = CategoryId::structuralColumns; }).getId();
    const ElementId unplaced = add<Block>({}, [&](Block& block) { block.setUnplacedOwnerId(typeId); }).getId();
    const ElementId inView = add<Block>({}, [&](Block& block) { block.setOwnerDBView(beam); }).getId();
    // Makes a new collector for each question, so the filters of one expectation do not carry over
    // to the next.
    const auto all = [&] { return FilteredElementCollector(doc); };

    // The unplaced block is left out unless asked for, while the one owned by a view is listed as
    // long as no box is given.
    EXPECT_EQ(all().ofClass<Block>().toElementIds(), (Ids{beam, farBeam, column, inView}));
    EXPECT_EQ(all().whereElementIsElementType().toElementIds(), Ids{typeId});
    EXPECT_EQ(all().intersecting(near(0)).toElementIds(), (Ids{beam, column}));
    // Allowing unplaced elements brings that block back even under a box filter, but the block
    // owned by a view still stays out. The column falls to the category filter.
    EXPECT_EQ(
        all().intersecting(near(0)).ofCategory(CategoryId::structuralFraming).allowUnplacedElements().toElementIds(),
        (Ids{beam, unplaced}));
    // The two categories are joined, not intersected, and the exclusion then takes beam out of the
    // result.
    EXPECT_EQ(all()
                  .ofCategoryIds({CategoryId::structuralFraming, CategoryId::structuralColumns})
                  .excluding({beam})
                  .toElementIds(),
              (Ids{farBeam, column, inView}));
    EXPECT_EQ(all().ownedByView(beam).toElementIds(), Ids{inView});
}

// A record of the blocks that are not transient. The base class keeps the set, and this class only
// decides whether an id belongs to it.
class PermanentBlocks : public ElemSetTracking {
public:
    static const PersistentClass<PermanentBlocks, ElemSetTracking> kClass;
    static constexpr AppInfoType kInfoType{903};

    AppInfoType getInfoType() const override { return kInfoType; }

protected:
    // The lookup gives null for an id without an element and for an element of another class, so
    // neither gets into the set.
    bool isInSet(ElementId id) const override {
        const auto* block = getDocument().get<Block>(id);
        return block && !block->isTransient();
    }
};

const PersistentClass<PermanentBlocks, ElemSetTracking> PermanentBlocks::kClass{"PermanentBlocks", Version{1}, {}};

TEST_F(Documents, TrackingRecordsListWhatTheyWereAskedFor) {
    const ElementId early = add().getId();
    auto& tracking = *doc.getAppInfo<ElementTracking>();
    // A block of this category exists, but nothing is listed before the category is tracked.
    EXPECT_EQ(tracking.getOpenedElemsOfType(CategoryId::structuralFraming, ElemOrSymbol::element), Ids{});
    auto& blocks = *edit([&] { return doc.getOrAddAppInfo<PermanentBlocks>(); });
    edit([&] {
        // Early was added before this record existed, so only a rebuild can bring it into the set.
        blocks.rebuild();
        tracking.trackElementType(CategoryId::structuralFraming, ElemOrSymbol::element);
    });

    const ElementId late = add().getId();
    // Neither a transient block nor one added and deleted within the same edit may show up in the
    // lists below.
    edit([&] {
        add().setTransient(true);
        doc.deleteElementAndChildren(add().getId());
    });
    EXPECT_EQ(blocks.getElemSet().toSet(), (IdSet{early, late}));
    EXPECT_EQ(tracking.getOpenedElemsOfType(CategoryId::structuralFraming, ElemOrSymbol::element), (Ids{early, late}));
}

// Keys below the record's room are answered from its slots, the others from the map that files hold: both must say
// what the map says after an edit, its undo and redo, the deletion of the element and the opening of the file.
TEST_F(Documents, TheRecordOfUniqueElementsAnswersEachKeyAsItsMapHoldsIt) {
    for (const UniqueKey key : {UniqueKey{0}, UniqueKey{127}, UniqueKey{128}, UniqueKey{600}}) {
        const auto idOf = [key](const ADocument& in) {
            return in.getAppInfo<UniqueElementsTracking>()->getElementId(key);
        };
        // Each entry is a transaction of its own, so a single undo takes back exactly one of them.
        const auto enter = [&](ElementId id) {
            edit([&] { doc.getAppInfo<UniqueElementsTracking>()->setElementId(key, id); });
        };
        const ElementId first = add().getId();
        const ElementId second = add().getId();
        enter(first);
        EXPECT_EQ(idOf(doc), first);
        undoMgr().undo();
        EXPECT_EQ(idOf(doc), kInvalidId);
        undoMgr().redo();
        EXPECT_EQ(idOf(doc), first);
        // A round trip through bytes shows that the record answers from what was saved and not
        // just from what this document has in memory.
        EXPECT_EQ(idOf(*openDocumentFromBytes(saveDocumentToBytes(doc))), first);

        // Erased and made again under another element, then the element deleted.
        enter(kInvalidId);
        EXPECT_EQ(idOf(doc), kInvalidId);
        enter(second);
        EXPECT_EQ(idOf(doc), second);
        // Nobody clears the key here: the record itself has to drop an element that is deleted.
        edit([&] { doc.deleteElementAndChildren(second); });
        EXPECT_EQ(idOf(doc), kInvalidId);
        EXPECT_EQ(idOf(*openDocumentFromBytes(saveDocumentToBytes(doc))), kInvalidId);
        undoMgr().undo();
        EXPECT_EQ(idOf(doc), second);
        // The first of these undoes the entry of second, leaving the key erased, and the next
        // undoes the erasing, which brings first back.
        undoMgr().undo();
        undoMgr().undo();
        EXPECT_EQ(idOf(doc), first);
    }
}

// A name already taken makes duplicate return null but makes renameElement throw, so callers have
// to handle the two differently.
TEST_F(Documents, TypesAreDuplicatedRenamedAndChangedUnderChecks) {
    Block& block = add();
    edit([&] {
        auto& small = doc.require<ElementType>(typeId);
        ElementType* large = small.duplicate("Large");
        ASSERT_NE(large, nullptr);
        EXPECT_EQ(small.duplicate("Large"), nullptr);
        EXPECT_THROW(renameElement(small, "Large"), ArgumentException);
        EXPECT_THROW(renameElement(block, "Named"), ArgumentException);
        renameElement(*large, "Huge");

        EXPECT_THROW(block.changeTypeId(kInvalidId), ArgumentException);
        // The block's own id names an existing element, but not a type, and is refused like the
        // invalid id.
        EXPECT_THROW(block.changeTypeId(block.getId()), ArgumentException);
        block.changeTypeId(large->getId());
    });
    EXPECT_EQ(block.getNamingHelper()->getDistinguishingText(), "Block : Huge : id 2");
    // The type is a parent of its blocks, so changing to another type must also take the block out
    // of the children of the old one.
    EXPECT_FALSE(doc.hasChildren(typeId));
}

// Adding a second cell of the class replaces the first, so the count stays at one and the later
// text wins.
TEST_F(Documents, AnElementHoldsOneCellOfAUniqueClass) {
    Block& block = add();
    edit([&] {
        block.addCell(std::make_unique<NoteCell>("first"));
        block.addCell(std::make_unique<NoteCell>("second"));
    });
    ASSERT_EQ(block.getCells().size(), 1u);
    EXPECT_EQ(block.getCell<NoteCell>()->getText(), "second");
    edit([&] { block.removeCell(*block.getCell<NoteCell>()); });
    EXPECT_EQ(block.getCellForWrite<NoteCell>(), nullptr);
}

// Collects the ids it is told of. It is kept by the document but is no element, so undo leaves its
// contents alone.
struct ChangedIds : DocumentState {
    using DocumentState::DocumentState;
    void onElementChanged(ElementId id) override { ids.insert(id); }
    IdSet ids;
};

TEST_F(Documents, AStateHearsOfUndoAndIsNotUndone) {
    const ElementId id = add().getId();
    // This first request also creates the state, after the block was added, which is why it has
    // heard of nothing yet.
    EXPECT_EQ(doc.getState<ChangedIds>().ids, IdSet{});
    undoMgr().undo();
    EXPECT_EQ(doc.getState<ChangedIds>().ids, IdSet{id});
}

// Stores the GUID of the linked document and looks it up among the open ones at each call, so it
// holds no pointer that could outlive that document.
class LinkBlock : public Block, public LinkedDocumentSource {
public:
    static const PersistentClass<LinkBlock, Block> kClass;

    using Block::Block;
    const ADocument* getLinkedDocument() const override { return ADocument::findOpenDocument(linkedGuid); }
    Trf getLinkTrf() const override { return Trf::translation(position); }

    GUIDvalue linkedGuid;
};

const PersistentClass<LinkBlock, Block> LinkBlock::kClass{
    "LinkBlock", Version{1}, {field("linkedGuid", &LinkBlock::linkedGuid)}};

TEST_F(Documents, AReferenceIntoAnotherDocumentStopsResolvingWhenThatCloses) {
    // Held by a pointer so that the test can close the document by resetting it.
    auto other = std::make_unique<ADocument>();
    const Block* linked = editIn(*other, [&] { return &other->addElement(std::make_unique<Block>()); });
    const auto& link = add<LinkBlock>({}, [&](LinkBlock& block) { block.linkedGuid = other->getGuid(); });
    const HostOrLinkElementId reference(link.getId(), ForeignElemRef(linked->getId()));
    EXPECT_EQ(getElementFromCorrectDocument(doc, reference), linked);
    // Both documents use this element id, so only the unique ids tell the two elements apart.
    EXPECT_NE(linked->getUniqueId(), doc.require(linked->getId()).getUniqueId());

    std::size_t elementsAtClosing = 0;
    // The event must come while the document still has its contents; the count of 1 is the linked
    // block.
    const EventObserver<DocumentClosing> observer{
        "Test", [&](DocumentClosing& event) { elementsAtClosing = event.doc.getElementCount(); }};
    // From here on linked points to a destroyed element and must not be used.
    other.reset();
    EXPECT_EQ(elementsAtClosing, 1u);
    EXPECT_EQ(getElementFromCorrectDocument(doc, reference), nullptr);
}

}  // namespace
}  // namespace brelm::blocks
