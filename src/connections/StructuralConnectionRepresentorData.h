// Where a connection stands and how its members leave it: what the connection draws, boxes and pastes by. Built on the
// stack for one query, computed once and thrown away; it follows no later change.
#pragma once

#include <array>

#include "geometry/XYZ.h"
#include "shared/Trabeon.h"

namespace brelm {
class ADocument;
class Atom;
class Element;
class GCurve;
}  // namespace brelm

namespace trabeon {

class ConnectedMemberGeometry;

struct ConnectedMemberDirection {
    ElementId elementId;
    /// Away from the origin, of unit length; zero when the member has no direction.
    XYZ direction;
    /// The member goes on well beyond the other member on both sides of the origin.
    bool passesThrough = false;
};

class ComputeStructuralConnectionRepresentorData {
public:
    ComputeStructuralConnectionRepresentorData(ADocument& doc, ElementId connectionId);
    ~ComputeStructuralConnectionRepresentorData();

    /// The origin and one direction for each member, or, given `parents`, only the atoms that the members add to
    /// them. False when the connection is none, has no members or no origin can be found.
    bool compute(Arr<Atom>* parents = nullptr);
    /// The origin alone, which needs no member's direction.
    bool computeOrigin();
    const XYZ& getOrigin() const { return m_origin; }
    /// In member order.
    const Arr<ConnectedMemberDirection>& getMemberRecords() const { return m_memberDirections; }
    /// The direction of the first record of the element, whatever part of it the member is; zero for none.
    XYZ getMemberDirection(ElementId elementId) const;
    /// Whether no member of the connection exists.
    bool hasNoMembers() const { return m_noMembers != 0; }

    /// The box that a fabricated connection at the origin is expected to fill, as its least and greatest corner.
    bool computeHypotheticalBBox(std::array<XYZ, 2>& bbox) const;
    /// Appends the eight corners of the small box about the origin: the -y face, then the +y face.
    bool getBoxPts(Arr<XYZ>& boxPts) const;
    /// The level nearest to the origin among those of the members, within 3.
    bool findInsertionLevel(ElementId& level) const;

    /// The curve of the element as a connection member; empty when it has none.
    static Owner<GCurve> getElementCurve(const Element& elem, int subelementIndex);

private:
    bool computeImpl(Arr<Atom>* parents, bool originOnly);
    Arr<ConnectedMemberGeometry> populateMemberGeometries() const;

    ADocument& m_doc;
    ElementId m_connectionId;
    XYZ m_origin;
    Arr<ConnectedMemberDirection> m_memberDirections;
    int m_noMembers = 0;
};

}  // namespace trabeon
