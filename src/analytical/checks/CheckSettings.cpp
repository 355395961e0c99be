/*
 * Reads the switches and tolerances of the analytical checks from the structural settings of a
 * document. The functions go through readSetting(), which supplies the fallback when there are no
 * settings, so callers need no null test. Nothing is cached, and a changed setting takes effect at
 * the next call.
 */
#include "analytical/checks/CheckSettings.h"

#include "geometry/Tolerances.h"
#include "settings/StructuralSettings.h"

namespace trabeon::AnalyticalUtil {
namespace {

// Value is deduced from the getter and from the fallback, and the two must agree exactly: a bool
// getter goes with false, a double getter with kEpsilon.
template <class Value>
Value readSetting(const ADocument& doc, Value (StructuralSettings::*getter)() const, Value withoutSettings) {
    const StructuralSettings* settings = StructuralSettings::getStructuralSettingsEvenIfInFamily(doc);
    return settings ? (settings->*getter)() : withoutSettings;
}

double readNonZeroTolerance(const ADocument& doc, double (StructuralSettings::*getter)() const) {
    const double tolerance = readSetting(doc, getter, kEpsilon);
    // A stored 0.0 becomes kEpsilon, while a value clear of zero, say 0.5, is returned as it is.
    return almostZero(tolerance) ? kEpsilon : tolerance;
}

}  // namespace

bool automaticSupportEnabled(const ADocument& doc) {
    return readSetting(doc, &StructuralSettings::getAnalyticalModelAutoCheckMemberSupports, false);
}

bool automaticConsistencyEnabled(const ADocument& doc) {
    return readSetting(doc, &StructuralSettings::getAnalyticalModelAutoCheckConsistency, false);
}

bool isSupportChainEnabled(const ADocument& doc) {
    return readSetting(doc, &StructuralSettings::getAnalyticalModelCheckCircularReferences, false);
}

bool isPhysicalAnalyticalEnabled(const ADocument& doc) {
    return readSetting(doc, &StructuralSettings::getAnalyticalModelCheckDiscrepancy, false);
}

bool isGapEnabled(const ADocument& doc) {
    return readSetting(doc, &StructuralSettings::getAnalyticalModelCheckSupportDistance, false);
}

bool isSlabBeamCheckEnabled(const ADocument& doc) {
    return readSetting(doc, &StructuralSettings::getAnalyticalModelCheckBeamSlabDistance, false);
}

bool isInstabilityEnabled(const ADocument& doc) {
    return readSetting(doc, &StructuralSettings::getAnalyticalModelCheckInstability, false);
}

bool isAdjustmentWarningEnabled(const ADocument& doc) {
    return readSetting(doc, &StructuralSettings::getAnalyticalModelCheckAdjustment, false);
}

double getAnalyticalSupportTolerance(const ADocument& doc) {
    return readNonZeroTolerance(doc, &StructuralSettings::getAnalyticalModelSupportDistanceTolerance);
}

double getAnalyticalPhysicalDiscrepancyTolerance(const ADocument& doc) {
    return readNonZeroTolerance(doc, &StructuralSettings::getAnalyticalModelDiscrepancyTolerance);
}

// Unlike the two tolerances above, a stored zero comes back as zero, so a caller must be ready for
// it.
double getAnalyticalLinkAutofixTolerance(const ADocument& doc) {
    return readSetting(doc, &StructuralSettings::getAnalyticalLinkAutofixTolerance, kEpsilon);
}

}  // namespace trabeon::AnalyticalUtil
