/*
 * Brings the values of an old file's record into the document's structural settings. The upgrade
 * first makes sure that a settings element exists, then copies the collected fields into it if the
 * file's stored upgrade number says that the record counts. The copy goes through the settings'
 * own setters, so their checks and notices apply here too.
 */
#include "settings/upgrades/DetachAll.h"

#include "database/upgrades/Upgrades.h"

namespace trabeon {

namespace {

// The files whose record holds the values that count.
constexpr int kFirstWithValuesInRecord = 980;
// Both ends are included: a file stored at 980 or 1654 has its values moved, one at 979 or 1655
// does not.
constexpr int kLastWithValuesInRecord = 1654;
/// Before this the brace offset and the cutback were stored in inches.
constexpr int kFirstWithSheetLengthsInFeet = 1309;

const NumberedUpgrade kMoveRecordIntoSettings{2444, stage<DetachAll>()};

}  // namespace

DocumentUpgradeControl DetachAll::documentUpgrade(const DocumentUpgradeContext& context) {
    // Runs for files outside the range as well, so that they also end up with a settings element,
    // though no values are copied into it.
    StructuralSettings& settings = findOrCreateSettings(context.getDocument());
    const int stored = context.getStoredUpgradeNumber();
    if (stored >= kFirstWithValuesInRecord && stored <= kLastWithValuesInRecord)
        moveValuesTo(settings, stored);
    return DocumentUpgradeControl::done;
}

// The order matters: a registered element wins, then the one that the old record names, and a new
// one is created only when both are absent. Creating sooner could leave a document with two.
StructuralSettings& DetachAll::findOrCreateSettings(ADocument& doc) const {
    if (StructuralSettings* registered = StructuralSettings::getStructuralSettingsEvenIfInFamily(doc))
        return *registered;
    if (auto* named = doc.get<StructuralSettings>(m_structSettingsElemId)) {
        // Found by its stored id only, so it is registered here for later lookups to find it.
        StructuralSettings::registerStructuralSettings(doc, named->getId());
        return *named;
    }
    return StructuralSettings::createStructuralSettings(doc);
}

void DetachAll::moveValuesTo(StructuralSettings& settings, int storedUpgradeNumber) const {
    // With a stored offset of 6, a file at 1200 gives 6 / 12 = 0.5 feet, while a file at 1309
    // keeps 6. The defaults are already in feet and are not divided.
    const double unitsPerFoot = storedUpgradeNumber < kFirstWithSheetLengthsInFeet ? 12 : 1;
    const double braceOffset =
        m_parallelBraceOffset ? *m_parallelBraceOffset / unitsPerFoot : SettingsDefaults::parallelBraceOffset;
    const double cutback = m_symbolicCutback ? *m_symbolicCutback / unitsPerFoot : SettingsDefaults::symbolicCutback;

    if (settings.getHiddenLevelIds() != m_hiddenLevelIds)
        settings.getHiddenLevelIdsForWrite() = m_hiddenLevelIds;
    settings.setBraceParallelLineOffset(braceOffset);
    settings.setSymbolicCutbackForBeamAndTruss(cutback);
    // The record has one cutback for beams, trusses and braces, so it fills both settings.
    settings.setSymbolicCutbackForBrace(cutback);
    settings.setAnalyticalLinkAutofixTolerance(m_analyticalModelSnapDistance);
    settings.setSymbolicCutbackForColumn(m_columnCutback);
    settings.setAnalyticalModelSupportDistanceTolerance(m_toleranceSupport);
    settings.setAnalyticalModelDiscrepancyTolerance(m_toleranceDiscrepancy);
    // This setter and the next may also notify the analytical tracking, each when its value
    // changes.
    settings.setAnalyticalModelHorizontalAutofixTolerance(m_toleranceAutofixXY);
    settings.setAnalyticalModelVerticalAutofixTolerance(m_toleranceAutofixZ);
    settings.setBoundaryConditionAreaAndLineSymbolSpacing(m_bcSpacing);
    settings.setBracePlanRepresentation(m_braceReprType);
    settings.setBraceAboveSymbol(m_braceAbove);
    settings.setBraceBelowSymbol(m_braceBelow);
    settings.setKickerBraceSymbol(m_kickerBrace);
    settings.setBoundaryConditionFamilySymbolFixed(m_bcFixedFamilyId);
    settings.setBoundaryConditionFamilySymbolPinned(m_bcPinnedFamilyId);
    settings.setBoundaryConditionFamilySymbolRoller(m_bcRollerFamilyId);
    settings.setBoundaryConditionFamilySymbolUserDefined(m_bcUserFamilyId);
    settings.setShowBraceAbove(m_showBraceAbove);
    settings.setShowBraceBelow(m_showBraceBelow);
    settings.setAnalyticalModelAutoCheckMemberSupports(m_autoSupport);
    settings.setAnalyticalModelAutoCheckConsistency(m_autoConsistency);
    settings.setAnalyticalModelCheckCircularReferences(m_supportCycle);
    settings.setAnalyticalModelCheckDiscrepancy(m_consistencyDiscrepancy);
    settings.setAnalyticalModelCheckSupportDistance(m_consistencyGap);
    settings.setAnalyticalModelCheckBeamSlabDistance(m_consistencyBeamSlab);
    settings.setAnalyticalModelCheckInstability(m_consistencyInstability);
    settings.setAnalyticalModelCheckAdjustment(m_enableAnalyticalModelDistance);
}

}  // namespace trabeon
