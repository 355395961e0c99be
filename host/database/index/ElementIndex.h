// Finds a document's elements by class, category, place and deletion parent.
//
// A pre-touch comes before the change, so the index only notes which elements are stale, and reads those when it is
// next asked. A query therefore costs what has changed since the last one, plus its answer.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <unordered_map>

#include "database/index/AscendingIds.h"
#include "database/index/IdSlots.h"
#include "database/index/PackedIdLists.h"
#include "foundation/SharedSet.h"
#include "foundation/memory/CacheLine.h"
#include "geometry/SpatialIndex.h"

namespace brelm {

class ARuntimeClass;
class Element;
class ElementTable;

class ElementIndex {
public:
    explicit ElementIndex(const ElementTable& elements) : m_elements(elements) {}

    // A change that fails leaves the index as it was. A failure while reading a stale element leaves it filed as it
    // was, and still stale.

    void add(const Element& element);
    void remove(const Element& element);
    void markStale(ElementId id);
    /// Only the element's geometry or graphics is to change, which leaves its category and its deletion parents as
    /// they were: its box alone is read again.
    void markBoxStale(ElementId id);
    /// Every element is read again when next asked, as after a change of the whole document that no pre-touch told
    /// of: an element may be filed by what it reads of others. Marks all or none.
    void markAllStale();
    /// Reads all stale elements now, so that a later small edit does not pay for a large one.
    void refresh();

    // All lists ascend.
    Arr<ElementId> getIdsOfClass(const ARuntimeClass& runtimeClass) const;
    Arr<ElementId> getIdsOfCategory(ElementId categoryId);
    Arr<ElementId> getIdsIntersecting(const Outline& box);
    /// The box around the boxes of all model elements.
    Outline getModelOutline();
    /// Good until the next change of the document.
    AscendingIdsView getChildren(ElementId id);
    /// Without those that only watch a shared set of parents.
    AscendingIdsView getChildrenOutsideGroups(ElementId id);
    /// The children from `first` on, which costs what they are and not what the others are.
    IdSet getChildrenFrom(ElementId id, ElementId first);
    bool hasChildren(ElementId id);
    /// Good until the next change of the document.
    AscendingIdsView getParents(ElementId id);
    /// The elements that are told of every deletion.
    const IdSet& getTrackerIds() const { return m_trackerIds; }

private:
    enum Aspect { category, box, parents, aspectCount };

    /// An element's marks: whether it is filed, and which aspects of it are stale.
    static constexpr std::uint8_t kFiled = 1;
    static constexpr std::uint8_t staleMark(Aspect aspect) { return static_cast<std::uint8_t>(2 << aspect); }
    static constexpr std::uint8_t kAllStale = ((1 << aspectCount) - 1) << 1;

    /// How an element is filed at present: its category first, the box after; its parents are filed with its
    /// children, and the shared sets of them that it watches apart. An entry takes one line of the processor's cache,
    /// which reading its box or its category again reads alone.
    struct alignas(kCacheLineBytes) Entry {
        ElementId categoryId;
        /// As the box index has it, so that a box read again unchanged costs no search of that index, and the index
        /// keeps no places of its own.
        SpatialIndex::Filing filedBox;
    };
    static_assert(sizeof(Entry) == kCacheLineBytes);
    /// A shared set of parents and the elements that watch all of it. The set is filed under each of its ids once,
    /// however many watch it; the copy kept here keeps its identity from being taken by other contents.
    struct Group {
        SharedIdSet ids;
        AscendingIds watchers;
    };

    /// An element's own parents, and the elements that name it as theirs, under their keys in `m_links`.
    static constexpr PackedIdLists::Key kParents = 0;
    static constexpr PackedIdLists::Key kChildren = 1;

    struct Reading;

    void mark(ElementId id, std::uint8_t stale);
    /// Throws `std::out_of_range` for an element that is not filed.
    Entry& entryOf(ElementId id);
    /// As filed.
    AscendingIdsView parentsOf(ElementId id) const;
    /// Also gives back a slot that is left without lists.
    void eraseLink(ElementId id, PackedIdLists::Key key, ElementId linked) noexcept;
    /// The shared sets of parents that the element watches, by their identity, ascending.
    const Arr<const void*>& groupKeysOf(ElementId id) const;
    /// The shared sets of parents that hold the id, by their identity; null for none.
    const Arr<const void*>* groupsOf(ElementId id) const;
    void refresh(Aspect aspect);
    /// The aspect of the element is no longer stale, unless filing it fails, which leaves it filed as it was.
    void read(ElementId id, Entry& entry, std::uint8_t& marks, const Element& element, Aspect aspect, Reading& reading);
    static void askForParents(const Element& element, Reading& reading);
    void fileByCategory(ElementId id, Entry& entry, ElementId categoryId);
    void fileByParents(ElementId id, std::span<const ElementId> parentIds, std::span<const SharedIdSet> groups);
    void joinGroup(ElementId id, const SharedIdSet& ids);
    void leaveGroup(ElementId id, const void* key);
    void dropGroup(std::unordered_map<const void*, Group>::iterator group);

    const ElementTable& m_elements;
    IdSlots<Entry> m_entries;
    /// By id, as the entries are, a byte each: marking an element, and passing one that is listed again once read, read
    /// a line of the marks of many rather than an entry.
    IdSlots<std::uint8_t> m_marks;
    /// By id, as the entries are: the shared sets of parents that the element watches, by their identity, ascending;
    /// null for none, as for most.
    IdSlots<Owner<Arr<const void*>>> m_groupKeys;
    /// The ids marked stale, in the order in which they were marked. An id is listed again only when marked for an
    /// aspect that it is not stale for, as once it has been read for that aspect.
    Arr<ElementId> m_staleIds;
    /// For each aspect, where the ids that may be stale for it begin among them: each element that is stale for it is
    /// listed there or after.
    std::array<std::size_t, aspectCount> m_staleFrom{};
    std::unordered_map<const ARuntimeClass*, AscendingIds> m_byClass;
    /// For each class asked about, the filed ids of each class that is a kind of it. Made when first asked, and made
    /// anew when a class is filed for the first time; a class once filed stays, so the sets stay where they are.
    mutable std::unordered_map<const ARuntimeClass*, Arr<const AscendingIds*>> m_kindsOf;
    std::unordered_map<ElementId, AscendingIds> m_byCategory;
    /// By id, as the entries are: the element's parents and the children filed under it, side by side in one block, as
    /// most elements have a few parents and are someone's parent, of a few children each. The children are kept
    /// apart from the entry, as they name the element until they are read again, also once it has gone.
    IdSlots<PackedIdLists> m_links;
    std::unordered_map<const void*, Group> m_groups;
    /// By member id, null for most: few elements are members of a shared set.
    IdSlots<Owner<Arr<const void*>>> m_groupsOf;
    // The answers for ids that are in groups, made when asked and dropped when the filing changes.
    std::unordered_map<ElementId, AscendingIds> m_composedChildren;
    std::unordered_map<ElementId, Arr<ElementId>> m_composedParents;
    /// Set only from the entries' boxes.
    SpatialIndex m_byBox;
    IdSet m_trackerIds;
};

}  // namespace brelm
