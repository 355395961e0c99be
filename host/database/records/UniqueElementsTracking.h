// The record of a document's unique elements by key. An added element that has a key is entered by itself.
#pragma once

#include <array>

#include "database/AppInfo.h"
#include "database/records/UniqueKey.h"

namespace brelm {

class UniqueElementsTracking : public AppInfo {
public:
    static const PersistentClass<UniqueElementsTracking, AppInfo> kClass;
    static constexpr AppInfoType kInfoType = AppInfoType::uniqueElementsTracking;

    AppInfoType getInfoType() const override { return kInfoType; }

    /// -1 for none.
    ElementId getElementId(UniqueKey key) const {
        const auto slot = static_cast<std::size_t>(key);
        return slot < m_byKey.size() ? m_byKey[slot] : findElementId(key);
    }
    /// -1 takes the key out.
    void setElementId(UniqueKey key, ElementId id);
    IdSet getElementIds() const;

    void onElementAddition(ElementId id) override;
    void onElementDeletion(const Arr<ElementId>& ids) override;
    /// What comes over in a merge is entered as an added element is.
    void mergeIntoSelf(const AppInfo* other, const IdSet& gone, const IdSet& kept, const IdSet& takenOver) override;

    /// The slots by key follow the map however the field table filled it.
    void rebind(Rebind cause) override;

private:
    ElementId findElementId(UniqueKey key) const;
    void fillSlots();

    Map<UniqueKey, ElementId> m_ids;
    /// The map's ids again, at the number of their key where it is below the room, which every key of the host's is:
    /// nearly every step looks up a unique element, and finds it here in one read.
    std::array<ElementId, 128> m_byKey;
};

}  // namespace brelm
