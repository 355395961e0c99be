/*
 * Takes a document's saved bytes apart into a header and two value trees, lets callers edit these,
 * and packs them again. Construction from a document and opening both go through bytes, so the
 * edited parts pass through the real file format in both directions. Edits keep only a few things
 * in step, such as the next id and the tracking records.
 */
#include "database/files/StoredDocument.h"

#include <algorithm>

#include "database/files/DocumentFile.h"
#include "database/records/ElementTracking.h"
#include "database/records/UniqueElementsTracking.h"
#include "foundation/Exceptions.h"
#include "foundation/Format.h"

namespace brelm {
namespace {

/// A derived class may have a field of the same name.
StoredValue& storedIdOf(StoredValue& element) {
    // Looks for the level that `Element` itself wrote, then for `m_id` within it. The value must
    // hold an object with that level and field, as both results are dereferenced directly.
    auto& level = *std::ranges::find(element.object().levels, ARuntimeClass::of<Element>().persistentName(),
                                     &StoredObject::Level::className);
    return std::ranges::find(level.fields, "m_id", &StoredObject::Level::Field::name)->value;
}

GUIDvalue guidOfUpgrade(std::string_view nameOrGuid) {
    for (const RegisteredUpgrade::Description* upgrade : RegisteredUpgrade::all()) {
        if (upgrade->name == nameOrGuid) {
            return upgrade->guid;
        }
    }
    // Text that matches no registered name is taken as the GUID itself.
    return GUIDvalue(nameOrGuid);
}

[[noreturn]] void refuseStoredCount(std::size_t count, const ARuntimeClass& runtimeClass) {
    throw ArgumentException("T", formatString("There are %d stored objects of class %s.", count, runtimeClass.name()));
}

}  // namespace

StoredDocument::StoredDocument(const ADocument& doc) : StoredDocument(saveDocumentToBytes(doc)) {}

StoredDocument::StoredDocument(std::string_view bytes) {
    ArchiveReader in(unpackFile(bytes));
    // The reads follow the order of the writes in `toBytes`: header, records, elements. A change
    // to one needs the same change in the other.
    fields::readValue(in, m_header);
    m_records = StoredValue::read(in);
    m_elements = StoredValue::read(in);
    in.finish();
}

AString StoredDocument::toBytes() const {
    ArchiveWriter out;
    fields::writeValue(out, m_header);
    m_records.write(out);
    m_elements.write(out);
    return packFile(out);
}

Owner<ADocument> StoredDocument::open() const {
    return openDocumentFromBytes(toBytes());
}

StoredDocument& StoredDocument::setUpgradeNumber(int number) {
    m_header.upgrades.number = number;
    // With a current number of 1000, setting 990 clears the set of GUIDs, while setting 1000
    // leaves it as it is.
    return number < AppliedUpgrades::current().number ? dropNamedUpgrades() : *this;
}

StoredDocument& StoredDocument::setRelease(ReleaseVersion release) {
    for (const RegisteredUpgrade::Description* upgrade : RegisteredUpgrade::all()) {
        // An upgrade whose rank equals the release stays: for release number 5, rank 5 is kept and
        // rank 6 erased. Other kinds are left alone.
        if (upgrade->kind == RegisteredUpgrade::Kind::named && upgrade->rank > release.number) {
            m_header.upgrades.guids.erase(upgrade->guid);
        }
    }
    return *this;
}

StoredDocument& StoredDocument::dropNamedUpgrades() {
    m_header.upgrades.guids.clear();
    return *this;
}

StoredDocument& StoredDocument::dropUpgrade(std::string_view nameOrGuid) {
    if (m_header.upgrades.guids.erase(guidOfUpgrade(nameOrGuid)) == 0) {
        throw ArgumentException("nameOrGuid", formatString("The file does not record the upgrade %s.", nameOrGuid));
    }
    return *this;
}

StoredDocument& StoredDocument::recordUpgrade(std::string_view nameOrGuid) {
    m_header.upgrades.guids.insert(guidOfUpgrade(nameOrGuid));
    return *this;
}

// The reference points into `m_elements`, so adding or removing elements can invalidate it.
StoredValue& StoredDocument::elementValue(ElementId id) {
    for (StoredValue& element : m_elements.items()) {
        if (storedIdOf(element).holds(id)) {
            return element;
        }
    }
    throw ArgumentException("id", formatString("The file has no element with id %d.", id));
}

ElementId StoredDocument::addElement(StoredValue element) {
    // A stored next id of 41 goes to the new element and leaves 42 in the header. Whatever id the
    // value brought along is overwritten.
    const ElementId id = std::exchange(m_header.nextElementId, ElementId(m_header.nextElementId.value() + 1));
    storedIdOf(element) = id;
    m_elements.items().push_back(std::move(element));
    return id;
}

StoredDocument& StoredDocument::removeElement(ElementId id) {
    StoredValue::List& elements = m_elements.items();
    // The list is contiguous, so the element's address less that of the first gives its index. An
    // unknown id throws here, before any record is touched.
    elements.erase(elements.begin() + (&elementValue(id) - elements.data()));
    for (StoredValue& record : m_records.items()) {
        if (record.object().isKindOf(ElementTracking::kClass) ||
            record.object().isKindOf(UniqueElementsTracking::kClass)) {
            record.removeAll(id);
        }
    }
    return *this;
}

StoredDocument& StoredDocument::removeElements(const ARuntimeClass& runtimeClass) {
    // The ids are gathered first, because `removeElement` erases from the list that this loop
    // walks.
    Arr<ElementId> ids;
    for (StoredValue& element : m_elements.items()) {
        if (element.object().isKindOf(runtimeClass)) {
            ids.push_back(storedIdOf(element).as<ElementId>());
        }
    }
    if (ids.empty()) {
        refuseStoredCount(0, runtimeClass);
    }
    for (const ElementId id : ids) {
        removeElement(id);
    }
    return *this;
}

StoredDocument& StoredDocument::removeObjects(StoredValue& within, const ARuntimeClass& runtimeClass) {
    // Asked first, so that a class absent from the tree is reported rather than passed over.
    if (within.find(runtimeClass).empty()) {
        refuseStoredCount(0, runtimeClass);
    }
    within.removeAll(runtimeClass);
    return *this;
}

// Objects in records come first, then those in elements.
Arr<StoredObject*> StoredDocument::objects(const ARuntimeClass& runtimeClass) {
    Arr<StoredObject*> found = m_records.find(runtimeClass);
    std::ranges::copy(m_elements.find(runtimeClass), std::back_inserter(found));
    return found;
}

StoredObject& StoredDocument::onlyObject(StoredValue& within, const ARuntimeClass& runtimeClass) {
    const Arr<StoredObject*> found = within.find(runtimeClass);
    if (found.size() != 1) {
        refuseStoredCount(found.size(), runtimeClass);
    }
    return *found.front();
}

}  // namespace brelm
