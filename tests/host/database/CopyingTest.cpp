/*
 * Checks which references a copy keeps, remaps or drops, within one document, in place and into
 * another document. The fixture's `copy` opens a transaction, runs copyElements and answers a map
 * from each source id to the id of its copy, through which the tests find the pasted blocks. The
 * last part adds a block class with a paste helper that has its host pasted as a dummy and uses
 * the dummy's place to find a real host. Ids are predictable, since the fixture's type takes 1 and
 * the first block of a test 2.
 */
#include "database/copying/Copying.h"

#include "BlockFixture.h"
#include "database/Setter.h"
#include "database/deletion/DeletionArgs.h"
#include "geometry/Outline.h"

namespace brelm::blocks {
namespace {

class Copying : public BlockFixture {
protected:
    IdMap copy(const IdSet& ids, const CopyOptions& options = {}) {
        return edit([&] { return copyElements(doc, ids, doc, options); });
    }
    Block& copyOf(const IdMap& copies, const Element& source) { return doc.require<Block>(copies.at(source.getId())); }
};

// The blocks get ids 2 to 5 in order. Copying 4 and 3 brings 5 along through addCopyChildren,
// hence three copies. Neighbour 2 is not copied and drops out of the pasted set, while neighbour 3
// turns into its copy, also inside the cell. The type is not copied, because the target document
// already has it.
TEST_F(Copying, RemapsWhatIsCopiedAlongKeepsTypesAndDropsTheRest) {
    const Block& left = add();
    const Block& partner = add({3, 0, 0});
    Block& block = addNextTo({left.getId(), partner.getId()}, {1, 0, 0});
    const Block& owned = addHostedBy(block, {1, 0, 1});
    edit([&] {
        setField(block, block.ownedIds, {owned.getId()});
        block.addCell(std::make_unique<NoteCell>("note", partner.getId()));
    });

    const IdMap copies = copy({block.getId(), partner.getId()}, {.trf = Trf::translation({0, 10, 0})});
    ASSERT_EQ(copies.size(), 3u);
    const Block& pasted = copyOf(copies, block);
    EXPECT_EQ(pasted.position, (XYZ{1, 10, 0}));
    EXPECT_EQ(pasted.typeId, typeId);
    EXPECT_EQ(pasted.neighbourIds, IdSet{copies.at(partner.getId())});
    EXPECT_EQ(pasted.getCell<NoteCell>()->getAboutId(), copies.at(partner.getId()));
    EXPECT_EQ(pasted.getCell<NoteCell>()->getElement(), &pasted);
    EXPECT_EQ(copyOf(copies, owned).hostId, pasted.getId());
    EXPECT_EQ(copyOf(copies, owned).position, (XYZ{1, 10, 1}));
    EXPECT_EQ(block.neighbourIds.size(), 2u);
}

// A host is essential, so asking for the hosted block alone is an error. When it would merely come
// along as an owned block, it is left out quietly and the copy of its owner loses the reference.
TEST_F(Copying, WhatCannotLiveWithoutItsHostStaysBehind) {
    const Block& host = add();
    const Block& hosted = addHostedBy(host);
    const Block& owner = add<Block>({}, [&](Block& block) { block.ownedIds = {hosted.getId()}; });

    EXPECT_THROW(copy({hosted.getId()}), ArgumentException);
    const IdMap copies = copy({owner.getId()});
    EXPECT_EQ(copies.size(), 1u);
    EXPECT_EQ(copyOf(copies, owner).ownedIds, IdSet{});
}

TEST_F(Copying, RefusesBadInput) {
    const ElementId id = add().getId();
    const ElementId trackerId = edit([&] { return doc.addElement(std::make_unique<WeightTracker>()).getId(); });
    EXPECT_THROW(copy({id, ElementId{99}}), ArgumentException);
    EXPECT_THROW(copy({id, trackerId}), ArgumentException);
    EXPECT_THROW(copy({id}, {.trf = Trf::scaling(2)}), ArgumentException);
    // Called without the `copy` wrapper, so no transaction is open.
    EXPECT_THROW(copyElements(doc, {id}, doc), InvalidOperationException);
    // The type, the block and the tracker: none of the refused calls left anything behind.
    EXPECT_EQ(doc.getElementCount(), 3u);
}

// Here a reference to something that is not copied stays valid, so the neighbour is kept. Only ids
// in the given map are exchanged, here the original host for the piece.
TEST_F(Copying, InPlaceKeepsReferencesButForTheReplacedHost) {
    const Block& original = add();
    const Block& piece = add();
    const ElementId neighbourId = add().getId();
    Block& hosted = addHostedBy(original);
    edit([&] { setField(hosted, hosted.neighbourIds, {neighbourId}); });

    const IdMap copies = edit([&] {
        return copyElementsInPlace(doc, {hosted.getId()}, {{original.getId(), piece.getId()}});
    });
    EXPECT_EQ(copies.size(), 1u);
    EXPECT_EQ(copyOf(copies, hosted).hostId, piece.getId());
    EXPECT_EQ(copyOf(copies, hosted).neighbourIds, IdSet{neighbourId});
}

TEST_F(Copying, ASingleCopyDropsWhatItIsToldToAndNamesItselfByItsNewId) {
    const ElementId kept = add().getId();
    const ElementId dropped = add().getId();
    Block& block = addNextTo({kept, dropped});
    edit([&] {
        block.addCell(std::make_unique<NoteCell>("self", block.getId()));
        // The copy has no id of its own until addElement takes it in, so its note about itself can
        // be settled only then.
        const Element& added = doc.addElement(doc.copyElement(block, [&](ElementId id) { return id == dropped; }));
        EXPECT_EQ(doc.require<Block>(added.getId()).neighbourIds, IdSet{kept});
        EXPECT_EQ(added.getCell<NoteCell>()->getAboutId(), added.getId());
    });
}

// The source has type 1, neighbour 2 and block 3; the target has its own type 1, "Large", and
// block 2. An id carried over without mapping would thus point at a real but wrong element instead
// of failing, which the checks on the type's name and the empty neighbours would show.
TEST_F(Copying, IntoAnotherDocumentATypeIsCopiedOnceAndThenMatched) {
    const ElementId neighbourId = add().getId();
    const Block& block = addNextTo({neighbourId}, {1, 0, 0});
    ADocument other;
    // The ids of the two documents collide.
    editIn(other, [&] {
        other.addElement(std::make_unique<BlockType>("Large"));
        other.addElement(std::make_unique<Block>());
    });

    const auto paste = [&] {
        const IdMap copies = editIn(other, [&] { return copyElements(doc, {block.getId()}, other); });
        return other.get<Block>(copies.at(block.getId()));
    };
    const Block* first = paste();
    const Block* second = paste();
    EXPECT_EQ(&first->getDocument(), &other);
    EXPECT_EQ(other.require(first->typeId).getName(), "Small");
    EXPECT_EQ(second->typeId, first->typeId);
    EXPECT_EQ(first->neighbourIds, IdSet{});
    // "Large" and a single "Small", since the second paste finds the type that the first one
    // brought.
    EXPECT_EQ(other.getAll<BlockType>().size(), 2u);
}

/// Hangs on its host, and after pasting looks for a block where its old host would be.
class Hanger : public Block {
public:
    static const PersistentClass<Hanger, Block> kClass;

