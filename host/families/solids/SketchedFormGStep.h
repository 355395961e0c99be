// The solid of an instance that is modelled in place from a sketch of its own: the sketch's loops, extruded from its
// plane along the plane's normal. Its place is that of the sketch, so the instance itself stands at the origin.
#pragma once

#include "database/regeneration/GeomStep.h"

#include "geometry/loops/CurveLoops.h"

namespace brelm {

class FamilyInstance;
class GeomRef;

class SketchedFormGStep : public GeomStep {
public:
    static const PersistentClass<SketchedFormGStep, GeomStep> kClass;

    /// Null for an element that has none.
    static const SketchedFormGStep* getFormStep(const Element& element);

    SketchedFormGStep() = default;
    SketchedFormGStep(ElementId sketchId, double depth) : m_sketchId(sketchId), m_depth(depth) {}

    ElementId getSketchId() const { return m_sketchId; }
    /// In feet along the normal of the sketch's plane; negative into the other side.
    double getDepth() const { return m_depth; }

    GStepType getGStepType() const override { return GStepType::form; }
    void getParents(Arr<Atom>& parents) const override;
    Err regen(Element& element) override;
    /// The instance goes with its sketch, and is copied only with it.
    void addDeletionParentsGStep(DeletionParents& parents) const override;

private:
    ElementId m_sketchId;
    double m_depth = 0;
};

/// Adds an instance of an in-place type whose solid is the outline, sketched on the flat face that the reference names
/// and extruded by the depth along the face's normal. The sketch's plane follows the face and goes with the instance.
/// Throws ArgumentException for a type that is not modelled in place, a face that is not flat, an outline that is not
/// closed loops clear of each other, or a depth that is zero or not finite.
FamilyInstance& createSketchedInPlaceInstance(ADocument& doc, ElementId typeId, const GeomRef& face,
                                              const OwnerArr<CurveLoop>& outline, double depth);

}  // namespace brelm
