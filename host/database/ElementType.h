// An element that other elements are instances of. It has a name within its family, and its instances go with it.
#pragma once

#include "database/Element.h"
#include "database/copying/TransferProjectStandardsOptions.h"
#include "graphics/CoreId.h"

namespace brelm {

class SIMPrep;

class ElementType : public Element {
public:
    static const PersistentClass<ElementType, Element> kClass;

    using Element::Element;

    AString getName() const override { return m_name; }
    /// Stores the name unchecked; the user's renaming goes through the `NamingHelper`.
    void setName(const AString& name);
    /// The name of the loaded or built-in family.
    virtual AString getFamilyName() const;
    /// Where the type lies in a shared project unless its partition helper sends it to a system partition: the
    /// partition of `name` among those of `type`. Each output is filled when it is given; the base answers the family
    /// name, `kDefaultPartitionType`, and leaves the options alone.
    virtual void getFamilyNameAndPartitionType(AString* name, PartitionType* type,
                                               TransferProjectStandardsOptions* options) const;
    /// A type whose family or partition helper sets the options' `mode` to `kTakeAlong` is offered.
    void getTransferProjectStandardsBehavior(TransferProjectStandardsOptions* options) const override;
    /// "Family : Type", or the name alone without a family name.
    AString getFullName() const;
    /// The family element of a type that has one.
    virtual ElementId getSymbolFamilyId() const;
    /// True for a type that the host computed for some instances, and that the user never chooses.
    virtual bool isSecondary() const;

    /// Whether an instance of this type could take the other.
    bool isSimilarType(const Element& other) const { return isSimilarTypeImpl(other); }
    /// The primary types of the document that are similar, this one included, by ascending id.
    Arr<ElementId> getSimilarTypes() const;
    /// The similar types that have the same family name.
    Arr<ElementId> getTypesOfFamily() const;
    /// Adds a copy under a new name. Null when the type cannot be copied, or the name is empty, its own or not free.
    ElementType* duplicate(const AString& name) const;

    /// The command that places an instance like `instance` (null: any instance of this type), with what it is to
    /// start from in `prep`. The base has none.
    virtual CoreId getCreateInstanceCommand(const Element* /*instance*/, Owner<SIMPrep>& /*prep*/) const {
        return CoreId::None;
    }

    /// By default true, and false for a secondary type's renaming.
    virtual bool canBeCopied() const;
    virtual bool canBeRenamed() const;
    /// When false, the user cannot delete the last type of its family.
    virtual bool allowToDeleteLastSymbolOfFamily() const;
    bool canBeDeleted() const override;

    bool retainAsParentInCutting() const override { return true; }
    /// A type has no place in the model, whatever graphics it stores.
    Outline getBoundingBox() const override;
    RejectedViewRules getRejectedViewRules() const override;

protected:
    /// By default a type of the same class and category.
    virtual bool isSimilarTypeImpl(const Element& other) const;

private:
    AString m_name;
};

}  // namespace brelm
