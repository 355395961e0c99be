// Dimensions along a line and along an arc.
#include <algorithm>

#include "database/ADocument.h"
#include "database/Setter.h"
#include "database/regeneration/Atom.h"
#include "database/units/Formatting.h"
#include "essentials/annotation/Dimension.h"
#include "essentials/views/AnnotationGraphics.h"
#include "essentials/views/AnnotationSettings.h"
#include "essentials/views/DBView.h"
#include "foundation/Exceptions.h"
#include "geometry/curves/GArc.h"
#include "geometry/curves/GLine.h"
#include "geometry/intersection/CurveIntersection.h"

namespace brelm {

const PersistentClass<LinearDim, Dimension> LinearDim::kClass{"LinearDim",
                                                              {field("m_linePoint", &LinearDim::m_linePoint)}};
const PersistentClass<ArcLengthDim, Dimension> ArcLengthDim::kClass{"ArcLengthDim",
                                                                    {field("m_arcRef", &ArcLengthDim::m_arcRef)}};

namespace {

/// What a reference shows as in a view: a line, or else a point.
struct Witness {
    XYZ point;
    std::optional<XYZ> direction;
};

// A point index below zero means the reference may name a line, so a curve is tried first.
// Otherwise, or without a curve, the referenced point is projected into the view's plane.
std::optional<Witness> resolveWitness(const DBView& view, const CurveSegInPlaneRef& ref) {
    const Plane plane = view.getProjectionPlane();
    if (ref.getGeomRef().getPoint() < 0) {
        if (const Owner<GCurve> line = ref.getCurveSeg(view.getDocument(), plane, view.getId())) {
            return Witness{line->isBound() ? line->getMidpoint() : line->evaluate(0), line->getTangent(0)};
        }
    }
    const std::optional<XYZ> point = getReferencedPoint(view.getDocument(), ref.getGeomRef());
    return point ? std::optional(Witness{plane.projectPntToPlane(*point), std::nullopt}) : std::nullopt;
}

// Turns a size on paper into a model length: a setting of 0.01 at a view scale of 0.02 gives 0.5,
// so marks keep their size on paper when the scale changes.
double getDimensionLength(const DBView& view, AnnotationSetting setting) {
    return annotationSetting(setting, view.getAUnits()) / view.getViewScale();
}

/// The slanted stroke where a dimension line ends.
void addTick(GGroup& group, const DBView& view, const XYZ& point, const XYZ& along) {
    // The cross product is the direction after a quarter turn in the view plane, so the sum lies
    // at 45 degrees: (1,0,0) seen along (0,0,1) gives (1,1,0). A tick length of 0.2 then reaches
    // 0.1 to each side of the point.
    const XYZ half = (along + view.getViewDirection().cross(along)).unit() *
                     (getDimensionLength(view, AnnotationSetting::TickLength) / 2);
    group.add<GLine>(point - half, point + half);
}

void addValueText(GGroup& group, const DBView& view, double value, const XYZ& point, const XYZ& along) {
    const double angle = getReadableAngle(view, along);
    // The rotation acts within the view frame, so its second axis is the text's own up direction.
    // At a quarter turn it points to the left of the view, which puts the text beside a vertical
    // line.
    const XYZ up = (view.getViewFrame() * Trf::rotation(kZAxis, angle)).basis[1];
    const XYZ position = point + up * (getDimensionLength(view, AnnotationSetting::TickLength) / 3);
    addAnnotationText(group, view, formatLength(view.getAUnits(), value), position, TextAlign::BottomCenter, angle);
}

}  // namespace

// The references are laid out before the dimension goes into the document, so a set that cannot be
// measured throws and adds nothing.
LinearDim& LinearDim::create(ADocument& doc, const DBView& view, const Arr<GeomRef>& refs, const XYZ& linePoint) {
    auto dimension = std::make_unique<LinearDim>(doc, view.getId(), linePoint);
    for (const GeomRef& ref : refs) {
        // A whole element is measured to the piece of geometry that stands for it, where it has one.
        const Element* element = ref.isWholeElement() ? doc.getElement(ref.getElementId()) : nullptr;
        Pick whole;
        if (element && succeeded(element->getWholeElementPick(whole))) {
            dimension->addWitnessRef(std::make_unique<GeomSegInPlaneRef>(GeomRef(whole)));
        } else {
            dimension->addWitnessRef(std::make_unique<GeomSegInPlaneRef>(ref));
        }
    }
    if (!linePoint.isFinite() || !dimension->layOut()) {
        throw ArgumentException("refs", "A dimension needs two or more points or parallel lines of the view.");
    }
    return doc.addElement(std::move(dimension));
}

// Finds the measuring direction and one point per witness, in the order of the references. Gives
// nothing without an owner view, with fewer than two references, or when one does not resolve.
// getValues and generateGRep both start from it.
std::optional<LinearDim::Layout> LinearDim::layOut() const {
    const DBView* view = getOwnerDBView(*this);
    if (!view || countWitnessRefs() < 2) {
        return std::nullopt;
    }
    Layout layout;
    Arr<Witness> witnesses;
    for (int index = 0; index < countWitnessRefs(); ++index) {
        const std::optional<Witness> witness = resolveWitness(*view, *getWitnessRef(index));
        if (!witness) {
            return std::nullopt;
        }
        // The first line found sets the direction, square to itself in the view: a line along
        // (0,1,0) seen along (0,0,1) gives (1,0,0). Later lines must be square to that same
        // direction, which makes them parallel to the first.
        if (witness->direction && vecIsNull(layout.direction)) {
            layout.direction = witness->direction->cross(view->getViewDirection());
        }
        if (witness->direction && !vecsAreOrthogonal(*witness->direction, layout.direction, kAngleTolerance)) {
            return std::nullopt;
        }
        witnesses.push_back(*witness);
    }
    // With points alone, the first two give the direction, and further points are measured along
    // it.
    if (vecIsNull(layout.direction)) {
        layout.direction = (witnesses[1].point - witnesses[0].point).unit();
    }
    // A line's point slides along its line to the place nearest m_linePoint, which leaves its
    // distance along the direction unchanged. A line through (3,0,0) along y, with the line point
    // at (0,5,0), gives (3,5,0).
    for (const Witness& witness : witnesses) {
        layout.points.push_back(witness.direction ? projectOnLine(m_linePoint, witness.point, *witness.direction)
                                                  : witness.point);
    }
    return vecIsNull(layout.direction) ? std::nullopt : std::optional(layout);
}

// One value for each pair of neighbours in reference order, not sorted by place: points at 0, 10
// and 4 along the direction give 10 and 6. Empty when there is no layout.
Arr<double> LinearDim::getValues() const {
    Arr<double> values;
    if (const std::optional<Layout> layout = layOut()) {
        for (std::size_t i = 1; i < layout->points.size(); ++i) {
            values.push_back(std::abs((layout->points[i] - layout->points[i - 1]).dot(layout->direction)));
        }
    }
    return values;
}

Owner<GRep> LinearDim::generateGRep(const DBView& view, bool& useModelGRep) const {
    useModelGRep = false;
    const std::optional<Layout> layout = layOut();
    if (!layout) {
        return nullptr;
    }
    Owner<GRep> gRep = createAnnotationGRep(*this);
    // The stored point may lie off the view plane; without this step the feet and the strokes to
    // them would leave the plane too.
    const XYZ linePoint = view.getProjectionPlane().projectPntToPlane(m_linePoint);
    std::optional<XYZ> previous;
    for (const XYZ& point : layout->points) {
        const XYZ foot = projectOnLine(point, linePoint, layout->direction);
        if (vecDist(point, foot) > kShortCurveTolerance) {
            gRep->add<GLine>(point, foot);
        }
        addTick(*gRep, view, foot, layout->direction);
        if (previous) {
            gRep->add<GLine>(*previous, foot);
            addValueText(*gRep, view, vecDist(*previous, foot), midpoint(*previous, foot), layout->direction);
        }
        previous = foot;
    }
    return gRep;
}

// With atoms given, the call only reports what a move would write; otherwise it moves the line
// point. The witness references stay as they are, so the measured values do not change.
Err LinearDim::transform(const Trf& trf, Arr<Atom>* atoms) {
    if (atoms) {
        atoms->push_back(Atom::element(getId()));
    } else {
        setField(*this, m_linePoint, trf.transformPoint(m_linePoint), AtomKind::element);
    }
    return Err::Ok;
}

ArcLengthDim& ArcLengthDim::create(ADocument& doc, const DBView& view, const GeomRef& arc, const GeomRef& from,
                                   const GeomRef& to) {
    auto dimension = std::make_unique<ArcLengthDim>(doc, view.getId(), arc);
    dimension->addWitnessRef(std::make_unique<GeomSegInPlaneRef>(from));
    dimension->addWitnessRef(std::make_unique<GeomSegInPlaneRef>(to));
    if (!dimension->getMeasuredArc()) {
        throw ArgumentException("arc", "The references must be an arc in the view and two places along it.");
    }
    return doc.addElement(std::move(dimension));
}

void ArcLengthDim::setArcWitnessRef(const ArcRef& ref) {
    preTouchElement();
    m_arcRef = ref;
    onReferencesChanged();
}

IdSet ArcLengthDim::getReferencedIds() const {
    IdSet ids = Dimension::getReferencedIds();
    ids.insert(m_arcRef.getElementId());
    return ids;
}

Owner<GCurve> ArcLengthDim::getMeasuredArc() const {
    const DBView* view = getOwnerDBView(*this);
    Owner<GCurve> arc = view ? m_arcRef.getCurveSeg(getDocument(), view->getProjectionPlane(), view->getId()) : nullptr;
    if (!arc || countWitnessRefs() != 2) {
        return nullptr;
    }
    // A line meets the circle twice; it is meant where it is nearer to the middle of the arc's element.
    const XYZ middle = getReferencedPoint(getDocument(), m_arcRef.getGeomRef()).value_or(arc->getMidpoint());
    Interval params;
    for (const int end : {0, 1}) {
        const std::optional<Witness> witness = resolveWitness(*view, *getWitnessRef(end));
        if (!witness) {
            return nullptr;
        }
        // A line witness counts where it crosses the arc; a point witness, or a line that gives no
        // crossing, is projected onto the arc.
        const std::optional<CurveCrossing> crossing =
            witness->direction
                ? intersectCurvesNearPnt(*arc, GLine::unbound(witness->point, *witness->direction), middle)
                : std::nullopt;
        params[end] = crossing ? crossing->firstParam : arc->projectPoint(witness->point).param;
    }
    // The arc runs from the first witness to the second by rising parameter. Parameters 5.5 and
    // 0.5 differ by -5, which normalizes to about 1.283, so it ends at 6.783. boundCurve has to
    // come first, because isTooShort is meant for the cut arc.
    return arc->boundCurve(params.low, params.low + normalizeAngle(params.length())) && !arc->isTooShort()
               ? std::move(arc)
               : nullptr;
}

Arr<double> ArcLengthDim::getValues() const {
    const Owner<GCurve> arc = getMeasuredArc();
    return arc ? Arr<double>{arc->length()} : Arr<double>{};
}

// The arc is held apart from the witness references, so its element is checked here. Deletion is
// deferred because this method is still running on the element to be removed.
void ArcLengthDim::regenerateReferences() {
    Dimension::regenerateReferences();
    if (!getDocument().isElementValid(m_arcRef.getElementId())) {
        getDocument().deleteElementDeferred(getId());
    }
}

Owner<GRep> ArcLengthDim::generateGRep(const DBView& view, bool& useModelGRep) const {
    useModelGRep = false;
    const Owner<GCurve> measured = getMeasuredArc();
    if (!measured) {
        return nullptr;
    }
    Owner<GRep> gRep = createAnnotationGRep(*this);
    const auto& arc = static_cast<const GArc&>(*measured);
    // The drawn line shares the arc's center and end parameters, so the strokes between their ends
    // are radial. The text gives the measured arc: at radius 10, offset 1 and an angle of 0.5 it
    // shows 5, though the line is 5.5 long.
    const double radius = arc.getRadius() + getDimensionLength(view, AnnotationSetting::DimensionOffset);
    const GArc& line =
        gRep->add<GArc>(arc.getCenter(), radius, arc.getEndParam(0), arc.getEndParam(1), arc.getXVec(), arc.getYVec());
    for (const int end : {0, 1}) {
        gRep->add<GLine>(arc.getEnd(end), line.getEnd(end));
        addTick(*gRep, view, line.getEnd(end), line.getEndTangent(end));
    }
    addValueText(*gRep, view, arc.length(), line.getMidpoint(), line.getTangent(line.getEndParams().middle()));
    return gRep;
}

}  // namespace brelm
