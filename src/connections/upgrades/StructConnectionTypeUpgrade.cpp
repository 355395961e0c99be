/*
 * Turns the old coded connection kinds at both ends of columns and framing into
 * StructuralConnectionType elements. Symbols for the kinds are first gathered through the two
 * static setters; documentUpgrade then merges them, creates one type per old kind and keeps the
 * ids in m_newTypes. It asks for a visit of the elements, and singleElementUpgrade uses that map
 * to replace the old value at each end by a type id. The symbols must therefore be in place before
 * the document stage, and the types before the first member is visited.
 */
#include "connections/upgrades/StructConnectionTypeUpgrade.h"

#include "columns/StructColumnUserData.h"
#include "connections/StructConnectionTypeTracking.h"
#include "connections/StructuralConnectionType.h"
#include "database/ADocument.h"
#include "database/ids/CategoryId.h"
#include "database/upgrades/Upgrades.h"
#include "families/instances/FamilyInstance.h"
#include "foundation/Diagnostics.h"
#include "framing/StructFramUserData.h"

namespace trabeon {

namespace {

// One type is created for each kind listed. None is left out on purpose: having no entry in the
// map, it later turns into an invalid id.
constexpr std::array kOldConnectionKinds{OldConnectionKind::MomentFilled, OldConnectionKind::MomentNotFilled,
                                         OldConnectionKind::ColumnWeld, OldConnectionKind::ColumnWeldMoment,
                                         OldConnectionKind::ColumnPlate};

/// The parameter by which a very old family switches the connection of one end on.
struct OldConnectionSwitch {
    const char* paramName;
    OldConnectionKind kind;
};
using OldConnectionSwitches = std::array<OldConnectionSwitch, 2>;

// The index is the end of the member: end 0 reads the plate switch and end 1 the weld switch.
constexpr OldConnectionSwitches kOldColumnSwitches{
    {{"Plate Connection", OldConnectionKind::ColumnPlate}, {"Welded Connection", OldConnectionKind::ColumnWeld}}};
constexpr OldConnectionSwitches kOldFramingSwitches{{{"Moment Connection Start", OldConnectionKind::MomentFilled},
                                                     {"Moment Connection End", OldConnectionKind::MomentFilled}}};

// Does not fail on an unknown kind. The invalid id it returns means no symbol when types are
// created, and no connection when members are converted.
ElementId findIdOfKind(const Map<OldConnectionKind, ElementId>& ids, OldConnectionKind kind) {
    const auto found = ids.find(kind);
    return found == ids.end() ? kInvalidId : found->second;
}

// Finds the kind in one of two ways: by decoding the stored connection type, or, for very old
// families, from a yes/no parameter of the instance. A column whose "Welded Connection" is on
// gives ColumnWeld at end 1; switched off, it gives None.
template <class Data>
OldConnectionKind readOldConnectionKind(const Data& data, int end, const OldConnectionSwitch& oldSwitch) {
    if (data.fromProjectSettings()) {
        return ObsoleteStructConnectionType::decodeSCT(data.getConnectionType(end));
    }
    dbgWarn("Very old family", DebugSeverity::Low);
    const ElementId paramId = data.getUserDefinedParamId(oldSwitch.paramName);
    return data.getInstance().getParameterValue(paramId).asBool() ? oldSwitch.kind : OldConnectionKind::None;
}

template <class Data>
void convertEndConnections(FamilyInstance& member, const OldConnectionSwitches& switches,
                           const Map<OldConnectionKind, ElementId>& newTypes) {
    // A member without this user data is left unchanged. Each end is read before it is
    // overwritten, since the new id replaces the old coded value.
    if (Data* data = member.getUserData<Data>()) {
        for (const int end : {0, 1}) {
            data->setConnectionType(end, findIdOfKind(newTypes, readOldConnectionKind(*data, end, switches[end])));
        }
    }
}

// Naming FamilyInstance here is what makes the cast in singleElementUpgrade valid.
const NumberedUpgrade kStructConnectionTypeUpgrade{2327, stage<StructConnectionTypeUpgrade, FamilyInstance>()};

}  // namespace

// A later call for the same kind replaces the earlier symbol, whereas addSettingsConnectionSymbol
// keeps the first one.
void StructConnectionTypeUpgrade::setStructMgrConnectionSymbol(const ClassUpgradeContext& context,
                                                               OldConnectionKind kind, ElementId symbolId) {
    getDocumentUpgrader<StructConnectionTypeUpgrade>(context).m_managerSymbols[kind] = symbolId;
}

void StructConnectionTypeUpgrade::addSettingsConnectionSymbol(const ClassUpgradeContext& context,
                                                              OldConnectionKind kind, ElementId symbolId) {
    getDocumentUpgrader<StructConnectionTypeUpgrade>(context).m_settingsSymbols.emplace(kind, symbolId);
}

void StructConnectionTypeUpgrade::createStandardStructConnectionTypes(ADocument& doc) {
    createStructConnectionTypes(doc, {});
}

StructConnectionTypeUpgrade::IdsByKind StructConnectionTypeUpgrade::createStructConnectionTypes(
    ADocument& doc, const IdsByKind& symbols) {
    const auto* tracking = doc.getOrAddAppInfo<StructConnectionTypeTracking>();
    IdsByKind types;
    for (const OldConnectionKind kind : kOldConnectionKinds) {
        const StructuralConnectionApplyTo applyTo = ObsoleteStructConnectionType::getStructConnectionApplyTo(kind);
        ElementId symbolId = findIdOfKind(symbols, kind);
        // A symbol that is gone or does not suit must not cost the members their connections.
        if (!StructuralConnectionType::validFamilySymbolId(doc, applyTo, symbolId)) {
            symbolId = kInvalidId;
        }
        const AString name = ObsoleteStructConnectionType::getSCTName(kind);
        types[kind] = StructuralConnectionType::create(doc, applyTo, name, symbolId).getId();
    }
    // A mismatch with the five expected types is just reported; the types created are returned all
    // the same.
    if (tracking && tracking->getElemSet().size() != kOldConnectionKinds.size()) {
        dbgWarn("Wrong number of StructConnectionTypes in Tracking");
    }
    return types;
}

DocumentUpgradeControl StructConnectionTypeUpgrade::documentUpgrade(const DocumentUpgradeContext& context) {
    ADocument& doc = context.getDocument();
    // Converting a second time would take the members' types for unknown kinds, and clear them.
    if (!doc.getAll<StructuralConnectionType>().empty()) {
        return DocumentUpgradeControl::nothingToDo;
    }
    IdsByKind symbols = m_settingsSymbols;
    // Insert does not replace existing keys, so the symbol from the settings wins. If both maps
    // hold ColumnPlate, the manager's symbol for it is ignored; a kind found in the manager's map
    // alone is added.
    symbols.insert(m_managerSymbols.begin(), m_managerSymbols.end());
    m_newTypes = createStructConnectionTypes(doc, symbols);
    return DocumentUpgradeControl::visitElements;
}

DocumentUpgradeControl StructConnectionTypeUpgrade::singleElementUpgrade(const DocumentUpgradeContext&,
                                                                         Element& element) {
    auto& member = static_cast<FamilyInstance&>(element);
    // The category decides which user data and which switches apply. Family instances of other
    // categories pass through unchanged.
    if (member.getCategoryId() == CategoryId::structuralColumns) {
        convertEndConnections<StructColumnUserData>(member, kOldColumnSwitches, m_newTypes);
    } else if (member.getCategoryId() == CategoryId::structuralFraming) {
        convertEndConnections<StructFramUserData>(member, kOldFramingSwitches, m_newTypes);
    }
    return DocumentUpgradeControl::done;
}

}  // namespace trabeon
