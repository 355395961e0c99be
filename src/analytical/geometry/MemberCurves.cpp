/*
 * Finds the geometry steps, tags, curves, ends and side direction of a member's analytical model.
 * Most functions first go from the element to its model, and report a missing model by null,
 * kNoTag or an error code. Tags are translated through the curve histories of the adjustment step
 * and the main step, so a base tag leads to its adjusted curve and a segment's tag back to its
 * curve. The functions only read, and the pointers they return belong to the model or its tables.
 */
#include "analytical/geometry/MemberCurves.h"

#include "analysis/AnalyticalModel.h"
#include "building/foundations/WallFoundation.h"
#include "building/walls/VWall.h"
#include "database/ADocument.h"
#include "database/regeneration/GeomStep.h"
#include "database/regeneration/GeomTable.h"
#include "families/instances/FamilyInstance.h"
#include "foundations/wall/AnalyticalWallFoundationGStep.h"
#include "foundations/wall/StructContFootingUserData.h"
#include "geometry/curves/GLine.h"
#include "geometry/loops/CurveLoop.h"
#include "geometry/surfaces/Plane.h"

namespace trabeon::AnalyticalUtil {
namespace {

const GeomStep* findAnalyticalStepOf(const WallFoundation& foundation) {
    // The cast also gives null when the foundation has no user data. The footing's own step stands
    // in whenever no analytical step is found.
    const bool hasOwnData =
        dynamic_cast<const StructContFootingUserData*>(foundation.getHostObjStructUserData()) != nullptr;
    const GeomStep* step = hasOwnData ? StructContFootingUserData::getAnalyticalGStep(foundation) : nullptr;
    return step ? step : foundation.getContFootingGStep();
}

/// The history of a segment names its curve first, and then its own place along that curve.
int findTagOfSegmentedCurve(const GeomStep* step, int tag) {
    const std::optional<CurveHist> history = step ? step->getCurveHistForId(tag) : std::nullopt;
    return history && history->second != -1 ? history->first : kNoTag;
}

const GLine* asLine(const GCurve* curve) {
    return dynamic_cast<const GLine*>(curve);
}

std::optional<std::array<XYZ, 2>> findMemberEnds(StructType type, const Arr<const GCurve*>& curves) {
    if (type == StructType::Column || type == StructType::Brace) {
        return curves.size() == 1 && curves[0] ? std::optional(curves[0]->getEnds()) : std::nullopt;
    }
    // Any type other than a column or brace must have three slots: the curve, the link at its end
    // and the link at its start. The links may be null, but the slots must be there.
    if (curves.size() != 3 || !asLine(curves[0])) {
        return std::nullopt;
    }
    return getBeamEndpoints(*curves[0], asLine(curves[1]), asLine(curves[2]));
}

}  // namespace

int getAnalyticalGStepId(const ADocument& doc, ElementId id) {
    const GeomStep* step = nullptr;
    // The element is matched by its own class and is not exchanged for its model. A wall that is
    // not structural yields no step.
    if (const auto* model = doc.get<AnalyticalModel>(id)) {
        step = model->getMainGeomStep();
    } else if (const auto* wall = doc.get<VWall>(id); wall && wall->isStructural()) {
        step = wall->getAnalyticalGStep();
    } else if (const auto* foundation = doc.get<WallFoundation>(id)) {
        step = findAnalyticalStepOf(*foundation);
    }
    return step ? step->getId() : GeomStep::kNoId;
}

const GeomStep* getAnalyticalAdjustmentGStep(const Element& element) {
    const AnalyticalModel* model = AnalyticalModel::getAnalyticalModelFromElement(&element);
    return model ? model->getAdjustGeomStep() : nullptr;
}

const GCurve* getAnalyticalCurve(const Element& element, int tag) {
    const GeomTable* table = element.getGeomTable();
    // Without an adjusted curve the tag is used as given, so a caller may pass a base tag whether
    // or not the model has been adjusted.
    const int adjustedTag = translateToAdjustedTag(element, tag);
    return table ? dynamic_cast<const GCurve*>(table->getGNode(adjustedTag == kNoTag ? tag : adjustedTag)) : nullptr;
}

int translateToAdjustedTag(const Element& element, int tag) {
    const GeomStep* step = getAnalyticalAdjustmentGStep(element);
    return step ? step->getCurveId({AnalyticalModel::getAdjustedCurveHistKey(), tag}) : kNoTag;
}

int translateTesselatedTagToCurveTag(const Element& element, int tag) {
    const AnalyticalModel* model = AnalyticalModel::getAnalyticalModelFromElement(&element);
    if (!model) {
        return kNoTag;
    }
    // The adjustment step is asked first, and the main step only if the first does not know the
    // tag as a segment's.
    const int curveTag = findTagOfSegmentedCurve(model->getAdjustGeomStep(), tag);
    return curveTag != kNoTag ? curveTag : findTagOfSegmentedCurve(model->getMainGeomStep(), tag);
}

std::array<XYZ, 2> getBeamEndpoints(const GCurve& curve, const GCurve* endSegment, const GCurve* startSegment) {
    // The end link comes before the start link in the parameters, but the result holds the start
    // first. With a start link from 0 to 1, a curve from 1 to 9 and no end link, the ends are 0
    // and 9.
    return {(startSegment ? *startSegment : curve).getEnd(0), (endSegment ? *endSegment : curve).getEnd(1)};
}

Err determineEndpointOfSupportPoint(const Element& element, const XYZ& point, double tol, int& end) {
    // Set before the first return, so that `end` is defined whatever the outcome.
    end = -1;
    const auto* instance = dynamic_cast<const FamilyInstance*>(AnalyticalModel::getAnalyticalModelParent(&element));
    if (!instance) {
        return Err::BadArguments;
    }
    const AnalyticalModel* model = AnalyticalModel::getAnalyticalModelFromElement(&element);
    // A member without a model or curve is no error: it has no end to match, so the result is Ok
    // with -1.
    if (!model || !model->getCurve()) {
        return Err::Ok;
    }
    const auto ends = findMemberEnds(instance->getStructType(), model->getCurves(AnalyticalCurveType::Slots));
    if (!ends) {
        return Err::Failed;
    }
    // The start is tested first and wins when the point is within the tolerance of both ends, as
    // can happen on a very short member.
    end = vecDist(point, ends->front()) <= tol ? 0 : vecDist(point, ends->back()) <= tol ? 1 : -1;
    return Err::Ok;
}

Err getSideVec(const Element& element, XYZ& side) {
    side = {};
    const AnalyticalModel* model = AnalyticalModel::getAnalyticalModelFromElement(&element);
    if (!model) {
        return Err::Failed;
    }
    if (model->isSurface()) {
        const OwnerArr<CurveLoop>& loops = model->getLoops();
        const std::optional<Plane> plane = loops.empty() ? std::nullopt : loops.front()->getPlane();
        if (!plane) {
            return Err::Failed;
        }
        side = plane->getNorm();
        return Err::Ok;
    }
    const GLine* line = asLine(model->getCurve());
    if (!line) {
        return Err::Failed;
    }
    // This has to precede the cross product, which vanishes for a vertical line and would give no
    // direction.
    if (vecsAreParallel(line->getDirVec(), kZAxis) != 0) {
        return Err::NothingToDo;
    }
    // A member along +X gives (1,0,0) x (0,0,1) = (0,-1,0), which is to its right. For a sloping
    // member the vector is shorter than for a level one, so normalize it where length matters.
    side = line->getDirVec().cross(kZAxis);
    return Err::Ok;
}

}  // namespace trabeon::AnalyticalUtil
