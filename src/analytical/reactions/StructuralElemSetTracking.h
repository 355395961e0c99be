// The record of the elements that matter to a structural analysis: members, walls, floors, foundations and loads. It
// asks for the reactions to be judged again when one of them is deleted.
#pragma once

#include "database/records/ElemSetTracking.h"
#include "shared/Trabeon.h"

namespace brelm {
class Element;
}

namespace trabeon {

enum class StructuralRelevance {
    none,
    /// A load that carries a result of the analysis.
    reaction,
    otherLoad,
    familyInstance,
    plainFloor,
    structuralFloor,
    plainWall,
    structuralWall,
    wallFoundation,
    reactionsElement,
};

/// `none` for null and for a transient element.
StructuralRelevance getStructuralRelevance(const Element* element);

class StructuralElemSetTracking final : public ElemSetTracking {
public:
    static const PersistentClass<StructuralElemSetTracking, ElemSetTracking> kClass;
    static constexpr AppInfoType kInfoType = AppInfoType::structuralElemSetTracking;

    AppInfoType getInfoType() const override { return kInfoType; }

    const SharedIdSet& getLoadIds() const { return m_loadIdSet; }
    bool hasReactions() const;
    /// Lists the loads among the tracked elements, for a record from before it kept them apart.
    void collectLoads();

    void onElementAddition(ElementId id) override;
    void onElementSetTransient(ElementId id) override;
    void onElementDeletion(const Arr<ElementId>& ids) override;
    void mergeIntoSelf(const IdSet& gone, const AppInfo* other, const IdSet& kept) override;

private:
    bool isInSet(ElementId id) const override;
    void onStopTrackingElement(ElementId id) override { m_loadIdSet.erase(id); }

    StructuralRelevance getRelevance(ElementId id) const;
    void listIfLoad(ElementId id);
    void listLoad(ElementId id);

    SharedIdSet m_loadIdSet;
};

}  // namespace trabeon
