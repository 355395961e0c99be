// A roof over a rectangle in plan: flat, sloping one way, or a gable with its ridge along the middle. Its slopes run
// along the frame's x axis, and the ridge of a gable along its y axis. Its thickness is that of its type, measured
// upright.
#pragma once

#include "building/HostObj.h"
#include "building/HostObjStructUserData.h"
#include "building/types/HostObjTypes.h"
#include "database/regeneration/GeomStep.h"
#include "geometry/Trf.h"
#include "geometry/loops/CurveLoop.h"

namespace brelm {

class RoofType : public LayeredType {
public:
    static const PersistentClass<RoofType, LayeredType> kClass;

    RoofType() = default;
    RoofType(ADocument& doc, const AString& name, const CompoundStructure& structure)
        : LayeredType(doc, name, structure) {}

    ElementId getCategoryId() const override;
    AString getFamilyName() const override { return "Basic Roof"; }
};

enum class RoofShape { Flat = 0, SingleSlope = 1, Gable = 2 };

class Roof : public HostObj {
public:
    static const PersistentClass<Roof, HostObj> kClass;

    Roof() = default;
    /// Over the rectangle from `corner` to `opposite` in plan. The underside lies at the height of `corner` at the
    /// eaves, and `rise` higher at the ridge (a gable) or at the far side in x (a single slope). Throws
    /// ArgumentException for an empty rectangle, a size that is not finite, or an id that is no roof type.
    static Roof& create(ADocument& doc, ElementId typeId, RoofShape shape, const XYZ& corner, const XYZ& opposite,
                        double rise);

    RoofShape getShape() const { return m_shape; }
    /// The closed outline of its section across the ridge, in the frame's xz plane.
    CurveLoop getSectionProfile() const;
    const Trf& getFrame() const { return m_frame; }
    double getThickness() const;
    /// Along the ridge.
    double getWidth() const { return m_width; }

    ElementId getCategoryId() const override;
    bool isStructural() const override { return false; }
    Err transform(const Trf& trf, Arr<Atom>* atoms = nullptr) override;

private:
    friend class PersistentClass<Roof, HostObj>;

    Roof(ADocument& doc, ElementId typeId) : HostObj(doc, typeId) {}
    /// A roof carries no structural data.
    Owner<HostObjStructUserData> makeStructUserData() const override { return nullptr; }

    RoofShape m_shape = RoofShape::Flat;
    /// Its origin is the corner at the eaves' height.
    Trf m_frame;
    double m_length = 0;
    double m_width = 0;
    double m_rise = 0;
};

/// Builds a roof's solid from its section.
class RoofGStep : public GeomStep {
public:
    static const PersistentClass<RoofGStep, GeomStep> kClass;

    GStepType getGStepType() const override { return GStepType::form; }
    void getParents(Arr<Atom>& parents) const override;
    Err regen(Element& element) override;
};

}  // namespace brelm
