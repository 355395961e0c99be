#include "foundation/SharedTree.h"

namespace brelm {

// The trees of entries in blocks of their own and of keys alone are made once here; those of keys with values in their
// slots, one for each kind of value, where they are used.
template class SharedTree<EntrySlot>;
template class SharedTree<KeySlot>;

}  // namespace brelm
