/*
 * Keeps a document's record of which element belongs to which steel object, which material to
 * which key, and which warnings the model has reported. Links and materials are each held in two
 * maps, one per direction, that have to be changed together. The static operations find the
 * document's record and pass the work to the Impl methods, while undo, deletion, merging and
 * renumbering of ids correct the record in bulk. Warnings are first recorded as not posted and
 * reach the user in a later flush, normally when delayed propagation ends.
 */
#include "steel/SteelElementsLinksTracker.h"

#include <algorithm>

#include "connections/StructuralConnectionHandler.h"
#include "database/ADocument.h"
#include "database/categories/MaterialElem.h"
#include "database/events/DocumentEvents.h"
#include "database/failures/AsyncWarnings.h"
#include "database/failures/FailureMessage.h"
#include "database/files/DocumentFile.h"
#include "database/records/SteelModelInfo.h"
#include "database/regeneration/Atom.h"
#include "database/regeneration/AtomKind.h"
#include "foundation/Diagnostics.h"
#include "foundation/Events.h"
#include "foundation/Exceptions.h"
#include "steel/SteelElementCell.h"
#include "steel/SteelModelAccess.h"

namespace trabeon {

// The set of elements with unposted warnings is not stored: unposted() derives it from the flags
// in m_ids2Warns, which are.
const PersistentClass<SteelElementsLinksTracker, AppInfo> SteelElementsLinksTracker::kClass{
    "SteelElementsLinksTracker",
    Version{1},
    {
        field("m_extMat2Ids", &SteelElementsLinksTracker::m_extMat2Ids),
        field("m_extUid2Ids", &SteelElementsLinksTracker::m_extUid2Ids),
        field("m_ids2ExtMat", &SteelElementsLinksTracker::m_ids2ExtMat),
        field("m_ids2ExtUid", &SteelElementsLinksTracker::m_ids2ExtUid),
        field("m_ids2Warns", &SteelElementsLinksTracker::m_ids2Warns),
    }};

namespace {

/// Whether the document works with a steel fabrication model of its own.
bool hasExternalModel(const ADocument& doc) {
    // False both without the info record and with an empty model id. Deletion and the remapping of
    // ids then leave the links record as it is.
    const SteelModelInfo* info = doc.getSteelModelInfo();
    return info && !info->getExtModelId().empty();
}

bool isInvalid(ElementId id) {
    if (!id.isValid()) {
        dbgWarn("Invalid ElementId");
        return true;
    }
    return false;
}

/// Only the warnings of connections are shown; those of other elements are kept, and a flush names them in a debug
/// warning.
bool isConnection(const Element& element) {
    return dynamic_cast<const StructuralConnectionHandler*>(&element) != nullptr;
}

// Folds the letters A to Z and nothing else, independent of the locale: 'Q' lies 16 after 'A' and
// becomes 'a' + 16, which is 'q'. Other characters compare by their own value.
char foldCase(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

/// The steel model keeps its own changes for undo as each commit ends.
const EventObserver<EndOfTransactionEnterLeave> kEndOfTransactionObserver{
    "EOTEventObserverFor##Tracker", [](EndOfTransactionEnterLeave& event) {
        // The observer is called both on entering and on leaving the end of a transaction. An
        // error that the event already carries is left standing, and the tracker is then not
        // asked.
        SteelElementsLinksTracker* tracker = SteelElementsLinksTracker::getSteelElementsLinksTracker(&event.doc);
        if (!tracker || event.error != Err::Ok) {
            return;
        }
        if (event.entering) {
            bool needsRegen = event.needsRegen;
            event.error = tracker->onEnteringEndOfTransaction(event.outermost, &needsRegen);
            // A regeneration that was requested before this observer ran must survive it, so the
            // tracker's answer can add a request but not withdraw one.
            event.needsRegen = event.needsRegen || needsRegen;
        } else {
            event.error = tracker->onLeavingEndOfTransaction(event.outermost, event.status);
        }
    }};

/// What the model reported before the project was saved is shown again when it is opened.
const EventObserver<DocumentOpened> kShowWarningsOnOpening{
    "AsyncWarnCacheDocumentOpenedObserver", [](DocumentOpened& event) {
        ADocument& doc = event.doc;
        if (doc.isFamilyOwned() || !doc.getAppInfo<SteelElementsLinksTracker>()) {
            return;
        }
        AsyncWarnings::init(doc);
        // The flush is forced because the posted flags are saved with the project: warnings shown
        // in the last session are marked as posted, and an ordinary flush would pass them over.
        if (const IdSet shown = SteelElementCell::flushWarnings(&doc, true); !shown.empty()) {
            doc.changeAppearance({shown.begin(), shown.end()});
        }
    }};

}  // namespace

// Orders keys without regard to case. "Steel" and "STEEL" are neither less than the other, so in a
// map with this order they are one key.
bool MaterialKeyLess::operator()(const AString& a, const AString& b) const {
    return std::ranges::lexicographical_compare(a, b, {}, foldCase, foldCase);
}

// Finding the record

SteelElementsLinksTracker* SteelElementsLinksTracker::getSteelElementsLinksTracker(ADocument* doc) {
    return requireNonNull(doc, "aDoc").getAppInfo<SteelElementsLinksTracker>();
}

// Reports a missing record in a debug warning, where getSteelElementsLinksTracker stays silent.
// The static operations below refuse a null document before they come here, so for them null means
// a document without a record, and they answer with an empty or negative result instead of
// throwing.
SteelElementsLinksTracker* SteelElementsLinksTracker::find(ADocument* doc) {
    if (!doc) {
        dbgWarn("No document passed.");
        return nullptr;
    }
    auto* tracker = doc->getAppInfo<SteelElementsLinksTracker>();
    if (!tracker) {
        dbgWarn("No element tracking");
    }
    return tracker;
}

// Links and materials

void SteelElementsLinksTracker::registerLink(ADocument* doc, ElementId id, const GUIDvalue& guid) {
    requireNonNull(doc, "aDoc");
    if (SteelElementsLinksTracker* tracker = find(doc)) {
        tracker->registerLinkImpl(id, guid);
    }
}

void SteelElementsLinksTracker::removeLink(ADocument* doc, const GUIDvalue& guid) {
    requireNonNull(doc, "aDoc");
    if (SteelElementsLinksTracker* tracker = find(doc)) {
        tracker->removeLinkImpl(guid);
    }
}

void SteelElementsLinksTracker::removeLink(ADocument* doc, ElementId id) {
    requireNonNull(doc, "aDoc");
    if (SteelElementsLinksTracker* tracker = find(doc)) {
        tracker->removeLinkImpl(id);
    }
}

GUIDvalue SteelElementsLinksTracker::getExternalId(ADocument* doc, ElementId id) {
    requireNonNull(doc, "aDoc");
    GUIDvalue guid;
    if (const SteelElementsLinksTracker* tracker = find(doc)) {
        // Without a record the answer is a default GUID; with a record but no link for the id,
        // getExternalUidImpl sets invalidGUIDvalue().
        tracker->getExternalUidImpl(id, &guid);
    }
    return guid;
}

ElementId SteelElementsLinksTracker::getBrelmId(ADocument* doc, const GUIDvalue& guid) {
    requireNonNull(doc, "aDoc");
    ElementId id;
    if (const SteelElementsLinksTracker* tracker = find(doc)) {
        tracker->getBrelmIdImpl(guid, &id);
    }
    return id;
}

Arr<GUIDvalue> SteelElementsLinksTracker::getAllExternalIds(ADocument* doc) {
    requireNonNull(doc, "aDoc");
    Arr<GUIDvalue> guids;
    if (const SteelElementsLinksTracker* tracker = find(doc)) {
        // Read from the side of the elements, so a GUID that two elements share is listed twice.
        for (const auto& [id, guid] : tracker->m_ids2ExtUid) {
            guids.push_back(guid);
        }
    }
    return guids;
}

void SteelElementsLinksTracker::registerMaterial(ADocument* doc, ElementId materialId, const AString& key) {
    requireNonNull(doc, "aDoc");
    if (SteelElementsLinksTracker* tracker = find(doc)) {
        tracker->registerMaterialImpl(materialId, key);
    }
}

AString SteelElementsLinksTracker::getExternalMaterial(ADocument* doc, ElementId materialId) {
    requireNonNull(doc, "aDoc");
    AString key;
    if (const SteelElementsLinksTracker* tracker = find(doc)) {
        tracker->getExternalMaterialImpl(materialId, &key);
    }
    return key;
}

ElementId SteelElementsLinksTracker::getBrelmMaterialId(ADocument* doc, const AString& key) {
    requireNonNull(doc, "aDoc");
    ElementId id;
    if (const SteelElementsLinksTracker* tracker = find(doc)) {
        tracker->getBrelmMaterialImpl(key, &id);
    }
    return id;
}

Arr<ElementId> SteelElementsLinksTracker::getAllBrelmMaterialsIds(ADocument* doc) {
    requireNonNull(doc, "aDoc");
    Arr<ElementId> ids;
    if (const SteelElementsLinksTracker* tracker = find(doc)) {
        for (const auto& [id, key] : tracker->m_ids2ExtMat) {
            ids.push_back(id);
        }
    }
    return ids;
}

// Overwrites in both directions but does not clear what the element or the GUID was linked to
// before. If element 10 goes from GUID A to B, m_ids2ExtUid has one entry while m_extUid2Ids still
// has A and B, and checkLinks reports one against two. Code that relinks therefore calls
// removeLinkImpl first, as rebuildLinks and mergeIntoSelf do.
void SteelElementsLinksTracker::registerLinkImpl(ElementId id, const GUIDvalue& guid) {
    preTouchAppInfo();
    m_ids2ExtUid[id] = guid;
    m_extUid2Ids[guid] = id;
    checkLinks();
}

void SteelElementsLinksTracker::removeLinkImpl(ElementId id) {
    preTouchAppInfo();
    if (const auto found = m_ids2ExtUid.find(id); found != m_ids2ExtUid.end()) {
        // The reverse entry goes first, because its key is read from the entry that the next line
        // erases.
        m_extUid2Ids.erase(found->second);
        m_ids2ExtUid.erase(found);
    }
    checkLinks();
}

void SteelElementsLinksTracker::removeLinkImpl(const GUIDvalue& guid) {
    preTouchAppInfo();
    if (const auto found = m_extUid2Ids.find(guid); found != m_extUid2Ids.end()) {
        m_ids2ExtUid.erase(found->second);
        m_extUid2Ids.erase(found);
    }
    checkLinks();
}

// The key is stored as given on the material's side but compared without case on the other. If
// materials 5 and 6 register "Steel" and "STEEL", m_ids2ExtMat has two entries and m_extMat2Ids
// one, which leads to 6, and checkMaterials reports the difference.
void SteelElementsLinksTracker::registerMaterialImpl(ElementId materialId, const AString& key) {
    preTouchAppInfo();
    m_ids2ExtMat[materialId] = key;
    m_extMat2Ids[key] = materialId;
    checkMaterials();
}

void SteelElementsLinksTracker::removeMaterialImpl(ElementId materialId) {
    preTouchAppInfo();
    if (const auto found = m_ids2ExtMat.find(materialId); found != m_ids2ExtMat.end()) {
        m_extMat2Ids.erase(found->second);
        m_ids2ExtMat.erase(found);
    }
}

/// A displaced entry is reported, not repaired: the model may still name it.
void SteelElementsLinksTracker::checkLinks() const {
    // Equal sizes are necessary for the two maps to mirror each other but do not prove it. The
    // comparison is cheap enough to run after each change of a link.
    if (m_ids2ExtUid.size() != m_extUid2Ids.size()) {
        dbgWarn("Incorrect association between Blm - KX elements");
    }
}

void SteelElementsLinksTracker::checkMaterials() const {
    if (m_ids2ExtMat.size() != m_extMat2Ids.size()) {
        dbgWarn("Incorrect association between materials of Blm - KX elements");
    }
}

bool SteelElementsLinksTracker::getExternalUidImpl(ElementId id, GUIDvalue* guid) const {
    GUIDvalue& answer = requireNonNull(guid, "guid");
    // The answer is reset before the lookup, so a caller that ignores a false result does not go
    // on with an old value. The three lookups below follow the same rule.
    answer = GUIDvalue::invalidGUIDvalue();
    const auto found = m_ids2ExtUid.find(id);
    if (found == m_ids2ExtUid.end()) {
        return false;
    }
    answer = found->second;
    return true;
}

bool SteelElementsLinksTracker::getExternalMaterialImpl(ElementId materialId, AString* mat) const {
    AString& answer = requireNonNull(mat, "mat");
    answer.clear();
    const auto found = m_ids2ExtMat.find(materialId);
    if (found == m_ids2ExtMat.end()) {
        return false;
    }
    answer = found->second;
    return true;
}

bool SteelElementsLinksTracker::getBrelmIdImpl(const GUIDvalue& guid, ElementId* id) const {
    ElementId& answer = requireNonNull(id, "id");
    answer = kInvalidId;
    const auto found = m_extUid2Ids.find(guid);
    if (found == m_extUid2Ids.end()) {
        return false;
    }
    answer = found->second;
    return true;
}

// The spelling of the key need not match the registered one, since m_extMat2Ids compares without
// case.
bool SteelElementsLinksTracker::getBrelmMaterialImpl(const AString& key, ElementId* id) const {
    ElementId& answer = requireNonNull(id, "id");
    answer = kInvalidId;
    const auto found = m_extMat2Ids.find(key);
    if (found == m_extMat2Ids.end()) {
        return false;
    }
    answer = found->second;
    return true;
}

// Recording warnings

bool SteelElementsLinksTracker::postWarning(ADocument* doc, ElementId id, const FailureDefinitionId& warning) {
    requireNonNull(doc, "aDoc");
    SteelElementsLinksTracker* tracker = find(doc);
    return tracker && tracker->postWarningImpl(id, warning);
}

bool SteelElementsLinksTracker::removeWarning(ADocument* doc, ElementId id, const FailureDefinitionId& warning) {
    requireNonNull(doc, "aDoc");
    SteelElementsLinksTracker* tracker = find(doc);
    return tracker && tracker->removeWarningImpl(id, warning);
}

void SteelElementsLinksTracker::getCurrWarnings(ADocument* doc, ElementId id, Arr<FailureDefinitionId>* warnings) {
    requireNonNull(doc, "aDoc");
    // Cleared before the record is looked for, so the caller's old entries go even when there is
    // no record. getCurrWarningsImpl relies on this, since it only appends.
    requireNonNull(warnings, "warnings").clear();
    if (const SteelElementsLinksTracker* tracker = find(doc)) {
        tracker->getCurrWarningsImpl(id, warnings);
    }
}

int SteelElementsLinksTracker::countOfAsyncWarnings(ADocument* doc, ElementId id) {
    requireNonNull(doc, "aDoc");
    const SteelElementsLinksTracker* tracker = find(doc);
    // A result of -1 means that there is no record or that the id is invalid; 0 means an element
    // without warnings.
    return tracker ? tracker->countOfAsyncWarningsImpl(id) : -1;
}

Arr<ElementId> SteelElementsLinksTracker::getElemsWithWarnings(ADocument* doc) {
    requireNonNull(doc, "aDoc");
    Arr<ElementId> ids;
    if (const SteelElementsLinksTracker* tracker = find(doc)) {
        for (const auto& [id, warnings] : tracker->m_ids2Warns) {
            ids.push_back(id);
        }
    }
    return ids;
}

bool SteelElementsLinksTracker::postWarningImpl(ElementId id, const FailureDefinitionId& warning) {
    if (isInvalid(id)) {
        return false;
    }
    // The flag false means not yet posted. try_emplace leaves a warning that is already there
    // alone, together with its flag: posting the same one twice answers true and then false, and
    // after a flush the repeat still answers false and is not shown anew until the warning has
    // been removed or cleared.
    if (!m_ids2Warns[id].try_emplace(warning, false).second) {
        return false;
    }
    unposted().insert(id);
    return true;
}

bool SteelElementsLinksTracker::removeWarningImpl(ElementId id, const FailureDefinitionId& warning) {
    if (isInvalid(id)) {
        return false;
    }
    const auto entry = m_ids2Warns.find(id);
    if (entry == m_ids2Warns.end()) {
        return false;
    }
    const bool removed = entry->second.erase(warning) > 0;
    // An element without warnings must have no entry, because getElemsWithWarnings lists the keys
    // of this map without looking at what they hold.
    if (entry->second.empty()) {
        m_ids2Warns.erase(entry);
        unposted().erase(id);
    }
    return removed;
}

void SteelElementsLinksTracker::getCurrWarningsImpl(ElementId id, Arr<FailureDefinitionId>* warnings) const {
    Arr<FailureDefinitionId>& answer = requireNonNull(warnings, "warnings");
    if (isInvalid(id)) {
        return;
    }
    if (const auto entry = m_ids2Warns.find(id); entry != m_ids2Warns.end()) {
        for (const auto& [warning, posted] : entry->second) {
            answer.push_back(warning);
        }
    }
}

int SteelElementsLinksTracker::countOfAsyncWarningsImpl(ElementId id) const {
    if (isInvalid(id)) {
        return -1;
    }
    const auto entry = m_ids2Warns.find(id);
    return entry == m_ids2Warns.end() ? 0 : static_cast<int>(entry->second.size());
}

// Built on first use and again after remapIds has reset it; between those, posting, flushing and
// clearing keep it in step. An element whose flags are posted and not posted belongs to it, one
// with posted warnings alone does not. Code that changes the flags in another way has to update or
// reset the set.
IdSet& SteelElementsLinksTracker::unposted() {
    if (!m_unposted) {
        m_unposted.emplace();
        for (const auto& [id, warnings] : m_ids2Warns) {
            if (std::ranges::any_of(warnings, [](const auto& warning) { return !warning.second; })) {
                m_unposted->insert(id);
            }
        }
    }
    return *m_unposted;
}

// Posting warnings

IdSet SteelElementsLinksTracker::flushWarnings(ADocument* doc, bool force) {
    requireNonNull(doc, "aDoc");
    SteelElementsLinksTracker* tracker = find(doc);
    return tracker ? tracker->flushWarningsImpl(force) : IdSet{};
}

bool SteelElementsLinksTracker::flushWarnings(ADocument* doc, ElementId id, bool force) {
    requireNonNull(doc, "aDoc");
    SteelElementsLinksTracker* tracker = find(doc);
    return tracker && tracker->flushWarningsImpl(id, force);
}

bool SteelElementsLinksTracker::clearWarnings(ADocument* doc, ElementId id, bool skipPosting) {
    requireNonNull(doc, "aDoc");
    SteelElementsLinksTracker* tracker = find(doc);
    return tracker && tracker->clearWarningsImpl(id, skipPosting);
}

/// An element whose warnings have all been shown has nothing to post unless forced, and is passed over: so a flush
/// after each commit costs what the model reported since the last.
IdSet SteelElementsLinksTracker::flushWarningsImpl(bool force) {
    if (!hasDocument()) {
        dbgWarn("Could not get the document");
        return {};
    }
    // A forced flush starts from nothing: what is on display is deleted first, so that warnings of
    // elements which no longer have an entry disappear as well.
    if (force) {
        if (AsyncWarnings* shown = AsyncWarnings::get(getDocument())) {
            shown->deleteAllWarnings();
        }
    }
    // The ids are copied before the loop, because flushing an element erases it from unposted(),
    // which would invalidate an iteration over the set itself.
    Arr<ElementId> ids;
    if (force) {
        for (const auto& [id, warnings] : m_ids2Warns) {
            ids.push_back(id);
        }
    } else {
        ids.assign(unposted().begin(), unposted().end());
    }
    IdSet updated;
    for (const ElementId id : ids) {
        if (flushWarningsImpl(id, force)) {
            updated.insert(id);
        }
    }
    return updated;
}

bool SteelElementsLinksTracker::flushWarningsImpl(ElementId id, bool force) {
    if (isInvalid(id)) {
        return false;
    }
    Arr<FailureMessage> messages;
    // An element without an entry is not turned away: it goes on with an empty list of messages.
    if (const auto entry = m_ids2Warns.find(id); entry != m_ids2Warns.end()) {
        bool anyToPost = false;
        // The whole list of the element is gathered, not just what is new, because updateWarnings
        // receives the element's complete set, and an empty one when it is cleared. With one
        // warning posted and one new, anyToPost becomes true and both are sent. A warning without
        // a known definition is marked as posted but gives no message.
        for (auto& [warning, posted] : entry->second) {
            anyToPost = anyToPost || force || !posted;
            posted = true;
            if (const FailureDefinition* definition = FailureDefinition::find(warning)) {
                messages.emplace_back(*definition, id);
            }
        }
        // Taken off the set before the checks below, so an element that is missing or is no
        // connection is not tried again at each flush. It returns when the model posts another
        // warning for it.
        unposted().erase(id);
        if (!anyToPost) {
            return false;
        }
    }
    if (!hasDocument()) {
        dbgWarn("Could not get the document");
        return false;
    }
    ADocument& doc = getDocument();
    const Element* element = doc.getElement(id);
    if (!element) {
        if (!messages.empty()) {
            dbgWarn("Failed to update the warnings. The element is not valid");
        }
        return false;
    }
    if (!isConnection(*element)) {
        dbgWarn("We do not post async warnings for other type of elements yet.", DebugSeverity::Low);
        return false;
    }
    AsyncWarnings::init(doc);
    return AsyncWarnings::updateWarnings(doc, id, std::move(messages));
}

// The answer tells whether the display was updated, not whether the record held something: with
// skipPosting it is false even when warnings were removed. Callers skip posting for elements that
// are being deleted or are gone, for which there is nothing left to show.
bool SteelElementsLinksTracker::clearWarningsImpl(ElementId id, bool skipPosting) {
    if (isInvalid(id)) {
        return false;
    }
    unposted().erase(id);
    if (m_ids2Warns.erase(id) == 0 || skipPosting) {
        return false;
    }
    if (!hasDocument()) {
        dbgWarn("Could not get the document");
        return false;
    }
    ADocument& doc = getDocument();
    if (!doc.isElementValid(id)) {
        dbgWarn("This is an invalid element");
        return false;
    }
    AsyncWarnings::init(doc);
    return AsyncWarnings::updateWarnings(doc, id, {});
}

// The end of a transaction

Err SteelElementsLinksTracker::onEnteringEndOfTransaction(bool /*outermost*/, bool* pNeedsRegen) {
    // The value behind the pointer stays as the caller set it, since the tracker needs no
    // regeneration of its own here.
    requireNonNull(pNeedsRegen, "pNeedsRegen");
    return Err::Ok;
}

Err SteelElementsLinksTracker::onLeavingEndOfTransaction(bool outermost, TransactionStatus status) {
    requireNamedValue(status == TransactionStatus::open || status == TransactionStatus::rolledBack ||
                          status == TransactionStatus::committed,
                      "status", "TransactionStatus");
    // The model is told of rollbacks and inner transactions as well as of final commits, and has
    // to tell them apart by the two arguments.
    if (ISteelModelCallback* callback = steelModelCallback(); callback && hasDocument()) {
        callback->createUndoItemForSteelElementsChanges(getDocument(), outermost, status);
    }
    return Err::Ok;
}

void SteelElementsLinksTracker::onBeginDelayedPropagation() {
    if (ISteelModelCallback* callback = steelModelCallback(); callback && hasDocument()) {
        callback->delayedPropagationStarted(getDocument());
    }
}

void SteelElementsLinksTracker::onEndDelayedPropagation() {
    if (ISteelModelCallback* callback = steelModelCallback(); callback && hasDocument()) {
        callback->delayedPropagationEnded(getDocument());
    }
    // Flushed after the callback, so that warnings which the model posts while it ends the
    // propagation are shown in the same pass. It runs without a callback too, and costs little
    // when nothing new was reported.
    flushWarningsImpl(false);
}

// Keeping in step with the elements

void SteelElementsLinksTracker::rebuildAppInfoAfterUndo(const IdSet& restoredIds, const IdSet& removedIds) {
    // An undo that names no elements is told as one without sets.
    const bool named = !restoredIds.empty() || !removedIds.empty();
    rebuildLinks(named ? &restoredIds : nullptr, named ? &removedIds : nullptr);
}

// Corrects the record from the elements themselves, whose cells hold the GUIDs that count. A null
// set means that no such ids were named, and two null sets ask for all warnings to be shown again.
void SteelElementsLinksTracker::rebuildLinks(const IdSet* restoredIds, const IdSet* removedIds) {
    if (!hasDocument()) {
        dbgWarn("No document passed.");
        return;
    }
    // Removed ids are handled before restored ones. If element 5 is removed and element 9 is
    // restored with the same GUID, the reverse order would register 9 and then erase the GUID's
    // entry while removing 5.
    if (removedIds) {
        for (const ElementId id : *removedIds) {
            removeLinkImpl(id);
            removeMaterialImpl(id);
            clearWarningsImpl(id, true);
        }
    }
    if (restoredIds) {
        ADocument& doc = getDocument();
        for (const ElementId id : *restoredIds) {
            const Element* element = doc.getElement(id);
            if (!element) {
                continue;
            }
            if (const SteelElementCell* cell = SteelElementCell::getSteelElementProperties(element)) {
                // The old link is dropped first because the cell may name another GUID than the
                // record, and registerLinkImpl would leave the old one pointing at this element. A
                // cell with the invalid GUID stays without a link.
                removeLinkImpl(id);
                if (const GUIDvalue guid = cell->getUniqueID(); guid != GUIDvalue::invalidGUIDvalue()) {
                    registerLinkImpl(id, guid);
                }
            } else if (dynamic_cast<const MaterialElem*>(element)) {
                registerMaterialImpl(id, element->getUniqueId());
            } else {
                // An element without a cell may have had one before the undo, so what the record
                // still says about it is removed.
                removeLinkImpl(id);
            }
        }
    }
    if (!restoredIds && !removedIds) {
        flushWarningsImpl(true);
    }
}

// Takes the deleted elements out of the record and then tells the model, handing over ids and
// GUIDs in two lists where equal positions belong together.
void SteelElementsLinksTracker::onElementDeletion(const Arr<ElementId>& ids) {
    if (!hasDocument()) {
        return;
    }
    ADocument& doc = getDocument();
    if (!hasExternalModel(doc)) {
        return;
    }
    ISteelModelCallback* callback = steelModelCallback();
    if (!callback) {
        dbgWarn("Could not get external callback.");
        return;
    }
    Arr<ElementId> linkedIds;
    Arr<GUIDvalue> guids;
    linkedIds.reserve(ids.size());
    guids.reserve(ids.size());
    for (const ElementId id : ids) {
        if (const auto link = m_ids2ExtUid.find(id); link != m_ids2ExtUid.end()) {
            linkedIds.push_back(id);
            // The GUID is copied before removeLinkImpl erases the entry that the iterator points
            // to.
            guids.push_back(link->second);
            removeLinkImpl(id);
        }
        // The test matters because removeMaterialImpl pre-touches the record even when it finds
        // nothing to remove.
        if (m_ids2ExtMat.contains(id)) {
            removeMaterialImpl(id);
        }
        clearWarningsImpl(id, true);
    }
    // The marks of the members of a deleted connection count its parts, so they are out of date.
    for (const GUIDvalue& guid : guids) {
        // Done after the links were removed, so members deleted in the same call are no longer
        // found: if a connection goes together with one of its two beams, only the other beam is
        // touched. It also has to precede elementsDeleted, while the model can still be asked for
        // the connection's object.
        if (const ISteelElement* object = callback->getObject(doc, guid)) {
            for (const GUIDvalue& input : object->getConnectionInputIds()) {
                if (const auto member = m_extUid2Ids.find(input); member != m_extUid2Ids.end()) {
                    doc.markAtomTouched(Atom(AtomKind::steelMarks, member->second));
                }
            }
        }
    }
    callback->elementsDeleted(doc, linkedIds, guids);
}

void SteelElementsLinksTracker::mergeIntoSelf(const AppInfo* other, const IdSet& gone, const IdSet& /*kept*/,
                                              const IdSet& takenOver) {
    preTouchAppInfo();
    for (const ElementId id : gone) {
        removeLinkImpl(id);
        removeMaterialImpl(id);
        clearWarningsImpl(id, true);
    }
    // A record of another class, or none, has nothing to take over, but the entries of the ids
    // that are gone have been removed by then.
    const auto* source = dynamic_cast<const SteelElementsLinksTracker*>(other);
    if (takenOver.empty() || !source) {
        return;
    }
    for (const ElementId id : takenOver) {
        // The element's own entries go even when the source has none, since the absence of a link
        // or material is taken over as well.
        removeLinkImpl(id);
        if (const auto link = source->m_ids2ExtUid.find(id); link != source->m_ids2ExtUid.end()) {
            registerLinkImpl(id, link->second);
        }
        removeMaterialImpl(id);
        if (const auto key = source->m_ids2ExtMat.find(id); key != source->m_ids2ExtMat.end()) {
            registerMaterialImpl(id, key->second);
        }
        if (m_ids2Warns.contains(id)) {
            // These elements still exist, so the display is updated at once instead of being
            // skipped as for the ids that are gone.
            clearWarningsImpl(id, false);
        }
        if (const auto warnings = source->m_ids2Warns.find(id); warnings != source->m_ids2Warns.end()) {
            for (const auto& [warning, posted] : warnings->second) {
                // The source's posted flag is not carried over: the warning starts as not posted,
                // so the next flush shows it in this document.
                postWarningImpl(id, warning);
            }
        }
    }
}

/// The model keeps its own links, so the record follows the new ids without it; without it nothing tells it, though.
void SteelElementsLinksTracker::remapIds(const MergeIdMaps& maps) {
    if (maps.isEmpty() || !hasDocument() || !hasExternalModel(getDocument())) {
        return;
    }
    if (!steelModelCallback()) {
        dbgWarn("Could not get external callback.");
    }
    preTouchAppInfo();
    // Where two old ids meet in one new id, the higher old id wins: each later entry overwrites.
    Arr<ElementId> relinked;
    // New maps are filled instead of renaming in place, because a new id can be the old id of
    // another element: with 5 becoming 6 and 6 becoming 7, writing 6 in place would destroy an
    // entry not yet moved. Entries whose new id is invalid are left out.
    Map<ElementId, GUIDvalue> ids2ExtUid;
    Map<GUIDvalue, ElementId> extUid2Ids;
    for (const auto& [oldId, guid] : m_ids2ExtUid) {
        if (const ElementId newId = maps.getNewId(oldId); newId.isValid()) {
            relinked.push_back(newId);
            ids2ExtUid[newId] = guid;
            extUid2Ids[guid] = newId;
        }
    }
    getDocument().changeAppearance(relinked);
    m_ids2ExtUid = std::move(ids2ExtUid);
    m_extUid2Ids = std::move(extUid2Ids);

    Map<ElementId, AString> ids2ExtMat;
    Map<AString, ElementId, MaterialKeyLess> extMat2Ids;
    for (const auto& [oldId, key] : m_ids2ExtMat) {
        if (const ElementId newId = maps.getNewId(oldId); newId.isValid()) {
            // A material that the module keyed by its unique id takes the unique id of its new id: the old one is
            // now the unique id of the element that the other version has under that id.
            const auto* material = newId != oldId && key == Element::uniqueIdOf(getDocument(), oldId)
                                       ? dynamic_cast<const MaterialElem*>(getDocument().getElement(newId))
                                       : nullptr;
            // The key stays as it was when the id did not change, when the key was not the unique
            // id that belongs to the old id, or when the new id leads to no material.
            const AString renamed = material ? material->getUniqueId() : key;
            ids2ExtMat[newId] = renamed;
            extMat2Ids[renamed] = newId;
        }
    }
    m_ids2ExtMat = std::move(ids2ExtMat);
    m_extMat2Ids = std::move(extMat2Ids);

    // Warnings stay even under the invalid id: the model may still report them as its own.
    Map<ElementId, Warnings> ids2Warns;
    for (const auto& [oldId, warnings] : m_ids2Warns) {
        ids2Warns[maps.getNewId(oldId)] = warnings;
    }
    m_ids2Warns = std::move(ids2Warns);
    // The set still holds old ids. After the reset, unposted() builds it again from the flags,
    // which moved along with the warnings.
    m_unposted.reset();
}

}  // namespace trabeon
