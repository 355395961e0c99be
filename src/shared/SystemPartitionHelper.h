// The partition helper of a kind of element type that a shared project keeps in a system partition of its own, and
// that a transfer of project standards takes along.
#pragma once

#include "database/helpers/PartitionHelper.h"
#include "shared/Trabeon.h"

namespace trabeon {

/// What a transfer of project standards does with such a type: it takes it along.
inline constexpr std::uint16_t kTransferWithStandards = TransferProjectStandardsOptions::kTakeAlong;

template <PartitionType kPartitionType>
class SystemPartitionHelper : public ElementTypePartitionHelper {
public:
    using ElementTypePartitionHelper::ElementTypePartitionHelper;

    bool goesToSystemPartition(PartitionType* type, TransferProjectStandardsOptions* options) const override {
        if (type) {
            *type = kPartitionType;
        }
        if (options) {
            options->mode = kTransferWithStandards;
        }
        return true;
    }
};

}  // namespace trabeon
