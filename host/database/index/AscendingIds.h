// Element ids in ascending order, each once, kept in pieces of at most `kPieceSize` ids. Putting an id in or taking
// one out moves at most one piece, however long the list, and a list of a few ids takes one block of the heap, where
// an ordered set takes one for each id. The element index files children, classes and categories so.
#pragma once

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <memory>
#include <span>
#include <utility>

#include "foundation/ElementId.h"

namespace brelm {

class AscendingIds {
public:
    /// A piece of 1 kB: what a change moves at most.
    static constexpr std::size_t kPieceSize = 128;

    class const_iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = ElementId;
        using difference_type = std::ptrdiff_t;
        using reference = const ElementId&;
        using pointer = const ElementId*;

        const_iterator() = default;
        const_iterator(const Arr<ElementId>* piece, std::size_t index) : m_piece(piece), m_index(index) {}

        reference operator*() const { return (*m_piece)[m_index]; }
        pointer operator->() const { return &**this; }
        // No piece is empty, so the next one has a first id, or is the end.
        const_iterator& operator++() {
            if (++m_index == m_piece->size()) {
                ++m_piece;
                m_index = 0;
            }
            return *this;
        }
        const_iterator operator++(int) { return std::exchange(*this, std::next(*this)); }
        bool operator==(const const_iterator&) const = default;

    private:
        const Arr<ElementId>* m_piece = nullptr;
        std::size_t m_index = 0;
    };
    using iterator = const_iterator;
    using value_type = ElementId;

    AscendingIds() = default;
    AscendingIds(const AscendingIds& other) { *this = other; }
    AscendingIds& operator=(const AscendingIds& other);
    AscendingIds(AscendingIds&&) noexcept = default;
    AscendingIds& operator=(AscendingIds&&) noexcept = default;
    /// From ids in any order.
    template <class Iterator>
    AscendingIds(Iterator first, Iterator last) {
        for (; first != last; ++first) {
            insert(*first);
        }
    }

    bool empty() const { return m_ids.empty() && !m_pieces; }
    /// Counts piece by piece: a list of up to a piece has one.
    std::size_t size() const;
    const_iterator begin() const { return {pieces().data(), 0}; }
    const_iterator end() const {
        const std::span<const Arr<ElementId>> all = pieces();
        return {all.data() + all.size(), 0};
    }
    /// The first id that is not below `id`.
    const_iterator lower_bound(ElementId id) const;
    bool contains(ElementId id) const {
        const const_iterator found = lower_bound(id);
        return found != end() && *found == id;
    }
    /// The ids, piece by piece, for a caller that copies them in runs.
    std::span<const Arr<ElementId>> pieces() const {
        return m_pieces ? std::span<const Arr<ElementId>>(*m_pieces)
                        : std::span<const Arr<ElementId>>(&m_ids, m_ids.empty() ? 0 : 1);
    }

    /// Answers whether the id is new. A failure for want of memory leaves the list as it was. An id above all others,
    /// as a new element's is, goes at the end without a search.
    bool insert(ElementId id);
    /// Answers whether the id was there. Needs no memory.
    bool erase(ElementId id) noexcept;
    void clear() noexcept { *this = AscendingIds{}; }

    bool operator==(const AscendingIds& other) const { return std::ranges::equal(*this, other); }

private:
    using Piece = Arr<ElementId>;

    /// The piece in which `id` lies or would go: the last whose first id is not above it, or the first.
    std::size_t pieceFor(ElementId id) const;
    bool insertInto(std::size_t at, ElementId id);
    void mergeAround(std::size_t at) noexcept;

    /// All the ids while one piece holds them; empty once there are more pieces.
    Piece m_ids;
    /// Two or more pieces, none of them empty, or null.
    Owner<Arr<Piece>> m_pieces;
};

}  // namespace brelm
