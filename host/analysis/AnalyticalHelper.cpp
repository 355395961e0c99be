/*
 * Holds copies of an element's analytical curves and loops, and measures or projects curves
 * against planes and cylinders. Static factories fill a table of element classes, and
 * `newAnalyticalHelper` consults it to choose the kind of helper. A new helper is without geometry
 * until `init` copies the model's base shape or the caller sets curves or loops. The helper keeps
 * the element's id and looks the element up anew each time.
 */
#include "analysis/AnalyticalHelper.h"

#include <algorithm>
#include <cmath>

#include "analysis/AnalyticalMembers.h"
#include "analysis/AnalyticalModel.h"
#include "analysis/AnalyticalShape.h"
#include "database/ADocument.h"
#include "database/regeneration/GeomStep.h"
#include "geometry/curves/GArc.h"
#include "geometry/curves/GLine.h"
#include "geometry/surfaces/CylSurf.h"
#include "geometry/surfaces/Projection.h"

namespace brelm {
namespace {

using HelperFactories = Arr<std::pair<const ARuntimeClass*, AnalyticalHelperFactory::Function>>;

// The table is built on first use, so a static factory in another source file can register before
// the statics of this one are initialised.
HelperFactories& analyticalHelperFactories() {
    static HelperFactories factories;
    return factories;
}

// Judges the image by the feet of the start, the middle and the end alone. About a z axis through
// the origin with radius 10, the line from (20, -20, 0) to (20, 20, 0) has feet near (7.07, -7.07,
// 0), (10, 0, 0) and (7.07, 7.07, 0), which give a quarter circle. Feet along the axis give a
// line; a skew curve, whose arc would not lie square to the axis, gives null.
Owner<GCurve> projectCurveToCylinder(const GCurve& curve, const CylSurf& cylinder) {
    const auto foot = [&](double fraction) {
        return cylinder.projectPntToSurf(curve.evaluateNormalized(fraction)).point;
    };
    const XYZ start = foot(0);
    const XYZ end = foot(1);
    Owner<GCurve> image;
    if (vecsAreParallel(end - start, cylinder.getAxis()) != 0) {
        image = std::make_unique<GLine>(start, end);
    } else if (const auto arc = GArc::throughPoints(start, foot(0.5), end);
               arc && vecsAreParallelApprox(arc->getPlaneNormal(), cylinder.getAxis()) != 0) {
        image = arc->copy();
    }
    if (image) {
        image->copyAttributesFrom(curve);
    }
    return image;
}

/// Nothing when the distance comes out as no finite number.
std::optional<double> farthestDistance(const GCurve& curve, const Surface& surface) {
    if (const auto* plane = dynamic_cast<const Plane*>(&surface)) {
        // The extremes of the curve along the normal suffice for a plane. With a span from 2 to 5
        // and the plane at level 4, the distances are 2 and 1, and the answer is 2.
        const Interval span = curve.spanAlong(plane->getNorm(), curve.getEndParams());
        const double level = plane->getNorm().dot(plane->getOrigin());
        const double farthest = std::max(std::abs(span.low - level), std::abs(span.high - level));
        return std::isfinite(farthest) ? std::optional(farthest) : std::nullopt;
    }
    // A chord of a cylinder is furthest from it between its ends, so those alone will not do.
    constexpr int kSamples = 32;
    double farthest = 0;
    for (int i = 0; i <= kSamples; ++i) {
        const double distance = surface.projectPntToSurf(curve.evaluateNormalized(1.0 * i / kSamples)).distance;
        // Each sample is tested before it is compared, because `std::max(farthest, NaN)` would
        // return `farthest` and hide the failure.
        if (!std::isfinite(distance)) {
            return std::nullopt;
        }
        farthest = std::max(farthest, distance);
    }
    return farthest;
}

}  // namespace

AnalyticalHelperFactory::AnalyticalHelperFactory(const ARuntimeClass& elementClass, Function function) {
    // Only the address of the class is kept, so the class object must live as long as the table.
    analyticalHelperFactories().emplace_back(&elementClass, std::move(function));
}

Owner<AnalyticalHelper> AnalyticalHelper::newAnalyticalHelper(const ADocument& doc, ElementId id) {
    const Element* element = doc.getElement(id);
    if (!element) {
        return nullptr;
    }
    // The first match in order of registration wins. A factory for a base class that registers
    // earlier also takes the elements of its derived classes.
    for (const auto& [elementClass, make] : analyticalHelperFactories()) {
        if (element->isKindOf(*elementClass)) {
            return make(doc, id);
        }
    }
    return std::make_unique<AnalyticalHelper>(doc, id);
}

Owner<AnalyticalHelper> AnalyticalHelper::newAnalyticalHelper(const ADocument& doc, ElementId id,
                                                              OwnerArr<GCurve> curves) {
    Owner<AnalyticalHelper> helper = newAnalyticalHelper(doc, id);
    if (helper) {
        helper->setCurves(std::move(curves));
    }
    return helper;
}

// Copies the shape before adjustment, so offsets are not in it. The element may be a member or a
// model.
Err AnalyticalHelper::init() {
    const AnalyticalModel* model = AnalyticalModel::getAnalyticalModelFromElement(getElement());
    if (!model) {
        return Err::Failed;
    }
    const AnalyticalShape& shape = model->getBaseShape();
    // Must come before `setCurves`, since it rebuilds the curves from the loops. With no loops it
    // empties both lists.
    setLoops(copyLoops(shape.loops));
    if (shape.loops.empty()) {
        setCurves(copyCurves(shape.curves));
    }
    return Err::Ok;
}

const Element* AnalyticalHelper::getElement() const {
    return m_doc->getElement(m_id);
}

void AnalyticalHelper::setLoops(OwnerArr<CurveLoop> loops) {
    m_loops = std::move(loops);
    m_curves.clear();
    for (const Owner<CurveLoop>& loop : m_loops) {
        for (const GCurve& curve : *loop) {
            m_curves.push_back(curve.copy());
        }
    }
}

std::optional<Outline> AnalyticalHelper::getAnalyticalBBox() const {
    Outline box;
    for (const Owner<GCurve>& curve : m_curves) {
        if (curve) {
            box.add(curve->getOutline());
        }
    }
    return box.isEmpty() ? std::nullopt : std::optional(box);
}

Owner<GCurve> AnalyticalHelper::projectCurveToSurface(const GCurve& curve, const Surface& surface) {
    if (const auto* cylinder = dynamic_cast<const CylSurf*>(&surface)) {
        return projectCurveToCylinder(curve, *cylinder);
    }
    // A surface that is no cylinder must be a plane, as the cast does not check it.
    return projectCurveOnToPlane(curve, static_cast<const Plane&>(surface));
}

std::optional<ProjectionTest> AnalyticalHelper::testProjectionOutOfTolerance(const GCurve& curve,
                                                                             const Surface& surface, double tolerance) {
    const std::optional<double> distance = farthestDistance(curve, surface);
    if (!distance) {
        return std::nullopt;
    }
    // A distance equal to the tolerance still counts as within it.
    return ProjectionTest{*distance > tolerance, *distance};
}

std::optional<ProjectionTest> AnalyticalHelper::testProjectionOutOfTolerance(const Surface& surface,
                                                                             double tolerance) const {
    // Without curves the distance stays 0, which no tolerance of zero or more rejects.
    double farthest = 0;
    for (const Owner<GCurve>& curve : m_curves) {
        if (!curve) {
            continue;
        }
        const std::optional<double> distance = farthestDistance(*curve, surface);
        if (!distance) {
            return std::nullopt;
        }
        farthest = std::max(farthest, *distance);
    }
    return ProjectionTest{farthest > tolerance, farthest};
}

bool AnalyticalHelper::isAnalytical() const {
    // A helper made on a model is judged by the model's member.
    const Element* member = AnalyticalModel::getAnalyticalModelParent(getElement());
    return member && takesPartInAnalysis(*member);
}

Owner<GeomStep> AnalyticalHelper::createAnalyticalGStep(AnalyticalModel&) const {
    return nullptr;
}

}  // namespace brelm
