// A family evaluated with one set of values. A primary symbol is a type that the user names and chooses. A secondary
// one is computed by the host for the instances that share a type, a length and the values of their own parameters;
// they all show its graphics.
#pragma once

#include "database/ElementType.h"
#include "database/regeneration/Atom.h"
#include "families/sections/StructuralSection.h"
#include "families/types/Family.h"

namespace brelm {

class FamilySymbol : public ElementType {
public:
    static const PersistentClass<FamilySymbol, ElementType> kClass;

    /// The length, in feet, that a framing or column type is evaluated with until it is placed.
    static constexpr double kDefaultLength = 10;

    /// Adds a type; the parameters that `values` does not name keep the family's defaults. Throws ArgumentException for
    /// a name that is empty or taken, an unknown parameter, a value of the wrong kind, or values that make no solid.
    static FamilySymbol& create(const Family& family, const AString& name,
                                const Map<AString, ParameterValue>& values = {});
    /// Adds a secondary symbol; see `ComputedSymbols`.
    static FamilySymbol& createSecondary(const FamilySymbol& primary, double length, const ParamSet& instanceValues);

    FamilySymbol() = default;

    ElementId getSymbolFamilyId() const override { return m_symbolFamilyId; }
    const Family& getSymbolFamily() const;
    bool isSecondary() const override { return m_primaryId.isValid(); }
    /// A primary symbol answers itself.
    ElementId getPrimarySymbolId() const { return isSecondary() ? m_primaryId : getId(); }
    const FamilySymbol& getPrimarySymbol() const;

    /// Of a secondary symbol, only the instance parameters.
    const FamilyParams& getParams() const { return m_familyParams; }
    FamilyParams& getParamsForWrite();
    /// In feet.
    double getMemberLength() const { return m_length; }
    FormulaValues getFormulaValues() const;

    // Geometry, in the family's coordinates. The solids and curves are in `getGRep`.

    /// Around all levels of detail; empty for a family that draws nothing.
    const Outline& getBBox() const { return m_box; }
    const XYZ& getOrigin() const { return m_origin; }
    /// Its normal is the positive axis. Nothing for a family that draws nothing and does not give the plane.
    std::optional<Plane> getRefFace(RefFace face) const;
    /// The tag by which a reference names the plane; it is no node of the graphics.
    static int getRefFaceId(RefFace face);
    static std::optional<RefFace> findRefFace(int tag);
    Arr<CategorizedCurve> getCurves() const;
    /// Changes when the geometry does.
    Atom getFirstGStepAtom() const { return Atom::geomStep(getId(), 0); }
    Atom getLastGStepAtom() const { return getFirstGStepAtom(); }
    /// The step of that atom. False, keeping the old geometry, when the values make no solid.
    bool rebuildGeometry();

    /// As the structural module reads or recognises it; empty without the module or when it cannot be had.
    Owner<StructuralSection> getStructuralSection() const;

    AString getName() const override;
    AString getFamilyName() const override { return getSymbolFamily().getName(); }
    ElementId getCategoryId() const override { return m_categoryId; }
    bool canBeCopied() const override { return !isSecondary(); }
    bool canBeRenamed() const override { return !isSecondary(); }
    bool canBeDeleted() const override { return !isSecondary(); }
    void getDetermRegenSteps(OwnerArr<RegenStep>& steps) const override;
    void listParams(Arr<ElementId>& ids) const override;
    ParameterValue getParameterValueImpl(ElementId paramId) const override;
    Err setParameterValueImpl(ElementId paramId, const ParameterValue& value) override;
    bool isParameterModifiableImpl(ElementId paramId) const override;
    void addDeletionParents(DeletionParents& parents) const override;
    void updateForDeletion(UpdateForDeletionArgs& args) override;

private:
    /// The material and the section's parameters, which are empty until they are set.
    bool takesBuiltInParam(ElementId paramId) const;

    ElementId m_symbolFamilyId;
    ElementId m_primaryId;
    ElementId m_categoryId;
    FamilyParams m_familyParams;
    double m_length = kDefaultLength;
    Outline m_box;
    XYZ m_origin;
};

}  // namespace brelm
