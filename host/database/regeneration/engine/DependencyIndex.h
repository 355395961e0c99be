// Who depends on whom, as last declared. It is all that regeneration keeps between passes, and it is kept small: it
// only says which elements have a step that names some atom of one kind on another element. A pass asks those elements
// for the details.
//
// It is not saved but collected on opening. Every change is journalled, so that undo and rollback restore it exactly.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <span>
#include <utility>

#include "database/index/AscendingIds.h"
#include "database/index/IdSlots.h"
#include "database/regeneration/Atom.h"

namespace brelm {

struct DeclaredStep;

/// A wildcard parent of a step.
struct Watch {
    ElementId ownerId;
    Atom step;
    Atom pattern;
    bool orderOnly = false;

    bool operator==(const Watch&) const = default;
};

/// What is kept of one element's steps, in one block: the steps' fingerprints, which a pass compares first, then the
/// atoms of other elements that they name, then their wildcard parents.
class DependencyRecord {
public:
    using Source = std::pair<ElementId, AtomKind>;

    /// Holds no record; as a record, it is that of an element without steps.
    DependencyRecord() = default;
    DependencyRecord(ElementId id, std::span<const DeclaredStep> steps) { assign(id, steps); }
    /// A copy takes only the room that it needs.
    DependencyRecord(const DependencyRecord& other);
    DependencyRecord& operator=(const DependencyRecord& other);
    DependencyRecord(DependencyRecord&&) noexcept = default;
    DependencyRecord& operator=(DependencyRecord&&) noexcept = default;
    ~DependencyRecord() = default;

    /// Makes it the record of these steps of the element, in the room that it has, so that one record serves
    /// element after element.
    void assign(ElementId id, std::span<const DeclaredStep> steps);

    /// Whether it has been assigned, or copied from one that was. One moved from holds none.
    bool isHeld() const { return m_block != nullptr; }

    /// Whether the element had this step, with these parents.
    bool knows(const DeclaredStep& step) const;
    /// Whether these steps would make a record equal to this one, as their fingerprints tell, for steps without
    /// wildcard parents and a record without watches: the atoms that the steps name are those that the fingerprints
    /// were worked out from, as `knows` takes them to be. False where it cannot tell.
    bool isRecordOf(std::span<const DeclaredStep> steps) const;
    /// Ascending, each once.
    std::span<const Source> getSources() const;
    std::span<const Watch> getWatches() const;

    bool operator==(const DependencyRecord& other) const;

private:
    struct Block;
    struct Release {
        void operator()(Block* block) const noexcept;
    };
    using BlockPtr = std::unique_ptr<Block, Release>;

    std::span<const std::uint64_t> getFingerprints() const;
    /// A block of this many bytes, holding what this record holds.
    BlockPtr copyInto(std::size_t room) const;
    /// Room for this many of each, with nothing in it; what the record held is gone.
    void makeRoom(std::size_t fingerprints, std::size_t sources, std::size_t watches);
    /// Adds the watches of the steps, of which there are so many, after the sources.
    void addWatches(ElementId id, std::span<const DeclaredStep> steps, std::size_t count);

    BlockPtr m_block;
};

class DependencyIndex {
public:
    /// The elements that name one kind of atom of an element, ascending: in one run, or in the pieces of a long list.
    class Children {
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

        Children() = default;
        explicit Children(std::span<const ElementId> run)
            : m_run(run.data()), m_size(static_cast<std::uint32_t>(run.size())) {}
        Children(const AscendingIds& pieces, std::uint32_t size) : m_pieces(&pieces), m_size(size), m_inPieces(true) {}

        std::size_t size() const { return m_size; }
        bool empty() const { return m_size == 0; }
        /// Replaces what the ids held, a run at a time.
        void copyTo(Arr<ElementId>& ids) const {
            if (!m_inPieces) {
                ids.assign(m_run, m_run + m_size);
                return;
            }
            ids.clear();
            for (const Arr<ElementId>& piece : m_pieces->pieces()) {
                ids.insert(ids.end(), piece.begin(), piece.end());
            }
        }
        const_iterator begin() const {
            if (!m_inPieces) {
                return {m_run, m_run + m_size, nullptr, nullptr};
            }
            const std::span<const Arr<ElementId>> all = m_pieces->pieces();
            const Arr<ElementId>& first = all.front();
            return {first.data(), first.data() + first.size(), all.data() + 1, all.data() + all.size()};
        }
        const_iterator end() const {
            if (!m_inPieces) {
                return {m_run + m_size, m_run + m_size, nullptr, nullptr};
            }
            const std::span<const Arr<ElementId>> all = m_pieces->pieces();
            const Arr<ElementId>& last = all.back();
            return {last.data() + last.size(), last.data() + last.size(), all.data() + all.size(),
                    all.data() + all.size()};
        }

    private:
        // Two words, so that it is handed back in registers as a span was.
        union {
            const ElementId* m_run = nullptr;
            const AscendingIds* m_pieces;
        };
        std::uint32_t m_size = 0;
        bool m_inPieces = false;
    };

    /// An element and a record of it, which holds none if the element has none.
    using Entry = std::pair<ElementId, DependencyRecord>;
    /// Each entry holds the record that an element had before a change.
    using Journal = Arr<Entry>;

