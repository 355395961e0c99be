// The analysers of cold-formed profiles: sheet of one thickness bent to an angle, a channel, a Z or a sigma, with lips
// and folds. In every pattern group 1 holds the inner corners of the bends and group 2 the outer ones; a sigma's four
// bends add groups 3 and 4, and its diagonals slope alike.

#include "sections/recognition/AnalyzerMeasures.h"
#include "sections/recognition/SectionTypeAnalyzers.h"
#include "sections/shapes/StructuralSectionShapes.h"

namespace trabeon {

namespace {

constexpr double kDiagonal = 0.7071;

constexpr ShapePatternSegment kLWithLipsPattern[]{
    {1, 0, 2}, {0, 1}, {-1, 0}, {0, -1, 1}, {-1, 0, 1}, {0, 1, 1}, {1, 0}, {0, 1}, {-1, 0, 2}, {0, -1, 2},
};
constexpr ShapePatternSegment kCWithLipsPattern[]{
    {1, 0, 2}, {0, 1},  {-1, 0}, {0, -1, 1}, {-1, 0, 1}, {0, 1, 1},
    {1, 0, 1}, {0, -1}, {1, 0},  {0, 1, 2},  {-1, 0, 2}, {0, -1, 2},
};
constexpr ShapePatternSegment kCWithFoldPattern[]{
    {1, 0, 2}, {0, 1, 2},  {-1, 0}, {0, -1}, {1, 0, 1}, {0, -1, 1}, {-1, 0, 1}, {0, 1, 1},
    {1, 0, 1}, {0, -1, 1}, {-1, 0}, {0, -1}, {1, 0, 2}, {0, 1, 2},  {-1, 0, 2}, {0, -1, 2},
};
constexpr ShapePatternSegment kZPattern[]{
    {1, 0, 2}, {0, 1, 1}, {1, 0}, {0, 1}, {-1, 0, 2}, {0, -1, 1}, {-1, 0}, {0, -1},
};
constexpr ShapePatternSegment kZWithLipsPattern[]{
    {1, 0, 2},  {0, 1, 1},  {1, 0, 1},  {0, -1}, {1, 0},  {0, 1, 2},
    {-1, 0, 2}, {0, -1, 1}, {-1, 0, 1}, {0, 1},  {-1, 0}, {0, -1, 2},
};
constexpr ShapePatternSegment kSigmaPattern[]{
    {1, 0},
    {0, 1},
    {-1, 0, 1},
    {0, 1, 3},
    {kDiagonal, kDiagonal, 4, 1},
    {0, 1, 4},
    {-kDiagonal, kDiagonal, 3, 1},
    {0, 1, 1},
    {1, 0},
    {0, 1},
    {-1, 0, 2},
    {0, -1, 4},
    {kDiagonal, -kDiagonal, 3, 1},
    {0, -1, 3},
    {-kDiagonal, -kDiagonal, 4, 1},
    {0, -1, 2},
};
constexpr ShapePatternSegment kSigmaWithLipsPattern[]{
    {1, 0, 2},
    {0, 1},
    {-1, 0},
    {0, -1, 1},
    {-1, 0, 1},
    {0, 1, 3},
    {kDiagonal, kDiagonal, 4, 1},
    {0, 1, 4},
    {-kDiagonal, kDiagonal, 3, 1},
    {0, 1, 1},
    {1, 0, 1},
    {0, -1},
    {1, 0},
    {0, 1, 2},
    {-1, 0, 2},
    {0, -1, 4},
    {kDiagonal, -kDiagonal, 3, 1},
    {0, -1, 3},
    {-kDiagonal, -kDiagonal, 4, 1},
    {0, -1, 2},
};
constexpr ShapePatternSegment kSigmaWithFoldPattern[]{
    {1, 0, 2},
    {0, 1, 2},
    {-1, 0},
    {0, -1},
    {1, 0, 1},
    {0, -1, 1},
    {-1, 0, 1},
    {0, 1, 3},
    {kDiagonal, kDiagonal, 4, 1},
    {0, 1, 4},
    {-kDiagonal, kDiagonal, 3, 1},
    {0, 1, 1},
    {1, 0, 1},
    {0, -1, 1},
    {-1, 0},
    {0, -1},
    {1, 0, 2},
    {0, 1, 2},
    {-1, 0, 2},
    {0, -1, 4},
    {kDiagonal, -kDiagonal, 3, 1},
    {0, -1, 3},
    {-kDiagonal, -kDiagonal, 4, 1},
    {0, -1, 2},
};

}  // namespace

// The heel is P[0]; the lips turn up from the horizontal leg and along +X from the vertical one.

void SectionTypeAnalyzer_LwithLips::fillShapePattern_(SectionPattern& pattern) const {
    appendPattern(pattern.outer, kLWithLipsPattern);
}

bool SectionTypeAnalyzer_LwithLips::fillSectionDimensions_(Section& sec, SectionDimensions& dim) const {
    OutlineReading at(sec, dim);
    if (!agree(at.x(0), at.x(9)) || !agree(at.y(0), at.y(1))) {
        return false;
    }
    const double thickness = at.y(8) - at.y(7);
    if (!agree(thickness, at.y(4) - at.y(1)) || !agree(at.x(6) - at.x(9), at.x(2) - at.x(3)) ||
        !agree(thickness, at.x(2) - at.x(3))) {
        return false;
    }
    at.slot(4) = thickness;
    const double lip = at.x(8) - at.x(9);
    if (!agree(lip, at.y(2) - at.y(1))) {
        return false;
    }
    at.slot(9) = lip;
    return followsBendRule(dim, thickness);
}

Owner<StructuralSection> SectionTypeAnalyzer_LwithLips::createStructuralSection_(const SectionDimensions& dim) const {
    const auto& s = dim.slots;
    return std::make_unique<StructuralSectionGeneralLA>(s[11], s[0], s[4], 0, dim.getRadius(1), s[9], 0, 0, nullptr);
}

// The web stands on the left; the bottom lip turns up and the top lip down.

void SectionTypeAnalyzer_CwithLips::fillShapePattern_(SectionPattern& pattern) const {
    appendPattern(pattern.outer, kCWithLipsPattern);
}

bool SectionTypeAnalyzer_CwithLips::fillSectionDimensions_(Section& sec, SectionDimensions& dim) const {
    OutlineReading at(sec, dim);
    if (!agree(at.x(1), at.x(10))) {
        return false;
    }
    const double thickness = at.y(10) - at.y(7);
    if (!agree(thickness, at.y(4) - at.y(1)) || !agree(at.x(5) - at.x(0), at.x(1) - at.x(4))) {
        return false;
    }
    at.slot(4) = thickness;
    const double lip = at.y(10) - at.y(9);
    if (!agree(lip, at.y(2) - at.y(1))) {
        return false;
    }
    at.slot(9) = lip;
    at.slot(19) = at.R(1) + thickness;
    return followsBendRule(dim, thickness);
}

Owner<StructuralSection> SectionTypeAnalyzer_CwithLips::createStructuralSection_(const SectionDimensions& dim) const {
    const auto& s = dim.slots;
    return std::make_unique<StructuralSectionGeneralC>(s[11], s[0], s[4], 0, dim.getRadius(1), s[9], 0, 0, nullptr);
}

// As the channel with lips, each lip's end turned back along -X into a fold.

void SectionTypeAnalyzer_CwithFold::fillShapePattern_(SectionPattern& pattern) const {
    appendPattern(pattern.outer, kCWithFoldPattern);
}

bool SectionTypeAnalyzer_CwithFold::fillSectionDimensions_(Section& sec, SectionDimensions& dim) const {
    OutlineReading at(sec, dim);
    if (!agree(at.x(1), at.x(14)) || !agree(at.x(11), at.x(4)) || !agree(at.x(11), at.x(12)) ||
        !agree(at.x(3), at.x(4))) {
        return false;
    }
    const double thickness = at.y(14) - at.y(9);
    if (!agree(thickness, at.y(6) - at.y(1))) {
        return false;
    }
    const double web = at.x(7) - at.x(0);
    if (!agree(web, at.x(1) - at.x(6)) || !agree(web, at.x(14) - at.x(9)) ||
        !agree(at.y(3) - at.y(4), at.y(11) - at.y(12))) {
        return false;
    }
    at.slot(4) = thickness;
    const double lip = at.y(14) - at.y(13);
    if (!agree(lip, at.y(2) - at.y(1))) {
        return false;
    }
    at.slot(9) = lip;
    at.slot(19) = at.x(13) - at.x(12);
    return followsBendRule(dim, thickness);
}

Owner<StructuralSection> SectionTypeAnalyzer_CwithFold::createStructuralSection_(const SectionDimensions& dim) const {
    const auto& s = dim.slots;
    return std::make_unique<StructuralSectionGeneralCEx>(s[11], s[0], s[4], 0, dim.getRadius(1), s[9], s[19], 0, 0,
                                                         nullptr);
}

// The bottom flange points along -X from the web's foot, the top flange along +X from its head.

void SectionTypeAnalyzer_Z::fillShapePattern_(SectionPattern& pattern) const {
    appendPattern(pattern.outer, kZPattern);
}

bool SectionTypeAnalyzer_Z::fillSectionDimensions_(Section& sec, SectionDimensions& dim) const {
    OutlineReading at(sec, dim);
    const double thickness = at.y(7) - at.y(0);
    if (!agree(thickness, at.x(1) - at.x(6)) || !agree(thickness, at.y(4) - at.y(3))) {
        return false;
    }
    at.slot(4) = thickness;
    at.slot(19) = at.x(3) - at.x(2);
    at.slot(20) = at.x(6) - at.x(7);
    at.slot(9) = at.y(3) - at.y(1);
    at.slot(10) = at.y(5) - at.y(6);
    at.slot(15) = at.x(1) - at.x(0);
    at.slot(17) = at.x(4) - at.x(5);
    return followsBendRule(dim, thickness);
}

Owner<StructuralSection> SectionTypeAnalyzer_Z::createStructuralSection_(const SectionDimensions& dim) const {
    const auto& s = dim.slots;
    return std::make_unique<StructuralSectionGeneralLZ>(s[11], s[0], s[4], 0, dim.getRadius(1), s[17], 0, 0, 0,
                                                        nullptr);
}

// As the Z, each flange ending in a lip turned toward the other flange.

void SectionTypeAnalyzer_ZwithLips::fillShapePattern_(SectionPattern& pattern) const {
    appendPattern(pattern.outer, kZWithLipsPattern);
}

bool SectionTypeAnalyzer_ZwithLips::fillSectionDimensions_(Section& sec, SectionDimensions& dim) const {
    OutlineReading at(sec, dim);
    at.slot(19) = at.x(6) - at.x(2);
    at.slot(20) = at.x(8) - at.x(0);
    const double lip = at.y(6) - at.y(5);
    if (!agree(lip, at.y(11) - at.y(0))) {
        return false;
    }
    at.slot(9) = lip;
    at.slot(15) = at.x(1) - at.x(0);
    at.slot(17) = at.x(6) - at.x(7);
    const double thickness = at.x(10) - at.x(11);
    const double bottomFlange = at.y(9) - at.y(0);
    const double web = at.x(2) - at.x(8);
    if (!agree(thickness, bottomFlange) || !agree(at.x(5) - at.x(4), bottomFlange) || !agree(at.x(5) - at.x(4), web) ||
        !agree(at.y(6) - at.y(3), web)) {
        return false;
    }
    at.slot(4) = thickness;
    return followsBendRule(dim, thickness);
}

Owner<StructuralSection> SectionTypeAnalyzer_ZwithLips::createStructuralSection_(const SectionDimensions& dim) const {
    const auto& s = dim.slots;
    return std::make_unique<StructuralSectionGeneralLZ>(s[11], s[0], s[4], 0, dim.getRadius(1), s[15], s[9], 0, 0,
                                                        nullptr);
}

// The web stands on the left, its middle pushed in along +X by two diagonals on each face.

void SectionTypeAnalyzer_Sigma::fillShapePattern_(SectionPattern& pattern) const {
    appendPattern(pattern.outer, kSigmaPattern);
}

bool SectionTypeAnalyzer_Sigma::fillSectionDimensions_(Section& sec, SectionDimensions& dim) const {
    OutlineReading at(sec, dim);
    const double straightBack = at.y(11) - at.y(12);
    if (!agree(straightBack, at.y(15) - at.y(0))) {
        return false;
    }
    at.slot(9) = straightBack;
    const double bend = at.x(13) - at.x(12);
    if (!agree(bend, at.x(14) - at.x(15)) || !agree(at.x(10) - at.x(11), at.x(1) - at.x(0))) {
        return false;
    }
    at.slot(19) = bend;
    const double thickness = at.y(10) - at.y(9);
    if (!allAgree({thickness, at.x(7) - at.x(12), at.x(6) - at.x(13), at.x(4) - at.x(15), at.y(2) - at.y(1)})) {
        return false;
    }
    at.slot(4) = thickness;
    at.slot(10) = at.y(6) - at.y(5);
    return followsBendRule(dim, thickness);
}

Owner<StructuralSection> SectionTypeAnalyzer_Sigma::createStructuralSection_(const SectionDimensions& dim) const {
    const auto& s = dim.slots;
    const auto& p = kNoProperties;
    return std::make_unique<StructuralSectionSigmaProfile>(s[11], s[0], s[4], 0, dim.getRadius(1), 0, 0, p[0], p[1],
                                                           p[2], p[3], p[4], p[5], p[6], p[7], p[8], p[9], p[10], p[11],
                                                           p[12], p[13], p[14], s[19], s[10], s[9]);
}

void SectionTypeAnalyzer_SigmaWithLips::fillShapePattern_(SectionPattern& pattern) const {
    appendPattern(pattern.outer, kSigmaWithLipsPattern);
}

bool SectionTypeAnalyzer_SigmaWithLips::fillSectionDimensions_(Section& sec, SectionDimensions& dim) const {
    OutlineReading at(sec, dim);
    const double straightBack = at.y(15) - at.y(16);
    if (!agree(straightBack, at.y(19) - at.y(0))) {
        return false;
    }
    at.slot(9) = straightBack;
    const double bend = at.x(17) - at.x(16);
    if (!agree(bend, at.x(18) - at.x(19)) || !agree(at.x(14) - at.x(15), at.x(1) - at.x(0))) {
        return false;
    }
    at.slot(19) = bend;
    const double thickness = at.y(14) - at.y(11);
    if (!allAgree({thickness, at.x(10) - at.x(15), at.x(8) - at.x(17), at.x(6) - at.x(19), at.y(4) - at.y(1)})) {
        return false;
    }
    at.slot(4) = thickness;
    at.slot(10) = at.y(8) - at.y(7);
    const double lip = at.y(2) - at.y(1);
    if (!agree(at.y(14) - at.y(13), lip)) {
        return false;
    }
    at.slot(5) = lip;
    return followsBendRule(dim, thickness);
}

Owner<StructuralSection> SectionTypeAnalyzer_SigmaWithLips::createStructuralSection_(
    const SectionDimensions& dim) const {
    const auto& s = dim.slots;
    const auto& p = kNoProperties;
    return std::make_unique<StructuralSectionSigmaProfileWithLips>(
        s[11], s[0], s[4], 0, dim.getRadius(1), 0, 0, p[0], p[1], p[2], p[3], p[4], p[5], p[6], p[7], p[8], p[9], p[10],
        p[11], p[12], p[13], p[14], s[5], s[19], s[10], s[9]);
}

void SectionTypeAnalyzer_SigmaWithFold::fillShapePattern_(SectionPattern& pattern) const {
    appendPattern(pattern.outer, kSigmaWithFoldPattern);
}

bool SectionTypeAnalyzer_SigmaWithFold::fillSectionDimensions_(Section& sec, SectionDimensions& dim) const {
    OutlineReading at(sec, dim);
    const double straightBack = at.y(19) - at.y(20);
    if (!agree(straightBack, at.y(23) - at.y(0))) {
        return false;
    }
    at.slot(9) = straightBack;
    const double bend = at.x(21) - at.x(20);
    if (!agree(bend, at.x(22) - at.x(23)) || !agree(at.x(18) - at.x(19), at.x(1) - at.x(0))) {
        return false;
    }
    at.slot(19) = bend;
    const double thickness = at.y(18) - at.y(13);
    if (!allAgree({thickness, at.x(12) - at.x(19), at.x(10) - at.x(21), at.x(8) - at.x(23), at.y(6) - at.y(1)})) {
        return false;
    }
    at.slot(4) = thickness;
    at.slot(10) = at.y(10) - at.y(9);
    const double lip = at.y(2) - at.y(1);
    if (!agree(at.y(18) - at.y(17), lip)) {
        return false;
    }
    at.slot(5) = lip;
    const double fold = at.x(17) - at.x(16);
    if (!agree(fold, at.x(2) - at.x(3))) {
        return false;
    }
    at.slot(15) = fold;
    return followsBendRule(dim, thickness);
}

Owner<StructuralSection> SectionTypeAnalyzer_SigmaWithFold::createStructuralSection_(
    const SectionDimensions& dim) const {
    const auto& s = dim.slots;
    const auto& p = kNoProperties;
    return std::make_unique<StructuralSectionSigmaProfileWithFold>(
        s[11], s[0], s[4], 0, dim.getRadius(1), 0, 0, p[0], p[1], p[2], p[3], p[4], p[5], p[6], p[7], p[8], p[9], p[10],
        p[11], p[12], p[13], p[14], s[15], s[5], s[19], s[10], s[9]);
}

}  // namespace trabeon
