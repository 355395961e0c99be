// The application's option of how small on the screen an element may become before a view draws it by simpler
// graphics, such as a beam by its box.
#pragma once

namespace brelm {

class SimplifiedGRepThresholdOptions {
public:
    /// In screen pixels.
    static constexpr double kDefaultPixels = 10;

    static double getSimplifiedGRepThreshold_();
    /// Throws ArgumentException unless it is above 0.
    static void setSimplifiedGRepThreshold(double pixels);
};

}  // namespace brelm
