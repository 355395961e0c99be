/*
 * Copying runs in two stages: the gathering and cloning steps only read the source and the target,
 * and all changes to the target follow inside one SubTransaction. ElementCopier carries two maps
 * through both stages: the items with their roles, and the table from source ids to target ids.
 * That table starts with the caller's replacements, gains matches while references are gathered,
 * and gains the ids of the copies just before the clones are remapped. isSameAsCopy and
 * ADocument::copyElement use the cloning step alone and add nothing to a document.
 */
#include "database/copying/Copying.h"

#include <algorithm>

#include "database/ADocument.h"
#include "database/Transaction.h"
#include "database/deletion/DeletionArgs.h"
#include "database/failures/FailureLog.h"
#include "database/helpers/NamingHelper.h"
#include "database/index/ElementTable.h"
#include "database/moving/TransformOne.h"
#include "database/records/UniqueElementHelper.h"
#include "database/regeneration/Atom.h"
#include "database/regeneration/GeomTable.h"
#include "foundation/Cloning.h"
#include "foundation/Events.h"
#include "foundation/Exceptions.h"
#include "foundation/Format.h"
#include "foundation/persistence/Archive.h"
#include "graphics/GRep.h"

namespace brelm {

namespace {

/// Every element that this one refers to, by a field or as a parent.
IdSet collectReferences(const Element& element) {
    DeletionParents parents{.forCopy = true};
    // An element that is told of every deletion is not asked for its parents; only its primary ids
    // and the ids in its fields count.
    if (!element.isToldOfEveryDeletion()) {
        element.addDeletionParents(parents);
    }
    IdSet ids = parents.getAllWatched();
    ids.insert(parents.essential.begin(), parents.essential.end());
    element.getAllPrimaryIds(ids);
    forEachId(element, [&ids](ElementId id) { ids.insert(id); });
    // The element's own id goes out too. In isSameAsCopy it would otherwise be judged like a
    // foreign reference and could be dropped or matched to another element.
    std::erase_if(ids, [&](ElementId id) { return !id.isElement() || id == element.getId(); });
    return ids;
}

[[noreturn]] void refuseCopy(const Element& element, const AString& reason) {
    throw ArgumentException("ids", element.getNamingHelper()->getDistinguishingText() + " " + reason);
}

}  // namespace

class ElementCopier {
public:
    // Seeding the table with the replacements keeps replaced elements from being gathered, since
    // takeAlong passes over ids that have an entry. The options are held by reference and must
    // outlive the copier.
    ElementCopier(const ADocument& source, ADocument& target, const CopyOptions& options)
        : m_source(source), m_target(target), m_options(options), m_oldToNew(options.replacements) {}

    IdMap copy(const IdSet& ids);

    /// A clone that has the source's id and document, and has let go of the dropped ids.
    static Owner<Element> cloneWithout(const Element& source, const IdSet& droppedIds, Owner<AObject>* extraData);
    /// What of the element is saved and not drawn by regeneration.
    static AString getSavedDefinition(Element& clone);

private:
    // The role is set when an element is first found and does not change. Chosen items must
    // succeed or the whole copy is refused, while the others may be left out. All but references
    // are transformed, and only chosen items and children look for new hosts.
    enum class Role { chosen, child, dummy, reference };

    // The clone is moved into the target by addClones unless it overwrites an element, so later
    // steps reach the copy through findCopy. The extra data stays here until updateAfterPaste
    // hands it over.
    struct Item {
        Role role;
        Owner<Element> clone;
        Owner<AObject> extraData;
    };

    bool isWithinDocument() const { return &m_source == &m_target; }
    bool canBeCopied(ElementId id);
    bool isOverwritten(ElementId id) const { return m_options.overwrites.contains(id); }
    bool mayBeChosen(const Element& element);
    void overwrite(const Element& copy);
    void takeAlong(ElementId id, Role role);
    void gatherChildren();
    void gatherDummies();
    void gatherReferences();
    void gatherDummyParents();
    bool isDropped(ElementId id) const;
    bool cloneItem(const Element& source, Item& item);
    void cloneItems();
    void addClones();
    void renameClashingCopies();
    void transformCopies();
    void updateAfterPaste();
    void replaceDummies();
    IdMap getCopies() const;
    Element* findCopy(ElementId sourceId) const { return m_target.getElement(m_oldToNew.at(sourceId)); }

