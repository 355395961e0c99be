// A load on the structure: a force at a point, along a line or over an area. One that an analysis has brought back is
// a reaction, which `ParamId::loadIsReaction` tells.
#pragma once

#include "database/Element.h"
#include "geometry/XYZ.h"

namespace brelm {

/// An internal load is one that an analysis found between members.
enum class LoadOrigin { Applied, Internal };

class Load : public Element {
public:
    static const PersistentClass<Load, Element> kClass;

    Load() = default;
    /// One point, the two ends of a line, or the corners of an area; the force is that on a point, a foot or a square
    /// foot. Throws ArgumentException for no points, a point that repeats the one before, and what is not finite.
    Load(ADocument& doc, Arr<XYZ> points, const XYZ& force, LoadOrigin origin = LoadOrigin::Applied);

    const Arr<XYZ>& getPoints() const { return m_points; }
    const XYZ& getForce() const { return m_force; }

    ElementId getCategoryId() const override;
    Err finish() override;
    Err transform(const Trf& trf, Arr<Atom>* atoms = nullptr) override;

private:
    Arr<XYZ> m_points;
    XYZ m_force;
    LoadOrigin m_origin = LoadOrigin::Applied;
};

}  // namespace brelm
