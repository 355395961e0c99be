#include "database/index/AscendingIds.h"

namespace brelm {

AscendingIds& AscendingIds::operator=(const AscendingIds& other) {
    if (this != &other) {
        // Copied whole before anything here changes, so that a failure leaves this as it was.
        Piece ids = other.m_ids;
        Owner<Arr<Piece>> pieces;
        if (other.m_pieces) {
            // Each piece with the room of a whole one, as a piece of two or more has, so that letting ids go can
            // always merge pieces without more memory.
            pieces = std::make_unique<Arr<Piece>>();
            pieces->reserve(other.m_pieces->size());
            for (const Piece& piece : *other.m_pieces) {
                pieces->emplace_back().reserve(kPieceSize);
                pieces->back().assign(piece.begin(), piece.end());
            }
        }
        m_ids = std::move(ids);
        m_pieces = std::move(pieces);
    }
    return *this;
}

std::size_t AscendingIds::size() const {
    std::size_t count = 0;
    for (const Piece& piece : pieces()) {
        count += piece.size();
    }
    return count;
}

std::size_t AscendingIds::pieceFor(ElementId id) const {
    const Arr<Piece>& all = *m_pieces;
    const auto after = std::upper_bound(all.begin() + 1, all.end(), id,
                                        [](ElementId key, const Piece& piece) { return key < piece.front(); });
    return static_cast<std::size_t>(after - all.begin()) - 1;
}

AscendingIds::const_iterator AscendingIds::lower_bound(ElementId id) const {
    const std::span<const Piece> all = pieces();
    const std::size_t at = m_pieces ? pieceFor(id) : 0;
    if (all.empty()) {
        return end();
    }
    const Piece& piece = all[at];
    const auto found = std::ranges::lower_bound(piece, id);
    if (found == piece.end()) {
        // Past the piece's last id, so at the next piece's first.
        return {all.data() + at + 1, 0};
    }
    return {all.data() + at, static_cast<std::size_t>(found - piece.begin())};
}

bool AscendingIds::insert(ElementId id) {
    if (!m_pieces) {
        const auto at = std::ranges::lower_bound(m_ids, id);
        if (at != m_ids.end() && *at == id) {
            return false;
        }
        if (m_ids.size() < kPieceSize) {
            m_ids.insert(at, id);
            return true;
        }
        // The one piece is full: it becomes the first of two.
        auto pieces = std::make_unique<Arr<Piece>>();
        pieces->reserve(2);
        pieces->push_back(Piece{});
        pieces->front().swap(m_ids);
        m_pieces = std::move(pieces);
        try {
            return insertInto(0, id);
        } catch (...) {
            // Back to one piece, as it was.
            m_ids.swap(m_pieces->front());
            m_pieces.reset();
            throw;
        }
    }
    const Piece& last = m_pieces->back();
    return insertInto(id > last.back() ? m_pieces->size() - 1 : pieceFor(id), id);
}

bool AscendingIds::insertInto(std::size_t at, ElementId id) {
    Arr<Piece>& all = *m_pieces;
    Piece& piece = all[at];
    // A new element's id goes after all others.
    const auto place = id > piece.back() ? piece.end() : std::ranges::lower_bound(piece, id);
    if (place != piece.end() && *place == id) {
        return false;
    }
    if (piece.size() < kPieceSize) {
        piece.insert(place, id);
        return true;
    }
    if (place == piece.end() && at + 1 < all.size() && all[at + 1].size() < kPieceSize) {
        Piece& next = all[at + 1];
        next.insert(next.begin(), id);
        return true;
    }
    // A full piece. Ids that come in order, as new elements' do, start a piece of their own after it, so that the
    // pieces that they leave behind are full; any other id splits the piece in two halves.
    const bool atEnd = place == piece.end();
    const auto split = atEnd ? piece.end() : piece.begin() + kPieceSize / 2;
    Piece upper;
    upper.reserve(kPieceSize);
    upper.assign(split, piece.end());
    const bool inUpper = atEnd || id > *split;
    if (inUpper) {
        upper.insert(std::ranges::lower_bound(upper, id), id);
    }
    // From here on nothing allocates but the list of pieces, which a failure leaves as it was.
    all.insert(all.begin() + static_cast<std::ptrdiff_t>(at) + 1, std::move(upper));
    Piece& lower = all[at];
    lower.erase(lower.begin() + (atEnd ? kPieceSize : kPieceSize / 2), lower.end());
    if (!inUpper) {
        // The lower half has the room that the whole piece had.
        lower.insert(std::ranges::lower_bound(lower, id), id);
    }
    return true;
}

bool AscendingIds::erase(ElementId id) noexcept {
    if (!m_pieces) {
        const auto at = std::ranges::lower_bound(m_ids, id);
        if (at == m_ids.end() || *at != id) {
            return false;
        }
        m_ids.erase(at);
        if (m_ids.empty()) {
            m_ids = Piece{};
        }
        return true;
    }
    const std::size_t at = pieceFor(id);
    Piece& piece = (*m_pieces)[at];
    const auto found = std::ranges::lower_bound(piece, id);
    if (found == piece.end() || *found != id) {
        return false;
    }
    piece.erase(found);
    mergeAround(at);
    return true;
}

void AscendingIds::mergeAround(std::size_t at) noexcept {
    Arr<Piece>& all = *m_pieces;
    // Any two neighbouring pieces hold more than half a piece between them, so that the list of pieces shrinks as the
    // ids go, and a list of half a piece or less is one piece. An erase that breaks that merges the two.
    // Every piece of two or more has the room of a whole one.
    const auto fitsInto = [](const Piece& into, const Piece& from) {
        return into.size() + from.size() <= kPieceSize / 2;
    };
    if (all[at].empty()) {
        all.erase(all.begin() + static_cast<std::ptrdiff_t>(at));
    } else if (at > 0 && fitsInto(all[at - 1], all[at])) {
        all[at - 1].insert(all[at - 1].end(), all[at].begin(), all[at].end());
        all.erase(all.begin() + static_cast<std::ptrdiff_t>(at));
    } else if (at + 1 < all.size() && fitsInto(all[at], all[at + 1])) {
        all[at].insert(all[at].end(), all[at + 1].begin(), all[at + 1].end());
        all.erase(all.begin() + static_cast<std::ptrdiff_t>(at) + 1);
    }
    if (all.size() == 1) {
        m_ids.swap(all.front());
        m_pieces.reset();
    }
}

}  // namespace brelm
