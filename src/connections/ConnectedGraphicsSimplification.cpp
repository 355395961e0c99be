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
    const ConnectedMemberGeometry member(famInst, InputMemberId::kWholeElement);
    double width = 0;
    double height = 0;
    const auto measure = [&] { return member.getSectionSize(&width, &height); };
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

// Only the view's scale decides, which the caller passes: the views that draw every member whole, such as a column
// schedule, are refused by the members' own data before they ask.
bool canElementGRepBeSimplified(const FamilyInstance& famInst, const DBView& /*dbView*/, double viewScale,
                                double& threshold) {
    return isSmallerThanPixels(famInst, viewScale, kLeastPixels, true, threshold);
}

bool canGRepOfConnectedElementBeSimplified(const FamilyInstance& famInst, const DBView& /*dbView*/, double viewScale,
                                           double& threshold) {
    return isSmallerThanPixels(famInst, viewScale, kLeastPixelsOfConnectedMember, false, threshold);
}

}  // namespace trabeon::StructuralConnectionUtil
