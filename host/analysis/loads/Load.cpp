/*
 * Checks, draws and transforms a load that is given by its points and one force. The number of
 * points alone decides whether it is a point, a line or an area load, and both the category and
 * the drawing follow from that.
 */
#include "analysis/loads/Load.h"

#include <algorithm>

#include "database/ADocument.h"
#include "database/categories/CategoryTable.h"
#include "database/ids/CategoryId.h"
#include "database/ids/ParamId.h"
#include "database/parameters/ParameterValue.h"
#include "database/regeneration/Atom.h"
#include "foundation/Exceptions.h"
#include "geometry/curves/GLine.h"
#include "graphics/GRep.h"

namespace brelm {
namespace {

constexpr double kLoadArrowLength = 2;

// Draws three lines that end at the tip; the direction must be a unit vector. Pointing down, the
// shaft starts 2 above the tip, and the barbs start 0.5 above it and 0.2 to either side.
void addLoadArrow(GGroup& group, const XYZ& tip, const XYZ& direction) {
    const XYZ shaft = direction * -kLoadArrowLength;
    const XYZ barb = vecPerpendicular(direction) * (kLoadArrowLength / 10);
    for (const XYZ& tail : {shaft, shaft / 4 + barb, shaft / 4 - barb}) {
        group.add<GLine>(tip + tail, tip);
    }
}

}  // namespace

const PersistentClass<Load, Element> Load::kClass{
    "Load", {field("m_points", &Load::m_points), field("m_force", &Load::m_force), field("m_origin", &Load::m_origin)}};

Load::Load(ADocument& doc, Arr<XYZ> points, const XYZ& force, LoadOrigin origin)
    : Element(doc), m_points(std::move(points)), m_force(force), m_origin(origin) {
    const auto coincide = [](const XYZ& a, const XYZ& b) { return vecAlmostEqual(a, b, kShortCurveTolerance); };
    // Tests the member, since `points` has been moved from. Finiteness comes first, so the
    // distances are taken between finite points only.
    if (m_points.empty() || !std::ranges::all_of(m_points, &XYZ::isFinite) ||
        std::ranges::adjacent_find(m_points, coincide) != m_points.end()) {
        throw ArgumentException("points", "A load needs one finite point, or several that lie apart.");
    }
    if (!force.isFinite()) {
        throw ArgumentException("force", "The force must be finite.");
    }
    addParam(ParamId::loadIsReaction, false);
}

ElementId Load::getCategoryId() const {
    using namespace CategoryId;
    const bool applied = m_origin == LoadOrigin::Applied;
    if (m_points.size() > 2) {
        return applied ? areaLoads : internalAreaLoads;
    }
    if (m_points.size() == 2) {
        return applied ? lineLoads : internalLineLoads;
    }
    return applied ? pointLoads : internalPointLoads;
}

Err Load::finish() {
    Owner<GRep> graphics = createBaseGRep();
    graphics->setGStyleId(getDocument().getCategoryTable().getGStyleId(getCategoryId()));
    for (std::size_t i = 0; i < m_points.size(); ++i) {
        // A zero force has no direction, and its arrow points down.
        addLoadArrow(*graphics, m_points[i], vecUnit(m_force).value_or(-kZAxis));
        // Two points give one line, from 0 to 1. Three give 0 to 1, 1 to 2 and, through the
        // modulo, 2 back to 0, which closes the area. A single point gets no line.
        if (i + 1 < m_points.size() || m_points.size() > 2) {
            graphics->add<GLine>(m_points[i], m_points[(i + 1) % m_points.size()]);
        }
    }
    graphics->setBBox();
    addGRep(std::move(graphics));
    return Err::Ok;
}

// With `atoms` the call only reports what a transform would touch, and changes nothing.
Err Load::transform(const Trf& trf, Arr<Atom>* atoms) {
    if (atoms) {
        atoms->emplace_back(AtomKind::origin, getId());
        return Err::Ok;
    }
    preTouchElement();
    for (XYZ& point : m_points) {
        point = trf.transformPoint(point);
    }
    // Subtracting the moved origin takes the translation out, for a force has no place. Under a
    // move by (5, 0, 0) a force of (0, 0, -1) becomes (5, 0, -1) - (5, 0, 0), which is the same
    // force again.
    m_force = trf.transformPoint(m_force) - trf.transformPoint(kOrigin);
    markAtomTouched(AtomKind::origin);
    return Err::Ok;
}

}  // namespace brelm
