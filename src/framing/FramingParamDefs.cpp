// The definitions of the framing parameters.

#include <algorithm>

#include "database/ADocument.h"
#include "database/ids/ParamId.h"
#include "database/parameters/ParamTable.h"
#include "families/instances/FamilyInstance.h"
#include "foundation/Resources.h"
#include "framing/StructFramUserData.h"
#include "trusses/TrussElement.h"

namespace trabeon {

namespace {

const ResourceTable kFramingParamTexts{
    {"String_Structural_StickViewTop", "Top of section"},
    {"String_Structural_StickViewCenter", "Center of section"},
    {"String_Structural_StickViewBottom", "Bottom of section"},
    {"String_Structural_StickViewLocLine", "Location line"},
    {"String_Structural_StructuralUsageAutomatic", "Automatic"},
    {"IDS_GIRDER", "Girder"},
    {"IDS_JOIST", "Joist"},
    {"IDS_PURLIN", "Purlin"},
    {"IDS_HORIZONTAL_BRACING", "Horizontal bracing"},
    {"IDS_VERTICAL_BRACING", "Vertical bracing"},
    {"IDS_KICKER_BRACING", "Kicker bracing"},
    {"IDS_TRUSS_WEB", "Truss web"},
    {"IDS_TRUSS_CHORD", "Truss chord"},
};

class ParamDefStructUsage : public ParamDefCombo {
public:
    static const PersistentClass<ParamDefStructUsage, ParamDefCombo> kClass;

    ParamDefStructUsage() : ParamDefCombo(ParamId::structuralUsage) {}

    StorageType getStorageType() const override { return StorageType::Integer; }
    bool canFilter() const override { return true; }

    /// Empty unless all are beams, or all braces.
    ComboChoiceList getChoiceList(const ADocument& doc, const Arr<ElementId>& elementIds) const override {
        std::optional<StructType> structType;
        bool anyIsDummy = false;
        bool allInTrusses = true;
        for (const ElementId id : elementIds) {
            const auto* instance = doc.get<FamilyInstance>(id);
            if (!instance || (structType && structType != instance->getStructType())) {
                return {};
            }
            structType = instance->getStructType();
            anyIsDummy = anyIsDummy || instance->isDummy();
            allInTrusses = allInTrusses && TrussElement::isTrussMember(*instance);
        }
        if (structType == StructType::Beam) {
            return beamChoices(anyIsDummy, allInTrusses);
        }
        return structType == StructType::Brace ? braceChoices(allInTrusses) : ComboChoiceList();
    }

    ComboChoiceList getChoiceListForFilter(const ADocument&) const override {
        ComboChoiceList choices = beamChoices(false, true);
        std::ranges::copy(braceChoices(true), std::back_inserter(choices));
        return choices;
    }

    std::optional<AString> getChoiceText(const ADocument&, const ParameterValue& value) const override {
        return loadString(resourceOf(value.asEnum<Usage>()));
    }

private:
    using Usage = StructuralInstanceUsage;

    static ComboChoiceList beamChoices(bool withAutomatic, bool withChord) {
        ComboChoiceList choices{Usage::Girder, Usage::HorizontalBracing, Usage::Joist, Usage::Other, Usage::Purlin};
        if (withAutomatic) {
            choices.insert(choices.begin(), Usage::Automatic);
        }
        if (withChord) {
            choices.push_back(Usage::TrussChord);
        }
        return choices;
    }

    static ComboChoiceList braceChoices(bool withWeb) {
        ComboChoiceList choices{Usage::Brace, Usage::KickerBracing};
        if (withWeb) {
            choices.push_back(Usage::TrussWeb);
        }
        choices.push_back(Usage::Other);
        return choices;
    }

    static const char* resourceOf(Usage usage) {
        switch (usage) {
            case Usage::Automatic: return "String_Structural_StructuralUsageAutomatic";
            case Usage::Girder: return "IDS_GIRDER";
            case Usage::Joist: return "IDS_JOIST";
            case Usage::Purlin: return "IDS_PURLIN";
            case Usage::HorizontalBracing: return "IDS_HORIZONTAL_BRACING";
            case Usage::Brace: return "IDS_VERTICAL_BRACING";
            case Usage::Other: return "IDS_OTHER";
            case Usage::KickerBracing: return "IDS_KICKER_BRACING";
            case Usage::TrussWeb: return "IDS_TRUSS_WEB";
            case Usage::TrussChord: return "IDS_TRUSS_CHORD";
            default: return "IDS_NONE";
        }
    }
};

const PersistentClass<ParamDefStructUsage, ParamDefCombo> ParamDefStructUsage::kClass{"ParamDefStructUsage"};

const ParamTableInit kFramingParams{[](ParamTable& table) {
    table.add<ParamDefStructUsage>();
    table.addCombo(ParamId::stickSymbolLocation,
                   {{StickSymbolLocation::Top, "String_Structural_StickViewTop"},
                    {StickSymbolLocation::Center, "String_Structural_StickViewCenter"},
                    {StickSymbolLocation::Bottom, "String_Structural_StickViewBottom"},
                    {StickSymbolLocation::LocationLine, "String_Structural_StickViewLocLine"}});
    table.addCombo(ParamId::structuralMaterialType, {});
    table.add<ParamDefValue>(ParamId::foundationTypeWidth, SpecTypeId::Length);
    table.add<ParamDefValue>(ParamId::foundationTypeLength, SpecTypeId::Length);
    table.add<ParamDefString>(ParamId::numberOfStuds);
    table.add<ParamDefString>(ParamId::camberSize);
}};

}  // namespace

}  // namespace trabeon
