// What is fixed about the built-in categories: their names, their parents, and the styles that they start with.
#pragma once

#include "database/categories/GStyleType.h"
#include "foundation/ElementId.h"
#include "graphics/GStyle.h"

namespace brelm {

/// Without the retired ones.
Arr<ElementId> getBuiltInCategoryIds();
/// Empty for an unknown category.
AString getCategoryName(ElementId categoryId);
/// The invalid id for all but sub-categories.
ElementId getParentCategoryId(ElementId categoryId);
/// Whether the category has a style for where a view cuts it.
bool isCategoryCuttable(ElementId categoryId);
GStyle getDefaultGStyle(ElementId categoryId, GStyleType type);

}  // namespace brelm
