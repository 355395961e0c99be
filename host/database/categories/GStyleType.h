// The two ways in which a category is drawn: seen from outside, or cut by the view's plane.
#pragma once

namespace brelm {

enum class GStyleType { Projection = 1, Cut = 2 };

}  // namespace brelm
