// What a sketch plane or a reference plane follows: a datum, a face, or the line of a curve-driven element.
#pragma once

#include <optional>

#include "foundation/ElementId.h"
#include "foundation/PersistentClass.h"
#include "geometry/Trf.h"
#include "graphics/GeomRef.h"

namespace brelm {

class ADocument;
class Atom;

class PlaneRef : public AObject {
public:
    static const PersistentClass<PlaneRef, AObject> kClass;

    virtual ElementId getElementId() const = 0;
    /// A right-handed frame whose z axis is the plane's normal. Nothing while the element gives no plane.
    virtual std::optional<Trf> computeFrame(const ADocument& doc) const = 0;
    virtual void getParents(Arr<Atom>& parents) const = 0;
    /// True when the plane belongs to the element in such a way that what lies on it moves along in every direction.
    virtual bool carriesItsContents() const { return false; }
};

/// A level, a straight grid or a reference plane.
class DatumPlaneRef : public PlaneRef {
public:
    static const PersistentClass<DatumPlaneRef, PlaneRef> kClass;

    explicit DatumPlaneRef(ElementId datumId = {}) : m_datumId(datumId) {}

    ElementId getElementId() const override { return m_datumId; }
    std::optional<Trf> computeFrame(const ADocument& doc) const override;
    void getParents(Arr<Atom>& parents) const override;

private:
    ElementId m_datumId;
};

/// A flat face of an element, with its normal out of the solid.
class FacePlaneRef : public PlaneRef {
public:
    static const PersistentClass<FacePlaneRef, PlaneRef> kClass;

    explicit FacePlaneRef(GeomRef face = GeomRef{}) : m_face(std::move(face)) {}

    const GeomRef& getFace() const { return m_face; }

    ElementId getElementId() const override { return m_face.getElementId(); }
    std::optional<Trf> computeFrame(const ADocument& doc) const override;
    void getParents(Arr<Atom>& parents) const override;

private:
    GeomRef m_face;
};

/// The upright plane that holds an element's location line. Its origin is the line's start, and its normal +Z × line.
class DummyCurveDriverPlaneRef : public PlaneRef {
public:
    static const PersistentClass<DummyCurveDriverPlaneRef, PlaneRef> kClass;

    explicit DummyCurveDriverPlaneRef(ElementId elementId = {}) : m_elementId(elementId) {}

    ElementId getElementId() const override { return m_elementId; }
    std::optional<Trf> computeFrame(const ADocument& doc) const override;
    void getParents(Arr<Atom>& parents) const override;
    bool carriesItsContents() const override { return true; }

private:
    ElementId m_elementId;
};

/// The upright plane across an element's location line, at a fraction of its length and moved by an offset.
class OffsetCurveDriverPlaneRef : public DummyCurveDriverPlaneRef {
public:
    static const PersistentClass<OffsetCurveDriverPlaneRef, DummyCurveDriverPlaneRef> kClass;

    explicit OffsetCurveDriverPlaneRef(ElementId elementId = {}, double fraction = 0, const XYZ& offset = {})
        : DummyCurveDriverPlaneRef(elementId), m_fraction(fraction), m_offset(offset) {}

    std::optional<Trf> computeFrame(const ADocument& doc) const override;

private:
    double m_fraction;
    XYZ m_offset;
};

}  // namespace brelm
