/*
 * Keeps one threshold for the whole program; a refused value leaves the old one in force.
 */
#include "graphics/SimplifiedGRepThresholdOptions.h"

#include "foundation/Exceptions.h"

namespace brelm {

namespace {

double s_pixels = SimplifiedGRepThresholdOptions::kDefaultPixels;

}  // namespace

double SimplifiedGRepThresholdOptions::getSimplifiedGRepThreshold_() {
    return s_pixels;
}

void SimplifiedGRepThresholdOptions::setSimplifiedGRepThreshold(double pixels) {
    // Negated so that NaN, which fails every comparison, is refused too.
    if (!(pixels > 0)) {
        throw ArgumentException("pixels", "The simplification threshold must be above 0 pixels.");
    }
    s_pixels = pixels;
}

}  // namespace brelm