    const ADocument& m_source;
    ADocument& m_target;
    const CopyOptions& m_options;
    /// By source id, so the copies are numbered in the order of their sources.
    Map<ElementId, Item> m_items;
    /// The items in the order of their finding; the gathering walks it while it grows.
    Arr<ElementId> m_found;
    // Remembers each answer of canBeCopied. mayBeChosen writes its own verdict over an entry when
    // it admits or refuses a unique element.
    Map<ElementId, bool> m_copyable;
    // Also holds replacements and matches, which are not copies; getCopies therefore walks the
    // items and not this table.
    IdMap m_oldToNew;
};

// Keeps the earlier state for the destructor to restore, so an inner scope does not end the paste
// mode of an outer one, and an exception ends it as a normal exit does.
PasteModeScope::PasteModeScope(ADocument& doc) : m_doc(doc), m_previous(doc.m_pasteModeState) {
    m_doc.m_pasteModeState = 1;
}

PasteModeScope::~PasteModeScope() {
    m_doc.m_pasteModeState = m_previous;
}

// The order of the gathering matters because the first role found for an element stays. Dummies
// come before references, so a parent wanted as both becomes a dummy. Dummy parents come last,
// because isDropped can judge them only when the items and matches are known.
IdMap ElementCopier::copy(const IdSet& ids) {
    requireRigidMotion(m_options.trf);
    for (const ElementId id : ids) {
        const Element& element = m_source.require(id);
        if (!mayBeChosen(element)) {
            refuseCopy(element, "cannot be copied.");
        }
        requireMotionAllowed(element, m_options.trf);
        // An id that is both chosen and replaced is copied: without this its entry in the table
        // would make takeAlong pass over it.
        m_oldToNew.erase(id);
        takeAlong(id, Role::chosen);
    }
    gatherChildren();
    gatherDummies();
    gatherReferences();
    gatherDummyParents();
    cloneItems();

    SubTransaction paste(m_target);
    const PasteModeScope pasteMode(m_target);
    addClones();
    renameClashingCopies();
    raiseEvent(ElementsPasted{m_source, m_target, getCopies()});
    transformCopies();
    updateAfterPaste();
    replaceDummies();
    paste.commit();
    // Asked again, not reused from the event: the dummies listed there have since been deleted,
    // unless they were made real.
    return getCopies();
}

// Lists only items whose copy is in the target at the time of the call, so the answer depends on
// when it is asked.
IdMap ElementCopier::getCopies() const {
    IdMap copies;
    for (const auto& [id, item] : m_items) {
        if (const Element* copy = findCopy(id)) {
            copies[id] = copy->getId();
        }
    }
    return copies;
}

bool ElementCopier::canBeCopied(ElementId id) {
    // Elements that ask about each other are given the benefit of the doubt.
    const auto [entry, isNew] = m_copyable.try_emplace(id, true);
    // The provisional true entered above ends the recursion. If A asks about B and B asks about A,
    // the inner question finds A's entry and returns at once. An id unknown to the source ends up
    // false.
    if (isNew) {
        const Element* element = m_source.getElement(id);
        entry->second = element && element->getPasteHelper()->canCopyInternal(
                                       [this](ElementId other) { return canBeCopied(other); });
    }
    return entry->second;
}

/// A unique element is never copied beside the target's own, but it may take that one's place, or fill its lack.
bool ElementCopier::mayBeChosen(const Element& element) {
    if (canBeCopied(element.getId())) {
        return true;
    }
    const std::optional<UniqueKey> key = element.getUniqueElementKey();
    if (!key || element.isTemporary()) {
        return false;
    }
    const ElementId existing = UniqueElementHelper::getUniqueElementId(m_target, *key);
    // An overwrite must name the very element that the target has under this key. Without an
    // overwrite, the option must be set and the target must have none.
    const bool mayBe = isOverwritten(element.getId()) ? m_options.overwrites.at(element.getId()) == existing
                                                      : m_options.allowUniqueElements && !existing.isValid();
    // takeAlong asks canBeCopied again, which would still answer false from its entry if the
    // verdict were not stored.
    m_copyable[element.getId()] = mayBe;
    return mayBe;
}

// Passes without an error over ids that are already taken, replaced, matched or not copyable. A
// chosen element that cannot be copied must therefore be refused before it gets here, as copy
// does.
void ElementCopier::takeAlong(ElementId id, Role role) {
    if (!m_items.contains(id) && !m_oldToNew.contains(id) && canBeCopied(id)) {
        m_items[id].role = role;
        m_found.push_back(id);
    }
}

void ElementCopier::gatherChildren() {
    // Walks by index because takeAlong appends to the list, which could invalidate iterators.
    // Children of children are reached this way, and a cycle ends because an item is taken only
    // once.
    for (std::size_t i = 0; i < m_found.size(); ++i) {
        IdSet children;
        m_source.require(m_found[i]).addCopyChildren(children);
        for (const ElementId child : children) {
            takeAlong(child, Role::child);
        }
    }
}

void ElementCopier::gatherDummies() {
    if (m_options.keepReferences && isWithinDocument()) {
        return;
    }
    // The count is fixed before the loop, so the dummies added here do not ask for dummy parents
    // of their own. gatherDummyParents later adds only those that they cannot live without.
    for (std::size_t i = 0, copied = m_found.size(); i < copied; ++i) {
        IdSet parents;
        m_source.require(m_found[i]).getPasteHelper()->addDummyParents(parents);
        for (const ElementId id : parents) {
            // A parent that is retained in cutting is left out here: its reference stays within a
            // document, and gatherReferences deals with it in another.
            if (const Element* parent = m_source.getElement(id); parent && !parent->retainAsParentInCutting()) {
                takeAlong(id, Role::dummy);
            }
        }
    }
}

void ElementCopier::gatherReferences() {
    if (isWithinDocument()) {
        return;
    }
    for (std::size_t i = 0; i < m_found.size(); ++i) {
        const Element& element = m_source.require(m_found[i]);
        // Children of references have to be taken here, since gatherChildren has already finished.
        // They get the same role and so stay where they are when the copies are transformed.
        if (m_items.at(element.getId()).role == Role::reference) {
            IdSet children;
            element.addCopyChildren(children);
            for (const ElementId child : children) {
                takeAlong(child, Role::reference);
            }
        }
        IdSet desired;
        element.getPasteHelper()->addDesiredRefs(desired);
        for (const ElementId id : collectReferences(element)) {
            const Element* referred = m_source.getElement(id);
            // Passes over references that are already settled or must stay behind, and those that
            // nobody asks for: the helper does not desire them, they are not retained in cutting
            // and they have no unique key. These are dropped when the item is cloned.
            if (!referred || m_items.contains(id) || m_oldToNew.contains(id) || m_options.leftBehind.contains(id) ||
                !(desired.contains(id) || referred->retainAsParentInCutting() || referred->getUniqueElementKey())) {
                continue;
            }
            // A match in the target is preferred to a new copy. If source element 12 matches 57,
            // the table sends 12 to 57, and later finds of 12 are passed over.
            if (const ElementId match = referred->getPasteHelper()->findMatch(m_target); match.isValid()) {
                m_oldToNew[id] = match;
            } else {
                takeAlong(id, Role::reference);
            }
        }
    }
}

// A dummy stands in for its source only if it can live: what it cannot live without, and would otherwise leave behind,
// comes along as a dummy too, as a floor brings its sketch. Made real, a dummy makes these real with it.
void ElementCopier::gatherDummyParents() {
    for (std::size_t i = 0; i < m_found.size(); ++i) {
        if (m_items.at(m_found[i]).role != Role::dummy) {
            continue;
        }
        DeletionParents parents{.forCopy = true};
        m_source.require(m_found[i]).addDeletionParents(parents);
        for (const ElementId id : parents.essential) {
            // Dummies appended here are visited by the same loop, so a chain of essential parents
            // is followed to its end.
            if (id.isElement() && id != m_found[i] && isDropped(id)) {
                takeAlong(id, Role::dummy);
            }
        }
    }
}

// True when a copy must let go of the reference. Ids with an item or an entry are kept. In another
// document all others are dropped, because a source id means nothing there. Within a document the
// rest are kept if they are not left behind and are retained, unique or covered by keepReferences.
bool ElementCopier::isDropped(ElementId id) const {
    if (m_items.contains(id) || m_oldToNew.contains(id)) {
        return false;
    }
    const Element* element = m_source.getElement(id);
    if (!element || !isWithinDocument() || m_options.leftBehind.contains(id)) {
        return true;
    }
    return !m_options.keepReferences && !element->retainAsParentInCutting() && !element->getUniqueElementKey();
}

// The clone is told of the dropped ids as if they had been deleted, with copying as the reason, so
// it clears them by the element's own rules while the source stays as it is. It keeps the source's
// id until remapIds changes it.
Owner<Element> ElementCopier::cloneWithout(const Element& source, const IdSet& droppedIds, Owner<AObject>* extraData) {
    Owner<Element> clone = cloneObject(source);
    clone->m_document = source.m_document;
    clone->m_gRep.reset();
    clone->bindParts();
    UpdateForDeletionArgs args(droppedIds, UpdateForDeletionArgs::Reason::copy);
    clone->updateForDeletion(args);
    if (extraData) {
        *extraData = args.releaseExtraData();
    }
    return clone;
}

/// False when the copy could not live without what it leaves behind.
bool ElementCopier::cloneItem(const Element& source, Item& item) {
    IdSet droppedIds = collectReferences(source);
    std::erase_if(droppedIds, [this](ElementId id) { return !isDropped(id); });
    item.clone = cloneWithout(source, droppedIds, &item.extraData);
    // A dummy is not regenerated, yet its replacement is found by its outline: it keeps the graphics of its source.
    if (item.role == Role::dummy) {
        item.clone->m_gRep = source.m_gRep;
    }

    DeletionParents parents;
    item.clone->addDeletionParents(parents);
    // Asked after the clone has let go of the dropped ids: one that is still essential is one that
    // it could not give up.
    return std::ranges::none_of(parents.essential, [&](ElementId id) { return droppedIds.contains(id); });
}

void ElementCopier::cloneItems() {
    // An item that has to stay behind is one more dropped reference for the others, so they are cloned again.
    for (std::size_t count = 0; count != m_items.size();) {
        // Repeats until a pass removes nothing. If B needs C, and C is erased after B was cloned,
        // three items become two; the next pass clones B again with C dropped and may erase it
        // too, and a further pass confirms the rest.
        count = m_items.size();
        for (auto entry = m_items.begin(); entry != m_items.end();) {
            const Element& source = m_source.require(entry->first);
            if (cloneItem(source, entry->second)) {
                ++entry;
            } else if (entry->second.role == Role::chosen) {
                refuseCopy(source, "cannot be copied without the elements that it depends on.");
            } else {
                entry = m_items.erase(entry);
            }
        }
    }
}

void ElementCopier::addClones() {
    m_target.requireOutsidePass("added");
    // Every item gets its target id before any clone is remapped, so clones that refer to each
    // other translate whichever comes first.
    for (const auto& [id, item] : m_items) {
        m_oldToNew[id] =
            isOverwritten(id) ? m_target.require(m_options.overwrites.at(id)).getId() : m_target.m_elements.takeId();
    }
    const auto translate = [this](ElementId id) {
        if (const auto found = m_oldToNew.find(id); found != m_oldToNew.end()) {
            return found->second;
        }
        // In another document an element id without an entry becomes invalid, since the same
        // number could name an unrelated element there. Ids that are not of elements pass
        // unchanged.
        return id.isElement() && !isWithinDocument() ? kInvalidId : id;
    };
    for (auto& [id, item] : m_items) {
        remapIds(*item.clone, translate, &m_target);
        item.clone->m_dummy = item.role == Role::dummy;
        if (isOverwritten(id)) {
            overwrite(*item.clone);
        } else {
            m_target.placeElement(std::move(item.clone));
        }
    }
    // The records hear of the copies only when each can find the others.
    for (const auto& [id, item] : m_items) {
        if (!isOverwritten(id)) {
            m_target.announceAddition(m_oldToNew.at(id));
        }
    }
}

/// The element takes the copy's fields, which have its id; whatever depends on any of its atoms is then out of date.
void ElementCopier::overwrite(const Element& copy) {
    m_target.takeOverElement(copy);
    Arr<Atom> atoms;
    // The atoms are asked of the element after the takeover, so they are those of its new state.
    m_target.require(copy.getId()).getAllAtoms(atoms);
    for (const Atom& atom : atoms) {
        m_target.markAtomTouched(atom);
    }
}

/// A copy that must not share its name with an element of the other document takes the name with the first free
/// number after it.
void ElementCopier::renameClashingCopies() {
    if (isWithinDocument()) {
        return;
    }
    for (const auto& [id, item] : m_items) {
        // An overwritten element takes its source's name as it is; only new copies whose helper
        // asks for it are renamed.
        if (isOverwritten(id) || !m_source.require(id).getPasteHelper()->needsUniqueNameOnPaste()) {
            continue;
        }
        Element* copy = findCopy(id);
        const Owner<NamingHelper> naming = copy ? copy->getNamingHelper() : nullptr;
        const AString name = copy ? copy->getName() : AString();
        if (!naming || name.empty() || naming->isNameAvailable(name)) {
            continue;
        }
        // The number follows the whole name: with "Door" and "Door 1" taken the copy becomes "Door
        // 2", and a clashing "Wall 1" becomes "Wall 1 1" if that is free.
        for (int number = 1;; ++number) {
            if (const AString candidate = formatString("%s %d", name, number); naming->isNameAvailable(candidate)) {
                naming->setName(candidate);
                break;
            }
        }
    }
}

void ElementCopier::transformCopies() {
    if (m_options.trf.isIdentity()) {
        return;
    }
    IdSet movedIds;
    for (const auto& [id, item] : m_items) {
        // Dummies move with the copies, because new hosts are sought by outline at the new place.
        // References stay put.
        if (item.role != Role::reference) {
            movedIds.insert(m_oldToNew.at(id));
        }
    }
    const TrfInfo info(m_options.trf, [&movedIds](ElementId id) { return movedIds.contains(id); });
    for (const ElementId id : movedIds) {
        Element& copy = m_target.require(id);
        // NotMine is accepted like Ok; any other result refuses the whole paste.
        if (const Err err = transformOne(copy, info); err != Err::Ok && err != Err::NotMine) {
            refuseCopy(copy, "cannot be pasted at this place.");
        }
        // These graphics came from the source in cloneItem. A copy of them is transformed and put
        // in their place, so the source's own are not moved.
        if (const GRep* graphics = copy.isDummy() ? copy.getGRep() : nullptr) {
            Owner<GRep> moved = copyOf(*graphics);
            moved->transform(m_options.trf);
            copy.addGRep(std::move(moved));
        }
    }
}

void ElementCopier::updateAfterPaste() {
    for (const auto& [id, item] : m_items) {
        // The extra data is what the clone released when it let go of its dropped references; here
        // it reaches the pasted copy together with the full id table.
        const UpdateAfterPasteArgs args{m_source, id, m_oldToNew, item.extraData.get()};
        // Read before the helper runs, to tell a new error from an old one. If there was none and
        // now there is one, the copy has given its own reason and nothing is thrown. With an
        // earlier error the two cannot be told apart, so the refusal is thrown.
        const bool hadErrors = m_target.getFailureLog().hasErrors();
        if (Element* copy = findCopy(id); copy && copy->getPasteHelper()->updateAfterPasteInto(args) != Err::Ok) {
            // A copy that posted an error of its own blocks the commit with that message.
            if (hadErrors || !m_target.getFailureLog().hasErrors()) {
                refuseCopy(m_source.require(id), "cannot be pasted at this place.");
            }
        }
    }
}

void ElementCopier::replaceDummies() {
    IdSet dummyIds;
    for (const auto& [id, item] : m_items) {
        if (item.role == Role::dummy) {
            dummyIds.insert(m_oldToNew.at(id));
        }
    }
    // New hosts are found by comparing outlines, which the dummies and copies get from regeneration.
    if (!dummyIds.empty() && m_target.regenerate() != Err::Ok) {
        throw InvalidOperationException("The pasted elements could not be regenerated.");
    }
    FindNewHostArgs args(m_oldToNew, dummyIds, m_options.canKeepDummyHost, isWithinDocument());
    for (const auto& [id, item] : m_items) {
        // Dummies and references do not look for hosts themselves.
        Element* copy = item.role == Role::chosen || item.role == Role::child ? findCopy(id) : nullptr;
        const bool hadErrors = m_target.getFailureLog().hasErrors();
        if (copy && copy->getPasteHelper()->replaceDummyParents(dummyIds, args) != Err::Ok) {
            // As after the paste: a copy that posted an error of its own blocks the commit with that message.
            if (hadErrors || !m_target.getFailureLog().hasErrors()) {
                refuseCopy(m_source.require(id), "finds no host at the new place.");
            }
        }
    }

    // Keeps only ids that still exist and are still dummies: one that was made real as a host must
    // survive the deletion that follows.
    std::erase_if(dummyIds,
                  [this](ElementId id) { return !m_target.getElement(id) || !m_target.require(id).isDummy(); });
    m_target.deleteElements(dummyIds);
    for (const auto& [id, item] : m_items) {
        // Deleting the dummies can take along copies that still depend on them. A chosen one that
        // is gone now has found no host, so the paste is refused; a missing child is just absent
        // from the answer.
        if (item.role == Role::chosen && !findCopy(id)) {
            refuseCopy(m_source.require(id), "finds no host at the new place.");
        }
    }
}

// Strips the graphics and geometry from the object it is given, so pass a throwaway clone and not
// an element of a document.
AString ElementCopier::getSavedDefinition(Element& clone) {
    clone.m_gRep.reset();
    clone.m_geomTable.reset();
    return saveObject(clone);
}

bool isSameAsCopy(const Element& target, const Element& source) {
    const ADocument& sourceDoc = source.getDocument();
    const ADocument& targetDoc = target.getDocument();
    // Maps the source's own id to the target's, so that the differing ids of the two elements do
    // not count as a difference.
    IdMap matches{{source.getId(), target.getId()}};
    IdSet droppedIds;
    for (const ElementId id : collectReferences(source)) {
        const Element* referred = sourceDoc.getElement(id);
        if (!referred || !(referred->retainAsParentInCutting() || referred->getUniqueElementKey())) {
            droppedIds.insert(id);
            continue;
        }
        // What the target lacks would be copied along, so the copy would refer to something new.
        const ElementId match = referred->getPasteHelper()->findMatch(targetDoc);
        if (!match.isValid()) {
            return false;
        }
        matches[id] = match;
    }
    const Owner<Element> copy = ElementCopier::cloneWithout(source, droppedIds, nullptr);
    remapIds(*copy, [&](ElementId id) {
        const auto found = matches.find(id);
        // Follows the rule of addClones for another document: a matched id goes to its match, any
        // other element id becomes invalid, and the rest stay.
        return found != matches.end() ? found->second : id.isElement() ? kInvalidId : id;
    });
    // The target goes through the same cloning with nothing dropped, so that both saved texts come
    // from objects prepared alike.
    const Owner<Element> current = ElementCopier::cloneWithout(target, {}, nullptr);
    return ElementCopier::getSavedDefinition(*copy) == ElementCopier::getSavedDefinition(*current);
}

IdMap copyElements(const ADocument& source, const IdSet& ids, ADocument& target, const CopyOptions& options) {
    return ElementCopier(source, target, options).copy(ids);
}

IdMap copyElementsInPlace(ADocument& doc, const IdSet& ids, const IdMap& hostReplacements) {
    return copyElements(doc, ids, doc, {.replacements = hostReplacements, .keepReferences = true});
}

// The caller's predicate takes the place of isDropped and is asked only about ids that the element
// refers to. The result still has the source's id and document and is not added to any.
Owner<Element> ADocument::copyElement(const Element& source, const IdPredicate& isDropped) const {
    IdSet droppedIds = collectReferences(source);
    std::erase_if(droppedIds, std::not_fn(isDropped));
    return ElementCopier::cloneWithout(source, droppedIds, nullptr);
}

}  // namespace brelm
