// An ordered set whose copies share their structure: copying takes constant time, and an edit logarithmic time. It is
// for the large containers of elements that are pre-touched at every edit. Any edit spoils the set's iterators; to edit
// while walking, walk a copy.
#pragma once

#include <initializer_list>

#include "foundation/ElementId.h"
#include "foundation/SharedTree.h"

namespace brelm {

/// A set whose slots keep its keys keeps nothing else: its leaves are all that it takes, and all that a copy of it that
/// goes lets go of. Its iterators hand out the keys by value.
template <class Key, class Less>
using SharedSetLeaf = std::conditional_t<SlotOrder<Key, Less>::kInSlot, KeySlot, EntrySlot>;

template <class Key, class Less = std::less<Key>>
class SharedSet : public SharedOrdered<Key, Key, Less, SharedSetLeaf<Key, Less>> {
    using Base = SharedOrdered<Key, Key, Less, SharedSetLeaf<Key, Less>>;

public:
    SharedSet() = default;
    SharedSet(std::initializer_list<Key> keys) { insert(keys.begin(), keys.end()); }
    template <class Iterator>
    SharedSet(Iterator first, Iterator last) {
        insert(first, last);
    }

    /// Answers whether the key is new.
    bool insert(Key key) {
        const auto place = this->placeOf(key);
        if (this->holds(place, key)) {
            return false;
        }
        if constexpr (!Base::kEntriesInBlocks) {
            this->m_tree.insert(place, {Base::Order::of(key)});
        } else {
            this->insertAt(place, std::make_shared<Key>(std::move(key)));
        }
        return true;
    }

    template <class Iterator>
    void insert(Iterator first, Iterator last) {
        for (; first != last; ++first) {
            insert(*first);
        }
    }

    Set<Key, Less> toSet() const { return {this->begin(), this->end()}; }
};

using SharedIdSet = SharedSet<ElementId>;

}  // namespace brelm
