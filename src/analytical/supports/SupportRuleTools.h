// What the rules of every kind share: the loop over a member's neighbours, and small readers of their helpers.
#pragma once

#include <array>
#include <functional>
#include <optional>

#include "analysis/AnalyticalModel.h"
#include "analytical/geometry/CurveLimiting.h"
#include "analytical/geometry/HorizontalFaces.h"
#include "analytical/geometry/Intersections.h"
#include "analytical/geometry/MemberCurves.h"
#include "analytical/supports/AnalyticalSupportHelper.h"
#include "analytical/supports/AnalyticalSupportInfo.h"
#include "database/ids/ParamId.h"
#include "families/instances/FamilyInstance.h"
#include "geometry/intersection/SurfaceIntersection.h"
#include "geometry/loops/CurveLoop.h"

namespace trabeon::SupportRules {

using enum AnalyticalSupportPriority_e;

/// A test appends what one neighbour gives, without naming it.
using NeighborTest = std::function<Err(AnalyticalSupportHelper& other, SupportInfos& found)>;
/// Picks the test for a neighbour, or none.
using TestChooser = std::function<NeighborTest(AnalyticalSupportHelper& other)>;

inline void addPoint(SupportInfos& found, const XYZ& point, AnalyticalSupportPriority_e priority) {
    found.push_back(std::make_unique<AnalyticalSupportPoint>(point, priority));
}

inline void addCurve(SupportInfos& found, const GCurve& curve, AnalyticalSupportPriority_e priority,
                     ElementId supporter = {}) {
    found.push_back(std::make_unique<AnalyticalSupportCurve>(&curve, priority, supporter));
}

inline const GCurve* curveAt(const AnalyticalSupportHelper& helper, std::size_t slot) {
    const OwnerArr<GCurve>& curves = helper.getCurves();
    return slot < curves.size() ? curves[slot].get() : nullptr;
}

inline const Element* physicalOf(const AnalyticalSupportHelper& helper) {
    return AnalyticalModel::getAnalyticalModelParent(helper.getElement());
}

/// The one neighbour loop of every kind. A neighbour whose test fails gives nothing; a failure of `fatal` kind ends the
/// run with it.
inline Err collectSupports(const ADocument&, std::span<const ElementId> neighbors, AnalyticalSupportHelperCache& cache,
                           SupportInfos* found, const TestChooser& choose, const std::function<bool(Err)>& fatal = {}) {
    if (!found) {
        return Err::BadArguments;
    }
    // What one neighbour gives, in room kept from one neighbour to the next.
    SupportInfos working;
    for (const ElementId id : neighbors) {
        if (!id.isValid()) {
            continue;
        }
        Err err = Err::Ok;
        AnalyticalSupportHelper* other = cache.getHelper(id, &err);
        if (!other || failed(err) || !other->getElement()) {
            continue;
        }
        const AnalyticalModel* model = AnalyticalModel::getAnalyticalModelFromElement(other->getElement());
        if (!model || !physicalOf(*other)) {
            continue;
        }
        const NeighborTest test = choose(*other);
        if (!test) {
            continue;
        }
        working.clear();
        err = test(*other, working);
        if (failed(err)) {
            if (fatal && fatal(err)) {
                return Err::Failed;
            }
            continue;
        }
        for (Owner<AnalyticalSupportInfo>& info : working) {
            if (!info) {
                continue;
            }
            if (!info->getSupportingElement().isValid()) {
                info->setSupportingElement(model->getId());
            }
            found->push_back(std::move(info));
        }
    }
    return Err::Ok;
}

inline bool liesOnAny(const XYZ& point, const std::array<const GCurve*, 3>& curves, double tol) {
    for (const GCurve* curve : curves) {
        if (curve && AnalyticalUtil::checkPointCoincidenceWithCurve(*curve, point, tol)) {
            return true;
        }
    }
    return false;
}

/// The beam's outer ends, past its rigid links.
inline std::array<XYZ, 2> beamEnds(const AnalyticalSupportHelper& beam) {
    return AnalyticalUtil::getBeamEndpoints(*curveAt(beam, 0), curveAt(beam, 1), curveAt(beam, 2));
}

inline bool hasThreeSlots(const AnalyticalSupportHelper& helper) {
    return helper.getCurves().size() == 3 && curveAt(helper, 0);
}

/// The upward faces of an in-place foundation, made the neighbour's loops and face for the rest of the run.
inline Err prepareInPlaceFooting(AnalyticalSupportHelper& footing) {
    const auto* instance = dynamic_cast<const FamilyInstance*>(physicalOf(footing));
    if (!instance) {
        return Err::BadArguments;
    }
    std::optional<OwnerArr<CurveLoop>> loops = AnalyticalUtil::getActiveCurveLoops(*instance);
    if (!loops || loops->empty()) {
        return Err::Failed;
    }
    footing.setLoops(std::move(*loops));
    return failed(footing.buildSupportFace()) ? Err::Failed : Err::Ok;
}

/// A column hangs when its model analyses as a hanger. Nothing when that cannot be read.
inline std::optional<bool> readHanger(const Element& model) {
    const std::optional<int> value = model.getIntParam(ParamId::analyzeAs);
    if (!value) {
        return std::nullopt;
    }
    return *value == static_cast<int>(AnalyzeAs::Hanger);
}

/// A column line that crosses the plane of a wall once, beyond its ends by more than the tolerance, does not reach the
/// wall. A wall that is not plane is never ruled out here.
inline bool crossesPlaneBeyondLine(const Surface& surface, const GLine& line, double tol) {
    const auto* plane = classCast<const Plane*>(&surface);
    if (!plane) {
        return false;
    }
    const SurfaceCurveIntersection meeting = intersectPlaneWithLine(*plane, line, Extent::Unbounded);
    if (meeting.result != SetComparisonResult::Crossing || meeting.points.empty()) {
        return false;
    }
    const Interval& params = line.getEndParams();
    const double param = meeting.points.front().param;
    return param < params.low - tol || param > params.high + tol;
}

/// The highest point, or the lowest, at which a column line meets the wall's curves inside its outline: a later point
/// takes the place of the best only where it is higher, or lower, by more than 1e-9. Nothing where it meets none.
inline std::optional<XYZ> outermostMeeting(const GLine& line, const Outline& outline, const OwnerArr<GCurve>& curves,
                                           double tol, bool highest) {
    const std::optional<AnalyticalUtil::CurveCrossings> crossings =
        AnalyticalUtil::analyticalIntersectCurveAndCurveArray(line, outline, curves, tol);
    if (!crossings || !crossings->found()) {
        return std::nullopt;
    }
    XYZ best = crossings->points.front();
    for (const XYZ& point : crossings->points) {
        if (highest ? point.z > best.z + kEpsilon : point.z < best.z - kEpsilon) {
            best = point;
        }
    }
    return best;
}

}  // namespace trabeon::SupportRules
