/*
 * Keeps warnings under serial numbers that rise with posting, beside indexes by type, by element
 * and, for warnings without elements, by comparison hash. `post` and `withdraw` both go through
 * `find`, so a warning equal to a kept one is not added again. `index` and `remove` hold the
 * indexes in step with `m_entries`, and `rebind` rebuilds them from it after loading. Posting,
 * merging and removing call `preTouchAppInfo` before they alter a member.
 */
#include "database/failures/PostedWarnings.h"

#include <algorithm>

#include "database/ADocument.h"
#include "database/failures/FailureLog.h"
#include "foundation/Cloning.h"
#include "foundation/Exceptions.h"

namespace brelm {
namespace {

/// The keys under which an equal warning must be filed.
IdSet deletionKeysOf(const PostedWarning& warning) {
    IdSet ids;
    warning.addDeletionParents(ids);
    std::erase_if(ids, [](ElementId id) { return !id.isElement(); });
    // The result is never empty: a warning without elements gets `kInvalidId` as its one key, so
    // it can be filed and looked up like the others.
    return ids.empty() ? IdSet{kInvalidId} : ids;
}

// Returns a copy, so that callers can remove entries while they walk the result. Serials start at
// 0, so `{key, 0}` is the lowest pair that a key can have.
template <class Key>
Arr<std::int64_t> serialsUnder(const SharedSet<std::pair<Key, std::int64_t>>& index, Key key) {
    Arr<std::int64_t> serials;
    for (auto it = index.lower_bound({key, 0}); it != index.end() && it->first == key; ++it) {
        serials.push_back(it->second);
    }
    return serials;
}

}  // namespace

const PersistentClass<PostedWarnings::Entry> PostedWarnings::Entry::kClass{
    "PostedWarningEntry",
    {
        field("warning", &Entry::warning),
        field("elements", &Entry::elements),
        field("definition", &Entry::definition),
        field("strings", &Entry::strings),
        field("failingElements", &Entry::failingElements),
        field("refsToShow", &Entry::refsToShow),
    }};

// The indexes are not saved, as they follow wholly from `m_entries`; `rebind` fills them after
// loading.
const PersistentClass<PostedWarnings, AppInfo> PostedWarnings::kClass{
    "PostedWarnings",
    {
        field("m_entries", &PostedWarnings::m_entries),
        field("m_nextSerial", &PostedWarnings::m_nextSerial),
        unsavedField(&PostedWarnings::m_byType),
        unsavedField(&PostedWarnings::m_byElement),
        unsavedField(&PostedWarnings::m_withoutElements),
    }};

// The shared empty record lets callers read without a null check and without adding a record to
// the document.
const PostedWarnings& PostedWarnings::of(const ADocument& doc) {
    static const PostedWarnings kNone;
    const auto* record = doc.getAppInfo<PostedWarnings>();
    return record ? *record : kNone;
}

Arr<const PostedWarning*> PostedWarnings::getAll() const {
    Arr<const PostedWarning*> warnings;
    for (const auto& [serial, entry] : m_entries) {
        warnings.push_back(entry.warning.get());
    }
    return warnings;
}

Arr<const PostedWarning*> PostedWarnings::getOfType(WarningType type) const {
    Arr<const PostedWarning*> warnings;
    for (const Serial serial : serialsOf(type)) {
        warnings.push_back(&warningAt(serial));
    }
    return warnings;
}

Arr<const PostedWarning*> PostedWarnings::getOfElement(ElementId id) const {
    Arr<const PostedWarning*> warnings;
    for (const Serial serial : serialsOf(id)) {
        IdSet listedUnder;
        warningAt(serial).elemsPosted(listedUnder);
        // The index also files a warning under its deletion and validity parents. One that merely
        // depends on a settings element is thus found under it, but is not listed there.
        if (listedUnder.contains(id)) {
            warnings.push_back(&warningAt(serial));
        }
    }
    return warnings;
}

Arr<FailureMessage> PostedWarnings::getMessages() const {
    Arr<FailureMessage> messages;
    for (const auto& [serial, entry] : m_entries) {
        // Entries whose definition is not found, as for a warning posted without a message, are
        // left out, so this list can be shorter than `getAll`.
        if (const FailureDefinition* definition = FailureDefinition::find(entry.definition)) {
            messages.emplace_back(*definition, entry.failingElements)
                .setRefsToShow(entry.refsToShow)
                .setMessageStrings(entry.strings);
        }
    }
    return messages;
}

// Posting an equal warning again changes nothing: the first keeps its serial and its message, and
// no second message is shown.
void PostedWarnings::post(const PostedWarning& warning) {
    if (contains(warning)) {
        return;
    }
    ADocument& doc = getDocument();
    preTouchAppInfo();
    const Serial serial = m_nextSerial++;

    IdSet elements;
    warning.elemsPosted(elements);
    warning.addValidityParents(doc, elements);
    // Ids that name no element go before the keys are added, so `kInvalidId` gets in only through
    // the keys. It then marks a warning without deletion parents, even one that has validity
    // parents: with a settings element 20 the entry holds `kInvalidId` and 20.
    std::erase_if(elements, [](ElementId id) { return !id.isElement(); });
    const IdSet keys = deletionKeysOf(warning);
    elements.insert(keys.begin(), keys.end());

    Entry entry;
    // The caller's warning is often a temporary, so the record keeps its own clone.
    entry.warning = cloneObject(warning);
    entry.elements.assign(elements.begin(), elements.end());
    std::optional<FailureMessage> message = warning.createBasicFailureMessage(doc);
    if (message) {
        // The message's parts are copied here, before the message itself is moved into
        // `postFailure` below.
        entry.definition = message->getFailureDefinitionId();
        entry.strings = message->getMessageStrings();
        entry.failingElements = message->getFailingElements();
        entry.refsToShow = message->getRefsToShow();
    }
    index(serial, entry);
    m_entries.insert(serial, std::move(entry));

    // One key is enough for `retest` to reach the new warning at commit, as it is filed under all
    // its keys. The set has at least one, so `begin` can be dereferenced.
    doc.getFailureLog().noteChangedElement(*keys.begin());
    if (message) {
        // Captures the serial and not a pointer to the entry, and looks it up when asked. A
        // warning withdrawn before then no longer shows its message.
        message->setValidator([serial](const ADocument& document, const FailureMessage&) {
            return of(document).m_entries.contains(serial);
        });
        doc.postFailure(std::move(*message));
    }
}

void PostedWarnings::withdraw(const PostedWarning& warning) {
    if (const std::optional<Serial> serial = find(warning)) {
        remove(*serial);
    }
}

void PostedWarnings::clear(WarningType type, const PostedWarningPredicate& predicate) {
    for (const Serial serial : serialsOf(type)) {
        if (!predicate || predicate(warningAt(serial))) {
            remove(serial);
        }
    }
}

void PostedWarnings::clear(const PostedWarningPredicate& predicate) {
    // Walks a copy of the entries, since `remove` erases from `m_entries`.
    for (const auto entries = m_entries; const auto& [serial, entry] : entries) {
        if (predicate(*entry.warning)) {
            remove(serial);
        }
    }
}

bool PostedWarnings::concerns(ElementId id) const {
    const auto first = m_byElement.lower_bound({id, 0});
    return first != m_byElement.end() && first->first == id;
}

// The warnings without elements are asked at every commit, so they are walked where they are filed, without copying.
void PostedWarnings::retest(const IdSet& changedIds) {
    Arr<Serial> stale;
    // Stale serials are gathered first and removed at the end, because `remove` erases from the
    // index that the loops below walk.
    const auto test = [&](Serial serial) {
        if (!warningAt(serial).isStillValid(getDocument())) {
            stale.push_back(serial);
        }
    };
    for (auto it = m_byElement.lower_bound({kInvalidId, 0}); it != m_byElement.end() && it->first == kInvalidId; ++it) {
        test(it->second);
    }
    Set<Serial> ofChanged;
    for (const ElementId id : changedIds) {
        for (auto it = m_byElement.lower_bound({id, 0}); it != m_byElement.end() && it->first == id; ++it) {
            // Warnings without elements were tested above and may have validity parents among the
            // changed ids, so they are skipped here. The set does the same for the others: a
            // warning on elements 5 and 9 is tested once when both change.
            if (!m_byElement.contains({kInvalidId, it->second})) {
                ofChanged.insert(it->second);
            }
        }
    }
    std::ranges::for_each(ofChanged, test);
    for (const Serial serial : stale) {
        remove(serial);
    }
}

void PostedWarnings::onElementDeletion(const Arr<ElementId>& ids) {
    for (const ElementId id : ids) {
        // The serials are fetched anew for each id, so a warning that went with one deleted
        // element does not come up again under the next.
        for (const Serial serial : serialsOf(id)) {
            if (deletionKeysOf(warningAt(serial)).contains(id)) {
                remove(serial);
            } else {
                // The element was only listed or a validity parent, so the warning stays. Noting
                // the id as changed has it retested.
                getDocument().getFailureLog().noteChangedElement(id);
            }
        }
    }
}

// Makes the warnings around the elements taken over match the other record. If ours has A and B on
// such an element and theirs has B and C, A is removed, B stays under our serial and C is copied
// in.
void PostedWarnings::mergeIntoSelf(const AppInfo* other, const IdSet& /*gone*/, const IdSet& /*kept*/,
                                   const IdSet& takenOver) {
    const auto* theirs = dynamic_cast<const PostedWarnings*>(other);
    for (const Serial serial : serialsOf(takenOver)) {
        // Without a record on the other side, all our warnings filed under the elements taken over
        // go.
        if (!theirs || !theirs->contains(warningAt(serial))) {
            remove(serial);
        }
    }
    if (!theirs) {
        return;
    }
    const ADocument& doc = getDocument();
    for (const Serial serial : theirs->serialsOf(takenOver)) {
        const Entry& entry = theirs->m_entries.at(serial);
        // A warning can also depend on elements outside those taken over, so one that refers to an
        // element absent here is not brought in. `kInvalidId` stands for no element and does not
        // count as absent.
        const bool allHere = std::ranges::all_of(
            entry.elements, [&](ElementId id) { return id == kInvalidId || doc.isElementValid(id); });
        if (!allHere || contains(*entry.warning)) {
            continue;
        }
        // It was shown where it was posted; here it is only kept.
        preTouchAppInfo();
        // Serials are counted separately in each record, so theirs could already be in use here.
        const Serial ours = m_nextSerial++;
        index(ours, entry);
        m_entries.insert(ours, entry);
    }
}

void PostedWarnings::rebind(Rebind cause) {
    if (cause != Rebind::Loaded && cause != Rebind::Remapped) {
        return;
    }
    m_byType.clear();
    m_byElement.clear();
    m_withoutElements.clear();
    for (const auto& [serial, entry] : m_entries) {
        // Checked before `index`, which dereferences the warning. A serial at or above
        // `m_nextSerial` would be given out again by a later `post`, and a negative one would lie
        // before the `{key, 0}` where searches begin.
        if (!entry.warning || serial < 0 || serial >= m_nextSerial ||
            (cause == Rebind::Loaded && !entry.warning->isIntact())) {
            throw CorruptDataException("A stored warning is damaged.");
        }
        index(serial, entry);
    }
}

// Not every class's comparison is a strict order, so equal warnings are found through their elements and not by it;
// those without elements through the hash of their comparison. Either way the candidates come in the order of posting,
// and the first equal one is the answer. Most updates withdraw a warning of a type of which none is posted, which the
// index by type tells before the keys are gathered.
std::optional<PostedWarnings::Serial> PostedWarnings::find(const PostedWarning& warning) const {
    if (m_entries.empty() || !holdsType(warning.getWarningType())) {
        return std::nullopt;
    }
    const auto isEqual = [&](Serial serial) {
        const PostedWarning& stored = warningAt(serial);
        // Type and class are matched before `internalCompare`, which may cast its argument to its
        // own class. The index by element holds warnings of other kinds too, so candidates do
        // differ in both.
        return stored.getWarningType() == warning.getWarningType() && typeid(stored) == typeid(warning) &&
               stored.internalCompare(warning) == 0;
    };
    const IdSet keys = deletionKeysOf(warning);
    if (keys.contains(kInvalidId)) {
        const WarningType type = warning.getWarningType();
        const std::size_t hash = warning.getCompareHash();
        for (auto it = m_withoutElements.lower_bound({type, hash, 0});
             it != m_withoutElements.end() && std::get<0>(*it) == type && std::get<1>(*it) == hash; ++it) {
            if (isEqual(std::get<2>(*it))) {
                return std::get<2>(*it);
            }
        }
        return std::nullopt;
    }
    for (const ElementId id : keys) {
        for (auto it = m_byElement.lower_bound({id, 0}); it != m_byElement.end() && it->first == id; ++it) {
            if (isEqual(it->second)) {
                return it->second;
            }
        }
    }
    return std::nullopt;
}

bool PostedWarnings::holdsType(WarningType type) const {
    const auto first = m_byType.lower_bound({type, 0});
    return first != m_byType.end() && first->first == type;
}

Arr<PostedWarnings::Serial> PostedWarnings::serialsOf(ElementId id) const {
    return serialsUnder(m_byElement, id);
}

// A set, so that a warning filed under several of the ids comes up once and is not removed twice.
Set<PostedWarnings::Serial> PostedWarnings::serialsOf(const IdSet& ids) const {
    Set<Serial> serials;
    for (const ElementId id : ids) {
        for (auto it = m_byElement.lower_bound({id, 0}); it != m_byElement.end() && it->first == id; ++it) {
            serials.insert(it->second);
        }
    }
    return serials;
}

Arr<PostedWarnings::Serial> PostedWarnings::serialsOf(WarningType type) const {
    return serialsUnder(m_byType, type);
}

// With serial 7, a warning without elements is filed as type and 7, as `kInvalidId` and 7, and as
// type, hash and 7. `remove` must erase just these keys, so a stored warning's type and hash must
// not change.
void PostedWarnings::index(Serial serial, const Entry& entry) {
    const WarningType type = entry.warning->getWarningType();
    m_byType.insert({type, serial});
    for (const ElementId id : entry.elements) {
        m_byElement.insert({id, serial});
        if (id == kInvalidId) {
            m_withoutElements.insert({type, entry.warning->getCompareHash(), serial});
        }
    }
}

void PostedWarnings::remove(Serial serial) {
    preTouchAppInfo();
    const Entry& entry = m_entries.at(serial);
    const WarningType type = entry.warning->getWarningType();
    m_byType.erase({type, serial});
    for (const ElementId id : entry.elements) {
        m_byElement.erase({id, serial});
        if (id == kInvalidId) {
            m_withoutElements.erase({type, entry.warning->getCompareHash(), serial});
        }
    }
    // Last, because `entry` refers into `m_entries` and is read until here.
    m_entries.erase(serial);
}

}  // namespace brelm
