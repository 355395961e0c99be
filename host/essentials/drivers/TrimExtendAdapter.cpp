/*
 * Trims or extends an element by measuring along one curve and moving the end of another. An
 * adapter, taken from the module or else the default one for curve-driven elements, supplies the
 * measured curve, says whether the element may change and frees the end. The shift found on the
 * measured curve is then applied to the driving curve through `CDUtil::setLineEnd`.
 */
#include "essentials/drivers/TrimExtendAdapter.h"

#include "database/modules/DLLAccess_Trabeon.h"
#include "essentials/annotation/CurveSegInPlaneRef.h"
#include "essentials/drivers/CDUtil.h"
#include "essentials/drivers/CurveDriver.h"
#include "geometry/intersection/CurveIntersection.h"

namespace brelm {

Owner<GCurve> CurveDrivenElementTrimExtendAdapter::createGCurve() const {
    const CurveDriver* driver = m_element.getCurveDriver();
    return driver && driver->getDriveCurve() ? driver->getDriveCurve()->copy() : nullptr;
}

bool CurveDrivenElementTrimExtendAdapter::allowElementForTrimExtend() const {
    return m_element.getCurveDriver() && !m_element.isLocked();
}

Err CurveDrivenElementTrimExtendAdapter::unjoinForTrimExtend(int end) {
    CurveDriver* driver = m_writable ? m_writable->getCurveDriverForWrite() : nullptr;
    if (!driver || !isEndIndex(end)) {
        return Err::BadArguments;
    }
    // Whether anything was released is not reported: an end that nothing carried also gives
    // `Err::Ok`.
    driver->detachEndStructurally(end);
    return Err::Ok;
}

Owner<GCurve> getTrimExtendCurve(const Element& element) {
    Owner<TrimExtendAdapter> adapter =
        DLLAccess_Trabeon::isLoaded() ? DLLAccess_Trabeon::getInstance().createTrimExtendAdapter(element) : nullptr;
    if (!adapter && element.getCurveDriver()) {
        adapter = std::make_unique<CurveDrivenElementTrimExtendAdapter>(element);
    }
    // An adapter without a curve is no failure here; the location curve is tried next.
    if (Owner<GCurve> curve = adapter ? adapter->createGCurve() : nullptr) {
        return curve;
    }
    const GCurve* location = getLocationCurve(element);
    return location ? location->copy() : nullptr;
}

Err trimOrExtendToBoundary(Element& element, int end, const GCurve& boundary) {
    Owner<TrimExtendAdapter> adapter = DLLAccess_Trabeon::getInstance().createTrimExtendAdapter(element);
    if (!adapter) {
        adapter = std::make_unique<CurveDrivenElementTrimExtendAdapter>(element);
    }
    const Owner<GCurve> curve = adapter->createGCurve();
    const CurveDriver* driver = element.getCurveDriver();
    // These tests and the search for crossings come before the unjoining, so a refusal or a miss
    // leaves the end attached.
    if (!isEndIndex(end) || !curve || !driver || !adapter->allowElementForTrimExtend()) {
        return Err::BadArguments;
    }
    // Both curves are taken beyond their ends, so a short boundary still counts where its
    // extension is met.
    const CurveIntersection met = intersectCurves(*curve, boundary, Extent::Unbounded, Extent::Unbounded);
    if (!met.crosses()) {
        return Err::NothingToDo;
    }
    // The measured curve may lie off the driving one, as a member's centre does; the end moves by as much as it does.
    const XYZ measuredEnd = curve->getEnd(end);
    const auto nearest = std::ranges::min_element(
        met.points, {}, [&](const CurveCrossing& crossing) { return vecDist(crossing.point, measuredEnd); });
    // With the measured end at (10,0,0), the driving end at (10,1,0) and the crossing at (12,0,0),
    // the target is (12,1,0).
    const XYZ target = driver->getControlPnt(end) + (nearest->point - measuredEnd);
    if (const Err err = adapter->unjoinForTrimExtend(end); failed(err)) {
        return err;
    }
    return CDUtil::setLineEnd(element, end, target);
}

}  // namespace brelm
