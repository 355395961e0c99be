// The parameters that a connection shows: its approval, code check, symbol, the override of its type's parameters
// and the names of its members' types.

#include "connections/StructuralConnectionHandler.h"
#include "connections/StructuralConnectionHandlerTypeTracking.h"
#include "connections/StructuralConnectionUtil.h"
#include "database/ADocument.h"
#include "database/ids/CategoryId.h"
#include "database/ids/ParamId.h"
#include "database/parameters/ParamDefCombo.h"
#include "database/parameters/ParamTable.h"
#include "database/units/UnitTypes.h"
#include "foundation/DebugModes.h"
#include "foundation/Resources.h"
#include "steel/SteelElementCell.h"
#include "steel/SteelModelAccess.h"

namespace trabeon {

namespace {

const ResourceTable kCodeCheckingTexts{
    {"String_Structural_ConnectionCodeCheckingStatusNotCalculated", "Not calculated"},
    {"String_Structural_ConnectionCodeCheckingStatusOkChecked", "OK"},
    {"String_Structural_ConnectionCodeCheckingStatusCheckingFailed", "Failed"},
};

// Built by the lambda, which names each parameter's kind once; the read, write and modifiable
// rules for a single connection are in the methods below.
const ParamTableInit kConnectionHandlerParams{[](ParamTable& table) {
    table.add<ParamDefValue>(ParamId::connectionControlLength, SpecTypeId::Length, AllowedValues::Signed);
    // The numbers are the stored values: the getter casts the status enum to int and the setter
    // casts back, so the choices must keep the enum's order. A status of 2, for instance, shows
    // the text for "Failed". The strings are keys of kCodeCheckingTexts and have to match it
    // letter by letter.
    table.add<ParamDefComboStatic>(ParamId::connectionCodeCheckingStatus,
                                   Arr<ParamDefComboStatic::Choice>{
                                       {0, "String_Structural_ConnectionCodeCheckingStatusNotCalculated"},
                                       {1, "String_Structural_ConnectionCodeCheckingStatusOkChecked"},
                                       {2, "String_Structural_ConnectionCodeCheckingStatusCheckingFailed"},
                                   });
    // Offered for one selected connection at a time, unlike the type's button of the same kind
    // below, which sets no such limit.
    table.add<ParamDefButton>(ParamId::connectionDetailedParameters).setAllowMultipleElems(false);
    table.add<ParamDefInt>(ParamId::connectionInputCount).setReadOnly();
    table.add<ParamDefString>(ParamId::connectionInputElements).setReadOnly();
    table.add<ParamDefYesNo>(ParamId::connectionOverridesTypeParams);
    table.add<ParamDefButton>(ParamId::connectionTypeDetailedParameters);
    table.add<ParamDefButton>(ParamId::connectionTypeRanges);
}};

/// Where the type's provider checks connections, their status is the fabrication model's, not the user's.
bool providerChecksCode(const StructuralConnectionHandler& connection) {
    // The lookup goes by type and document and may yield null; a type without external information
    // counts as one whose provider does not check.
    const StructuralConnectionStyleExternalInfo* info =
        StructuralConnectionHandlerTypeTracking::getConnectionStyleExternalInfo(connection.getTypeId(),
                                                                                connection.getDocument());
    return info && info->codeChecking;
}

}  // namespace

// Adds to the list that Element fills and then prunes it, so the base call has to come first: the
// volume parameter removed at the end is looked for among what is already listed.
void StructuralConnectionHandler::listParams(Arr<ElementId>& ids) const {
    Element::listParams(ids);
    // The switch only governs listing; reading and writing the symbol parameter work without it.
    if (DebugModes::EnableStructuralConnectionHandlerSymbol) {
        ids.push_back(ParamId::connectionSymbol);
    }
    for (const ElementId id : {ParamId::connectionApprovalStatus, ParamId::connectionCodeCheckingStatus,
                               ParamId::connectionOverridesTypeParams, ParamId::connectionDetailedParameters,
                               ParamId::connectionInputElements}) {
        ids.push_back(id);
    }
    if (isGeneric() || isCustom()) {
        // Despite its name, the iterator points at the volume parameter. The test against end() is
        // needed because erasing end() is undefined behaviour, and the list need not contain a
        // volume.
        if (const auto phase = std::find(ids.begin(), ids.end(), ParamId::volume); phase != ids.end()) {
            ids.erase(phase);
        }
    }
}

// Answers the connection's own parameters from its fields, the fabrication model or a helper, and
// passes every other id on to Element.
ParameterValue StructuralConnectionHandler::getParameterValueImpl(ElementId paramId) const {
    if (paramId == ParamId::connectionSymbol) {
        return m_connectionSymbolId;
    }
    if (paramId == ParamId::connectionApprovalStatus) {
        return m_approvalStatus;
    }
    if (paramId == ParamId::connectionCodeCheckingStatus) {
        ISteelModelCallback* model = steelModelCallback();
        // Both conditions must hold. When the provider checks but no model callback is available,
        // the stored status is shown instead, while isParameterModifiableImpl still refuses edits,
        // as it asks only about the provider.
        if (providerChecksCode(*this) && model) {
            return model->getCodeCheckStatus(getDocument(), getId());
        }
        return static_cast<int>(m_codeCheckingStatus);
    }
    if (paramId == ParamId::connectionInputElements) {
        return StructuralConnectionUtil::getInputElementsTypeNames(getDocument(), getId());
    }
    if (paramId == ParamId::connectionOverridesTypeParams) {
        return m_overrideTypeParams ? 1 : 0;
    }
    return Element::getParameterValueImpl(paramId);
}

// Writes go through the setters rather than straight to the fields. The handled ids report Ok
// whatever the setter made of the value; only the ids left to Element can return another result.
Err StructuralConnectionHandler::setParameterValueImpl(ElementId paramId, const ParameterValue& value) {
    if (paramId == ParamId::connectionSymbol) {
        setConnectionSymbolId(value.asElementId());
    } else if (paramId == ParamId::connectionApprovalStatus) {
        setApprovalTypeId(value.asElementId());
    } else if (paramId == ParamId::connectionCodeCheckingStatus) {
        setCodeCheckingStatus(static_cast<StructuralConnectionCodeCheckingStatus>(value.asInteger()));
    } else if (paramId == ParamId::connectionOverridesTypeParams) {
        // A "yes" sticks only on a detailed connection that is no dummy. Setting 1 on a generic
        // one evaluates to false, so the override is stored as off and the call still returns Ok.
        setOverrideTypeParams(isDetailed() && !isDummy() && value.asInteger() != 0);
    } else {
        return Element::setParameterValueImpl(paramId, value);
    }
    return Err::Ok;
}

// The order of the tests matters: the first that returns decides, and only an id that passes them
// all is left to Element.
bool StructuralConnectionHandler::isParameterModifiableImpl(ElementId paramId) const {
    if (paramId == ParamId::connectionDetailedParameters) {
        // Without the override the parameters belong to the type, so the button is closed here,
        // except for modifier connections, which cannot switch the override on at all (see below).
        if (isDetailed() && !m_overrideTypeParams) {
            return getCategoryId() == CategoryId::modifierConnections;
        }
        // Reached with the override on or when the connection is not detailed. A steel cell on a
        // connection that is not custom opens the button at once, without asking Element.
        if (SteelElementCell::getSteelElementProperties(*this) && !isCustom()) {
            return true;
        }
        // What remains are custom connections and those without a steel cell. Any one of these
        // conditions closes the button; a detailed, supported one that meets none of them still
        // needs Element's consent.
        if (!isDetailed() || isDummy() ||
            !StructuralConnectionUtil::isConnectionTypeSupportedByAddon(getDocument(), m_typeId) ||
            isGatherixMember()) {
            return false;
        }
    }
    if (paramId == ParamId::connectionOverridesTypeParams &&
        (!isDetailed() || isDummy() || getCategoryId() == CategoryId::modifierConnections)) {
        return false;
    }
    // Uses the same test as the getter, so a status that comes from the model cannot be
    // overwritten by hand.
    if (paramId == ParamId::connectionCodeCheckingStatus && providerChecksCode(*this)) {
        return false;
    }
    return Element::isParameterModifiableImpl(paramId);
}

}  // namespace trabeon
