// What the analysis asks of an isolated foundation.

#include "analysis/AnalyticalModel.h"
#include "analytical/supports/AnalyticalSupportTracker.h"
#include "analytical/tracking/AnalyticalTrackUtil.h"
#include "essentials/drivers/EndInfo.h"
#include "families/instances/FamilyInstance.h"
#include "foundations/StructFootingUserData.h"
#include "geometry/curves/GCurve.h"
#include "shared/AnalyticalPick.h"
#include "shared/OwnAnalyticalCurve.h"

namespace trabeon {

namespace {

// Finds the point to which an end of the foundation's analytical line moves when another element
// is picked, and handles the renewal of its curve and its support state. determineNewAdjustments
// leaves the pick and the resulting adjustment to adjustLineEndToPick and supplies
// findFootingTarget, which chooses the point by the kind of element picked.
XYZ lowerEndOf(const GCurve& curve) {
    // End 1 is taken only if end 0 is higher by more than kEpsilon, so a level curve gives end 0.
    // Heights of 3 and 0 give end 1.
    return curve.getEnd(curve.getEnd(0).z - curve.getEnd(1).z > kEpsilon ? 1 : 0);
}

// A level curve has no lower end, so the point closest to the given one is used instead.
XYZ nearestPointIfLevel(const GCurve& curve, bool isLevel, const XYZ& from) {
    return isLevel ? curve.closestPoint(from).point : lowerEndOf(curve);
}

Err findFootingTarget(const AnalyticalPick& picked, int end, const XYZ& from, XYZ& target) {
    const GCurve& curve = *picked.curve;
    switch (picked.kind) {
        case AnalyticalPick::Kind::Column: target = lowerEndOf(curve); return Err::Ok;
        // Ends are paired by index: end 1 of this line goes to end 1 of the picked one.
        case AnalyticalPick::Kind::Footing: target = curve.getEnd(end); return Err::Ok;
        case AnalyticalPick::Kind::Framing:
            // Without a picked end the curve counts as a whole; a picked end is taken as it is,
            // and an index that is neither is refused.
            if (picked.end == AnalyticalPick::kNoEnd) {
                target = nearestPointIfLevel(curve, almostZero(curve.getEnd(0).z - curve.getEnd(1).z), from);
            } else if (isEndIndex(picked.end)) {
                target = curve.getEnd(picked.end);
            } else {
                return Err::BadArguments;
            }
            return Err::Ok;
        case AnalyticalPick::Kind::Wall: {
            const double rise = curve.spanAlong(kZAxis, curve.getEndParams()).length();
            // The tolerance grows with the curve: at a length of 100, a rise of up to 100 times
            // kEpsilon still counts as level.
            target = nearestPointIfLevel(curve, rise <= kEpsilon * curve.length(), from);
            return Err::Ok;
        }
        default: return Err::NothingToDo;
    }
}

}  // namespace

void StructFootingUserData::clearAnalyticalCurves() {
    if (AnalyticalModel* model = AnalyticalModel::getAnalyticalModelFromElement(&getInstance())) {
        renewOwnAnalyticalCurve(*model);
    }
}

bool StructFootingUserData::updateAnalyticalSupport(ADocument& doc, ElementId modelId) const {
    AnalyticalSupportTracker* tracker = AnalyticalTrackUtil::getAnalyticalSupportTracker(doc);
    // Without a tracker, or without support data for this model, nothing is set and the answer is
    // false.
    return tracker && tracker->getAnalyticalSupportData(modelId) && tracker->setSupported(modelId, true);
}

Err StructFootingUserData::determineNewAdjustments(const Pick& pick, int end, XYZ& adjustment) const {
    return adjustLineEndToPick(getInstance(), pick, end, adjustment,
                               [end](const AnalyticalPick& picked, const XYZ& from, XYZ& target) {
                                   // The callback isn't told which end is moving, so end is
                                   // captured.
                                   return findFootingTarget(picked, end, from, target);
                               });
}

}  // namespace trabeon
