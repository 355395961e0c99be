// Collects what the `StructMgr` of an old file stores, and moves it into the structural settings.
#pragma once

#include <optional>

#include "database/upgrades/DocumentUpgrader.h"
#include "settings/SettingsDefaults.h"
#include "settings/StructuralSettings.h"

namespace trabeon {

// StructMgr is a friend, so it can reach the private fields below. Each field starts with the
// value that moveValuesTo will write if nothing replaces it, so these initial values are
// effectively the defaults for a record that lacks an entry.
class DetachAll : public DocumentUpgrader {
public:
    DocumentUpgradeControl documentUpgrade(const DocumentUpgradeContext& context) override;

private:
    friend class StructMgr;

    StructuralSettings& findOrCreateSettings(ADocument& doc) const;
    // Expects the caller to have checked that the number lies in the range; here it only decides
    // the unit.
    void moveValuesTo(StructuralSettings& settings, int storedUpgradeNumber) const;

    IdSet m_hiddenLevelIds;
    // A stored value of these two may be in an older unit; a default never is.
    std::optional<double> m_parallelBraceOffset;
    // Empty means that nothing was stored, and the default in feet is then used without
    // conversion.
    std::optional<double> m_symbolicCutback;
    double m_analyticalModelSnapDistance = SettingsDefaults::tolerance;
    double m_columnCutback = SettingsDefaults::columnCutback;
    double m_toleranceSupport = SettingsDefaults::tolerance;
    double m_toleranceDiscrepancy = SettingsDefaults::discrepancyTolerance;
    double m_toleranceAutofixXY = SettingsDefaults::tolerance;
    double m_toleranceAutofixZ = SettingsDefaults::tolerance;
    double m_bcSpacing = SettingsDefaults::boundaryConditionSpacing;
    BracePlanRepresentation m_braceReprType = BracePlanRepresentation::ParallelLine;
    // Used only when the document has no registered settings element.
    ElementId m_structSettingsElemId;
    ElementId m_braceAbove;
    ElementId m_braceBelow;
    ElementId m_kickerBrace;
    ElementId m_bcFixedFamilyId;
    ElementId m_bcPinnedFamilyId;
    ElementId m_bcRollerFamilyId;
    ElementId m_bcUserFamilyId;
    bool m_showBraceAbove = false;
    bool m_showBraceBelow = false;
    // This and the next check start off and the six after them on, the same values that
    // setAnalyticalDefaults writes in the settings upgrades.
    bool m_autoSupport = false;
    bool m_autoConsistency = false;
    bool m_supportCycle = true;
    bool m_consistencyDiscrepancy = true;
    bool m_consistencyGap = true;
    bool m_consistencyBeamSlab = true;
    bool m_consistencyInstability = true;
    bool m_enableAnalyticalModelDistance = true;
};

}  // namespace trabeon
