// How a view draws an element that appears small: an element with a helper of this kind may offer simpler graphics,
// which the view shows in place of its own while the element's features span fewer pixels than the option allows.
#pragma once

#include "database/helpers/ElementHelper.h"
#include "graphics/GRep.h"

namespace brelm {

class ViewUpdateHelper : public ElementHelper {
public:
    using ElementHelper::ElementHelper;

    /// Screen pixels to a foot of paper.
    static constexpr double kPixelsPerPaperFoot = 96 * 12;

    /// The view scale, paper over model, below which a feature of this size (feet of the model) spans fewer pixels than
    /// the limit.
    static double thresholdFromFeatureSizeAndPixelLimit(double featureSize, double pixelLimit);

    /// Whether the element may be drawn by simpler graphics at all.
    virtual bool isSimplificationEnabled() const { return false; }
    /// Whether, at the view scale `given`, the element appears so small that its simpler graphics serve; `threshold`
    /// receives the scale below which they do.
    virtual bool exceedsSimplificationThreshold(double /*given*/, double& /*threshold*/) const { return false; }
    /// Plainer graphics for an element that appears small in the view; `replacesOwn` tells whether they take the place
    /// of the element's own.
    virtual Owner<GRep> generateSimplifiedGRep(const DBView& /*view*/, bool& replacesOwn) const {
        replacesOwn = false;
        return nullptr;
    }
};

/// The graphics that a view shows for the element in place of its own, or null.
Owner<GRep> getSimplifiedGRepForView(const Element& element, const DBView& view, double viewScale);

}  // namespace brelm
