// Which parameters of a family type hold which fields of a section, for each catalogue shape and for each general
// outline. The certified read, the writers and the general shape of a catalogue shape all go by these rows.
#pragma once

#include <span>

#include "families/sections/StructuralSection.h"
#include "shared/Trabeon.h"

namespace trabeon {

/// A field of a shape, by its stored name, and the type parameter that holds it.
struct SectionParamRow {
    const char* field;
    ElementId paramId;
};

struct CertifiedShapeRow {
    StructuralSectionShape shape;
    StructuralSectionGeneralShape generalShape;
    const ARuntimeClass& shapeClass;
    /// Written first, then the centroid and the properties, then the extras.
    Arr<SectionParamRow> dimensions;
    Arr<SectionParamRow> extras;
    /// Read into the section, never written back.
    Arr<SectionParamRow> readOnlyExtras = {};
};

struct GeneralShapeRow {
    StructuralSectionGeneralShape generalShape;
    const ARuntimeClass& shapeClass;
    Arr<SectionParamRow> fields;
};

namespace SectionCatalogue {

/// Reported for a shape that has a value but no class.
inline constexpr char kShapeEnumExtended[] =
    "StructuralSectionShape::Enum was extended. Someone who extend enum should extend above switch structure";

/// The centroid offsets, which every shape has.
std::span<const SectionParamRow> centroidRows();
/// The parameters of the fifteen properties, in the order in which a section takes them.
std::span<const ElementId> analysisParamIds();
/// Null for a shape without a class: -1, 0, 1, 3, 4 and values outside the enumeration.
const CertifiedShapeRow* findShapeRow(StructuralSectionShape shape);
/// Null for general shapes 0, 11 and 12, which are never written.
const GeneralShapeRow* findGeneralShapeRow(StructuralSectionGeneralShape generalShape);
/// Whether a certified read fails without it.
bool isRequired(ElementId paramId);

/// The double field of that stored name; null when the section has none.
double* findField(StructuralSection& section, std::string_view field);
double readField(const StructuralSection& section, std::string_view field);

}  // namespace SectionCatalogue

}  // namespace trabeon
