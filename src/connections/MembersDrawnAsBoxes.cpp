// Whether a framing member or column appears so small in a view that its box may stand for its graphics.

#include <algorithm>

#include "connections/ConnectedMemberGeometry.h"
#include "connections/StructuralConnectionUtil.h"
#include "database/helpers/ViewUpdateHelper.h"
#include "families/instances/FamilyInstance.h"
#include "graphics/SimplifiedGRepThresholdOptions.h"

namespace trabeon::StructuralConnectionUtil {

namespace {

constexpr double kLeastPixels = 2;
/// A connected member shows bolts, holes and cuts, which need more room than the section itself.
constexpr double kLeastPixelsOfConnectedMember = 50;

bool isSmallerThanPixels(const FamilyInstance& famInst, double viewScale, double leastPixels, bool silenceCurves,
                         double& threshold) {
    threshold = 0;
    // The instance is asked as the one member of a connection would be: an instance that its document does not
    // hold gives no record, and is drawn whole.
    const Arr<ConnectedMemberGeometry> records = ConnectedMemberGeometry::recordsOf(
        famInst.getDocument(), {InputMemberId(famInst.getId(), InputMemberId::kWholeElement)});
    if (records.size() != 1) {
        return false;
    }
    double width = 0;
    double height = 0;
    const auto measure = [&] { return records.front().getSectionSize(&width, &height); };
    // A member without a curve is no fault here: only its section is measured.
    const bool sized = silenceCurves ? whileCurveWarningsSilenced(measure) : measure();
    if (!sized) {
        return false;
    }
    const double pixelLimit = std::max(SimplifiedGRepThresholdOptions::getSimplifiedGRepThreshold_(), leastPixels);
    threshold = ViewUpdateHelper::thresholdFromFeatureSizeAndPixelLimit(std::max(width, height), pixelLimit);
    return threshold > viewScale;
}

}  // namespace

bool canElementGRepBeDrawnAsBox(const FamilyInstance& famInst, double viewScale, double& threshold) {
    return isSmallerThanPixels(famInst, viewScale, kLeastPixels, true, threshold);
}

bool canGRepOfConnectedElementBeDrawnAsBox(const FamilyInstance& famInst, double viewScale, double& threshold) {
    return isSmallerThanPixels(famInst, viewScale, kLeastPixelsOfConnectedMember, false, threshold);
}

}  // namespace trabeon::StructuralConnectionUtil