    /// What the index holds, in a form that does not depend on the order of the changes that made it, to compare one
    /// state with another.
    struct Contents {
        Map<ElementId, DependencyRecord> records;
        Map<DependencyRecord::Source, IdSet> children;
        /// Each by ascending owner.
        Map<AtomKind, Arr<Watch>> watches;

        bool operator==(const Contents&) const = default;
    };

    const DependencyRecord* find(ElementId id) const;
    /// The other elements that may name this atom as a parent, ascending; good until the index next changes.
    Children getChildren(const Atom& atom) const;
    /// The other elements that name any atom of this one.
    void addChildren(ElementId id, IdSet& children) const;
    /// By ascending owner.
    std::span<const Watch> getWatches(AtomKind kind) const;
    Arr<Watch> getAllWatches() const;
    /// Grows each time a watch comes or goes, so that what is learnt of the watches is known to be still good while it
    /// stays the same.
    std::uint64_t getWatchChanges() const { return m_watchChanges; }
    Contents getContents() const;

    /// Keeps a copy of the record, unless the element has an equal one already. A temporary element is no part of any
    /// undo step, so its record is not journalled.
    void store(ElementId id, const DependencyRecord& record);
    void remove(ElementId id);
    /// Not journalled: no rollback goes back before loading.
    void storeLoaded(ElementId id, const DependencyRecord& record);

    std::size_t getJournalSize() const { return m_journal.size(); }
    void rollBackTo(std::size_t journalSize);
    Journal takeJournal() { return std::exchange(m_journal, {}); }
    /// Undoes the journal's changes, and turns it into the journal that undoes this. A failure changes neither.
    void revert(Journal& journal);

private:
    /// The elements that name one kind of atom of an element. Its children lie side by side, ascending, so that a pass
    /// reads them together; the few that most fans have lie in the fan itself, so that such a fan takes no block of its
    /// own and a pass finds them where it finds the fan. A fan that has grown beyond a piece of ids, as that of a
    /// type's geometry, which every instance of the type names, keeps them in pieces: a child that comes or goes then
    /// moves at most a piece, not every child after it.
    class Fan {
    public:
        explicit Fan(AtomKind kind) : m_kind(kind) {}
        Fan(Fan&& other) noexcept;
        Fan& operator=(Fan&& other) noexcept;
        ~Fan();

        AtomKind getKind() const { return m_kind; }
        Children getChildren() const { return m_inPieces ? Children{*m_pieces, m_count} : Children{getRun()}; }
        /// Unless it has it already. A failure leaves the fan as it was.
        void add(ElementId child);
        /// If it has it. Cannot fail.
        void remove(ElementId child) noexcept;

    private:
        static constexpr std::size_t kFew = 3;
        /// The most children that lie side by side in one array.
        static constexpr std::size_t kMostInOneRun = AscendingIds::kPieceSize;

        bool isMany() const { return m_count > kFew; }
        /// The children while they lie side by side, few or many.
        std::span<const ElementId> getRun() const {
            return isMany() ? std::span<const ElementId>{m_many} : std::span<const ElementId>{m_few.data(), m_count};
        }
        /// Once a fan is in pieces it stays so, but for becoming few, as letting a child go may not allocate.
        void becomeInPieces(ElementId child);
        void becomeFew() noexcept;

        AtomKind m_kind;
        std::uint32_t m_count : 31 = 0;
        /// Whether its many children lie in `m_pieces` rather than `m_many`; never while it has few.
        bool m_inPieces : 1 = false;
        union {
            std::array<ElementId, kFew> m_few{};
            Arr<ElementId> m_many;
            Owner<AscendingIds> m_pieces;
        };
    };

    struct WatchesOfKind {
        AtomKind kind;
        /// By ascending owner.
        Arr<Watch> watches;
    };

    /// Gives each element of the entries, which are all different, the record that its entry holds, and leaves there
    /// the one that it had. A failure changes nothing.
    void exchange(std::span<Entry> entries);
    /// What may fail: it only adds what the new record has and the old has not, so that taking it back cannot fail.
    void addWhatIsNew(ElementId id, const DependencyRecord& before, const DependencyRecord& after);
    enum class Only { before, after };
    /// Takes away what only one of the records has, once what is new is added: the old, or, to take that back, the
    /// new. Cannot fail.
    void takeAway(ElementId id, const DependencyRecord& before, const DependencyRecord& after, Only only);
    const DependencyRecord& recordOf(ElementId id) const;
    static DependencyRecord heldCopyOf(ElementId id, const DependencyRecord& record);
    void change(ElementId id, DependencyRecord record);
    /// Made if there are none.
    Arr<Watch>& watchesOfKind(AtomKind kind);
    void addChild(const DependencyRecord::Source& source, ElementId child);
    void removeChild(const DependencyRecord::Source& source, ElementId child);

    /// A slot whose record holds none is an element that has none: a slot takes no more than the block's address.
    IdSlots<DependencyRecord> m_records;
    /// A slot without fans is an element that no other names.
    IdSlots<Arr<Fan>> m_fans;
    /// By ascending kind: a pass asks for the watches of each atom that it explores, and few kinds are watched.
    Arr<WatchesOfKind> m_watches;
    std::uint64_t m_watchChanges = 0;
    Journal m_journal;
};

}  // namespace brelm
