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

/// The points of a sigma that its reading names. A lip or fold at the bottom flange puts `lead` points before the web
/// and one at the top flange as many after it; the upper web is read from `upperInner` on its inner face to
/// `upperBack` on its back.
struct SigmaPoints {
    int lead;
    int upperInner;
    int upperBack;

    int last() const { return 15 + 2 * lead; }
};

constexpr SigmaPoints kPlainSigma{0, 7, 12};
constexpr SigmaPoints kSigmaWithLips{2, 10, 15};
constexpr SigmaPoints kSigmaWithFolds{4, 12, 19};

/// Reads what every sigma has, a web with four bends between flanges of one width, all of one thickness: the straight
/// back above and below the bends (slot 9), the width of the bends (slot 19), the thickness (slot 4) and the middle of
/// the web (slot 10). False when they do not agree.
bool readSigmaWeb(OutlineReading& at, const SigmaPoints& points) {
    const int lead = points.lead;
    const int last = points.last();
    const double straightBack = at.y(last - 4) - at.y(last - 3);
    if (!agree(straightBack, at.y(last) - at.y(0))) {
        return false;
    }
    at.slot(9) = straightBack;
    const double bend = at.x(last - 2) - at.x(last - 3);
    if (!agree(bend, at.x(last - 1) - at.x(last)) || !agree(at.x(last - 5) - at.x(last - 4), at.x(1) - at.x(0))) {
        return false;
    }
    at.slot(19) = bend;
    const double thickness = at.y(last - 5) - at.y(9 + lead);
    if (!allAgree({thickness, at.x(points.upperInner) - at.x(points.upperBack), at.x(6 + lead) - at.x(last - 2),
                   at.x(4 + lead) - at.x(last), at.y(2 + lead) - at.y(1)})) {
        return false;
    }
    at.slot(4) = thickness;
    at.slot(10) = at.y(6 + lead) - at.y(5 + lead);
    return true;
}

/// The bottom lip and the top one of a sigma that has lips, of one length (slot 5).
bool readSigmaLips(OutlineReading& at, const SigmaPoints& points) {
    const int last = points.last();
    const double lip = at.y(2) - at.y(1);
    if (!agree(at.y(last - 5) - at.y(last - 6), lip)) {
        return false;
    }
    at.slot(5) = lip;
    return true;
}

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
    return readSigmaWeb(at, kPlainSigma) && followsBendRule(dim, at.slot(4));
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
    return readSigmaWeb(at, kSigmaWithLips) && readSigmaLips(at, kSigmaWithLips) && followsBendRule(dim, at.slot(4));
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
    if (!readSigmaWeb(at, kSigmaWithFolds) || !readSigmaLips(at, kSigmaWithFolds)) {
        return false;
    }
    const double fold = at.x(17) - at.x(16);
    if (!agree(fold, at.x(2) - at.x(3))) {
        return false;
    }
    at.slot(15) = fold;
    return followsBendRule(dim, at.slot(4));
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
