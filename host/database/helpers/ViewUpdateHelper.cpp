#include "database/helpers/ViewUpdateHelper.h"

#include "graphics/GRep.h"

namespace brelm {

double ViewUpdateHelper::thresholdFromFeatureSizeAndPixelLimit(double featureSize, double pixelLimit) {
    // A feature of size f at scale s spans f * s feet of paper; it is smaller than the limit while s stays below this.
    return featureSize > 0 ? pixelLimit / (featureSize * kPixelsPerPaperFoot) : 0;
}

Owner<GRep> getSimplifiedGRepForView(const Element& element, const DBView& view, double viewScale) {
    const Owner<ViewUpdateHelper> helper = createHelper<ViewUpdateHelper>(element);
    double threshold = 0;
    if (!helper || !helper->isSimplificationEnabled() ||
        !helper->exceedsSimplificationThreshold(viewScale, threshold)) {
        return nullptr;
    }
    bool replacesOwn = false;
    Owner<GRep> graphics = helper->generateSimplifiedGRep(view, replacesOwn);
    return replacesOwn ? std::move(graphics) : nullptr;
}

}  // namespace brelm
