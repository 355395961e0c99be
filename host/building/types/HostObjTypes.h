// The types of walls, floors and wall foundations. Any change of a type's sizes changes its atom `content`.
#pragma once

#include "building/types/CompoundStructure.h"
#include "database/ElementType.h"

namespace brelm {

class HostObjType : public ElementType {
public:
    static const PersistentClass<HostObjType, ElementType> kClass;

    virtual const CompoundStructure* getCompoundStructure() const { return nullptr; }
    virtual ElementId getStructuralMaterialId() const = 0;

    void getAllAtoms(Arr<Atom>& atoms) const override;

protected:
    HostObjType() = default;
    /// Throws ArgumentException for an empty name.
    HostObjType(ADocument& doc, const AString& name);
};

/// A type that is built of layers: those of walls, floors and roofs.
class LayeredType : public HostObjType {
public:
    static const PersistentClass<LayeredType, HostObjType> kClass;

    const CompoundStructure* getCompoundStructure() const override { return &m_structure; }
    /// Throws ArgumentException for a structure without layers, or an id that is no material or no profile.
    void setCompoundStructure(const CompoundStructure& structure);
    double getWidth() const { return m_structure.getWidth(); }
    ElementId getStructuralMaterialId() const override { return m_structure.getStructuralMaterialId(); }

    void listParams(Arr<ElementId>& ids) const override;
    ParameterValue getParameterValueImpl(ElementId paramId) const override;
    Err setParameterValueImpl(ElementId paramId, const ParameterValue& value) override;
    /// The thickness can be set only where there is a single layer to take it.
    bool isParameterModifiableImpl(ElementId paramId) const override;

    void addDeletionParents(DeletionParents& parents) const override;
    void updateForDeletion(UpdateForDeletionArgs& args) override;

protected:
    LayeredType() = default;
    LayeredType(ADocument& doc, const AString& name, const CompoundStructure& structure);

private:
    CompoundStructure m_structure;
};

class WallType : public LayeredType {
public:
    static const PersistentClass<WallType, LayeredType> kClass;

    WallType() = default;
    WallType(ADocument& doc, const AString& name, const CompoundStructure& structure)
        : LayeredType(doc, name, structure) {}

    ElementId getCategoryId() const override;
    AString getFamilyName() const override { return "Wall"; }
};

enum class FloorKind { Floor, FoundationSlab };

/// Of floors, and of foundation slabs.
class FloorType : public LayeredType {
public:
    static const PersistentClass<FloorType, LayeredType> kClass;

    FloorType() = default;
    FloorType(ADocument& doc, const AString& name, const CompoundStructure& structure, FloorKind kind)
        : LayeredType(doc, name, structure), m_kind(kind) {}

    bool isFoundationSlab() const { return m_kind == FloorKind::FoundationSlab; }

    ElementId getCategoryId() const override;
    AString getFamilyName() const override { return isFoundationSlab() ? "Foundation Slab" : "Floor"; }

private:
    FloorKind m_kind = FloorKind::Floor;
};

/// Of wall foundations: a width and a thickness, in feet, in place of layers.
class WallFoundationType : public HostObjType {
public:
    static const PersistentClass<WallFoundationType, HostObjType> kClass;

    WallFoundationType() = default;
    /// Throws ArgumentException for a size that is not positive and finite, or an id that is no material.
    WallFoundationType(ADocument& doc, const AString& name, double width, double thickness, ElementId materialId = {});

    double getWidth() const { return m_width; }
    double getThickness() const { return m_thickness; }
    ElementId getStructuralMaterialId() const override { return m_materialId; }

    ElementId getCategoryId() const override;
    AString getFamilyName() const override { return "Wall Foundation"; }

    void listParams(Arr<ElementId>& ids) const override;
    ParameterValue getParameterValueImpl(ElementId paramId) const override;
    Err setParameterValueImpl(ElementId paramId, const ParameterValue& value) override;

    void addDeletionParents(DeletionParents& parents) const override;
    void updateForDeletion(UpdateForDeletionArgs& args) override;

private:
    double m_width = 0;
    double m_thickness = 0;
    ElementId m_materialId;
};

}  // namespace brelm
