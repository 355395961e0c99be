/*
 * Offers the values of a combo parameter according to the kinds of member that are selected. Each
 * element is reduced to one bit, the bits are joined into a mask, and the mask is matched as a
 * whole against the combinations that have choices. A filter has no selection, so it gets the full
 * table of values instead. The same table leads from a stored value to its resource name and so to
 * the text shown.
 */
#include "analytical/cells/ParamDefAnalyzesAs.h"

#include "analysis/AnalyticalModel.h"
#include "building/floors/Floor.h"
#include "building/foundations/WallFoundation.h"
#include "building/walls/VWall.h"
#include "database/ADocument.h"
#include "families/instances/FamilyInstance.h"
#include "foundation/Resources.h"

namespace trabeon {
namespace {

// The names must stay the same as those in kAnalyzesAsValues, which looks its texts up by them.
const ResourceTable kAnalyzesAsTexts{
    {"String_Structural_AnalyzesAsHanger", "Hanger"},
    {"String_Structural_AnalyzesAsGravity", "Gravity"},
    {"String_Structural_AnalyzesAsLateral", "Lateral"},
    {"String_Structural_AnalyzesAsSlabOneWay", "Slab - One Way"},
    {"String_Structural_AnalyzesAsMat", "Mat"},
    {"String_Structural_AnalyzesAsSlabOnGrade", "Slab on Grade"},
    {"String_Structural_AnalyzesAsNotForAnalysis", "Not for Analysis"},
    {"String_Structural_AnalyzesAsSlabTwoWay", "Slab - Two Way"},
    {"String_Structural_AnalyzesAsGravityLateral", "Gravity and Lateral"},
};

/// In the order in which a filter offers them.
constexpr std::pair<AnalyzesAsType, const char*> kAnalyzesAsValues[] = {
    {AnalyzesAsType::OneWaySlab, "String_Structural_AnalyzesAsSlabOneWay"},
    {AnalyzesAsType::TwoWaySlab, "String_Structural_AnalyzesAsSlabTwoWay"},
    {AnalyzesAsType::Mat, "String_Structural_AnalyzesAsMat"},
    {AnalyzesAsType::SlabOnGrade, "String_Structural_AnalyzesAsSlabOnGrade"},
    {AnalyzesAsType::Hanger, "String_Structural_AnalyzesAsHanger"},
    {AnalyzesAsType::Gravity, "String_Structural_AnalyzesAsGravity"},
    {AnalyzesAsType::Lateral, "String_Structural_AnalyzesAsLateral"},
    {AnalyzesAsType::NotForAnalysis, "String_Structural_AnalyzesAsNotForAnalysis"},
    {AnalyzesAsType::GravityAndLateral, "String_Structural_AnalyzesAsGravityLateral"},
};

// Powers of two, so that a mixed selection keeps every kind apart: a foundation slab and a footing
// give 2 | 32 = 34.
enum SelectedKind {
    kSlab = 1,
    kFoundationSlab = 2,
    kColumn = 4,
    kBeam = 8,
    kBrace = 16,
    kFooting = 32,
    kWall = 64,
    kOther = 128
};

SelectedKind selectedKindOf(const Element* element) {
    // The parent is taken first, so that an analytical model is judged by the member it belongs
    // to. A null member fails every cast and ends up as kOther.
    const Element* member = AnalyticalModel::getAnalyticalModelParent(element);
    if (const auto* floor = dynamic_cast<const Floor*>(member)) {
        return floor->getIsFooting() ? kFoundationSlab : kSlab;
    }
    if (const auto* instance = dynamic_cast<const FamilyInstance*>(member)) {
        const StructType type = instance->getStructType();
        return type == StructType::Column    ? kColumn
               : type == StructType::Beam    ? kBeam
               : type == StructType::Brace   ? kBrace
               : type == StructType::Footing ? kFooting
                                             : kOther;
    }
    return dynamic_cast<const WallFoundation*>(member) ? kFooting : dynamic_cast<const VWall*>(member) ? kWall : kOther;
}

}  // namespace

const PersistentClass<ParamDefAnalyzesAs, ParamDefCombo> ParamDefAnalyzesAs::kClass{"ParamDefAnalyzesAs"};

ComboChoiceList ParamDefAnalyzesAs::getChoiceList(const ADocument& doc, const Arr<ElementId>& elementIds) const {
    int kinds = 0;
    for (const ElementId id : elementIds) {
        kinds |= selectedKindOf(doc.getElement(id));
    }
    using enum AnalyzesAsType;
    // The mask has to match a case exactly. Two beams give 8, like one; a beam and a column give
    // 12 and lose Hanger, which beams do not offer. With an element of kind kOther added the mask
    // is 140, which reaches the default and yields no choices, as does an empty selection with
    // mask 0.
    switch (kinds) {
        case kSlab: return {OneWaySlab, TwoWaySlab};
        case kFoundationSlab: return {Mat, SlabOnGrade};
        case kFooting:
        case kFooting | kFoundationSlab: return {Mat};
        case kColumn: return {Hanger, Gravity, Lateral};
        case kBeam:
        case kBeam | kColumn: return {Gravity, Lateral};
        case kBrace:
        case kBrace | kColumn:
        case kBrace | kBeam:
        case kBrace | kBeam | kColumn: return {Lateral};
        case kWall: return {GravityAndLateral, Gravity, Lateral};
        default: return {};
    }
}

ComboChoiceList ParamDefAnalyzesAs::getChoiceListForFilter(const ADocument&) const {
    ComboChoiceList choices;
    for (const auto& [value, resourceName] : kAnalyzesAsValues) {
        choices.push_back(value);
    }
    return choices;
}

std::optional<AString> ParamDefAnalyzesAs::getChoiceText(const ADocument&, const ParameterValue& value) const {
    for (const auto& [known, resourceName] : kAnalyzesAsValues) {
        if (value == known) {
            return loadString(resourceName);
        }
    }
    // A value that the table lacks still gets a text, so the result is never empty.
    return loadString("IDS_NONE");
}

}  // namespace trabeon
