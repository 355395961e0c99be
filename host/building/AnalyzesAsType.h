// How a structural analysis is to treat a member.
#pragma once

namespace brelm {

enum class AnalyzesAsType {
    Hanger = 0,
    Gravity = 1,
    Lateral = 2,
    OneWaySlab = 3,
    Mat = 4,
    SlabOnGrade = 5,
    NotForAnalysis = 6,
    TwoWaySlab = 7,
    GravityAndLateral = 8,
};

}  // namespace brelm
