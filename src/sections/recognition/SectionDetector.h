// Recognises the cross-section of a framing or column type: it reads the outlines of the two ends of the type's solid,
// and tries the section type analysers in order until one matches and measures both ends alike.
#pragma once

#include "database/Element.h"
#include "sections/recognition/SectionTypeAnalyzers.h"

namespace trabeon {

/// Reads the two end outlines of a type's solid from its medium geometry, with the roundings that its fine geometry
/// shows at their corners.
class BrelmSectionAnalyzer {
public:
    static StructuralSectionErrorCode analyse(const Element* element, ElementSections* sections);

private:
    static StructuralSectionErrorCode analyse_(const Element& element, ElementSections& sections);
};

/// Builds the analysers' patterns when it is made, and keeps nothing of a detection, so one serves all.
class SectionDetector {
public:
    SectionDetector();

    /// The transform may be null. On any code but `Success` the section stays empty.
    StructuralSectionErrorCode detectSection(const Element* element, SectionTransformation* transform,
                                             Owner<StructuralSection>* section) const;

private:
    StructuralSectionErrorCode detectSection_(const Element& element, SectionTransformation* transform,
                                              Owner<StructuralSection>& section) const;

    OwnerArr<SectionTypeAnalyzer> m_analyzers;
};

}  // namespace trabeon
