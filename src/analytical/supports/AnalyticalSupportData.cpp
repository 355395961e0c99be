/*
 * Holds and edits the support state of one analytical member. New support records are first
 * gathered as an array of owners, from which empty entries and records that cannot be copied are
 * left out, and `recordsOf` then moves them into the member's own block, replacing what was there.
 * The two id lists are searched and edited on the assumption that they ascend, so whatever
 * disturbs their order has to be followed by `sortLists` before the next lookup. The upgrade
 * methods rewrite records and lists that came from older files.
 */
#include "analytical/supports/AnalyticalSupportData.h"

#include <algorithm>
#include <typeinfo>

#include "analysis/AnalyticalModel.h"
#include "foundation/PersistentClass.h"
#include "shared/AscendingArr.h"

namespace trabeon {
namespace {

// Drops two things without a word: a null entry, and a record whose `copy` gives null.
void appendCopyOfRecord(SupportInfos& infos, const AnalyticalSupportInfo* info) {
    if (Owner<AnalyticalSupportInfo> copy = info ? info->copy() : nullptr) {
        infos.push_back(std::move(copy));
    }
}

SupportRecords recordsOf(SupportInfos&& infos) {
    SupportRecords records;
    // The final size is known, so room is made once before the records move in.
    records.reserve(infos.size());
    for (Owner<AnalyticalSupportInfo>& info : infos) {
        records.push_back(std::move(info));
    }
    return records;
}

// Takes owners as well as the plain pointers that SupportRecords hands out. Empty entries name no
// supporter and are skipped.
IdSet collectSupporters(const auto& infos) {
    IdSet supporters;
    for (const auto& info : infos) {
        if (info) {
            supporters.insert(info->getSupportingElement());
        }
    }
    return supporters;
}

/// Empty entries stay. False when no record names a supporter.
bool eraseRecordsNamedBy(SupportRecords& records, const auto& isSupporter) {
    const auto isNamed = [&isSupporter](const AnalyticalSupportInfo* info) {
        return info && isSupporter(info->getSupportingElement());
    };
    // Looks before it erases, so a call that matches nothing leaves the records alone and can say
    // so.
    if (std::ranges::none_of(records, isNamed)) {
        return false;
    }
    records.eraseIf(isNamed);
    return true;
}

void eraseIds(Arr<ElementId>& from, const IdSet& ids) {
    // The remaining ids keep their order, so an ascending list still ascends. Unlike the ascending
    // helpers, this also works on a list that is out of order.
    std::erase_if(from, [&ids](ElementId id) { return ids.contains(id); });
}

}  // namespace

const PersistentClass<AnalyticalSupportData> AnalyticalSupportData::kClass{
    "AnalyticalSupportData",
    Version{6},
    {
        field("m_oInfoArray", &AnalyticalSupportData::m_oInfoArray),
        field("m_elementsSupported", &AnalyticalSupportData::m_elementsSupported),
        field("m_neighbors", &AnalyticalSupportData::m_neighbors),
        field("m_supported", &AnalyticalSupportData::m_supported),
    }};

IdSet AnalyticalSupportData::getSupportingElements() const {
    return collectSupporters(m_oInfoArray);
}

void AnalyticalSupportData::setSupportInfos(const SupportInfos& infos) {
    // The copies are complete before the old records are replaced, and the caller's array stays as
    // it was.
    SupportInfos copies;
    for (const Owner<AnalyticalSupportInfo>& info : infos) {
        appendCopyOfRecord(copies, info.get());
    }
    m_oInfoArray = recordsOf(std::move(copies));
}

void AnalyticalSupportData::setSupportInfos(SupportInfos&& infos) {
    // A record of the base class itself, which only old files hold, has no copy, and goes as a copy would.
    std::erase_if(infos, [](const Owner<AnalyticalSupportInfo>& info) {
        // Compares the exact type, so the point, curve and surface records stay. The null test has
        // to come before the dereference.
        return !info || typeid(*info) == typeid(AnalyticalSupportInfo);
    });
    m_oInfoArray = recordsOf(std::move(infos));
}

// Say the member holds A1, B1, A2, C1 and the new records are A3, A4, D1, where the letter is the
// supporter. A1 makes way for A3 and A4, B1 is copied, A2 is dropped, C1 is copied, and D1 comes
// last: A3, A4, B1, C1, D1. The sort by priority then keeps this order among equals.
void AnalyticalSupportData::mergeSupportInfos(const SupportInfos& infos) {
    const IdSet renewed = collectSupporters(infos);
    // Supporters whose new records are not yet placed. Each leaves the set when its records go in,
    // so they go in once however many old records it had.
    IdSet waiting = renewed;
    SupportInfos merged;
    const auto appendNewRecordsOf = [&](const IdSet& supporters) {
        for (const Owner<AnalyticalSupportInfo>& info : infos) {
            if (info && supporters.contains(info->getSupportingElement())) {
                appendCopyOfRecord(merged, info.get());
            }
        }
    };
    for (const AnalyticalSupportInfo* held : m_oInfoArray) {
        // An empty entry stands for the invalid id. Unless a new record names that id too, the
        // entry reaches the copy below and disappears there.
        const ElementId supporter = held ? held->getSupportingElement() : kInvalidId;
        if (!renewed.contains(supporter)) {
            appendCopyOfRecord(merged, held);
        } else if (waiting.erase(supporter) > 0) {
            appendNewRecordsOf({supporter});
        }
    }
    // What still waits had no old record to replace.
    appendNewRecordsOf(waiting);
    m_oInfoArray = recordsOf(AnalyticalUtil::analyticalSortSupports(merged));
}

bool AnalyticalSupportData::removeSupportInfos(const IdSet& supporters) {
    return eraseRecordsNamedBy(m_oInfoArray, [&supporters](ElementId id) { return supporters.contains(id); });
}

// The ids must ascend, as they are searched with `ascendingContains`. The lambda holds the view
// and not the ids, which is enough because it does not outlive the call.
bool AnalyticalSupportData::removeSupportInfos(std::span<const ElementId> supporters) {
    return eraseRecordsNamedBy(m_oInfoArray, [supporters](ElementId id) { return ascendingContains(supporters, id); });
}

// The answer can be trusted only while the list ascends; see `listsAreInOrder`.
bool AnalyticalSupportData::isSupporting(ElementId id) const {
    return ascendingContains(m_elementsSupported, id);
}

void AnalyticalSupportData::addElementSupported(ElementId id) {
    if (id != kInvalidId) {
        ascendingInsertSnugly(m_elementsSupported, id);
    }
}

void AnalyticalSupportData::removeElementSupported(ElementId id) {
    ascendingErase(m_elementsSupported, id);
}

bool AnalyticalSupportData::hasNeighbor(ElementId id) const {
    return ascendingContains(m_neighbors, id);
}

void AnalyticalSupportData::takeNeighbors(Arr<ElementId>&& ascending) {
    // The order is taken on trust here. A list that does not ascend would make `hasNeighbor` miss
    // ids.
    m_neighbors = std::move(ascending);
    // The record keeps the list for as long as the member stays: no room beyond it.
    m_neighbors.shrink_to_fit();
}

void AnalyticalSupportData::addNeighbor(ElementId id) {
    ascendingInsertSnugly(m_neighbors, id);
}

bool AnalyticalSupportData::listsAreInOrder() const {
    return isAscending(m_elementsSupported) && isAscending(m_neighbors);
}

// Lookups, inserts and single removals all count on this order, so a list that fails
// `listsAreInOrder` is mended here before they run.
void AnalyticalSupportData::sortLists() {
    makeAscending(m_elementsSupported);
    makeAscending(m_neighbors);
}

void AnalyticalSupportData::removeElementsSupported(const IdSet& ids) {
    eraseIds(m_elementsSupported, ids);
}

void AnalyticalSupportData::removeNeighbors(const IdSet& ids) {
    eraseIds(m_neighbors, ids);
}

// Priority and supporter carry over, and the geometry comes from the old fields. A record whose
// type is neither point nor curve has no successor here and is dropped.
void AnalyticalSupportData::upgradeSupportDataForSubclass() {
    SupportInfos upgraded;
    for (const AnalyticalSupportInfo* old : m_oInfoArray) {
        if (!old) {
            continue;
        }
        const AnalyticalSupportPriority_e priority = old->getSupportPriority();
        const ElementId supporter = old->getSupportingElement();
        if (old->getSupportType() == AnalyticalSupportType_e::Point) {
            upgraded.push_back(
                std::make_unique<AnalyticalSupportPoint>(old->getOldSupportPoint(), priority, supporter));
        } else if (old->getSupportType() == AnalyticalSupportType_e::Curve) {
            upgraded.push_back(
                std::make_unique<AnalyticalSupportCurve>(old->getOldSupportCurve(), priority, supporter));
        }
    }
    // The loop reads from the records that this line replaces, so it has to come last.
    m_oInfoArray = recordsOf(std::move(upgraded));
}

void AnalyticalSupportData::upgradePhysicalToAnalytical(const ADocument& doc, Map<ElementId, ElementId>& modelIds) {
    for (std::size_t i = 0; i < m_oInfoArray.size(); ++i) {
        // Walking the array gives read-only records, so each is fetched by its index for writing.
        // An empty entry gives null and stays.
        if (AnalyticalSupportInfo* info = m_oInfoArray.getForWrite(i)) {
            info->upgradePhysicalToAnalytical(doc, modelIds);
        }
    }
    // Going through a set merges ids that lead to the same model: if walls 12 and 15 both lead to
    // model 40, the list holds 40 once. The shared `modelIds` spares a second search for an
    // element that the records or the other list named before.
    const auto upgraded = [&](const Arr<ElementId>& ids) {
        const IdSet models =
            AnalyticalModel::determineAnalyticalIdsFromPhysical(doc, IdSet(ids.begin(), ids.end()), &modelIds);
        return Arr<ElementId>(models.begin(), models.end());
    };
    m_elementsSupported = upgraded(m_elementsSupported);
    m_neighbors = upgraded(m_neighbors);
}

}  // namespace trabeon
