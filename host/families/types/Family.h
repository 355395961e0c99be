// A family: the parameters and the parametric geometry that its types and their instances share.
#pragma once

#include <span>

#include "database/Element.h"
#include "families/StructuralEnums.h"
#include "families/definition/FamilyGeometry.h"
#include "families/types/FamilyParams.h"

namespace brelm {

class FamilySymbol;

/// What a family says of itself, apart from its shape.
struct FamilyTraits {
    static const PersistentClass<FamilyTraits> kClass;

    StructuralMaterialType materialType = StructuralMaterialType::Undefined;
    SymbolicRepType symbolicRepType = SymbolicRepType::FromFamily;
    BeamCutbackForColumn beamCutbackForColumn = BeamCutbackForColumn::FromGeometry;
    /// Of a connection symbol: it takes room at the member's end, so the stick is cut back by its length.
    bool cutback = false;
    /// Of a connection symbol: the kind of member end that it is for.
    int structConnectionApplyTo = 0;
    /// Of a foundation: its bottom elevation is that of its highest upward face, as for a pile cap's piles.
    bool bottomFromTopFaces = false;
    /// Its section is not the same on both sides, so a member offers to turn it over.
    bool hasFlipYControl = false;
    /// Modelled where it stands, for one instance.
    bool inPlace = false;
    /// Its geometry is a void, which cuts the members that it is made to cut.
    bool cutsWithVoids = false;

    bool operator==(const FamilyTraits&) const = default;
};

/// A parameter of a family that is being defined.
struct FamilyParameter {
    AString name;
    /// The default, which also gives the kind: a length, an integer, a text or an element.
    ParameterValue value = 0.0;
    bool isInstance = false;
    /// Set when the parameter is a built-in one.
    ElementId builtInId = {};
};

struct FamilyDefinition {
    AString name;
    ElementId categoryId;
    Arr<FamilyParameter> parameters = {};
    FamilyGeometry geometry = {};
    FamilyTraits traits = {};
};

class Family : public Element {
public:
    static const PersistentClass<Family, Element> kClass;

    static constexpr int kSectionsNotSupported = -1;
    static constexpr int kNoSectionShape = 0;

    /// Adds the family and its parameters. Throws ArgumentException for a name that is empty or taken in the category,
    /// a parameter named twice, and a formula that names no parameter or is not finite.
    static Family& create(ADocument& doc, FamilyDefinition definition);

    Family() = default;

    AString getName() const override { return m_name; }
    /// That of its types and instances. The family element itself has none.
    ElementId getFamilyCategoryId() const { return m_familyCategoryId; }
    void setFamilyCategoryId(ElementId categoryId);

    const FamilyTraits& getTraits() const { return m_traits; }
    void setTraits(const FamilyTraits& traits);
    StructuralMaterialType getStructMaterialType() const { return m_traits.materialType; }
    void setStructMaterialType(StructuralMaterialType type);
    SymbolicRepType getSymbolicRepType() const { return m_traits.symbolicRepType; }
    BeamCutbackForColumn getBeamCutbackForColumn() const { return m_traits.beamCutbackForColumn; }
    bool getCutback() const { return m_traits.cutback; }
    int getStructConnectionApplyTo() const { return m_traits.structConnectionApplyTo; }
    bool isInPlace() const { return m_traits.inPlace; }
    /// Whether its instances lie along a curve, as framing does.
    bool isCrvDriven() const;
    /// The axis along which the host gives a member its length; nothing for a family without one.
    std::optional<Axis> getLengthAxis() const;

    /// `kSectionsNotSupported` unless it is a framing or column family.
    int getStructuralSectionShape() const;
    void setStructuralSectionShape(int shape);
    /// The dimensions and properties of a section, which every framing and column type can take.
    static std::span<const ElementId> getStructuralSectionParamsOrder();

    const FamilyGeometry& getGeometry() const { return m_geometry; }
    /// Throws as `create` does.
    void setGeometry(FamilyGeometry geometry);
    const FamilyParams& getDefaultParams() const { return m_defaultParams; }
    FamilyParams& getDefaultParamsForWrite();

    /// Its primary types, by ascending id.
    Arr<ElementId> getTypeIds() const;
    /// The parameters of each of those.
    Arr<FamilyParams*> getFamilyTypeTableForWrite();
    /// The elements that are part of its definition, such as its parameters and the labels of a tag family.
    Arr<ElementId> getContents() const;

    ParameterValue getParameterValueImpl(ElementId paramId) const override;
    RejectedViewRules getRejectedViewRules() const override;
    void addDeletionParents(DeletionParents& parents) const override;
    void updateForDeletion(UpdateForDeletionArgs& args) override;
    void getAllPrimaryIds(IdSet& ids) const override;
    bool retainAsParentInCutting() const override { return true; }

private:
    AString m_name;
    ElementId m_familyCategoryId;
    FamilyTraits m_traits;
    int m_sectionShape = kNoSectionShape;
    FamilyGeometry m_geometry;
    FamilyParams m_defaultParams;
};

using FamilyBase = Family;

}  // namespace brelm