    using Block::Block;
    // While copying, `hostId` still names the source's host, so its number is recorded here. The
    // note travels as extra data to updateAfterPasteInto, which relies on it being there and of
    // this type, and turns it into a cell of the pasted block.
    void updateForDeletion(UpdateForDeletionArgs& args) override {
        if (args.isForCopy()) {
            args.acquireExtraData(std::make_unique<NoteCell>("was on " + std::to_string(hostId.value())));
        }
        Block::updateForDeletion(args);
    }
    Err updateAfterPasteInto(const UpdateAfterPasteArgs& args) override {
        addCell(std::make_unique<NoteCell>(static_cast<const NoteCell*>(args.extraData)->getText()));
        return Err::Ok;
    }
};

const PersistentClass<Hanger, Block> Hanger::kClass{"Hanger", Version{1}, {}};

class HangerPasteHelper : public PasteHelper {
public:
    using PasteHelper::PasteHelper;

    // Without this the host would be missing from the copy, and a hanger cannot be pasted without
    // one.
    void addDummyParents(IdSet& parents) const override { parents.insert(getElement<Hanger>().hostId); }

    // A host outside `dummyIds` is already a proper one and is left alone. Otherwise the dummy
    // stands where the old host would have landed, and the first candidate that meets its box
    // becomes the new host. If there is none and the dummy may not be kept, `hostId` goes on
    // naming the dummy, and copyElements then refuses the paste.
    Err replaceDummyParents(const IdSet& dummyIds, FindNewHostArgs& args) override {
        auto& hanger = getElement<Hanger>();
        ADocument& doc = hanger.getDocument();
        if (!dummyIds.contains(hanger.hostId)) {
            return Err::Ok;
        }
        for (const ElementId id : doc.getIdsIntersecting(doc.require(hanger.hostId).getBoundingBox())) {
            if (args.isCandidate(doc.require(id))) {
                setField(hanger, hanger.hostId, id);
                return Err::Ok;
            }
        }
        if (args.canKeepDummyHost()) {
            args.bringAllNecessaryDummyParentsToLife(doc, hanger.hostId);
        }
        return Err::Ok;
    }
};

// Nothing refers to this constant by name; it ties the helper to Hanger so that copyElements can
// find it.
const HelperFactory<PasteHelper, Hanger, HangerPasteHelper> kHangerPasteHelper;

// Moving by 10 puts the dummy from (0, 0, 0) onto the block at (10, 0, 0), which becomes the host.
// Moving by 20 puts it where no block stands, so the paste fails unless the dummy may be kept as a
// real block.
TEST_F(Copying, ADummyParentShowsWhereToLookForANewHost) {
    const ElementId hostId = add({0, 0, 0}).getId();
    const ElementId otherHostId = add({10, 0, 0}).getId();
    const auto& hanger = add<Hanger>({0, 0, -5}, [&](Hanger& block) { block.hostId = hostId; });

    const IdMap rehosted = copy({hanger.getId()}, {.trf = Trf::translation({10, 0, 0})});
    EXPECT_EQ(rehosted.size(), 1u);
    EXPECT_EQ(copyOf(rehosted, hanger).hostId, otherHostId);
    EXPECT_EQ(copyOf(rehosted, hanger).getCell<NoteCell>()->getText(), "was on 2");
    // The two hosts, the hanger and its copy; the dummy has gone again.
    EXPECT_EQ(doc.getAll<Block>().size(), 4u);

    // Where there is no host, the attempt leaves nothing behind in the open transaction.
    edit([&] {
        const AString before = stateOf(doc);
        EXPECT_THROW(copyElements(doc, {hanger.getId()}, doc, {.trf = Trf::translation({20, 0, 0})}),
                     ArgumentException);
        EXPECT_TRUE(stateOf(doc) == before);
    });

    const IdMap withHost = copy({hanger.getId()}, {.trf = Trf::translation({20, 0, 0}), .canKeepDummyHost = true});
    const auto& newHost = doc.require<Block>(copyOf(withHost, hanger).hostId);
    EXPECT_FALSE(newHost.isDummy());
    EXPECT_EQ(newHost.position, (XYZ{20, 0, 0}));
}

}  // namespace
}  // namespace brelm::blocks
