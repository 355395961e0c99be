// The upgrades that give an old document its structural settings and their later values. See also "DetachAll.h".

#include "database/upgrades/Upgrades.h"
#include "settings/SettingsDefaults.h"
#include "settings/StructMgr.h"
#include "settings/StructuralSettings.h"

namespace trabeon {

namespace {

// The lookup also covers family documents, so settings that exist there are found and no second
// element is created.
void addSettingsIfMissing(ADocument& doc) {
    if (!StructuralSettings::getStructuralSettingsEvenIfInFamily(doc))
        StructuralSettings::createStructuralSettings(doc);
}

// Overwrites these values whatever they were, and does nothing in a document without settings.
// They equal the initial values of the matching fields in DetachAll, so a change in one place
// alone would make the two disagree.
void setAnalyticalDefaults(ADocument& doc) {
    StructuralSettings* settings = StructuralSettings::getStructuralSettingsEvenIfInFamily(doc);
    if (!settings)
        return;
    settings->setAnalyticalModelSupportDistanceTolerance(SettingsDefaults::tolerance);
    settings->setAnalyticalModelDiscrepancyTolerance(SettingsDefaults::discrepancyTolerance);
    settings->setAnalyticalModelAutoCheckMemberSupports(false);
    settings->setAnalyticalModelAutoCheckConsistency(false);
    settings->setAnalyticalModelCheckCircularReferences(true);
    settings->setAnalyticalModelCheckDiscrepancy(true);
    settings->setAnalyticalModelCheckSupportDistance(true);
    settings->setAnalyticalModelCheckBeamSlabDistance(true);
    settings->setAnalyticalModelCheckInstability(true);
    settings->setAnalyticalModelCheckAdjustment(true);
}

// Scaling stays off, so that the loads of an old document look as they did.
void initializeScaledLoadsIntensity(ADocument& doc) {
    // Uses the plain lookup, not the EvenIfInFamily one of the two functions above.
    if (StructuralSettings* settings = StructuralSettings::getStructuralSettings(doc)) {
        // Initialization comes first, so the switch ends up off whatever this call leaves in it.
        settings->initLoadsDisplayScaling();
        settings->setUseLoadsDisplayScaling(false);
    }
}

// The same number is the lower end of the range in which DetachAll takes values from the record.
const NumberedUpgrade kAddStructMgr{980, stage<AppInfoCreatingUpgrade<StructMgr>>()};
const NumberedUpgrade kAddSettings{1001, onDocument(addSettingsIfMissing)};
const NumberedUpgrade kSetAnalyticalDefaults{1447, onDocument(setAnalyticalDefaults)};
// Registers an id alone, with no action to run.
const ObsoleteUpgrade kFormerSettingsUpgrade{"A471337B-8780-4BD7-ADAE-BED270034F3A"};
const NamedUpgrade kInitializeScaledLoads{
    {"InitializeScaledLoadsIntensity", ReleaseVersion{16}, "35333231-A7A8-41C4-ABE3-EE1A774B5507"},
    onDocument(initializeScaledLoadsIntensity)};

}  // namespace

}  // namespace trabeon
