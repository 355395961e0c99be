// An application record that keeps the set of the document's elements that pass its test.
#pragma once

#include "database/AppInfo.h"
#include "foundation/SharedSet.h"

namespace brelm {

class ElemSetTracking : public AppInfo {
public:
    static const PersistentClass<ElemSetTracking, AppInfo> kClass;

    const SharedSet<ElementId>& getElemSet() const { return m_elemSet; }
    bool isTracked(ElementId id) const { return m_elemSet.contains(id); }
    /// Tests every element again, as a record must that is added to a document that has elements already.
    void rebuild();

    void onElementAddition(ElementId id) override { retest(id); }
    void onElementSetTransient(ElementId id) override { retest(id); }
    void onElementDeletion(const Arr<ElementId>& ids) override;
    /// The other version's elements are tracked here too, but for those whose state here is kept.
    void mergeIntoSelf(const IdSet& gone, const AppInfo* other, const IdSet& kept) override;

protected:
    /// Whether the element belongs in the set.
    virtual bool isInSet(ElementId id) const = 0;
    /// Called after the pre-touch, while the id is still in the set.
    virtual void onStopTrackingElement(ElementId /*id*/) {}

    void startTracking(ElementId id);
    void stopTracking(ElementId id);

private:
    void retest(ElementId id);

    SharedSet<ElementId> m_elemSet;
};

}  // namespace brelm
