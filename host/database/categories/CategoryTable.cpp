/*
 * Keeps two maps from category to style element, one for projection and one for cut, while the
 * GStyleElem objects themselves belong to the document. Styles come in through addIfMissing, which
 * creates the element and records its id. They go out the other way round: the elements are
 * deleted, and onElementDeletion drops the entries that named them.
 */
#include "database/categories/CategoryTable.h"

#include "database/ADocument.h"
#include "database/categories/BuiltInCategories.h"
#include "database/categories/GStyleElem.h"

namespace brelm {

const PersistentClass<CategoryTable, AppInfo> CategoryTable::kClass{
    "CategoryTable",
    Version{1},
    {
        field("m_projectionStyles", &CategoryTable::m_projectionStyles),
        field("m_cutStyles", &CategoryTable::m_cutStyles),
    }};

ElementId CategoryTable::getGStyleId(ElementId categoryId, GStyleType type) const {
    const StylesByCategory& styles = type == GStyleType::Cut ? m_cutStyles : m_projectionStyles;
    const auto found = styles.find(categoryId);
    return found == styles.end() ? kInvalidId : found->second;
}

GStyleElem* CategoryTable::getGStyleElem(ElementId categoryId, GStyleType type) const {
    const ElementId styleId = getGStyleId(categoryId, type);
    // The check also keeps the shared empty table, which belongs to no document, from ever
    // reaching getDocument.
    return styleId.isValid() ? getDocument().get<GStyleElem>(styleId) : nullptr;
}

// The invalid id can mean a missing style as well as a style without a material.
ElementId CategoryTable::getMaterialId(ElementId categoryId, GStyleType type) const {
    const GStyleElem* style = getGStyleElem(categoryId, type);
    return style ? style->getMaterialId() : kInvalidId;
}

// Without a type, walls get both styles and levels only a projection style. An explicit Cut is
// added even to a category that cannot be cut.
void CategoryTable::addNewGStyles(ElementId categoryId, std::optional<GStyleType> type) {
    addIfMissing(categoryId, type.value_or(GStyleType::Projection));
    if (!type && isCategoryCuttable(categoryId))
        addIfMissing(categoryId, GStyleType::Cut);
}

void CategoryTable::reloadGStyles(ElementId categoryId) {
    addNewGStyles(categoryId);
    // Missing styles were added first, so only an absent cut style is skipped here. Materials stay
    // as they are.
    for (const GStyleType type : {GStyleType::Projection, GStyleType::Cut}) {
        if (GStyleElem* style = getGStyleElem(categoryId, type))
            style->setGStyle(getDefaultGStyle(categoryId, type));
    }
}

void CategoryTable::addSubcategoryCutGStyles(ElementId parentCategoryId) {
    for (const ElementId categoryId : getBuiltInCategoryIds()) {
        if (getParentCategoryId(categoryId) == parentCategoryId && isCategoryCuttable(categoryId))
            addIfMissing(categoryId, GStyleType::Cut);
    }
}

// Leaves the maps alone; their entries go in onElementDeletion.
void CategoryTable::removeCategory(ElementId categoryId) {
    getDocument().deleteElements(
        {getGStyleId(categoryId, GStyleType::Projection), getGStyleId(categoryId, GStyleType::Cut)});
}

void CategoryTable::onElementDeletion(const Arr<ElementId>& ids) {
    for (const ElementId id : ids) {
        const auto* style = getDocument().get<GStyleElem>(id);
        // Another style element may name the same category and type, so the entry goes only if it
        // points to this very element.
        if (style && getGStyleId(style->getStyledCategoryId(), style->getGStyleType()) == id) {
            preTouchAppInfo();
            stylesOf(style->getGStyleType()).erase(style->getStyledCategoryId());
        }
    }
}

void CategoryTable::addIfMissing(ElementId categoryId, GStyleType type) {
    if (stylesOf(type).contains(categoryId))
        return;
    // Must precede the change to the map, and comes after the early return so that a call with
    // nothing to add leaves the table untouched.
    preTouchAppInfo();
    auto style = std::make_unique<GStyleElem>(categoryId, type, getDefaultGStyle(categoryId, type));
    // The right side runs first, so if adding the element throws, no entry with an invalid id is
    // left behind.
    stylesOf(type)[categoryId] = getDocument().addElement(std::move(style)).getId();
}

void createCategories(ADocument& doc) {
    CategoryTable& table = doc.getCategoryTable();
    for (const ElementId categoryId : getBuiltInCategoryIds())
        table.addNewGStyles(categoryId);
}

// Reading must not change the document, so a document without a table gets a shared empty one, in
// which no category is known.
const CategoryTable& ADocument::getCategoryTable() const {
    static const CategoryTable kEmpty;
    const auto* table = getAppInfo<CategoryTable>();
    return table ? *table : kEmpty;
}

CategoryTable& ADocument::getCategoryTable() {
    return *getOrAddAppInfo<CategoryTable>();
}

}  // namespace brelm
