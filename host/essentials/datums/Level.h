// A level: a named horizontal plane at an elevation. Each carries a sketch plane that follows it. Elevations and
// heights are in feet.
#pragma once

#include "database/ElementType.h"
#include "essentials/datums/DatumPlane.h"
#include "essentials/datums/GeoLocation.h"

namespace brelm {

/// Says from which reference height its levels show their elevations.
class LevelType : public ElementType {
public:
    static const PersistentClass<LevelType, ElementType> kClass;

    LevelType() = default;
    LevelType(ADocument& doc, const AString& name);

    BaseElevationType getBaseElevationType() const;

    ElementId getCategoryId() const override;
    AString getFamilyName() const override { return "Level"; }
};

class Level : public DatumPlane {
public:
    static const PersistentClass<Level, DatumPlane> kClass;

    /// Adds a level of the document's first level type, and its sketch plane. Throws ArgumentException for a name that
    /// is empty or taken, or an elevation that is not finite.
    static Level& create(ADocument& doc, const AString& name, double elevation);

    Level() = default;
    Level(ADocument& doc, const AString& name, double elevation);

    /// The model's z, whatever the reference heights are.
    double getElevation() const { return m_elevation; }
    /// Throws ArgumentException for an elevation that is not finite.
    void setElevation(double elevation);
    /// Above the reference height that the level's type names.
    double getRelativeElevation() const;
    ElementId getSketchPlaneId() const { return m_sketchPlaneId; }

    /// The model's z from which elevations of that kind are measured, and the atoms that it depends on.
    static double getReferenceHeightForRelativeElevation(const ADocument& doc, BaseElevationType type);
    static void getRegenParents4RefHeight(const ADocument& doc, BaseElevationType type, Arr<Atom>& parents);

    Owner<Surface> getSurface() const override;
    std::optional<Plane> getPlane() const override;
    ElementId getCategoryId() const override;
    ElementId getTypeId() const override { return m_typeId; }
    void getAllAtoms(Arr<Atom>& atoms) const override;
    void listParams(Arr<ElementId>& ids) const override;
    ParameterValue getParameterValueImpl(ElementId paramId) const override;
    Err setParameterValueImpl(ElementId paramId, const ParameterValue& value) override;
    Owner<GRep> generateGRep(const DBView& view, bool& useModelGRep) const override;
    /// Takes the vertical part of a motion, and refuses one that would tilt it.
    Err transform(const Trf& trf, Arr<Atom>* atoms = nullptr) override;
    void addDeletionParents(DeletionParents& parents) const override;
    void addCopyChildren(IdSet& children) const override;
    bool retainAsParentInCutting() const override { return true; }

protected:
    bool isValidTypeImpl(const Element& type) const override;
    Err changeTypeIdImpl(ElementId typeId) override;

private:
    double getReferenceHeight() const;

    double m_elevation = 0;
    ElementId m_typeId;
    ElementId m_sketchPlaneId;
};

/// The levels of the model from the lowest up; those at one elevation by id.
Arr<const Level*> findAllLevels(const ADocument& doc);

struct LevelAndOffset {
    ElementId levelId;
    /// The height above the level; negative below it.
    double offset = 0;
};

/// The level nearest to a height, the lower of two equally near, and the rest. Nothing in a model without levels.
std::optional<LevelAndOffset> findBestMatchingLevel(const ADocument& doc, double height);
/// The same, into `levelId` and `offset` (feet); false, with both left as they were, in a model without levels.
bool findBestMatchingLevel(const ADocument& doc, double height, ElementId& levelId, double& offset);

}  // namespace brelm
