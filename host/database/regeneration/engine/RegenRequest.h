// One piece of work that waits for the next regeneration pass.
#pragma once

#include <array>
#include <cstddef>

#include "database/regeneration/Atom.h"
#include "foundation/Diagnostics.h"

namespace brelm {

/// It keeps its atom's parts but the class of a wildcard, which no request names, so that a request takes 24 bytes and
/// the log of a large edit's requests fewer lines.
struct RegenRequest {
    enum class Kind : std::uint8_t {
        touch,   ///< The atom changed; its step runs too.
        wake,    ///< The atom's step runs.
        recall,  ///< The atom changed too late for some step of the pass before. It is listed, and wakes nothing.
        /// The atom changed where another version of the document worked its element out: the steps of other elements
        /// that depend on it run, those of its own element do not.
        changedElsewhere,

        // These concern the atom's element.
        survey,    ///< Its steps are collected again; those that are new or name other parents run.
        orphaned,  ///< The same, and those run that still name an atom of a deleted element.
        runAll,    ///< All its steps run.
        added,     ///< The same, and those that watch its class.
    };
    static constexpr std::size_t kKinds = 8;

    /// A pass takes the requests of one kind after those of another, in this order, and those of one kind in the order
    /// made. An element is enrolled once, so the requests that run the most of its steps go first.
    static constexpr std::array<Kind, kKinds> kTakingOrder{
        Kind::added, Kind::runAll, Kind::orphaned, Kind::touch, Kind::changedElsewhere,
        Kind::wake,  Kind::recall, Kind::survey};
    /// The place of the kind in `kTakingOrder`.
    static constexpr std::size_t takingRankOf(Kind kind) { return kTakingRanks[static_cast<std::size_t>(kind)]; }

    RegenRequest() = default;
    RegenRequest(Kind kind, const Atom& atom)
        : m_elementId(atom.getElementId().value()),
          m_index(atom.getOtherElementId().value()),
          m_atomKind(atom.getKind()),
          kind(kind) {
        requireInvariant(!atom.isWildcard());
    }

    Atom atom() const { return {m_atomKind, ElementId{m_elementId}, m_index}; }

private:
    std::int64_t m_elementId = ElementId{}.value();
    std::int64_t m_index = Atom::kNoIndex;
    AtomKind m_atomKind = AtomKind::none;

public:
    Kind kind = Kind::touch;

private:
    static constexpr std::array<std::size_t, kKinds> kTakingRanks = [] {
        std::array<std::size_t, kKinds> ranks{};
        for (std::size_t rank = 0; rank < kKinds; ++rank) {
            ranks[static_cast<std::size_t>(kTakingOrder[rank])] = rank;
        }
        return ranks;
    }();
};
static_assert(sizeof(RegenRequest) == 24);

}  // namespace brelm
