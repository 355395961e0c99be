/*
 * Stores blocks of data and their warnings in one map, keyed by class name, element id and GUID.
 * Storing replaces an entry, and cleanup passes its warnings to a support object before removing
 * it. The deletion of an element removes an entry only if its block agrees, so entries can outlast
 * their elements.
 */
#include "database/storage/SecondaryData.h"

#include "database/ADocument.h"

namespace brelm {

const PersistentClass<QUILLET_SecondaryDataEntityBase, AObject> QUILLET_SecondaryDataEntityBase::kClass{
    "QUILLET_SecondaryDataEntityBase"};
const PersistentClass<QUILLET_PostedWarning, AObject> QUILLET_PostedWarning::kClass{"QUILLET_PostedWarning"};
const PersistentClass<QUILLET_StdPostedWarning, QUILLET_PostedWarning> QUILLET_StdPostedWarning::kClass{
    "QUILLET_StdPostedWarning",
    {
        field("m_failureDefinitionId", &QUILLET_StdPostedWarning::m_failureDefinitionId),
        field("m_failingIds", &QUILLET_StdPostedWarning::m_failingIds),
    }};
const PersistentClass<QUILLET_SecondaryDataStorage::Entry> QUILLET_SecondaryDataStorage::Entry::kClass{
    "QUILLET_SecondaryDataEntry",
    {
        field("m_description", &Entry::description),
        field("m_data", &Entry::data),
        field("m_warnings", &Entry::warnings),
    }};
const PersistentClass<QUILLET_SecondaryDataStorage, AppInfo> QUILLET_SecondaryDataStorage::kClass{
    "QUILLET_SecondaryDataStorage", {field("m_entries", &QUILLET_SecondaryDataStorage::m_entries)}};

QUILLET_SecondaryDataId::QUILLET_SecondaryDataId(RequestToken token, ElementId elementId, const GUIDvalue& guid,
                                                 ADocument& doc, QUILLET_SecondaryDataDescription description)
    : m_token(std::move(token)),
      m_elementId(elementId),
      m_guid(guid),
      m_doc(&doc),
      m_description(std::move(description)) {}

// A derived class has to override this to let its blocks go with their elements.
bool QUILLET_SecondaryDataEntityBase::canBeErased_(const ADocument* /*doc*/, ElementId /*id*/,
                                                   const GUIDvalue& /*guid*/) const {
    return false;
}

QuilletWarningsUpgradeSupport::QuilletWarningsUpgradeSupport(QUILLET_SecondaryDataId id, ADocument& doc)
    : m_id(std::move(id)), m_doc(&doc) {}

// The document and the description are not part of the key. Two ids that differ only in their
// description name the same entry, and the later store decides which texts remain.
QUILLET_SecondaryDataStorage::Key QUILLET_SecondaryDataStorage::keyOf(const QUILLET_SecondaryDataId& id) {
    return {id.getToken().getClassName(), id.getElementId(), id.getGuid()};
}

void QUILLET_SecondaryDataStorage::store(const QUILLET_SecondaryDataId& id, Owner<QUILLET_SecondaryDataEntityBase> data,
                                         OwnerArr<QUILLET_PostedWarning> warnings) {
    preTouchAppInfo();
    // The whole entry is replaced, so a store without warnings also drops those kept before.
    m_entries[keyOf(id)] = {id.getDescription(), std::move(data), std::move(warnings)};
}

const QUILLET_SecondaryDataEntityBase* QUILLET_SecondaryDataStorage::find(const QUILLET_SecondaryDataId& id) const {
    const auto found = m_entries.find(keyOf(id));
    // Null also results from an entry that was stored without data. The storage keeps ownership of
    // the block.
    return found == m_entries.end() ? nullptr : found->second.data.get();
}

bool QUILLET_SecondaryDataStorage::cleanupUnusedSecondaryData_(const QUILLET_SecondaryDataId& id,
                                                               const Owner<QuilletWarningsUpgradeSupport>& support) {
    const auto found = m_entries.find(keyOf(id));
    if (found == m_entries.end()) {
        return false;
    }
    const Entry& entry = found->second;
    if (support) {
        // The warnings are handed over while the entry still exists, so an exception from the
        // support leaves it stored. The callbacks must not remove this entry, since `entry` and
        // `found` are used throughout. Warnings [a, null, b] give a start, a, b and an end; an
        // empty list still gives the start and the end.
        support->onStart_();
        for (const Owner<QUILLET_PostedWarning>& warning : entry.warnings) {
            if (warning) {
                support->onWarning_(*warning);
            }
        }
        support->onEnd_();
    }
    preTouchAppInfo();
    m_entries.erase(found);
    return true;
}

void QUILLET_SecondaryDataStorage::onElementDeletion(const Arr<ElementId>& ids) {
    // The set makes the lookups independent of the order of `ids`.
    const IdSet deleted(ids.begin(), ids.end());
    const ADocument& doc = getDocument();
    for (auto entry = m_entries.begin(); entry != m_entries.end();) {
        const auto& [className, elementId, guid] = entry->first;
        // An entry without data has no block to ask, so it stays.
        if (deleted.contains(elementId) && entry->second.data &&
            entry->second.data->canBeErased_(&doc, elementId, guid)) {
            preTouchAppInfo();
            entry = m_entries.erase(entry);
        } else {
            ++entry;
        }
    }
}

}  // namespace brelm
