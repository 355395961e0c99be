#include "database/storage/ESSchemaStorage.h"

namespace brelm {

namespace ESSchemaStorage {

void propagateBlocksFlags(const ADocument& /*source*/, ADocument& /*host*/) {
    // Not yet available: schemas of stored data. A document without them has no flags to hand on.
}

}  // namespace ESSchemaStorage

}  // namespace brelm
