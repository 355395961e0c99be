// How an element stands to its type and family.
#pragma once

#include "database/helpers/ElementHelper.h"

namespace brelm {

class FamilyHelper : public ElementHelper {
public:
    using ElementHelper::ElementHelper;

    /// Whether the user may give the element another type at all, and one of another family.
    virtual bool allowTypeChange() const { return true; }
    virtual bool allowFamilyChange() const { return true; }
    /// The family that the user edits to change the element, or -1.
    virtual ElementId getFamilyIdForEditing() const { return kInvalidId; }
    /// True when naming a symbol does not count as using it.
    virtual bool dontActivateParentSymbols() const { return false; }
};

}  // namespace brelm
