// What a transaction, or part of one, did to a document: for each element and record that it touched, the state on the
// other side of the change. Undo and redo are the same act, an exchange of the two states.
#pragma once

#include "database/AppInfoType.h"
#include "foundation/ElementId.h"

namespace brelm {

class ADocument;
class AObject;
class AppInfo;
class Element;
class UndoItem;

/// Makes room for `count` more in the list, growing it as adding them one by one would, so that adding them cannot
/// fail.
template <class T>
void makeRoomFor(Arr<T>& list, std::size_t count) {
    if (list.capacity() - list.size() < count) {
        const std::size_t needed = list.size() + count;
        list.reserve(needed > 2 * list.capacity() ? needed : 2 * list.capacity());
    }
}

class ChangeSet {
public:
    enum class Direction { undo, redo };

    /// Which elements an exchange affected.
    struct Outcome {
        IdSet restoredIds;
        IdSet removedIds;
    };

    /// Starts from the document as it is.
    explicit ChangeSet(const ADocument& doc);
    ChangeSet(ChangeSet&&) noexcept;
    ChangeSet& operator=(ChangeSet&&) noexcept;
    ~ChangeSet();

    /// Takes a snapshot unless the set has the element's first state already.
    void keep(const Element& element);
    void keep(const AppInfo& record);
    void noteAdded(const Element& element);
    void noteAdded(const AppInfo& record);
    /// Noting an added or deleted element cannot fail once room has been made for it.
    void makeRoomFor(ElementId id);
    /// Gives back the room made for an element that did not enter or leave after all, unless something else is noted
    /// of it.
    void releaseRoomFor(ElementId id);
    /// Holds on to the object itself, so that undo brings back the same one.
    void noteDeleted(Owner<Element> element);
    void addItem(Owner<UndoItem> item);

    /// Makes this set reach to the end of the one that followed it. Cannot fail once room has been made for the
    /// items of the later one.
    void append(ChangeSet later);
    void makeRoomForItems(std::size_t count);
    /// Leaves out temporary elements, and those that came and went. Their objects go to `discarded`. A failure leaves
    /// the set as it was. It comes when the set has taken all its notes, so the set leaves the table in which it finds
    /// its elements quickly to the next set, rather than keep it in the undo list.
    void prune(OwnerArr<AObject>& discarded);

    bool empty() const { return m_elements.empty() && m_records.empty() && m_items.empty(); }
    std::size_t getItemCount() const { return m_items.size(); }
    std::size_t getElementCount() const { return m_elements.size(); }
    Arr<ElementId> getElementIds() const;
    bool contains(ElementId id) const;
    ElementId getOtherNextId() const { return m_otherNextId; }

    /// Exchanges the states of the elements and records. A failure leaves them all as they were.
    Outcome exchange(ADocument& doc);
    /// The whole of it, or, after a failure, none of it.
    void replayItems(ADocument& doc, Direction direction);

private:
    template <class T>
    struct Change {
        /// Null when the fields are the same on both sides, or the object exists on one side only.
        Owner<T> otherState;
        /// The object while it is out of the document.
        Owner<T> parked;
        bool added = false;
        bool deleted = false;
        /// Another element came under the id of one that went, as when a merge moves an element to a new id: the two
        /// change places in an exchange, and the one that went is parked as it first was.
        bool replaced = false;
    };

    class ElementLookup;

    /// The table that the last set to stop taking notes left behind, emptied, for the next set to start with; room
    /// of a thread's own, since a set belongs to the thread that made it. Null once the thread's objects have gone.
    static Owner<ElementLookup>* spareLookup();
    static Owner<ElementLookup> takeLookup();
    /// Stops finding the elements through `m_lookup`, and leaves the table for the next set if it is the largest yet.
    void giveBackLookup() noexcept;
    /// Destroys the elements that the set holds, and empties `m_elements`.
    void letGoOfElements() noexcept;
    /// Null where the set has nothing of the element.
    Change<Element>* findChange(ElementId id) const;
    /// Finds the element's change, or adds an empty one.
    Change<Element>& changeOf(ElementId id);
    /// What noting an addition or a deletion does to the element's change; neither allocates.
    static void markAdded(Change<Element>& change);
    static void markDeleted(Change<Element>& change, Owner<Element> element);
    /// One element or record whole, or not at all. The outcome may be null.
    void exchangeElement(ADocument& doc, ElementId id, Change<Element>& change, Outcome* outcome);
    void exchangeRecord(ADocument& doc, AppInfoType type, Change<AppInfo>& change);

    Map<ElementId, Change<Element>> m_elements;
    /// Finds the changes of `m_elements` by id while the set takes notes, in a table of its own. It holds the ids of
    /// the map exactly. Null once the set has stopped taking notes, or once the table could not grow; the map answers
    /// then.
    Owner<ElementLookup> m_lookup;
    Map<AppInfoType, Change<AppInfo>> m_records;
    OwnerArr<UndoItem> m_items;
    ElementId m_otherNextId;
    /// The element kept last, which `m_elements` holds: setters come in runs on one element, each with its own
    /// pre-touch, and the set knows it already.
    ElementId m_lastKept;
};

}  // namespace brelm
