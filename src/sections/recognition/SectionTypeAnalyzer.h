// What every section type's analyser shares: its edge pattern, the matching of an outline against it under rotation,
// and the measuring of both ends of a member.
#pragma once

#include "families/sections/StructuralSection.h"
#include "sections/SectionTransformation.h"
#include "sections/recognition/SectionOutline.h"

namespace trabeon {

class SectionTypeAnalyzer {
public:
    virtual ~SectionTypeAnalyzer() = default;

    /// False for a type that is told by its points, not by its edges.
    virtual bool usesShapePattern() const { return true; }
    /// The base point that a section of this type gets.
    virtual SectionBasePoint getDefaultBasePoint() const { return SectionBasePoint::Center; }

    /// Empties the pattern, then writes the type's.
    void fillShapePattern(SectionPattern* pattern) const;
    /// Checks one end against the type, and measures it.
    bool fillSectionDimensions(Section* sec, SectionDimensions* dim) const;
    /// Null when the measurement fits none of the type's shapes.
    Owner<StructuralSection> createStructuralSection(SectionDimensions* dim) const;

    /// Rotates the end's outlines so that point k begins segment k of the pattern, and gives the transform from the
    /// pattern's frame. False, leaving the end as it was, when it does not match.
    bool fitSectionPattern(Section* sec, SectionTransformation* trf) const;
    /// Measures both ends, which stand in their pattern frames.
    bool getParametricDescription(ElementSections* es, ElementSectionsDimensions* dim) const;
    /// Whether the outline follows the pattern from some start, which it gives; the outline then learns the radius and
    /// the slope of each group.
    static bool isShapeCompatible(Shape& shape, const ShapePattern& pattern, SectionTransformation* trf,
                                  int* indexStart);

    const SectionPattern& getPattern() const { return m_pattern; }
    SectionPattern& getPatternForWrite() { return m_pattern; }

protected:
    virtual void fillShapePattern_(SectionPattern& /*pattern*/) const {}
    virtual bool fillSectionDimensions_(Section& sec, SectionDimensions& dim) const = 0;
    virtual Owner<StructuralSection> createStructuralSection_(const SectionDimensions& dim) const = 0;

private:
    static bool isShapeCompatible_(Shape& shape, const ShapePattern& pattern, Trf& trf, int& indexStart);

    SectionPattern m_pattern;
};

/// Whether two ends measured alike.
bool dimensionsAgree(const SectionDimensions& a, const SectionDimensions& b);

}  // namespace trabeon
