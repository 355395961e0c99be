/*
 * Changes the curve that drives an element, by new ends, a transform or a tag. The geometric
 * setters build a new curve and hand it to setElemCurve, which checks it with the element's driver
 * and asks for write access only when something differs. Apart from these, a regeneration step
 * keeps one end of a curve at its crossing with another element's curve.
 */
#include "essentials/drivers/CDUtil.h"

#include "database/ADocument.h"
#include "essentials/drivers/CurveDriver.h"
#include "geometry/curves/GLine.h"
#include "geometry/intersection/CurveIntersection.h"
#include "geometry/surfaces/Projection.h"

namespace brelm {

namespace {

const GCurve* driveCurveOf(const Element* element) {
    const CurveDriver* driver = element ? element->getCurveDriver() : nullptr;
    return driver ? driver->getDriveCurve() : nullptr;
}

}  // namespace

// Gives null for ends that are not finite or coincide; setElemCurve turns that null into
// BadArguments.
Owner<GCurve> curveWithEnds(const GCurve& curve, const XYZ& start, const XYZ& end) {
    if (!start.isFinite() || !end.isFinite() || vecAlmostEqual(start, end)) {
        return nullptr;
    }
    if (curve.curveType() == CurveType::Line) {
        return std::make_unique<GLine>(start, end, curve.getTag());
    }
    const auto [oldStart, oldEnd] = curve.getEnds();
    const std::optional<Trf> turn = Trf::minimalTransform(oldStart, oldEnd - oldStart, start, end - start);
    if (!turn) {
        return nullptr;
    }
    Owner<GCurve> moved = curve.copy();
    // The curve is turned first and then scaled about its new start, which stays put. An arc from
    // (0,0,0) to (10,0,0) that is to end at (0,20,0) is turned to end at (0,10,0), then scaled by
    // 2.
    moved->transform(Trf::scaling(vecDist(start, end) / vecDist(oldStart, oldEnd), start) * *turn);
    return moved;
}

Err CDUtil::setElemCurve(Element& element, Owner<GCurve> curve) {
    const CurveDriver* driver = element.getCurveDriver();
    if (!driver || !curve || !driver->isValidCurve(*curve)) {
        return Err::BadArguments;
    }
    // An equal curve is a success without write access, so the element is not changed for nothing.
    if (driver->getDriveCurve() && curvesAreAlmostEqual(*driver->getDriveCurve(), *curve)) {
        return Err::Ok;
    }
    return element.getCurveDriverForWrite()->setCurve(std::move(curve));
}

// Whatever the old curve was, the new one is straight; it takes over the old tag.
Err CDUtil::setLineEnds(Element& element, const XYZ& start, const XYZ& end) {
    const GCurve* old = driveCurveOf(&element);
    return setElemCurve(element, std::make_unique<GLine>(start, end, old ? old->getTag() : kNoTag));
}

// The other end stays in place. An arc stays an arc, turned and scaled to fit.
Err CDUtil::setLineEnd(Element& element, int end, const XYZ& point) {
    const GCurve* curve = driveCurveOf(&element);
    if (!curve || !isEndIndex(end)) {
        return Err::BadArguments;
    }
    std::array<XYZ, 2> ends = curve->getEnds();
    ends[end] = point;
    return setElemCurve(element, curveWithEnds(*curve, ends[0], ends[1]));
}

Err CDUtil::moveCurve(Element& element, const XYZ& delta) {
    return transformCurve(element, Trf::translation(delta));
}

Err CDUtil::transformCurve(Element& element, const Trf& trf) {
    const GCurve* curve = driveCurveOf(&element);
    if (!curve) {
        return Err::BadArguments;
    }
    Owner<GCurve> moved = curve->copy();
    moved->transform(trf);
    // The driver may still refuse the result, and then the element keeps its old curve.
    return setElemCurve(element, std::move(moved));
}

void CDUtil::setCurveTag(Element& element, int tag) {
    if (const GCurve* curve = driveCurveOf(&element); curve && curve->getTag() != tag) {
        element.getCurveDriverForWrite()->setCurveTag(tag);
    }
}

// With a list, the step names its parents and does nothing else; without one, it does the work.
// The first parent must be the atom of the element to meet.
Err CurveEndParamByIntStep::executeOrGetParents(ADocument& doc, Arr<Atom>* parents) {
    if (parents) {
        parents->insert(parents->end(), m_parents.begin(), m_parents.end());
        return Err::Ok;
    }
    Element* element = doc.getElement(getElementId());
    const GCurve* curve = driveCurveOf(element);
    const GCurve* other = m_parents.empty() ? nullptr : driveCurveOf(doc.getElement(m_parents[0].getElementId()));
    // A missing element or curve is no failure: the end stays where it is.
    if (!curve || !other) {
        return Err::Ok;
    }
    // A wall is met at any height, so the crossing is sought in plan, at the height of the end.
    const int end = getAtom().getOtherData();
    const XYZ point = curve->getEnd(end);
    const Owner<GCurve> flat = projectCurveOnToPlane(*curve, point, kZAxis);
    const Owner<GCurve> otherFlat = projectCurveOnToPlane(*other, point, kZAxis);
    const auto crossing = flat && otherFlat ? intersectCurvesNearPnt(*flat, *otherFlat, point) : std::nullopt;
    if (crossing && !vecAlmostEqual(crossing->point, point)) {
        // The flat curve has its own parameter range, so the crossing goes over as a fraction. On
        // a slope from (0,0,0) to (3,0,4), a crossing at x = 1.5 is at 0.5 in plan, and 0.5 on the
        // slope is (1.5,0,2).
        const double param = curve->rawParam(flat->normalizeParam(crossing->firstParam));
        // An end that would pass the other one stays where it is.
        element->getCurveDriverForWrite()->setCurveEndParam(end, param);
    }
    return Err::Ok;
}

}  // namespace brelm
