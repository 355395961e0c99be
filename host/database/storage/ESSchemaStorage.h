// The schemas of the data that modules and add-ins store on elements, and the flags by which a schema's owner blocks
// what others may do with that data.
#pragma once

namespace brelm {

class ADocument;

namespace ESSchemaStorage {
/// After elements were copied from `source` into `host`, gives `host` the blocking flags that `source` keeps for the
/// schemas whose data came along.
void propagateBlocksFlags(const ADocument& source, ADocument& host);
}  // namespace ESSchemaStorage

}  // namespace brelm
