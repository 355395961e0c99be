/*
 * Keeps the element table, the index, the undo step, the regenerator and the document states in
 * step as elements and records come, change and go. An added element gets its id, has room made in
 * the undo step, enters index and table, is shown to the regenerator and is then noted for undo; a
 * deleted one leaves index and table and passes into the undo step. A change begins with preTouch,
 * before the first write. noteChanged is the common path by which the index and the states hear of
 * all three. Loading takes a shorter way that leaves out undo and the application records.
 */
#include "database/ADocument.h"

#include <algorithm>

#include "database/AppInfo.h"
#include "database/DocumentState.h"
#include "database/categories/CategoryTable.h"
#include "database/events/DocumentEvents.h"
#include "database/failures/FailureLog.h"
#include "database/index/ElementIndex.h"
#include "database/index/ElementTable.h"
#include "database/records/ElementTracking.h"
#include "database/records/SteelModelInfo.h"
#include "database/records/UniqueElementsTracking.h"
#include "database/records/Worksharing.h"
#include "database/regeneration/Regenerator.h"
#include "database/storage/SecondaryData.h"
#include "database/transactions/UndoMgr.h"
#include "foundation/Cloning.h"
#include "foundation/Events.h"
#include "foundation/Exceptions.h"

namespace brelm {

namespace {

// Holds plain pointers that own nothing: the constructor adds a document and the destructor takes
// it out. As a local static, the list is made on first use, whatever the order in which other
// statics are set up.
Arr<ADocument*>& openDocuments() {
    static Arr<ADocument*> documents;
    return documents;
}

AString idText(ElementId id) {
    return std::to_string(id.value());
}

}  // namespace

ADocument::ADocument(DocumentKind kind, const GUIDvalue& guid)
    : m_guid(guid.isNull() ? GUIDvalue::generate() : guid),
      m_kind(kind),
      m_index(std::make_unique<ElementIndex>(m_elements)),
      m_undoMgr(std::make_unique<UndoMgr>(*this)),
      m_regenerator(std::make_unique<Regenerator>(*this)),
      m_failureLog(std::make_unique<FailureLog>(*this)) {
    addAppInfo(std::make_unique<CategoryTable>());
    addAppInfo(std::make_unique<ElementTracking>());
    addAppInfo(std::make_unique<UniqueElementsTracking>());
    // Comes last, so that others find the document only with its first records in place. Had a
    // later step thrown, no destructor would run to take the pointer out again.
    openDocuments().push_back(this);
}

ADocument::~ADocument() {
    // Raised before the document leaves the list, so that a listener can still find it among the
    // open ones.
    raiseEventToAll(DocumentClosing{*this});
    std::erase(openDocuments(), this);
    // A state may lean on one that was made before it, and on the rest of the document.
    while (!m_states.empty()) {
        // The last made goes first. It is off the list before it is destroyed at the end of the
        // round, so a lookup from its destructor does not find a state that is half gone.
        const Owner<DocumentState> state = std::move(m_states.back().second);
        m_states.pop_back();
    }
}

std::span<ADocument* const> ADocument::getOpenDocuments() {
    // The span looks into the live list, so it is good only until a document opens or closes.
    return openDocuments();
}

ADocument* ADocument::findOpenDocument(const GUIDvalue& guid) {
    const auto found = std::ranges::find(openDocuments(), guid, &ADocument::getGuid);
    return found == openDocuments().end() ? nullptr : *found;
}

bool ADocument::isModifiable() const {
    return m_loading || m_undoMgr->inTransaction();
}

void ADocument::requireModifiable() const {
    if (!isModifiable()) {
        throw ModificationForbiddenException("The document cannot be changed outside a transaction.");
    }
}

void ADocument::requireOutsidePass(const char* action) const {
    if (isInRegen()) {
        throw InvalidOperationException(AString("An element cannot be ") + action + " inside a regeneration pass.");
    }
}

// Called once a lookup by class has failed, so either there is no element or it is of another
// class. Both paths throw, as the declaration promises.
void ADocument::refuseId(ElementId id, const ARuntimeClass& wanted) const {
    const Element* element = getElement(id);
    if (!element) {
        throw ArgumentException("id", "The document has no element with id " + idText(id) + ".");
    }
    throw ArgumentException("id", "Element " + idText(id) + " is of class " + element->getRuntimeClass().name() +
                                      ", not " + wanted.name() + ".");
}

std::size_t ADocument::getElementCount() const {
    return m_elements.size();
}

Arr<ElementId> ADocument::getAllElementIds() const {
    return m_elements.getIds();
}

IdSet ADocument::getTemporaryElementIds() const {
    return m_elements.getTemporaryIds();
}

Arr<ElementId> ADocument::getIdsOfClass(const ARuntimeClass& runtimeClass) const {
    return m_index->getIdsOfClass(runtimeClass);
}

Arr<ElementId> ADocument::getIdsOfCategory(ElementId categoryId) const {
    return m_index->getIdsOfCategory(categoryId);
}

Arr<ElementId> ADocument::getIdsIntersecting(const Outline& box) const {
    return m_index->getIdsIntersecting(box);
}

Outline ADocument::getModelOutline() const {
    return m_index->getModelOutline();
}

void ADocument::noteBoxChanged(ElementId id) const {
    // Only the index is told. The states and the undo step hear nothing, as the element's own data
    // is unchanged.
    m_index->markStale(id);
}

Arr<ElementId> ADocument::getChildren(ElementId id) const {
    const AscendingIdsView children = m_index->getChildren(id);
    return {children.begin(), children.end()};
}

AscendingIdsView ADocument::viewChildren(ElementId id) const {
    return m_index->getChildren(id);
}

AscendingIdsView ADocument::getChildrenOutsideGroups(ElementId id) const {
    return m_index->getChildrenOutsideGroups(id);
}

bool ADocument::isWorksharingEnabled() const {
    const auto* worksharing = getAppInfo<Worksharing>();
    return worksharing && worksharing->isEnabled();
}

bool ADocument::hasChildren(ElementId id) const {
    return m_index->hasChildren(id);
}

Element& ADocument::insertElement(Owner<Element> element, Lifetime lifetime) {
    if (!element) {
        throw ArgumentNullException("element");
    }
    requireOutsidePass("added");
    if (lifetime == Lifetime::permanent) {
        requireModifiable();
    }
    const ElementId id = lifetime == Lifetime::permanent ? m_elements.takeId() : m_elements.takeTemporaryId();
    // A copy arrives under its source's id, which its parts may name as their own element.
    if (const ElementId sourceId = element->m_id; sourceId.isValid()) {
        // A copy of element 40 that gets id 95 has its references to 40 turned into 95; references
        // to other elements stay.
        remapIds(*element, [&](ElementId other) { return other == sourceId ? id : other; });
    }
    // Set before placing, which reads the id from the element to make room in the undo step.
    element->m_id = id;
    Element& added = placeElement(std::move(element));
    // Told last, when the records can look the element up. One that throws here leaves the element
    // in the document and noted in the undo step.
    announceAddition(id);
    return added;
}

Element& ADocument::placeElement(Owner<Element> element) {
    // A failure to make room for it in the undo step comes before the element is in the document, where the undo
    // step would not know to take it out again.
    const ElementId id = element->getId();
    m_undoMgr->makeRoomForAdded(id);
    Element* added = nullptr;
    try {
        added = &enterElement(std::move(element));
    } catch (...) {
        m_undoMgr->releaseRoomFor(id);
        throw;
    }
    try {
        m_regenerator->onElementAdded(*added);
    } catch (...) {
        // An addition that fails leaves no element that regeneration does not know of. Where taking it out fails as
        // well, the undo step takes it out with the rest.
        try {
            // The room is released only after the element is out. If taking it out throws, the
            // room is still held for the noteAdded below.
            const Owner<Element> gone = extractElement(id);
            m_undoMgr->releaseRoomFor(id);
        } catch (...) {
            m_undoMgr->noteAdded(*added);
        }
        throw;
    }
    m_undoMgr->noteAdded(*added);
    return *added;
}

void ADocument::announceAddition(ElementId id) {
    if (ElementTable::isTemporaryId(id)) {
        return;
    }
    // Walks a copied list of pointers, so a record that adds another one in answer does not
    // disturb the loop.
    for (AppInfo* record : getAppInfos()) {
        record->onElementAddition(id);
    }
}

// Takes the owner by reference and moves from it only at the table, so that after a failure the
// caller still holds the element.
Element& ADocument::enterElement(Owner<Element>&& element) {
    element->m_document = this;
    element->m_runtimeClass = &element->AObject::getRuntimeClass();
    element->bindParts();
    m_index->add(*element);
    element->m_inDocument = true;
    // Read now, because the owner is empty once the table has the element.
    const ElementId id = element->getId();
    try {
        Element& entered = m_elements.insert(std::move(element));
        noteChanged(id);
        return entered;
    } catch (...) {
        // An index entry left behind would name an element that is not there.
        if (!element) {
            element = m_elements.extract(id);
        }
        element->m_inDocument = false;
        m_index->remove(*element);
        throw;
    }
}

// The id must name an element of the document, as the table's answer is used without a test for
// null. The caller becomes the owner.
Owner<Element> ADocument::extractElement(ElementId id) {
    // What may fail comes first, while the element is still in the document: the notice, and letting go of it in the
    // index, which leaves it filed when it fails. Taking it out of the table needs no memory.
    noteChanged(id);
    m_index->remove(*m_elements.find(id));
    Owner<Element> element = m_elements.extract(id);
    element->m_inDocument = false;
    return element;
}

void ADocument::parkDeletedElement(ElementId id) {
    // A failure to make room for it in the undo step leaves the element in the document, not lost between the two. A
    // failure to take it out leaves the undo step as it was, so that a later change of the element keeps its state.
    m_undoMgr->makeRoomForDeleted(id);
    Owner<Element> element;
    try {
        element = extractElement(id);
    } catch (...) {
        m_undoMgr->releaseRoomFor(id);
        throw;
    }
    m_undoMgr->noteDeleted(std::move(element));
}

void ADocument::preTouchElement(ElementId id) {
    if (Element* element = getElement(id)) {
        preTouch(*element);
    }
}

// Must come before the first write, since the undo step keeps the element as it is at this moment.
// The check for a transaction stands first, so a refused change marks nothing as stale.
void ADocument::preTouch(Element& element, bool geometryOnly) {
    if (!element.isTemporary()) {
        requireModifiable();
    }
    m_undoMgr->keep(element);
    noteChanged(element.getId(), geometryOnly);
    m_regenerator->onElementPreTouched(element);
}

void ADocument::preTouch(AppInfo& record) {
    // A record that is not copied for undo may change outside a transaction. The regenerator hears
    // of the touch either way.
    if (record.copyAppInfoForUndo()) {
        requireModifiable();
        m_undoMgr->keep(record);
    }
    m_regenerator->onRecordPreTouched();
}

ElementId ADocument::renumberElement(ElementId id) {
    requireModifiable();
    Element& element = require(id);
    // Copied while the original is still here; parking it hands it to the undo step. For 12
    // becoming 57, the copy's references to itself change, but other elements that name 12 are not
    // touched here, and the application records are not told.
    Owner<Element> moved = cloneObject(element);
    const ElementId newId = m_elements.takeId();
    brelm::remapIds(*moved, [&](ElementId other) { return other == id ? newId : other; });
    // The regenerator hears of it while the element can still be found under its old id.
    m_regenerator->onElementDeleting(element);
    parkDeletedElement(id);
    placeElement(std::move(moved));
    return newId;
}

void ADocument::takeOverElement(const Element& version) {
    requireModifiable();
    Owner<Element> copy = cloneObject(version);
    // The mapping gives each id back as it was, so the copy keeps the ids it had in its own
    // document.
    brelm::remapIds(
        *copy, [](ElementId id) { return id; }, this);
    Element* existing = getElement(version.getId());
    // Fields can be swapped only between objects of one class. Where the classes differ, the old
    // element is deleted and the copy enters under the same id.
    if (existing && &existing->getRuntimeClass() != &copy->getRuntimeClass()) {
        m_regenerator->onElementDeleting(*existing);
        parkDeletedElement(existing->getId());
        existing = nullptr;
    }
    if (!existing) {
        placeElement(std::move(copy));
        return;
    }
    // Keeps the old state for undo before the swap. The object itself stays in place, so pointers
    // to it hold, while its old fields go into the copy and end with it.
    preTouch(*existing);
    swapFields(*existing, *copy);
    // The parts came over from the copy, so they are bound anew to the element that now holds
    // them.
    existing->bindParts();
    // preTouch gave notice while the old values were still there; this one comes when the new ones
    // can be read.
    noteChanged(existing->getId());
    // What depends on it here is computed again.
    markAtomTouched({AtomKind::element, existing->getId()});
}

void ADocument::noteChanged(ElementId id, bool geometryOnly) {
    if (geometryOnly) {
        m_index->markBoxStale(id);
    } else {
        m_index->markStale(id);
    }
    // A state must not cause the first request for another one from this call, since that would
    // lengthen the list being walked.
    for (const auto& [type, state] : m_states) {
        state->onElementChanged(id);
    }
}

Arr<AppInfo*> ADocument::getAppInfos() const {
    Arr<AppInfo*> records;
    records.reserve(m_appInfos.size());
    for (const auto& [type, record] : m_appInfos) {
        records.push_back(record.get());
    }
    return records;
}

const SteelModelInfo* ADocument::getSteelModelInfo() const {
    return getAppInfo<SteelModelInfo>();
}

SteelModelInfo* ADocument::getSteelModelInfo() {
    return getAppInfo<SteelModelInfo>();
}

QUILLET_SecondaryDataStorage* ADocument::getSecondaryData_() {
    return getAppInfo<QUILLET_SecondaryDataStorage>();
}

bool ADocument::canAddAppInfo(AppInfoType type) const {
    return !m_appInfos.contains(type) && AppInfo::isAppInfoTypeAccessible(*this, type);
}

AppInfo& ADocument::insertAppInfo(Owner<AppInfo> record) {
    if (!record) {
        throw ArgumentNullException("record");
    }
    const AppInfoType type = record->getInfoType();
    if (!canAddAppInfo(type)) {
        throw InvalidOperationException("The document cannot take another record of type " +
                                        std::to_string(static_cast<int>(type)) + ".");
    }
    record->m_document = this;
    // The record takes its place before the undo list hears of it, so that a failure to make the place leaves nothing
    // noted that a rollback would then look for.
    AppInfo& placed = placeAppInfo(record);
    try {
        m_undoMgr->noteAdded(placed);
    } catch (...) {
        // The record handed back is dropped here and so destroyed, which leaves its type free for
        // another try.
        takeAppInfo(type);
        throw;
    }
    return placed;
}

AppInfo& ADocument::placeAppInfo(Owner<AppInfo>& record) {
    const AppInfoType type = record->getInfoType();
    const auto slot = static_cast<std::size_t>(type);
    // The array has 1024 places, so type 1023 is the last that fits. Tested before the map is
    // touched, so a refusal changes nothing.
    if (slot >= m_appInfoByType.size()) {
        throw InvalidOperationException("The document has no place for a record of type " + std::to_string(slot) + ".");
    }
    Owner<AppInfo>& place = m_appInfos[type];
    // The pointer is taken before the move empties the owner. The map entry was made first, as
    // that is the step that may run out of memory.
    m_appInfoByType[slot] = record.get();
    place = std::move(record);
    return *place;
}

Owner<AppInfo> ADocument::takeAppInfo(AppInfoType type) {
    const auto found = m_appInfos.find(type);
    if (found == m_appInfos.end()) {
        return nullptr;
    }
    Owner<AppInfo> record = std::move(found->second);
    m_appInfos.erase(found);
    // Cleared together with the map entry, or getAppInfo would go on handing out a record that now
    // belongs to the caller.
    m_appInfoByType[static_cast<std::size_t>(type)] = nullptr;
    return record;
}

DocumentState* ADocument::findState(std::type_index type) const {
    const auto found = std::ranges::find(m_states, type, [](const auto& entry) { return entry.first; });
    return found == m_states.end() ? nullptr : found->second.get();
}

DocumentState& ADocument::addState(std::type_index type, Owner<DocumentState> state) const {
    // Appended without a search, as getState has already looked. A state whose constructor asks
    // for another has that one listed first, and the destructor's backward order relies on this.
    return *m_states.emplace_back(type, std::move(state)).second;
}

void ADocument::beginLoading() {
    if (isModifiable()) {
        throw InvalidOperationException("Loading cannot begin inside a transaction or another loading.");
    }
    m_undoMgr->clear();
    // Set before the regenerator is told, so that the document already counts as modifiable by
    // then.
    m_loading = true;
    m_regenerator->onLoadingBegun();
}

Element& ADocument::addLoadedElement(Owner<Element> element) {
    const ElementId id = element->getId();
    // The next id has to be set before elements are loaded: with a next id of 100, a free id up to
    // 99 is taken and 100 is refused.
    if (id < ElementTable::kFirstId || id >= getNextElementId() || isElementValid(id)) {
        throw ArgumentException("element", "The element id " + idText(id) + " is taken or out of range.");
    }
    return enterElement(std::move(element));
}

AppInfo& ADocument::addLoadedAppInfo(Owner<AppInfo> record) {
    record->m_document = this;
    // Goes past canAddAppInfo, so that a loaded record can take the place of one that the
    // constructor added, such as the category table.
    return placeAppInfo(record);
}

ElementId ADocument::getNextElementId() const {
    return m_elements.getNextId();
}

void ADocument::setNextElementId(ElementId id) {
    // The next id may stay or rise but not fall: from 100, another 100 passes and 99 throws.
    if (id < getNextElementId() || ElementTable::isTemporaryId(id)) {
        throw ArgumentException("id", "The next element id " + idText(id) + " is out of range.");
    }
    m_elements.setNextId(id);
}

void ADocument::endLoading() {
    // Upgraders may write without a pre-touch.
    for (const ElementId id : getAllElementIds()) {
        noteChanged(id);
    }
    m_index->refresh();
    m_regenerator->onLoadingEnded();
    // Cleared last, so the index and the regenerator finish while changes still need no
    // transaction. If a step above throws, the document stays in loading.
    m_loading = false;
}

}  // namespace brelm
