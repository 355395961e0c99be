// A load on the structure. Its category says what kind it is, and `ParamId::loadIsReaction` whether it is a result of
// an analysis.
#pragma once

#include "database/Element.h"

namespace brelm {

/// Point, line and area loads, external and internal.
bool isLoadCategory(ElementId categoryId);

class StructuralLoad final : public Element {
public:
    static const PersistentClass<StructuralLoad, Element> kClass;

    /// Throws ArgumentException for a category that is not one of loads.
    static StructuralLoad& create(ADocument& doc, ElementId categoryId);

    ElementId getCategoryId() const override { return m_categoryId; }

private:
    ElementId m_categoryId;
};

}  // namespace brelm
