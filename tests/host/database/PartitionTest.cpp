// The partitions into which a shared project puts its types and unique elements.
#include "BlockFixture.h"
#include "database/helpers/PartitionHelper.h"
#include "database/records/Worksharing.h"

namespace brelm::blocks {
namespace {

/// A type that its helper sends to the system partition of kind 9.
class SystemBlockType final : public BlockType {
public:
    static const PersistentClass<SystemBlockType, BlockType> kClass;

    using BlockType::BlockType;
};

// Overrides the choice that the base helper makes for types, for this one class.
class SystemBlockTypePartitionHelper final : public ElementTypePartitionHelper {
public:
    using ElementTypePartitionHelper::ElementTypePartitionHelper;

    // The kind is handed back through the pointer, and true says that it applies; together they
    // give the system partition of kind 9 expected below.
    bool goesToSystemPartition(PartitionType* type, TransferProjectStandardsOptions* /*options*/) const override {
        *type = 9;
        return true;
    }
};

const PersistentClass<SystemBlockType, BlockType> SystemBlockType::kClass{"SystemBlockType", Version{1}, {}};
const HelperFactory<PartitionHelper, SystemBlockType, SystemBlockTypePartitionHelper> kSystemBlockPartitionHelper;

class Partitions : public BlockFixture {
protected:
    // Gives no value both when the document has no worksharing record and when the record has no
    // partition for the element.
    std::optional<Partition> partitionOf(ElementId id) const {
        const auto* worksharing = doc.getAppInfo<Worksharing>();
        return worksharing ? worksharing->getPartition(id) : std::nullopt;
    }
    // Adds the record if needed and switches it on in one transaction, which also has to place the
    // types that already exist.
    void share() {
        edit([&] { doc.getOrAddAppInfo<Worksharing>()->setEnabled(true); });
    }
};

TEST_F(Partitions, SharingPutsEachTypeIntoThePartitionThatItsHelperOrFamilyNames) {
    const ElementId systemType =
        edit([&] { return doc.addElement(std::make_unique<SystemBlockType>("Kept")).getId(); });
    const ElementId block = add().getId();
    const ElementId tracker = edit([&] { return doc.addElement(std::make_unique<WeightTracker>()).getId(); });
    // No record exists before sharing, so even a type has no partition.
    EXPECT_EQ(partitionOf(typeId), std::nullopt);

    share();
    // An ordinary type goes to a partition that carries the name of its family and is not a system
    // one.
    const Partition family{kDefaultPartitionType, false, "Block"};
    const Partition system{9, true, ""};
    EXPECT_EQ(partitionOf(typeId), family);
    EXPECT_EQ(partitionOf(systemType), system);
    // Blocks are neither types nor unique elements, so sharing assigns them nothing.
    EXPECT_EQ(partitionOf(block), std::nullopt);
    EXPECT_EQ(partitionOf(tracker), (Partition{kDefaultPartitionType, true, ""}));

    // Types added later go into their partitions as they come; a deleted one leaves its partition.
    const ElementId later = edit([&] { return doc.addElement(std::make_unique<SystemBlockType>("Later")).getId(); });
    // The duplicate has a new name but the same family, and therefore shares the partition of its
    // source.
    const ElementId copy = edit([&] { return doc.require<BlockType>(typeId).duplicate("Large")->getId(); });
    EXPECT_EQ(partitionOf(later), system);
    EXPECT_EQ(partitionOf(copy), family);
    edit([&] { doc.deleteElements({later}); });
    EXPECT_EQ(partitionOf(later), std::nullopt);
}

TEST_F(Partitions, AnUnsharedProjectPlacesNoType) {
    // The record is present but switched off, unlike in the test above, where it was missing
    // before sharing.
    edit([&] { doc.getOrAddAppInfo<Worksharing>()->setEnabled(false); });
    edit([&] { doc.addElement(std::make_unique<SystemBlockType>("Kept")); });
    EXPECT_EQ(partitionOf(typeId), std::nullopt);
}

}  // namespace
}  // namespace brelm::blocks
