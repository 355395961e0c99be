// The twelve edges of a box around the element that a framing end refers to: a beam or brace, a wall or a column.
// They are worked out once, when the box is made.
#pragma once

#include "database/Element.h"
#include "geometry/curves/GCurve.h"
#include "shared/Trabeon.h"

namespace trabeon {

class StructElemBBox : public Element {
public:
    static const PersistentClass<StructElemBBox, Element> kClass;

    StructElemBBox() = default;
    StructElemBBox(ADocument& doc, ElementId otherElemId);

    ElementId getOtherElemId() const { return m_otherElemId; }
    /// The four long edges first, then those of the two ends; none for an element of another kind.
    const OwnerArr<GCurve>& getCurves() const { return m_curves; }

    AString getName() const override;
    ElementId getCategoryId() const override;
    bool isSaved() const override { return false; }
    bool isAtomic() const override { return true; }
    Err regenAtomic() override { return Err::Ok; }
    void addDeletionParents(DeletionParents& parents) const override;
    Owner<GRep> generateGRep(const DBView& view, bool& useModelGRep) const override;

private:
    void createBBoxCurves(const Element& element);

    ElementId m_otherElemId;
    OwnerArr<GCurve> m_curves;
};

}  // namespace trabeon
