// A named kind of connection that the end of a beam, brace or column can carry, with the symbol that is drawn there.
#pragma once

#include "database/ElementType.h"
#include "families/StructuralConnectionApplyTo.h"
#include "shared/Trabeon.h"

namespace trabeon {

class StructuralConnectionType : public ElementType {
public:
    static const PersistentClass<StructuralConnectionType, ElementType> kClass;

    /// Adds the type to the document. Throws ArgumentException for a symbol that is not valid.
    static StructuralConnectionType& create(ADocument& doc, StructuralConnectionApplyTo applyTo, const AString& name,
                                            ElementId familySymbolId = kInvalidId);
    static IdSet getAllStructuralConnectionTypeIds(const ADocument& doc);
    /// True for no symbol, and for a type of a family that is for this kind of end.
    static bool validFamilySymbolId(const ADocument& doc, StructuralConnectionApplyTo applyTo,
                                    ElementId familySymbolId);
    /// The symbol of the connection type with this id; the invalid id when it has none or is no connection type.
    static ElementId findFamilySymbolId(const ADocument& doc, ElementId typeId);

    StructuralConnectionType() = default;
    StructuralConnectionType(ADocument& doc, StructuralConnectionApplyTo applyTo, const AString& name,
                             ElementId familySymbolId);

    StructuralConnectionApplyTo getApplyTo() const { return m_applyTo; }
    ElementId getFamilySymbolId() const { return m_connSymbolId; }
    /// Throws ArgumentException for a symbol that is not valid.
    void setFamilySymbolId(ElementId familySymbolId);

    void getDetermRegenSteps(OwnerArr<RegenStep>& steps) const override;
    void getAllAtoms(Arr<Atom>& atoms) const override;
    void addDeletionParents(DeletionParents& parents) const override;
    void updateForDeletion(UpdateForDeletionArgs& args) override;
    void listParams(Arr<ElementId>& ids) const override;
    ParameterValue getParameterValueImpl(ElementId paramId) const override;
    Err setParameterValueImpl(ElementId paramId, const ParameterValue& value) override;

protected:
    bool isSimilarTypeImpl(const Element& other) const override;

private:
    ElementId m_connSymbolId;
    StructuralConnectionApplyTo m_applyTo = StructuralConnectionApplyTo::BeamsAndBraces;
};

}  // namespace trabeon
