/*
 * Takes the values that old files stored in StructMgr and passes them on, since the class has no
 * members left to hold them. The connection symbols go to StructConnectionTypeUpgrade together
 * with their OldConnectionKind, and the other values go to the DetachAll upgrader of the document
 * being read. Apart from that the class does one job at run time: when an element turns transient,
 * it tells the loads module or clears the wall's analytical curves, and then lets the base class
 * act.
 */
#include "settings/StructMgr.h"

#include "building/walls/VWall.h"
#include "connections/upgrades/StructConnectionTypeUpgrade.h"
#include "database/ADocument.h"
#include "database/modules/DLLAccess_LoadwiseDB.h"
#include "families/instances/FamilyInstance.h"
#include "settings/upgrades/DetachAll.h"

namespace trabeon {

namespace {

// The handler runs after this function has returned, so it captures the kind by value. Its
// StructMgr parameter has no name because nothing is written to that object.
auto oldManagerSymbol(const char* name, OldConnectionKind kind) {
    return detachedField<ElementId>(name, [kind](StructMgr&, ElementId symbolId, const ClassUpgradeContext& context) {
        StructConnectionTypeUpgrade::setStructMgrConnectionSymbol(context, kind, symbolId);
    });
}

// Value is deduced from the member pointer, so the type read from the file follows the type of the
// DetachAll member. Changing that member's type also changes what is expected of old files.
template <class Value>
auto oldSetting(const char* name, Value DetachAll::*member) {
    return detachedField<Value>(name, [member](StructMgr&, Value value, const ClassUpgradeContext& context) {
        getDocumentUpgrader<DetachAll>(context).*member = std::move(value);
    });
}

}  // namespace

// The strings are the names under which old files hold the values, so they must stay as they are
// even if a DetachAll member is renamed. Two members of the same type can be swapped here without
// a compile error, and each value would then land in the wrong setting.
const PersistentClass<StructMgr, AppInfo> StructMgr::kClass{
    "StructMgr",
    Version{19},
    {
        oldManagerSymbol("m_momentConnectionFilled", OldConnectionKind::MomentFilled),
        oldManagerSymbol("m_momentConnectionNotFilled", OldConnectionKind::MomentNotFilled),
        oldManagerSymbol("m_columnPlate", OldConnectionKind::ColumnPlate),
        oldManagerSymbol("m_columnWeld", OldConnectionKind::ColumnWeld),
        oldManagerSymbol("m_columnWeldMoment", OldConnectionKind::ColumnWeldMoment),
        oldSetting("m_hiddenLevelIds", &DetachAll::m_hiddenLevelIds),
        oldSetting("m_parallelBraceOffset", &DetachAll::m_parallelBraceOffset),
        oldSetting("m_symbolicCutback", &DetachAll::m_symbolicCutback),
        oldSetting("m_analyticalModelSnapDistance", &DetachAll::m_analyticalModelSnapDistance),
        oldSetting("m_columnCutback", &DetachAll::m_columnCutback),
        oldSetting("m_toleranceSupport", &DetachAll::m_toleranceSupport),
        oldSetting("m_toleranceDiscrepancy", &DetachAll::m_toleranceDiscrepancy),
        oldSetting("m_toleranceAutofixXY", &DetachAll::m_toleranceAutofixXY),
        oldSetting("m_toleranceAutofixZ", &DetachAll::m_toleranceAutofixZ),
        oldSetting("m_bcSpacing", &DetachAll::m_bcSpacing),
        oldSetting("m_braceReprType", &DetachAll::m_braceReprType),
        oldSetting("m_structSettingsElemId", &DetachAll::m_structSettingsElemId),
        oldSetting("m_braceAbove", &DetachAll::m_braceAbove),
        oldSetting("m_braceBelow", &DetachAll::m_braceBelow),
        oldSetting("m_kickerBrace", &DetachAll::m_kickerBrace),
        oldSetting("m_bcFixedFamilyId", &DetachAll::m_bcFixedFamilyId),
        oldSetting("m_bcPinnedFamilyId", &DetachAll::m_bcPinnedFamilyId),
        oldSetting("m_bcRollerFamilyId", &DetachAll::m_bcRollerFamilyId),
        oldSetting("m_bcUserFamilyId", &DetachAll::m_bcUserFamilyId),
        oldSetting("m_showBraceAbove", &DetachAll::m_showBraceAbove),
        oldSetting("m_showBraceBelow", &DetachAll::m_showBraceBelow),
        oldSetting("m_autoSupport", &DetachAll::m_autoSupport),
        oldSetting("m_autoConsistency", &DetachAll::m_autoConsistency),
        oldSetting("m_supportCycle", &DetachAll::m_supportCycle),
        oldSetting("m_consistencyDiscrepancy", &DetachAll::m_consistencyDiscrepancy),
        oldSetting("m_consistencyGap", &DetachAll::m_consistencyGap),
        oldSetting("m_consistencyBeamSlab", &DetachAll::m_consistencyBeamSlab),
        oldSetting("m_consistencyInstability", &DetachAll::m_consistencyInstability),
        oldSetting("m_enableAnalyticalModelDistance", &DetachAll::m_enableAnalyticalModelDistance),
    }};

void StructMgr::onElementTurningTransient(ElementId id) {
    auto* instance = getDocument().get<FamilyInstance>(id);
    // The module is tested before getInstance() is called, so without it the instance is simply
    // passed over.
    if (instance && instance->getStructType() != StructType::NonStructural && DLLAccess_LoadwiseDB::isLoaded()) {
        DLLAccess_LoadwiseDB::getInstance().onInstanceTurningTransient(*instance);
    }
    auto* wall = getDocument().get<VWall>(id);
    // The getter for writing is reached only for a structural wall that already has this data.
    if (wall && wall->isStructural() && wall->getHostObjStructUserData()) {
        wall->getHostObjStructUserDataForWrite()->clearAnalyticalCurves();
    }
    AppInfo::onElementTurningTransient(id);
}

}  // namespace trabeon
