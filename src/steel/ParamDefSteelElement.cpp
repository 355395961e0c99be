/*
 * Defines parameters whose choices and texts come from the steel fabrication model's library. A
 * static table pairs parameter numbers with the library's catalogue types, and an initializer
 * registers one definition for each pair. To list choices, element ids or picks are first turned
 * into object ids of the model, and choicesFor then asks the library for integer or text keys
 * according to the storage type. The public methods test that there is a library before they use
 * it; choicesFor relies on that test.
 */
#include "steel/ParamDefSteelElement.h"

#include <algorithm>

#include "database/ADocument.h"
#include "database/ids/ParamId.h"
#include "database/parameters/ParamTable.h"
#include "essentials/steel/SteelModelManager.h"
#include "essentials/steel/SteelSubelementFactory.h"
#include "essentials/steel/SubelementItems.h"
#include "graphics/Pick.h"
#include "steel/SteelElementCell.h"

namespace trabeon {

const PersistentClass<ParamDefSteelElement, ParamDefCombo> ParamDefSteelElement::kClass{"ParamDefSteelElement",
                                                                                        Version{1}};

namespace {

/// The model's catalogue of each parameter.
const struct {
    // Passed to ParamId::steelProperty to make the parameter's id.
    int number;
    // Cast to SteelElementParamType. The two numbers run independently: parameter 8 reads
    // catalogue 3, and parameter 7 reads catalogue 2.
    int type;
} kSteelParams[] = {
    {5, 0},   {6, 1},   {8, 3},   {7, 2},   {9, 4},   {10, 6},  {11, 7},   {13, 9},   {12, 8},  {14, 10},
    {15, 11}, {16, 12}, {17, 14}, {18, 13}, {31, 15}, {34, 16}, {38, 17},  {39, 18},  {43, 19}, {46, 20},
    {47, 21}, {62, 22}, {67, 23}, {73, 24}, {78, 25}, {87, 26}, {122, 27}, {130, 30},
};

const ParamTableInit kSteelElementParams{[](ParamTable& table) {
    for (const auto& [number, type] : kSteelParams) {
        table.add<ParamDefSteelElement>(ParamId::steelProperty(number), static_cast<SteelElementParamType>(type));
    }
}};

/// The model's catalogues whose keys are integers, such as bolt diameters; the keys of all others are texts.
constexpr int kIntegerKeyedTypes[] = {15, 16, 17, 18, 19, 20, 21, 22, 23, 25, 26, 27, 30};

ISteelModelLibrary* library() {
    return SteelModelManager::getInstance().getExtModelLibrary();
}

/// The catalogue and the links record take the document for writing, and only read it here.
ADocument& readOnly(const ADocument& doc) {
    return const_cast<ADocument&>(doc);
}

/// The object of the part that a pick names, or of its whole element; nothing for a part that is gone.
std::optional<GUIDvalue> objectOfPick(const ADocument& doc, const Pick& pick) {
    if (pick.isWholeElement()) {
        // A whole element gives its external id without a look at its cell here, so this branch
        // has a result even for an element without a steel part.
        return SteelElementCell::getExternalId(&readOnly(doc), pick.getElementId());
    }
    const Element* element = doc.getElement(pick.getElementId());
    const SteelElementCell* cell = element ? SteelElementCell::getSteelElementProperties(*element) : nullptr;
    SteelSubelementFactory* factory = SteelSubelementFactory::getFactory();
    if (!cell || !factory) {
        return std::nullopt;
    }
    // The factory gives -1 for a pick that names none of the parts it knows.
    const int key = factory->getSubelementKey(cell, &pick);
    const SubelementItem* part = key == -1 ? nullptr : factory->getSubelementItem(cell, key);
    if (!part) {
        return std::nullopt;
    }
    return part->getUniqueId();
}

}  // namespace

StorageType ParamDefSteelElement::getStorageType() const {
    // The list holds catalogue types, not parameter numbers. Type 15, of parameter 31, is listed
    // and has integer keys; type 24, of parameter 73, falls in a gap of the list and has text
    // keys.
    const bool integerKeys = std::ranges::count(kIntegerKeyedTypes, static_cast<int>(m_type)) > 0;
    return integerKeys ? StorageType::Integer : StorageType::String;
}

ComboChoiceList ParamDefSteelElement::choicesFor(const ADocument& doc, const Arr<GUIDvalue>& objects) const {
    ComboChoiceList choices;
    ADocument& document = readOnly(doc);
    if (getStorageType() == StorageType::Integer) {
        // The library is dereferenced without a test, so a caller must have found it present. The
        // kind of key asked for has to match getStorageType, since the choices become values of
        // this parameter.
        for (const int key : library()->getIntKeys(m_type, document, objects)) {
            choices.emplace_back(key);
        }
    } else {
        for (const AString& key : library()->getKeys(m_type, document, objects)) {
            choices.emplace_back(key);
        }
    }
    return choices;
}

ComboChoiceList ParamDefSteelElement::getChoiceList(const ADocument& doc, const Arr<ElementId>& elementIds) const {
    if (!library()) {
        return {};
    }
    Arr<GUIDvalue> objects;
    for (const ElementId id : elementIds) {
        // Each id adds an entry, whatever getExternalId answers, unlike the variant for parts,
        // which leaves out picks without an object.
        objects.push_back(SteelElementCell::getExternalId(&readOnly(doc), id));
    }
    return choicesFor(doc, objects);
}

ComboChoiceList ParamDefSteelElement::getChoiceListForParts(const ADocument& doc, const Arr<Pick>& picks) const {
    if (!library()) {
        return {};
    }
    Arr<GUIDvalue> objects;
    for (const Pick& pick : picks) {
        if (const auto object = objectOfPick(doc, pick)) {
            objects.push_back(*object);
        }
    }
    return choicesFor(doc, objects);
}

std::optional<AString> ParamDefSteelElement::getChoiceText(const ADocument& /*doc*/,
                                                           const ParameterValue& value) const {
    ISteelModelLibrary* catalogue = library();
    if (!catalogue) {
        return std::nullopt;
    }
    // The value's own kind picks the overload, not the storage type of the parameter.
    return value.isInteger() ? catalogue->getParamDescription(m_type, value.asInteger())
                             : catalogue->getParamDescription(m_type, value.asString());
}

bool ParamDefSteelElement::choiceListDependsOnOtherParameters() const {
    // These are parameter numbers, compared as ids, and not the catalogue types used above.
    static const IdSet kDependent{ParamId::steelProperty(6),  ParamId::steelProperty(8),  ParamId::steelProperty(7),
                                  ParamId::steelProperty(11), ParamId::steelProperty(13), ParamId::steelProperty(12),
                                  ParamId::steelProperty(17), ParamId::steelProperty(15), ParamId::steelProperty(16),
                                  ParamId::steelProperty(19)};
    return kDependent.contains(getId());
}

}  // namespace trabeon
