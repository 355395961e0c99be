// Element ids in ascending order, each once, kept in pieces of at most `kPieceSize` ids. Putting an id in or taking
// one out moves at most one piece, however long the list, and a list of a few ids takes one block of the heap, where
// an ordered set takes one for each id. The element index files children, classes and categories so.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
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

/// Ascending ids lent as one run, or as the pieces of a long list: two words, so that it is handed back in registers as
/// a span is. Good as long as what it views stays as it is.
class AscendingIdsView {
public:
    class const_iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = ElementId;
        using difference_type = std::ptrdiff_t;
        using reference = const ElementId&;
        using pointer = const ElementId*;

        const_iterator() = default;
        const_iterator(const ElementId* at, const ElementId* runEnd, const Arr<ElementId>* nextPiece,
                       const Arr<ElementId>* piecesEnd)
            : m_at(at), m_runEnd(runEnd), m_nextPiece(nextPiece), m_piecesEnd(piecesEnd) {}

        reference operator*() const { return *m_at; }
        pointer operator->() const { return m_at; }
        // No piece is empty, so the next one has a first id, or this was the last.
        const_iterator& operator++() {
            if (++m_at == m_runEnd && m_nextPiece != m_piecesEnd) {
                m_at = m_nextPiece->data();
                m_runEnd = m_at + m_nextPiece->size();
                ++m_nextPiece;
            }
            return *this;
        }
        const_iterator operator++(int) { return std::exchange(*this, std::next(*this)); }
        /// Each id has a place of its own, and the end is the place after the last.
        bool operator==(const const_iterator& other) const { return m_at == other.m_at; }

    private:
        const ElementId* m_at = nullptr;
        const ElementId* m_runEnd = nullptr;
        const Arr<ElementId>* m_nextPiece = nullptr;
        const Arr<ElementId>* m_piecesEnd = nullptr;
    };
    using iterator = const_iterator;
    using value_type = ElementId;

    AscendingIdsView() = default;
    explicit AscendingIdsView(std::span<const ElementId> run)
        : m_run(run.data()), m_size(static_cast<std::uint32_t>(run.size())) {}
    /// A list of up to 2^32 - 1 ids.
    AscendingIdsView(const AscendingIds& list, std::size_t size)
        : m_list(&list), m_size(static_cast<std::uint32_t>(size)), m_inPieces(true) {}
    explicit AscendingIdsView(const AscendingIds& list) : AscendingIdsView(list, list.size()) {}

    std::size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    /// Replaces what the ids held, a run at a time.
    void copyTo(Arr<ElementId>& ids) const {
        if (!m_inPieces) {
            ids.assign(m_run, m_run + m_size);
            return;
        }
        ids.clear();
        for (const Arr<ElementId>& piece : m_list->pieces()) {
            ids.insert(ids.end(), piece.begin(), piece.end());
        }
    }
    bool contains(ElementId id) const {
        return m_inPieces ? m_list->contains(id) : std::binary_search(m_run, m_run + m_size, id);
    }
    /// The first id that is not below `id`.
    const_iterator lower_bound(ElementId id) const {
        if (!m_inPieces) {
            return {std::lower_bound(m_run, m_run + m_size, id), m_run + m_size, nullptr, nullptr};
        }
        const std::span<const Arr<ElementId>> all = m_list->pieces();
        // The first piece whose last id is not below it; none is empty.
        const auto piece =
            std::ranges::partition_point(all, [&](const Arr<ElementId>& ids) { return ids.back() < id; });
        if (piece == all.end()) {
            return end();
        }
        return {std::to_address(std::ranges::lower_bound(*piece, id)), std::to_address(piece->end()),
                std::to_address(piece + 1), all.data() + all.size()};
    }
    const_iterator begin() const {
        if (!m_inPieces) {
            return {m_run, m_run + m_size, nullptr, nullptr};
        }
        const std::span<const Arr<ElementId>> all = m_list->pieces();
        if (all.empty()) {
            return {};
        }
        const Arr<ElementId>& first = all.front();
        return {first.data(), first.data() + first.size(), all.data() + 1, all.data() + all.size()};
    }
    const_iterator end() const {
        if (!m_inPieces) {
            return {m_run + m_size, m_run + m_size, nullptr, nullptr};
        }
        const std::span<const Arr<ElementId>> all = m_list->pieces();
        if (all.empty()) {
            return {};
        }
        const Arr<ElementId>& last = all.back();
        return {last.data() + last.size(), last.data() + last.size(), all.data() + all.size(), all.data() + all.size()};
    }

private:
    union {
        const ElementId* m_run = nullptr;
        const AscendingIds* m_list;
    };
    std::uint32_t m_size = 0;
    bool m_inPieces = false;
};

}  // namespace brelm
