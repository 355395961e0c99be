// The document's categories, each with the graphics styles that its elements are drawn in.
#pragma once

#include <optional>

#include "database/AppInfo.h"
#include "database/categories/GStyleType.h"

namespace brelm {

class GStyleElem;

class CategoryTable : public AppInfo {
public:
    static const PersistentClass<CategoryTable, AppInfo> kClass;
    static constexpr AppInfoType kInfoType = AppInfoType::styleSettings;

    AppInfoType getInfoType() const override { return kInfoType; }

    /// A category is known while it has a projection style.
    bool hasCategory(ElementId categoryId) const { return getGStyleId(categoryId).isValid(); }
    /// The invalid id when the category has no style of that type.
    ElementId getGStyleId(ElementId categoryId, GStyleType type = GStyleType::Projection) const;
    /// Null when the category has no style of that type.
    GStyleElem* getGStyleElem(ElementId categoryId, GStyleType type = GStyleType::Projection) const;
    ElementId getMaterialId(ElementId categoryId, GStyleType type) const;

    /// Adds the styles that are missing: that of the given type, else all that a new document has for the category.
    void addNewGStyles(ElementId categoryId, std::optional<GStyleType> type = {});
    /// Gives the category's styles the lines that a new document has, and adds those that are missing.
    void reloadGStyles(ElementId categoryId);
    /// Gives the built-in subcategories of the category that can be cut their cut styles, where they lack them.
    void addSubcategoryCutGStyles(ElementId parentCategoryId);
    /// Deletes its style elements.
    void removeCategory(ElementId categoryId);

    void onElementDeletion(const Arr<ElementId>& ids) override;

private:
    using StylesByCategory = Map<ElementId, ElementId>;

    StylesByCategory& stylesOf(GStyleType type) { return type == GStyleType::Cut ? m_cutStyles : m_projectionStyles; }
    void addIfMissing(ElementId categoryId, GStyleType type);

    StylesByCategory m_projectionStyles;
    StylesByCategory m_cutStyles;
};

/// Gives a new document the styles of every built-in category that is not retired.
void createCategories(ADocument& doc);

}  // namespace brelm
