/*
 * Turns the two end outlines of an element into one parametric section. Patterns are filled once
 * at construction; each detection then reads the ends, normalizes them and walks the analysers in
 * order. An analyser that cannot fit or measure both ends is passed over, but the first that can
 * settles the result, be it a success or an error. If none can, the shape counts as not
 * recognized.
 */
#include "sections/recognition/SectionDetector.h"

#include "foundation/Diagnostics.h"
#include "foundation/Exceptions.h"
#include "sections/StructuralSectionUtils.h"

namespace trabeon {

SectionDetector::SectionDetector() : m_analyzers(makeSectionTypeAnalyzers()) {
    for (const Owner<SectionTypeAnalyzer>& analyzer : m_analyzers) {
        if (analyzer->usesShapePattern()) {
            analyzer->fillShapePattern(&analyzer->getPatternForWrite());
        }
    }
}

// Both outputs are cleared before any reading, so an early return leaves no result of a previous
// call behind. The transform is filled before the ends are compared, so callers should use it only
// on Success.
StructuralSectionErrorCode SectionDetector::detectSection(const Element* element, SectionTransformation* transform,
                                                          Owner<StructuralSection>* section) const {
    requireNonNull(element, "element");
    requireNonNull(section, "section");
    if (transform) {
        *transform = SectionTransformation();
    }
    section->reset();
    return detectSection_(*element, transform, *section);
}

StructuralSectionErrorCode SectionDetector::detectSection_(const Element& element, SectionTransformation* transform,
                                                           Owner<StructuralSection>& section) const {
    ElementSections sections;
    if (const StructuralSectionErrorCode read = BrelmSectionAnalyzer::analyse(&element, &sections);
        read != StructuralSectionErrorCode::Success) {
        return read;
    }
    // Patterns expect a fixed turning direction and starting corner, so this must precede every
    // fit.
    for (Section& end : sections.ends) {
        end.outer.normalize();
        for (Shape& hole : end.holes) {
            hole.normalize();
        }
    }
    // One record for all the analysers: what one measured stays for the next.
    ElementSectionsDimensions dimensions;
    for (const Owner<SectionTypeAnalyzer>& analyzer : m_analyzers) {
        if (analyzer->usesShapePattern()) {
            SectionTransformation start;
            SectionTransformation far;
            if (!analyzer->fitSectionPattern(&sections.ends[0], &start) ||
                !analyzer->fitSectionPattern(&sections.ends[1], &far)) {
                continue;
            }
            // Each end in its pattern frame, centred on the rectangle around it.
            ElementSections framed = sections;
            // The inverse takes the outline from its place in the section back to the pattern's
            // frame. It acts on a copy, because the next analyser has to fit the unmoved outlines.
            framed.ends[0].transform(start.getTrf().inverse());
            framed.ends[1].transform(far.getTrf().inverse());
            if (!analyzer->getParametricDescription(&framed, &dimensions)) {
                continue;
            }
            if (transform) {
                const Envelope2D box = boundingBoxOf(framed.ends[0].outer.points);
                *transform = start;
                transform->setBasePoint(analyzer->getDefaultBasePoint(), {box.width(), box.height()});
            }
        } else if (!analyzer->getParametricDescription(&sections, &dimensions)) {
            continue;
        }
        // From here on no other analyser gets a turn: ends that differ, as in a tapered member,
        // are reported as unsupported.
        if (!dimensionsAgree(dimensions.ends[0], dimensions.ends[1])) {
            return StructuralSectionErrorCode::ElementNotSupported;
        }
        // The ends agree by now, so the first one's dimensions stand for both.
        section = analyzer->createStructuralSection(&dimensions.ends[0]);
        if (section) {
            return StructuralSectionErrorCode::Success;
        }
        dbgWarn("Where is the section ?");
        return StructuralSectionErrorCode::Failure;
    }
    return StructuralSectionErrorCode::ShapeNotRecognized;
}

StructuralSectionErrorCode StructuralSectionUtils::detectStructuralSection_(const FamilySymbol* famSymbol,
                                                                            Owner<StructuralSection>* section,
                                                                            SectionTransformation* transform) {
    // The analysers' patterns are the same for every detection, so they are built once.
    static const SectionDetector detector;
    return detector.detectSection(famSymbol, transform, section);
}

}  // namespace trabeon
