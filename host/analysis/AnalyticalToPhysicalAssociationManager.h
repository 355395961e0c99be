// Pairs physical members with analytical elements that are modelled apart from them, one to one. The record comes with
// the first pair, and a pair goes when either of its elements does.
#pragma once

#include "database/AppInfo.h"
#include "foundation/SharedMap.h"

namespace brelm {

class AnalyticalToPhysicalAssociationManager : public AppInfo {
public:
    static const PersistentClass<AnalyticalToPhysicalAssociationManager, AppInfo> kClass;
    static constexpr AppInfoType kInfoType = AppInfoType::analyticalAssociations;

    /// The other of the pair, asked from either side; the invalid id when there is none.
    ElementId getAssociatedElementId(ElementId id) const;
    /// Ends the pairs that the two were in. Throws ArgumentException unless they are two elements of the document.
    void addAssociation(ElementId analyticalId, ElementId physicalId);
    void removeAssociation(ElementId id);

    AppInfoType getInfoType() const override { return kInfoType; }
    void onElementDeletion(const Arr<ElementId>& ids) override;

private:
    /// Each pair is entered both ways.
    SharedMap<ElementId, ElementId> m_partners;
};

}  // namespace brelm
