// One graphics style of one category. Graphics nodes name it by its id, so a change shows without regeneration.
#pragma once

#include "database/Element.h"
#include "database/categories/GStyleType.h"
#include "graphics/GStyle.h"

namespace brelm {

class GStyleElem : public Element {
public:
    static const PersistentClass<GStyleElem, Element> kClass;

    GStyleElem() = default;
    GStyleElem(ElementId categoryId, GStyleType type, const GStyle& style)
        : m_styledCategoryId(categoryId), m_type(type), m_style(style) {}

    ElementId getStyledCategoryId() const { return m_styledCategoryId; }
    GStyleType getGStyleType() const { return m_type; }
    const GStyle& getGStyle() const { return m_style; }
    void setGStyle(const GStyle& style);
    /// For the faces of the category that have none of their own.
    ElementId getMaterialId() const { return m_materialId; }
    void setMaterialId(ElementId materialId);

    AString getName() const override;
    bool canBeDeleted() const override { return false; }
    bool retainAsParentInCutting() const override { return true; }
    RejectedViewRules getRejectedViewRules() const override;
    void addDeletionParents(DeletionParents& parents) const override;
    void updateForDeletion(UpdateForDeletionArgs& args) override;

private:
    ElementId m_styledCategoryId;
    GStyleType m_type = GStyleType::Projection;
    GStyle m_style;
    ElementId m_materialId;
};

}  // namespace brelm
