// How an element is named in messages, and how the user renames it.
#pragma once

#include "database/helpers/ElementHelper.h"

namespace brelm {

class NamingHelper : public ElementHelper {
public:
    using ElementHelper::ElementHelper;

    /// The name that the user knows the element by. The base gives its own, or else that of its type.
    virtual AString getNaturalName() const;
    /// Tells the element from others of the same name. The base adds the id.
    virtual AString getDistinguishingText() const;

    virtual bool canBeRenamed() const { return false; }
    virtual bool isNameAvailable(const AString& /*name*/) const { return true; }
    /// Stores a name that has passed the checks.
    virtual void setName(const AString& /*name*/) {}
};

/// A type's name is unique within its family.
class ElementTypeNamingHelper : public NamingHelper {
public:
    using NamingHelper::NamingHelper;

    AString getNaturalName() const override;
    bool canBeRenamed() const override;
    bool isNameAvailable(const AString& name) const override;
    void setName(const AString& name) override;
};

/// The user's renaming. Throws ArgumentException when the element cannot be renamed or the name is empty or taken.
void renameElement(Element& element, const AString& name);

}  // namespace brelm
