// A sketched element made for these tests: its sketch, extruded one foot against the normal of its plane.
#pragma once

#include "app/Project.h"
#include "essentials/sketches/Sketch.h"

namespace trabeon {

class Pad : public Element {
public:
    static const PersistentClass<Pad, Element> kClass;

    /// On a level or a sketch plane.
    static ElementId add(Project& project, ElementId planeOrLevelId, const CurveLoop& outline);

    using Element::Element;

    ElementId getSketchId() const { return m_sketchId; }
    Sketch& getSketch() const { return getDocument().require<Sketch>(m_sketchId); }

    ElementId getCategoryId() const override;
    Err finishOrGetParents(Arr<Atom>* parents) override;
    Err transform(const Trf& trf, Arr<Atom>* atoms) override { return getSketch().transform(trf, atoms); }
    void addDeletionParents(DeletionParents& parents) const override;
    void addCopyChildren(IdSet& children) const override { children.insert(m_sketchId); }

private:
    ElementId m_sketchId;
};

inline CurveLoop rectangle(double left, double bottom, double right, double top) {
    return CurveLoop::polygon({{left, bottom, 0}, {right, bottom, 0}, {right, top, 0}, {left, top, 0}});
}

/// Of all solids in the graphics; 0 for none.
double volumeOf(const GRep* gRep);

}  // namespace trabeon
