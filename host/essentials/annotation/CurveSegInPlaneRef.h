// References to geometry as it shows in a plane: a grid as a line in plan, a face as its trace, a curve as its shadow.
// Dimensions measure between them, and attachments follow them.
#pragma once

#include <optional>

#include "geometry/curves/GCurve.h"
#include "geometry/surfaces/Plane.h"
#include "graphics/GeomRef.h"

namespace brelm {

class ADocument;
class Atom;
class DBView;
class Element;

/// For elements that have geometry to refer to which their stored graphics do not hold, such as reference faces.
class ReferenceSource {
public:
    /// Null leaves the reference to the stored graphics. Without a plane the curve is wanted as it lies in space.
    /// With a curve, `atoms` (when given) may receive the atoms that it follows; none leaves that to the element.
    virtual Owner<GCurve> getEffectiveSegInPlane(const GeomRef&, const Plane*, ElementId /*viewId*/,
                                                 Arr<Atom>* /*atoms*/) const {
        return nullptr;
    }
    /// The plane of a reference face. Nothing leaves the reference to the stored graphics.
    virtual std::optional<Plane> getReferencedPlane(const GeomRef&) const { return std::nullopt; }
    /// The curve that the leader of a tag with this head ends on. Null leaves that to the location curve or the box.
    virtual Owner<GCurve> getLeaderCurve(const DBView&, const XYZ& /*head*/) const { return nullptr; }
    /// The point at the top (0) or the bottom (1) of the element, at a fraction of its length from its start, for a
    /// spot elevation that asks for one. Nothing leaves the point where the element's curve has it.
    virtual std::optional<XYZ> getSpotElevationPoint(int /*location*/, double /*fraction*/) const {
        return std::nullopt;
    }

protected:
    ~ReferenceSource() = default;
};

/// The surface of a datum or a face, with its normal out of the solid. Null for anything else.
Owner<Surface> getReferencedSurface(const ADocument& doc, const GeomRef& ref);
/// The trace of a surface in the plane, unbound, or the shadow of a curve on it. A whole element stands for its
/// location curve. Null when the reference names nothing that shows as a curve there.
Owner<GCurve> getEffectiveSegInPlane(const ADocument& doc, const GeomRef& ref, const Plane* plane,
                                     ElementId viewId = {}, Arr<Atom>* atoms = nullptr);
/// The end that the reference names, or the middle of the box of what it names.
std::optional<XYZ> getReferencedPoint(const ADocument& doc, const GeomRef& ref);
/// The curve of a curve element or of a curve-driven one, or null.
const GCurve* getLocationCurve(const Element& element);

class CurveSegInPlaneRef : public AObject {
public:
    static const PersistentClass<CurveSegInPlaneRef, AObject> kClass;

    const GeomRef& getGeomRef() const { return m_geomRef; }
    void setGeomRef(const GeomRef& ref) { m_geomRef = ref; }
    ElementId getElementId() const { return m_geomRef.getElementId(); }
    Owner<CurveSegInPlaneRef> copyRef() const;

    /// Null when the geometry is gone or is not of the reference's kind there.
    virtual Owner<GCurve> getCurveSeg(const ADocument& doc, const Plane& plane, ElementId viewId = {}) const;
    /// The atom that changes when the geometry moves.
    Atom getParentAtom(const ADocument& doc) const;
    /// The atoms that the geometry as the view shows it follows: those that the element names for it, or else that
    /// one atom.
    void getParentAtoms(const ADocument& doc, ElementId viewId, Arr<Atom>& atoms) const;

protected:
    explicit CurveSegInPlaneRef(GeomRef ref) : m_geomRef(std::move(ref)) {}

private:
    GeomRef m_geomRef;
};

/// To something straight, or to a point.
class GeomSegInPlaneRef : public CurveSegInPlaneRef {
public:
    static const PersistentClass<GeomSegInPlaneRef, CurveSegInPlaneRef> kClass;

    explicit GeomSegInPlaneRef(GeomRef ref = GeomRef{}) : CurveSegInPlaneRef(std::move(ref)) {}

    Owner<GCurve> getCurveSeg(const ADocument& doc, const Plane& plane, ElementId viewId = {}) const override;
};

/// To something that shows as an arc.
class ArcRef : public CurveSegInPlaneRef {
public:
    static const PersistentClass<ArcRef, CurveSegInPlaneRef> kClass;

    explicit ArcRef(GeomRef ref = GeomRef{}) : CurveSegInPlaneRef(std::move(ref)) {}

    Owner<GCurve> getCurveSeg(const ADocument& doc, const Plane& plane, ElementId viewId = {}) const override;
};

}  // namespace brelm
