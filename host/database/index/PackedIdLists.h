// One element's few lists of ids, each ascending and under a key of its own, side by side in one block of the heap:
// where each list took a block of its own, the element takes one for all of them, and a reader finds a list and its
// ids on the same few lines. A list that would take the block beyond a piece of ids side by side moves into an
// `AscendingIds` of its own, so that putting an id in or taking one out moves at most a piece, however long the lists.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <span>
#include <type_traits>
#include <utility>

#include "database/index/AscendingIds.h"

namespace brelm {

class PackedIdLists {
public:
    using Key = std::uint16_t;
    /// The most ids that lie side by side in the block, in all its lists together.
    static constexpr std::size_t kMostSideBySide = AscendingIds::kPieceSize;

    PackedIdLists() = default;
    PackedIdLists(PackedIdLists&&) noexcept = default;
    PackedIdLists& operator=(PackedIdLists&&) noexcept = default;

    /// Holds no list, and takes no block.
    bool empty() const { return m_block == nullptr; }
    /// Empty where the key has no list. Good until the lists next change.
    AscendingIdsView find(Key key) const {
        if (!m_block) {
            return {};
        }
        for (const Head& head : m_block->heads()) {
            if (head.key == key) {
                return viewOf(head);
            }
        }
        return {};
    }
    /// Calls `visit(key, view)` for each list, in the order in which their keys came.
    template <class Visit>
    void forEach(Visit visit) const {
        if (m_block) {
            for (const Head& head : m_block->heads()) {
                visit(head.key, viewOf(head));
            }
        }
    }

    /// Answers whether the id is new to the key's list. A failure for want of memory leaves the lists as they were.
    bool insert(Key key, ElementId id);
    /// Makes the key's list these ids, which ascend, each once; none takes the list away. A failure for want of
    /// memory leaves the lists as they were.
    void assign(Key key, std::span<const ElementId> ids);
    /// Answers whether the id was there. A list left empty goes, and the block with the last. Needs no memory.
    bool erase(Key key, ElementId id) noexcept;
    /// The key's list goes, if it has one, and the block with the last. Needs no memory.
    void eraseList(Key key) noexcept;

private:
    /// A list: its key, its count, and where its ids lie: from `at` on among those of the block, or, for a list in
    /// pieces, in the `AscendingIds` at `at` among those of the block's long lists.
    struct Head {
        Key key = 0;
        std::uint16_t at = 0;
        std::uint32_t count : 31 = 0;
        bool inPieces : 1 = false;
    };

    /// The block's header, then the heads of its lists, then the ids of those that lie side by side, list after list
    /// in the order of their heads. The heads and the ids take 8 bytes each, as the header takes 16.
    struct Block {
        /// In units of 8 bytes, the header's among them.
        std::uint32_t room = 0;
        std::uint16_t lists = 0;
        std::uint16_t sideBySide = 0;
        /// The lists in pieces, in the order of their heads; null while there are none.
        Owner<Arr<AscendingIds>> longLists;

        Head* headRoom() { return reinterpret_cast<Head*>(reinterpret_cast<std::byte*>(this) + sizeof(Block)); }
        const Head* headRoom() const { return const_cast<Block*>(this)->headRoom(); }
        std::span<Head> heads() { return {std::launder(headRoom()), lists}; }
        std::span<const Head> heads() const { return {std::launder(headRoom()), lists}; }
        ElementId* ids() { return std::launder(reinterpret_cast<ElementId*>(headRoom() + lists)); }
        const ElementId* ids() const { return const_cast<Block*>(this)->ids(); }
        std::size_t unitsUsed() const { return kHeaderUnits + lists + sideBySide; }
    };
    static constexpr std::size_t kUnit = 8;
    static constexpr std::size_t kHeaderUnits = sizeof(Block) / kUnit;
    static_assert(sizeof(Block) % kUnit == 0 && sizeof(Head) == kUnit && sizeof(ElementId) == kUnit);
    static_assert(std::is_trivially_copyable_v<Head> && std::is_trivially_copyable_v<ElementId>);

    struct Release {
        void operator()(Block* block) const noexcept;
    };
    using BlockPtr = std::unique_ptr<Block, Release>;

    AscendingIdsView viewOf(const Head& head) const {
        return head.inPieces ? AscendingIdsView{(*m_block->longLists)[head.at], head.count}
                             : AscendingIdsView{std::span{m_block->ids() + head.at, head.count}};
    }
    /// The place of the key's head, or the number of heads.
    std::size_t locate(Key key) const;
    /// Sets where each list lies, once lists have come, gone or moved.
    void renumber() noexcept;
    /// Room for so many more units than are used, in a block that grows by a quarter at least. A failure changes
    /// nothing.
    void makeRoom(std::size_t units);
    /// The longest list that lies side by side goes into pieces of its own. A failure changes nothing.
    void moveLongestIntoPieces();
    /// Needs no memory.
    void removeList(std::size_t head) noexcept;
    /// A list in pieces comes back side by side where the block has room for it, as it shrinks. Needs no memory.
    void bringBackIfRoom(std::size_t head) noexcept;
    void dropLongList(std::size_t at) noexcept;
    void assignOneByOne(Key key, std::span<const ElementId> ids);

    BlockPtr m_block;
};

}  // namespace brelm
