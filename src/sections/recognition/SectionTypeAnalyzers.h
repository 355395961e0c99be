// The sixteen section types that recognition knows, each with its pattern, its measurement and the shape it makes. The
// detector tries them in the order of `makeSectionTypeAnalyzers`.
#pragma once

#include "sections/recognition/SectionTypeAnalyzer.h"

namespace trabeon {

/// I with equal flanges.
class SectionTypeAnalyzer_I : public SectionTypeAnalyzer {
protected:
    // Receives a pattern that fillShapePattern has emptied. The group numbers written here are the
    // keys under which matched radii and slopes reach fillSectionDimensions_, so renumbering a
    // group touches both methods.
    void fillShapePattern_(SectionPattern& pattern) const override;
    // getParametricDescription runs this once for an end, after it has put the height of the box
    // into slot 0 and the width into slot 11 where those were 0, and has copied the groups.
    // Returning false ends the measuring there.
    bool fillSectionDimensions_(Section& sec, SectionDimensions& dim) const override;
    // Reached through createStructuralSection, which has already refused a null pointer. The
    // caller owns the result, and null is an allowed answer.
    Owner<StructuralSection> createStructuralSection_(const SectionDimensions& dim) const override;
};

/// Channel, rolled or bent.
class SectionTypeAnalyzer_C : public SectionTypeAnalyzer {
public:
    // Replaces the center that the base class gives.
    SectionBasePoint getDefaultBasePoint() const override { return SectionBasePoint::Left; }

protected:
    void fillShapePattern_(SectionPattern& pattern) const override;
    // Slots 3, 10, 13 and 22 to 25 do not take part in dimensionsAgree, so two ends that differ
    // there alone still count as alike.
    bool fillSectionDimensions_(Section& sec, SectionDimensions& dim) const override;
    Owner<StructuralSection> createStructuralSection_(const SectionDimensions& dim) const override;
};

/// Angle.
class SectionTypeAnalyzer_L : public SectionTypeAnalyzer {
public:
    SectionBasePoint getDefaultBasePoint() const override { return SectionBasePoint::LeftBottom; }

protected:
    // Matching starts from any corner and also tries the reversed outline, so one pattern serves a
    // section however it is turned.
    void fillShapePattern_(SectionPattern& pattern) const override;
    bool fillSectionDimensions_(Section& sec, SectionDimensions& dim) const override;
    Owner<StructuralSection> createStructuralSection_(const SectionDimensions& dim) const override;
};

/// Tee.
class SectionTypeAnalyzer_T : public SectionTypeAnalyzer {
public:
    SectionBasePoint getDefaultBasePoint() const override { return SectionBasePoint::Top; }

protected:
    // A face that may taper needs a slope group on its segment; without one, an edge has to follow
    // the direction exactly.
    void fillShapePattern_(SectionPattern& pattern) const override;
    bool fillSectionDimensions_(Section& sec, SectionDimensions& dim) const override;
    Owner<StructuralSection> createStructuralSection_(const SectionDimensions& dim) const override;
};

/// Solid rectangle.
class SectionTypeAnalyzer_RectangularBar : public SectionTypeAnalyzer {
protected:
    // Matching reads directions and not lengths, so the pattern by itself cannot tell a long side
    // from a short one.
    void fillShapePattern_(SectionPattern& pattern) const override;
    bool fillSectionDimensions_(Section& sec, SectionDimensions& dim) const override;
    Owner<StructuralSection> createStructuralSection_(const SectionDimensions& dim) const override;
};

/// Rectangular tube of constant wall.
class SectionTypeAnalyzer_RectangularHollowConstant : public SectionTypeAnalyzer {
protected:
    // fitSectionPattern first compares the number of holes, so the inner outline of the tube needs
    // a pattern of its own in `holes`. That count also keeps the tube apart from the solid bar.
    void fillShapePattern_(SectionPattern& pattern) const override;
    bool fillSectionDimensions_(Section& sec, SectionDimensions& dim) const override;
    Owner<StructuralSection> createStructuralSection_(const SectionDimensions& dim) const override;
};

/// Angle with a lip on each leg.
class SectionTypeAnalyzer_LwithLips : public SectionTypeAnalyzer {
public:
    SectionBasePoint getDefaultBasePoint() const override { return SectionBasePoint::LeftBottom; }

protected:
    // Corners are counted before directions are compared, so the corners that the lips add keep
    // this type apart from the plain angle.
    void fillShapePattern_(SectionPattern& pattern) const override;
    bool fillSectionDimensions_(Section& sec, SectionDimensions& dim) const override;
    Owner<StructuralSection> createStructuralSection_(const SectionDimensions& dim) const override;
};

/// Channel with inward lips.
class SectionTypeAnalyzer_CwithLips : public SectionTypeAnalyzer {
public:
    SectionBasePoint getDefaultBasePoint() const override { return SectionBasePoint::Left; }

protected:
    void fillShapePattern_(SectionPattern& pattern) const override;
    // Radii and slopes found on an outline arrive in `dim` by group number, and the points stand
    // in pattern order, so point k begins segment k.
    bool fillSectionDimensions_(Section& sec, SectionDimensions& dim) const override;
    Owner<StructuralSection> createStructuralSection_(const SectionDimensions& dim) const override;
};

/// Channel whose lips end in folds turned back toward the web.
class SectionTypeAnalyzer_CwithFold : public SectionTypeAnalyzer {
public:
    SectionBasePoint getDefaultBasePoint() const override { return SectionBasePoint::Left; }

protected:
    void fillShapePattern_(SectionPattern& pattern) const override;
    bool fillSectionDimensions_(Section& sec, SectionDimensions& dim) const override;
    Owner<StructuralSection> createStructuralSection_(const SectionDimensions& dim) const override;
};

/// Z.
class SectionTypeAnalyzer_Z : public SectionTypeAnalyzer {
protected:
    // With no base point of its own, this type keeps the center.
    void fillShapePattern_(SectionPattern& pattern) const override;
    bool fillSectionDimensions_(Section& sec, SectionDimensions& dim) const override;
    Owner<StructuralSection> createStructuralSection_(const SectionDimensions& dim) const override;
};

/// Z with a lip on each flange.
class SectionTypeAnalyzer_ZwithLips : public SectionTypeAnalyzer {
protected:
    void fillShapePattern_(SectionPattern& pattern) const override;
    bool fillSectionDimensions_(Section& sec, SectionDimensions& dim) const override;
    Owner<StructuralSection> createStructuralSection_(const SectionDimensions& dim) const override;
};

/// Channel whose web is pushed in by a sigma bend.
class SectionTypeAnalyzer_Sigma : public SectionTypeAnalyzer {
public:
    SectionBasePoint getDefaultBasePoint() const override { return SectionBasePoint::Left; }

protected:
    // A slanted edge of the bend needs a slope group. For a segment (1, 1), at 0.785 radians, the
    // limit of 0.53 lets edges between about 0.255 and 1.315 radians through.
    void fillShapePattern_(SectionPattern& pattern) const override;
    bool fillSectionDimensions_(Section& sec, SectionDimensions& dim) const override;
    Owner<StructuralSection> createStructuralSection_(const SectionDimensions& dim) const override;
};

/// Sigma profile with inward lips.
class SectionTypeAnalyzer_SigmaWithLips : public SectionTypeAnalyzer {
public:
    SectionBasePoint getDefaultBasePoint() const override { return SectionBasePoint::Left; }

protected:
    void fillShapePattern_(SectionPattern& pattern) const override;
    bool fillSectionDimensions_(Section& sec, SectionDimensions& dim) const override;
    Owner<StructuralSection> createStructuralSection_(const SectionDimensions& dim) const override;
};

/// Sigma profile with lips and folds.
class SectionTypeAnalyzer_SigmaWithFold : public SectionTypeAnalyzer {
public:
    SectionBasePoint getDefaultBasePoint() const override { return SectionBasePoint::Left; }

protected:
    void fillShapePattern_(SectionPattern& pattern) const override;
    bool fillSectionDimensions_(Section& sec, SectionDimensions& dim) const override;
    Owner<StructuralSection> createStructuralSection_(const SectionDimensions& dim) const override;
};

/// Round shapes are told by their points: they lie on a circle.
class SectionTypeAnalyzer_RoundBar : public SectionTypeAnalyzer {
public:
    // Makes getParametricDescription skip the box and the groups, so slots 0 and 11 and the radii
    // arrive here as the caller left them.
    bool usesShapePattern() const override { return false; }

protected:
    // Has to establish the type as well as measure it, since no pattern has tested the outline
    // before this call. Shape::validateCircle yields both the verdict and the radius.
    bool fillSectionDimensions_(Section& sec, SectionDimensions& dim) const override;
    Owner<StructuralSection> createStructuralSection_(const SectionDimensions& dim) const override;
};

// Also told by its points, and it keeps the center as base point. The base's fillShapePattern_
// writes nothing, so a pattern filled by this type has no segments, and fitSectionPattern refuses
// an outline with points against it.
class SectionTypeAnalyzer_RoundTube : public SectionTypeAnalyzer {
public:
    bool usesShapePattern() const override { return false; }

protected:
    // getParametricDescription passes the section on without counting its holes, so telling a tube
    // from a bar is up to this method.
    bool fillSectionDimensions_(Section& sec, SectionDimensions& dim) const override;
    Owner<StructuralSection> createStructuralSection_(const SectionDimensions& dim) const override;
};

/// In the order in which they are tried, each with its pattern.
OwnerArr<SectionTypeAnalyzer> makeSectionTypeAnalyzers();

}  // namespace trabeon
