// The record of a document's unique elements by key. An added element that has a key is entered by itself.
#pragma once

#include "database/AppInfo.h"
#include "database/records/UniqueKey.h"

namespace brelm {

class UniqueElementsTracking : public AppInfo {
public:
    static const PersistentClass<UniqueElementsTracking, AppInfo> kClass;
    static constexpr AppInfoType kInfoType = AppInfoType::uniqueElementsTracking;

    AppInfoType getInfoType() const override { return kInfoType; }

    /// -1 for none.
    ElementId getElementId(UniqueKey key) const;
    /// -1 takes the key out.
    void setElementId(UniqueKey key, ElementId id);
    IdSet getElementIds() const;

    void onElementAddition(ElementId id) override;
    void onElementDeletion(const Arr<ElementId>& ids) override;
    /// What comes over in a merge is entered as an added element is.
    void mergeIntoSelf(const AppInfo* other, const IdSet& gone, const IdSet& kept, const IdSet& takenOver) override;

private:
    Map<UniqueKey, ElementId> m_ids;
};

}  // namespace brelm
