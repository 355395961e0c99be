// The geometry of one member of a steel connection, as the connection sees it, gathered for the length of one query.
#pragma once

#include <optional>

#include "geometry/XYZ.h"
#include "shared/Trabeon.h"
#include "steel/InputMemberId.h"

namespace brelm {
class Atom;
class Element;
class GCurve;
}  // namespace brelm

namespace trabeon {

class ConnectedMemberGeometry {
public:
    /// For a member whose element exists.
    ConnectedMemberGeometry(const Element& element, int subelementKey);

    const Element& getElement() const { return m_element; }
    int getSubelementKey() const { return m_subelementKey; }

    /// The atoms of the member on which a connection depends. A generic connection also follows the member's
    /// extensions and insertion point; of a curve-driven member only the ends near the origin take part, when the
    /// origin is given. False without an element.
    bool getParents(Arr<Atom>& atoms, bool detailed, const std::optional<XYZ>& origin = std::nullopt) const;

    /// The line or arc along which the member runs; null when it has none.
    const GCurve* getCurve() const;

private:
    void addCurveDrivenParents(Arr<Atom>& atoms, bool detailed, const std::optional<XYZ>& origin) const;
    void addInstanceParents(Arr<Atom>& atoms) const;
    void addTail(Arr<Atom>& atoms, bool detailed) const;

    const Element& m_element;
    int m_subelementKey;
};

}  // namespace trabeon
