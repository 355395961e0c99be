// The data that modules store on elements under schemas, and the blocking flags of those schemas.
#include "BlockFixture.h"
#include "database/copying/Copying.h"
#include "database/storage/ESSchemaStorage.h"

namespace brelm::blocks {
namespace {

// Checks that data stored under a schema stays with its element, and how a schema and its flags
// reach another document. The fixture registers two schemas in the document before a test body
// runs, and the tests then attach strings to blocks through a helper. One test removes data singly
// and by schema; the other copies a block and then propagates the flags as a separate step.
constexpr GUIDvalue kPlates{"5A1C7E00-0000-4000-8000-000000000001"};
constexpr GUIDvalue kNotes{"5A1C7E00-0000-4000-8000-000000000002"};

class StoredSchemas : public BlockFixture {
protected:
    void SetUp() override {
        BlockFixture::SetUp();
        edit([&] {
            // The two schemas set different flags, so a mix-up of reading and writing would show.
            ESSchemaStorage::addSchema(doc, {.guid = kPlates, .name = "Plates", .blocksWriting = true});
            ESSchemaStorage::addSchema(doc, {.guid = kNotes, .name = "Notes", .blocksReading = true});
        });
    }
    Block& withData(const GUIDvalue& schema, const AString& data) {
        Block& block = add();
        edit([&] { ESSchemaStorage::setEntity(block, schema, data); });
        return block;
    }
};

TEST_F(StoredSchemas, AnElementKeepsItsDataOfEachSchemaUntilItIsDeletedOrTheSchemaErased) {
    Block& block = withData(kPlates, "t=0.5");
    edit([&] { ESSchemaStorage::setEntity(block, kNotes, "checked"); });
    EXPECT_EQ(*ESSchemaStorage::getEntity(block, kPlates), "t=0.5");
    // A freshly generated GUID was never added as a schema, so storing under it must throw.
    EXPECT_THROW(edit([&] { ESSchemaStorage::setEntity(block, GUIDvalue::generate(), "x"); }), ArgumentException);

    edit([&] { ESSchemaStorage::deleteEntity(block, kNotes); });
    EXPECT_EQ(ESSchemaStorage::getEntity(block, kNotes), nullptr);
    EXPECT_TRUE(doc.getAppInfo<ESSchemaRecord>()->getHolders(kNotes).empty());

    // A second holder shows that erasing the schema clears its data from more than one element.
    Block& other = withData(kPlates, "t=0.25");
    edit([&] { ESSchemaStorage::eraseSchemaAndEntitiesFromHostDocumentFromUpgrade(doc, kPlates); });
    EXPECT_EQ(ESSchema::lookup(doc, kPlates), nullptr);
    EXPECT_EQ(ESSchemaStorage::getEntity(block, kPlates), nullptr);
    EXPECT_EQ(ESSchemaStorage::getEntity(other, kPlates), nullptr);
    // Notes has had no holders since its entity was deleted, yet the schema itself remains.
    EXPECT_NE(ESSchema::lookup(doc, kNotes), nullptr);
}

TEST_F(StoredSchemas, ACopyBringsTheSchemaAlongAndItsFlagsOnlyWhenTheyArePropagated) {
    const Block& block = withData(kPlates, "t=0.5");
    // This block is not copied, so Notes has no reason to appear in the other document.
    withData(kNotes, "checked");
    ADocument other;
    editIn(other, [&] { other.addElement(std::make_unique<BlockType>("Small")); });
    const IdMap copies = editIn(other, [&] { return copyElements(doc, {block.getId()}, other); });
    const Element& copy = other.require(copies.at(block.getId()));
    EXPECT_EQ(*ESSchemaStorage::getEntity(copy, kPlates), "t=0.5");
    ASSERT_NE(ESSchema::lookup(other, kPlates), nullptr);
    EXPECT_EQ(ESSchema::lookup(other, kPlates)->name, "Plates");
    // The source has this flag set to true, but copying alone leaves it off.
    EXPECT_FALSE(ESSchema::lookup(other, kPlates)->blocksWriting);
    EXPECT_EQ(ESSchema::lookup(other, kNotes), nullptr) << "no data of it came along";

    editIn(other, [&] { ESSchemaStorage::propagateBlocksFlags(doc, other); });
    EXPECT_TRUE(ESSchema::lookup(other, kPlates)->blocksWriting);
    EXPECT_FALSE(ESSchema::lookup(other, kPlates)->blocksReading);
    // Propagating updates Plates, which both documents have, and does not add the absent Notes.
    EXPECT_EQ(ESSchema::lookup(other, kNotes), nullptr);
}

}  // namespace
}  // namespace brelm::blocks
