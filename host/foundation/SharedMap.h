// An ordered map whose copies share their structure and their values: copying takes constant time, and an edit
// logarithmic time. It is for the large containers of elements that are pre-touched at every edit.
//
// A value is copied, as a field would be, the first time that it is asked for writing while a copy of the map has it.
// So never write through what a const operation gave (not even through an `Owner`), never keep a writable value across
// a pre-touch, and ask again after writing. Any edit spoils the map's iterators; to edit while walking, walk a copy.
// A small plain value lies in the slot of its leaf (`kValueInSlot`), which an edit of any key of the map may move or
// let go: read what `get`, `at` or `operator[]` lent of it before the map's next edit.
#pragma once

#include <initializer_list>
#include <stdexcept>
#include <type_traits>

#include "foundation/SharedTree.h"
#include "foundation/persistence/FieldKinds.h"

namespace brelm {

/// A value that its map keeps in the slots of its leaves, beside its key, rather than in a block of its own: one that
/// is small and plain, of a map whose slots keep its keys. A leaf that an edit copies copies such values with it.
template <class Key, class Value, class Less>
inline constexpr bool kValueInSlot =
    SlotOrder<Key, Less>::kInSlot&& std::is_trivially_copyable_v<Value>&& std::is_default_constructible_v<Value> &&
    sizeof(Value) <= 32;

template <class Key, class Value, class Less>
using SharedMapLeaf = std::conditional_t<kValueInSlot<Key, Value, Less>, ValueSlot<Value>, EntrySlot>;

template <class Key, class Value, class Less = std::less<Key>>
class SharedMap : public SharedOrdered<Key, std::pair<const Key, Value>, Less, SharedMapLeaf<Key, Value, Less>> {
    using Entry = std::pair<const Key, Value>;
    using Base = SharedOrdered<Key, Entry, Less, SharedMapLeaf<Key, Value, Less>>;
    static constexpr bool kInSlot = !Base::kEntriesInBlocks;

public:
    using mapped_type = Value;

    SharedMap() = default;
    SharedMap(std::initializer_list<Entry> entries) {
        for (const auto& [key, value] : entries) {
            insert(key, value);
        }
    }

    /// The key's value, or null. A value kept in a slot is good until the map's next edit.
    const Value* get(const Key& key) const {
        const auto place = this->placeOf(key);
        if (!this->holds(place, key)) {
            return nullptr;
        }
        if constexpr (kInSlot) {
            return &place.slot().value;
        } else {
            return &static_cast<const Entry*>(place.slot().entry.get())->second;
        }
    }

    const Value& at(const Key& key) const {
        const Value* value = get(key);
        return value ? *value : throw std::out_of_range("The map does not hold the key.");
    }

    /// The key's value, which no copy of the map has any more, or null.
    Value* getForWrite(const Key& key) {
        const auto place = this->placeOf(key);
        return this->holds(place, key) ? &own(place) : nullptr;
    }

    /// As `getForWrite`, but adds a default value for a new key.
    Value& operator[](const Key& key) {
        const auto place = this->placeOf(key);
        if (this->holds(place, key)) {
            return own(place);
        }
        if constexpr (kInSlot) {
            // The leaf may split as the key goes in, so the value is looked for again.
            this->m_tree.insert(place, {Base::Order::of(key), Value{}});
            return *getForWrite(key);
        } else {
            const std::shared_ptr<Entry> entry = newEntry(key);
            this->insertAt(place, entry);
            return entry->second;
        }
    }

    /// Answers whether the key is new. If it is not, its value stays.
    bool insert(const Key& key, Value value) {
        const auto place = this->placeOf(key);
        if (this->holds(place, key)) {
            return false;
        }
        if constexpr (kInSlot) {
            this->m_tree.insert(place, {Base::Order::of(key), std::move(value)});
        } else {
            this->insertAt(place, std::make_shared<Entry>(key, std::move(value)));
        }
        return true;
    }

    /// Answers whether the key is new.
    bool insert_or_assign(const Key& key, Value value) {
        const auto place = this->placeOf(key);
        const bool isNew = !this->holds(place, key);
        if constexpr (kInSlot) {
            if (isNew) {
                this->m_tree.insert(place, {Base::Order::of(key), std::move(value)});
            } else {
                this->m_tree.ownSlot(place).value = std::move(value);
            }
        } else {
            auto entry = std::make_shared<Entry>(key, std::move(value));
            isNew ? this->insertAt(place, std::move(entry)) : this->replaceAt(place, std::move(entry));
        }
        return isNew;
    }

private:
    static std::shared_ptr<Entry> newEntry(const Key& key) {
        return std::make_shared<Entry>(std::piecewise_construct, std::tie(key), std::tuple<>());
    }

    Value& own(const typename Base::Place& place) {
        if constexpr (kInSlot) {
            return this->m_tree.ownSlot(place).value;
        } else {
            const auto copy = [](const void* shared) -> std::shared_ptr<void> {
                const Entry& entry = *static_cast<const Entry*>(shared);
                std::shared_ptr<Entry> copied = newEntry(entry.first);
                fields::copyValue(copied->second, entry.second);
                return copied;
            };
            return static_cast<Entry*>(this->ownAt(place, copy))->second;
        }
    }
};

}  // namespace brelm
