// What the user picked as the target for the end of an analytical model.
#pragma once

#include "shared/Trabeon.h"

namespace brelm {
class ADocument;
class GCurve;
class Pick;
}  // namespace brelm

namespace trabeon {

struct AnalyticalPick {
    enum class Kind { Other, Framing, Column, Footing, Wall };
    static constexpr int kNoEnd = -1;

    /// Null when the pick names no analytical curve.
    const GCurve* curve = nullptr;
    /// Of the member that the picked model stands for.
    Kind kind = Kind::Other;
    /// As the pick has it, so it may be out of range.
    int end = kNoEnd;
};

AnalyticalPick decodeAnalyticalPick(const ADocument& doc, const Pick& pick);

}  // namespace trabeon
