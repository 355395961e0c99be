// Reading a certified section from a type's parameters, and where a catalogue shape belongs.

#include <cmath>

#include "database/ADocument.h"
#include "foundation/Diagnostics.h"
#include "sections/SectionCatalogue.h"
#include "sections/StructuralSectionUtils.h"

namespace trabeon {

namespace {

/// The parameter's double; a parameter that the type lacks or that holds no double reads as 0, and the missing list
/// learns of it if the section needs it.
double readSectionDoubleParam(const Element* element, ElementId paramId, Arr<ElementId>& missing) {
    // A null element is treated like one that lacks the parameter, so it also ends in 0.
    if (element) {
        const ParameterValue value = element->getParameterValue(paramId);
        if (value.isDouble()) {
            return value.asDouble();
        }
    }
    // The catalogue decides whether a gap matters. An optional parameter reads as 0 and nothing is
    // recorded, while a required one goes on the list that later makes the whole read
    // IncompleteDefinition.
    if (SectionCatalogue::isRequired(paramId)) {
        missing.push_back(paramId);
    }
    return 0;
}

// Copies each row's parameter into the section field that the row names. A field the section does
// not have is skipped, but its parameter has been looked up by then, so a required one still
// counts as missing.
void readRows(const FamilySymbol& type, std::span<const SectionParamRow> rows, StructuralSection& section,
              Arr<ElementId>& missing) {
    for (const SectionParamRow& row : rows) {
        const double value = readSectionDoubleParam(&type, row.paramId, missing);
        if (double* field = SectionCatalogue::findField(section, row.field)) {
            *field = value;
        }
    }
}

// Null when the row's class creates something other than a StructuralSection; the created object
// is then destroyed along with its owner.
Owner<StructuralSection> makeShape(const CertifiedShapeRow& row) {
    Owner<AObject> made = row.shapeClass.createObject();
    auto* section = dynamic_cast<StructuralSection*>(made.get());
    if (!section) {
        return nullptr;
    }
    // The first owner must let go before the second takes over, or both would delete the same
    // object.
    made.release();
    return Owner<StructuralSection>(section);
}

}  // namespace

// The caller's section and transform are written only after every check has passed, so with any
// code but Success both keep what they held.
StructuralSectionErrorCode StructuralSectionUtils::getCertifiedStructuralSection_(const FamilySymbol* famSymbol,
                                                                                  Owner<StructuralSection>* section,
                                                                                  SectionTransformation* transform) {
    // Both the shape and the parameters come from the primary symbol, which need not be the symbol
    // passed in.
    const FamilySymbol& type = famSymbol->getPrimarySymbol();
    const auto shape = static_cast<StructuralSectionShape>(type.getSymbolFamily().getStructuralSectionShape());
    // A family without a chosen shape is an ordinary case and fails without a warning, unlike a
    // shape that the catalogue has no row for.
    if (shape == StructuralSectionShape::Invalid || shape == StructuralSectionShape::NotDefined) {
        return StructuralSectionErrorCode::Failure;
    }
    const CertifiedShapeRow* row = SectionCatalogue::findShapeRow(shape);
    if (!row) {
        dbgWarn(SectionCatalogue::kShapeEnumExtended);
        return StructuralSectionErrorCode::Failure;
    }

    Owner<StructuralSection> read = makeShape(*row);
    if (!read) {
        dbgWarn("Where is the section ?");
        return StructuralSectionErrorCode::Failure;
    }
    // One list collects the gaps of all the reads below, so it can only be judged after the last
    // of them.
    Arr<ElementId> missing;
    readRows(type, row->dimensions, *read, missing);
    readRows(type, SectionCatalogue::centroidRows(), *read, missing);
    // Position matters here: the value at an index belongs to the analysis parameter id at the
    // same index, and writeProperties in the writing code relies on the same order.
    std::array<double, StructuralSectionAnalysisParams::kCount> properties{};
    for (std::size_t index = 0; index < properties.size(); ++index) {
        properties[index] = readSectionDoubleParam(&type, SectionCatalogue::analysisParamIds()[index], missing);
    }
    readRows(type, row->extras, *read, missing);
    readRows(type, row->readOnlyExtras, *read, missing);
    if (!missing.empty()) {
        return StructuralSectionErrorCode::IncompleteDefinition;
    }
    auto params = std::make_unique<StructuralSectionAnalysisParams>(properties);
    read->acquireAnalysisParams(&params);

    // The lower left corner of the rectangle around the section lands on minus the centroid.
    transform->setBasePoint(SectionBasePoint::LeftBottom, read->getBoundarySize());
    // The corner already includes the transform's current origin, so the sum below holds for a
    // transform whose origin is still zero. With unrotated axes, a size of 4 by 10 puts the corner
    // at (-2, -5); a centroid of (1, 5) then gives the origin (1, 0), which moves the corner to
    // (-1, -5).
    const UV corner = transform->getBasePointLocation();
    const double centroidHorizontal = SectionCatalogue::readField(*read, "m_centroidHorizontal");
    const double centroidVertical = SectionCatalogue::readField(*read, "m_centroidVertical");
    transform->setOrigin({-corner.u - centroidHorizontal, -corner.v - centroidVertical});
    *section = std::move(read);
    return StructuralSectionErrorCode::Success;
}

// A shape without a catalogue row counts as NotDefined, so callers can compare the result without
// a separate check.
StructuralSectionGeneralShape StructuralSectionUtils::getGeneralShape_(StructuralSectionShape specificShape) {
    const CertifiedShapeRow* row = SectionCatalogue::findShapeRow(specificShape);
    return row ? row->generalShape : StructuralSectionGeneralShape::NotDefined;
}

bool StructuralSectionUtils::hasCertifiedStructuralSection_(const ADocument* document, ElementId elementId) {
    const Element* element = document->getElement(elementId);
    const FamilySymbol* symbol = dynamic_cast<const FamilySymbol*>(element);
    // A placed instance is judged by its computed symbol. The cast to FamilySymbol above has given
    // null for it, so this assignment supplies the symbol.
    if (const auto* instance = dynamic_cast<const FamilyInstance*>(element)) {
        symbol = &instance->getComputedSymbol();
    }
    // Reached with null for an id without an element as well as for an element of another kind,
    // since a dynamic_cast of null is null.
    if (!symbol) {
        return false;
    }
    const auto* family = dynamic_cast<const Family*>(document->getElement(symbol->getSymbolFamilyId()));
    return family && hasCertifiedStructuralSection(family);
}

}  // namespace trabeon
