// How the analysis treats a member, in the values of its analyze-as parameter.
#pragma once

namespace trabeon::AnalyticalEnums {

enum class AnalyzesAsType_e {
    Hanger = 0,
    Gravity = 1,
    Lateral = 2,
    SlabOneWay = 3,
    Mat = 4,
    SlabOnGrade = 5,
    NotForAnalysis = 6,
    SlabTwoWay = 7,
    GravityLateral = 8,
};

}  // namespace trabeon::AnalyticalEnums
