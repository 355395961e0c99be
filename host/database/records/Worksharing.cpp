/*
 * Keeps two maps by element id: the partition of types and unique elements, and the checkout
 * status of owned elements. Turning sharing on places what the document already holds, and
 * additions are placed from then on through the same place method. Changes are compared with the
 * stored value first, so that setting what is already there does not touch the record. The free
 * functions at the end answer checkout questions for a whole document, shared or not.
 */
#include "database/records/Worksharing.h"

#include <algorithm>

#include "database/ADocument.h"
#include "database/Setter.h"
#include "database/helpers/PartitionHelper.h"
#include "database/records/UniqueElementsTracking.h"

namespace brelm {

const PersistentClass<Partition> kPartitionClass{"Partition",
                                                 {field("type", &Partition::type), field("system", &Partition::system),
                                                  field("familyName", &Partition::familyName)}};

const PersistentClass<Worksharing, AppInfo> Worksharing::kClass{
    "Worksharing",
    Version{2},
    {field("m_enabled", &Worksharing::m_enabled), field("m_statuses", &Worksharing::m_statuses),
     field("m_partitions", &Worksharing::m_partitions)}};

void Worksharing::setEnabled(bool enabled) {
    if (enabled == m_enabled) {
        return;
    }
    setField(*this, m_enabled, enabled);
    if (enabled) {
        ADocument& doc = getDocument();
        for (const ElementType* type : doc.getAll<ElementType>()) {
            place(*type);
        }
        // Unique elements need not be types, so the first loop can miss them. One that is both is
        // placed twice, and the second time changes nothing.
        if (const auto* unique = doc.getAppInfo<UniqueElementsTracking>()) {
            for (const ElementId id : unique->getElementIds()) {
                place(doc.require(id));
            }
        }
    }
}

std::optional<Partition> Worksharing::getPartition(ElementId id) const {
    const auto found = m_partitions.find(id);
    return found == m_partitions.end() ? std::nullopt : std::optional(found->second);
}

void Worksharing::onElementAddition(ElementId id) {
    if (!m_enabled) {
        return;
    }
    if (const Element* element = getDocument().getElement(id)) {
        place(*element);
    }
}

void Worksharing::onElementDeletion(const Arr<ElementId>& ids) {
    // Looks before touching, so that deleting elements without a partition leaves the record
    // alone.
    const bool placed = std::ranges::any_of(ids, [&](ElementId id) { return m_partitions.contains(id); });
    if (!placed) {
        return;
    }
    preTouchAppInfo();
    for (const ElementId id : ids) {
        m_partitions.erase(id);
    }
}

void Worksharing::mergeIntoSelf(const AppInfo* other, const IdSet& /*gone*/, const IdSet& /*kept*/,
                                const IdSet& takenOver) {
    // The cast also gives null for a null record, and then nothing is taken over.
    const auto* theirs = dynamic_cast<const Worksharing*>(other);
    if (!theirs) {
        return;
    }
    for (const ElementId id : takenOver) {
        const std::optional<Partition> partition = theirs->getPartition(id);
        // An id with no partition here compares unequal to any partition, so it is entered as well
        // as one that differs.
        if (partition && getPartition(id) != partition) {
            preTouchAppInfo();
            m_partitions[id] = *partition;
        }
    }
}

void Worksharing::place(const Element& element) {
    Partition partition;
    // The unique key is tested first, so a type that is also a unique element goes to a system
    // partition without its helper being asked.
    if (element.getUniqueElementKey()) {
        partition.type = element.getPartitionTypeForGoesToSystemPartition();
        partition.system = true;
    } else if (const auto* type = dynamic_cast<const ElementType*>(&element)) {
        const Owner<PartitionHelper> helper = type->getPartitionHelper();
        const auto* typeHelper = dynamic_cast<const ElementTypePartitionHelper*>(helper.get());
        // The helper is handed the type field to fill in; a family partition gets both its name
        // and its type from the call below.
        if (typeHelper && typeHelper->goesToSystemPartition(&partition.type, nullptr)) {
            partition.system = true;
        } else {
            type->getFamilyNameAndPartitionType(&partition.familyName, &partition.type, nullptr);
        }
    } else {
        return;
    }
    // An absent entry differs even from a default Partition, so a first placement is always
    // stored.
    if (getPartition(element.getId()) != partition) {
        preTouchAppInfo();
        m_partitions[element.getId()] = partition;
    }
}

CheckoutStatus Worksharing::getCheckoutStatus(ElementId id) const {
    const auto found = m_statuses.find(id);
    return found == m_statuses.end() ? CheckoutStatus::notOwned : found->second;
}

void Worksharing::setCheckoutStatus(ElementId id, CheckoutStatus status) {
    if (getCheckoutStatus(id) == status) {
        return;
    }
    preTouchAppInfo();
    // Keeps the map to owned elements: going from ownedByCurrentUser to notOwned removes the
    // entry, and getCheckoutStatus then reads its absence as notOwned.
    if (status == CheckoutStatus::notOwned) {
        m_statuses.erase(id);
    } else {
        m_statuses[id] = status;
    }
}

void Worksharing::setCheckoutStatuses(Map<ElementId, CheckoutStatus> statuses) {
    // Holds a whole new map to the same rule; it is taken by value so that it can be filtered and
    // then moved in.
    std::erase_if(statuses, [](const auto& entry) { return entry.second == CheckoutStatus::notOwned; });
    setField(*this, m_statuses, std::move(statuses));
}

namespace WorksharingUtils {

CheckoutStatus getCheckoutStatus(const ADocument& doc, ElementId id) {
    const auto* worksharing = doc.getAppInfo<Worksharing>();
    // The record is read only when the document is shared, so a shared document must have one.
    return doc.isWorksharingEnabled() ? worksharing->getCheckoutStatus(id) : CheckoutStatus::notOwned;
}

}  // namespace WorksharingUtils

namespace EditabilityUtil {

bool establishEditability(const ADocument& doc, ElementId id) {
    // An element that nobody owns passes too: statuses 0 and 2 give true, 1 gives false.
    return WorksharingUtils::getCheckoutStatus(doc, id) != CheckoutStatus::ownedByOtherUser;
}

}  // namespace EditabilityUtil

}  // namespace brelm
