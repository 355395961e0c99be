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

#include "database/index/IdSlots.h"
#include "database/index/PackedIdLists.h"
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
    using Children = AscendingIdsView;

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
    /// The elements that name each kind of atom of an element, a list for each kind, ascending: the few that most
    /// elements have lie side by side in one block, so that a pass finds them where it finds the element's fans, and
    /// a fan that has grown long, as that of a type's geometry, which every instance of the type names, lies in pieces
    /// of its own. A slot without lists is an element that no other names.
    IdSlots<PackedIdLists> m_fans;
    /// By ascending kind: a pass asks for the watches of each atom that it explores, and few kinds are watched.
    Arr<WatchesOfKind> m_watches;
    std::uint64_t m_watchChanges = 0;
    Journal m_journal;
};

}  // namespace brelm
