// The categories that a view hides: for good, and on top of that while an edit mode lasts.
#pragma once

#include "foundation/ElementId.h"
#include "foundation/PersistentClass.h"

namespace brelm {

enum class CategoryClass { Model, Annotation, Analytical };

CategoryClass getCategoryClass(ElementId categoryId);

class ExclusionMgr final : public AObject {
public:
    static const PersistentClass<ExclusionMgr, AObject> kClass;

    /// Whether the category itself is hidden now. A temporary set outweighs the permanent one, and hiding outweighs
    /// showing.
    bool isExcluded(ElementId categoryId) const {
        return tempInvisible.contains(categoryId) ||
               (excluded.contains(categoryId) && !tempVisible.contains(categoryId));
    }
    bool operator==(const ExclusionMgr& other) const {
        return excluded == other.excluded && tempInvisible == other.tempInvisible && tempVisible == other.tempVisible &&
               locked == other.locked;
    }

    IdSet excluded;
    IdSet tempInvisible;
    IdSet tempVisible;
    /// Edit modes leave a locked one alone.
    bool locked = false;
};

}  // namespace brelm
