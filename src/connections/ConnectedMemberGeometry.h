// The geometry of one member of a steel connection, as the connection sees it, gathered for the length of one query:
// the curve it runs along, its box and section, how much room it needs and where it leaves a point.
#pragma once

#include <optional>

#include "geometry/Outline.h"
#include "geometry/Trf.h"
#include "geometry/XYZ.h"
#include "shared/Trabeon.h"
#include "steel/InputMemberId.h"

namespace brelm {
class ADocument;
class Atom;
class Element;
class GCurve;
}  // namespace brelm

namespace trabeon {

class ConnectedMemberGeometry {
public:
    /// For a member whose element exists. The record caches what it computes, so it must not outlive a change of
    /// its element.
    ConnectedMemberGeometry(const Element& element, int subelementKey);
    ConnectedMemberGeometry(const ConnectedMemberGeometry& other);
    ConnectedMemberGeometry(ConnectedMemberGeometry&&) noexcept = default;
    ConnectedMemberGeometry& operator=(ConnectedMemberGeometry&&) noexcept = default;
    ~ConnectedMemberGeometry();

    /// A record for each member whose element the document holds, in the members' order; the others are left out.
    static Arr<ConnectedMemberGeometry> recordsOf(const ADocument& doc, const Arr<InputMemberId>& members);

    const Element& getElement() const { return *m_element; }
    int getSubelementKey() const { return m_subelementKey; }

    /// Columns before plates before framing before walls before floors and foundations; 0 for anything else.
    int getPriority() const;
    /// The line or arc along which the member runs; null when it has none. Owned by the record.
    const GCurve* getCurve() const;
    bool getBBox(XYZ& min, XYZ& max) const;
    /// Width and height across the member; either output may be null.
    bool getSectionSize(double* width, double* height) const;
    /// How far from the member another one may lie and still count as the same; at least 2.
    double getInfluenceSize() const;
    /// Framing, columns and walls.
    bool isCurveBasedMember(bool* isColumn = nullptr) const;
    /// The unit direction in which the member leaves the point.
    bool calculateDirectionFromOrigin(const XYZ& origin, XYZ& direction) const;
    /// From the member to the point.
    bool calculateOffsetFromOrigin(const XYZ& origin, XYZ* offset) const;
    /// Whether `other` stands where this member stands, seen from the origin; `distance` receives how far apart.
    bool isMatchingMember(const ConnectedMemberGeometry& other, const XYZ& origin, bool allowOppositeDirection,
                          double* distance = nullptr) const;

    /// The longest of the three lines through the box's centre along the axes; x wins ties, then y.
    static void getLongestAxisLine(const XYZ& min, const XYZ& max, const Trf* trf, XYZ& start, XYZ& end);

    /// The atoms of the member on which a connection depends. A generic connection also follows the member's
    /// extensions and insertion point; of a curve-driven member only the ends near the origin take part, when the
    /// origin is given. False without an element.
    bool getParents(Arr<Atom>& atoms, bool detailed, const std::optional<XYZ>& origin = std::nullopt) const;

private:
    Owner<GCurve> computeCurve() const;
    Owner<GCurve> curveOfDrivenMember() const;
    bool setLineFromInstanceEnds(Owner<GCurve>& curve) const;
    bool setLineFromBBox(Owner<GCurve>& curve) const;
    bool setHorizontalLineFromBBox(Owner<GCurve>& curve) const;
    bool setVerticalLineFromBBox(Owner<GCurve>& curve) const;
    std::optional<Outline> computeBBox() const;

    void addCurveDrivenParents(Arr<Atom>& atoms, bool detailed, const std::optional<XYZ>& origin) const;
    void addInstanceParents(Arr<Atom>& atoms) const;
    void addTail(Arr<Atom>& atoms, bool detailed) const;

    const Element* m_element;
    int m_subelementKey;
    mutable Owner<GCurve> m_curve;
    mutable bool m_curveComputed = false;
    mutable double m_influenceSize = -1.0;
    mutable XYZ m_boxMin;
    mutable XYZ m_boxMax;
};

}  // namespace trabeon
