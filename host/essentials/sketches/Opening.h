// A hole in a member, cut along the outline of a sketch in the plane of one of its faces. It is deleted with its
// member, and its sketch with it. The member's solid need not show it, nor does the sketch follow the face.
#pragma once

#include "database/Element.h"
#include "geometry/loops/CurveLoops.h"
#include "graphics/GeomRef.h"

namespace brelm {

class Sketch;

class Opening : public Element {
public:
    static const PersistentClass<Opening, Element> kClass;

    /// Adds an opening in the host, with a sketch of the loops in the plane of the face that the reference names.
    /// Throws ArgumentException when the face is not flat, or the loops are not closed and clear of each other.
    static Opening& create(ADocument& doc, ElementId hostId, const GeomRef& face, const OwnerArr<CurveLoop>& outline);

    Opening() = default;
    Opening(ADocument& doc, ElementId hostId) : Element(doc), m_hostId(hostId) {}

    ElementId getHostId() const override { return m_hostId; }
    ElementId getSketchId() const { return m_sketchId; }
    /// Null without one.
    const Sketch* getSketch() const;

    ElementId getCategoryId() const override;
    void addDeletionParents(DeletionParents& parents) const override;
    void addCopyChildren(IdSet& children) const override;

private:
    ElementId m_hostId;
    ElementId m_sketchId;
};

}  // namespace brelm
