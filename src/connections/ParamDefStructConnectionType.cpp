// The parameters by which the user picks the connection type of a member's end.

#include <algorithm>

#include "connections/StructuralConnectionType.h"
#include "database/ADocument.h"
#include "database/ids/ParamId.h"
#include "database/parameters/ParamTable.h"
#include "foundation/DebugModes.h"
#include "foundation/Resources.h"
#include "foundation/StringUtil.h"

namespace trabeon {

namespace {

/// Offers no type, and then the document's types for one kind of end by name.
class ParamDefStructConnectionType : public ParamDefCombo {
public:
    static const PersistentClass<ParamDefStructConnectionType, ParamDefCombo> kClass;

    ParamDefStructConnectionType(ElementId paramId, StructuralConnectionApplyTo applyTo)
        : ParamDefCombo(paramId), m_applyTo(applyTo) {}

    StorageType getStorageType() const override { return StorageType::ElementId; }

    // Filters the document's types by `m_applyTo`, sorts them by name and returns their ids behind
    // a leading invalid id. `getChoiceText` turns that first entry into the text for none.
    ComboChoiceList getChoiceList(const ADocument& doc, const Arr<ElementId>&) const override {
        Arr<const StructuralConnectionType*> types;
        for (const ElementId id : StructuralConnectionType::getAllStructuralConnectionTypeIds(doc)) {
            if (const auto* type = doc.get<StructuralConnectionType>(id); type->getApplyTo() == m_applyTo) {
                types.push_back(type);
            }
        }
        // Names are compared by the alphanumeric rule, and the stable sort keeps types that
        // compare equal in the order in which the document lists them.
        std::ranges::stable_sort(types, [](const Element* a, const Element* b) {
            return StringUtil::compareAlphaNumericNames(a->getName(), b->getName()) < 0;
        });
        ComboChoiceList choices{kInvalidId};
        for (const StructuralConnectionType* type : types) {
            choices.emplace_back(type->getId());
        }
        return choices;
    }

    // An id that finds no connection type, be it the invalid one or that of a deleted type, reads
    // as none, so a text is given in each case.
    std::optional<AString> getChoiceText(const ADocument& doc, const ParameterValue& value) const override {
        const auto* type = doc.get<StructuralConnectionType>(value.asElementId());
        return type ? type->getName() : loadString("IDS_NONE");
    }

private:
    // Stored with the definition through the field list of `kClass`; a renamed member must keep
    // the stored name "m_applyTo" for saved data to match.
    StructuralConnectionApplyTo m_applyTo;
};

const PersistentClass<ParamDefStructConnectionType, ParamDefCombo> ParamDefStructConnectionType::kClass{
    "ParamDefStructConnectionType", Version{1}, {field("m_applyTo", &ParamDefStructConnectionType::m_applyTo)}};

const ParamTableInit kEndConnectionParams{[](ParamTable& table) {
    using enum StructuralConnectionApplyTo;
    // Start and end share one kind and so offer the same types, while the top and the base of a
    // column each have their own list.
    table.add<ParamDefStructConnectionType>(ParamId::startConnectionType, BeamsAndBraces);
    table.add<ParamDefStructConnectionType>(ParamId::endConnectionType, BeamsAndBraces);
    table.add<ParamDefStructConnectionType>(ParamId::topConnectionType, ColumnTop);
    table.add<ParamDefStructConnectionType>(ParamId::baseConnectionType, ColumnBase);
    // Read while the table is being filled, so switching the mode afterwards does not by itself
    // add or remove this parameter.
    if (DebugModes::EnableStructuralConnectionHandlerSymbol) {
        table.add<ParamDefStructConnectionType>(ParamId::connectionSymbol, Connection);
    }
}};

}  // namespace

}  // namespace trabeon
