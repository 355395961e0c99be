/*
 * Walks the elements of an older document and gives each one's helper a function that resets
 * unusable format options to the default. The function only judges and changes the options passed
 * to it; finding and storing them is the helper's part.
 */
#include "database/units/FormatOptionsUpgrade.h"

#include <cmath>

#include "database/ADocument.h"
#include "database/parameters/ParamDef.h"
#include "database/units/AUnits.h"
#include "database/upgrades/Upgrades.h"

namespace brelm {

void upgradeStoredFormatOptions(const ParamDefValue& definition, FormatOptions& options) {
    if (options.usesDefault()) {
        return;
    }
    const double accuracy = options.getAccuracy();
    if (!UnitUtils::isValidUnit(definition.getSpecType(), options.getUnit()) || !std::isfinite(accuracy) ||
        accuracy <= 0) {
        // This sets the default flag, so a second pass over the same options returns early and
        // changes nothing.
        options = FormatOptions();
    }
}

namespace {

void upgradeFormatOptionsOfElements(ADocument& doc) {
    for (const ElementId id : doc.getAllElementIds()) {
        Element* element = doc.getElement(id);
        if (!element) {
            continue;
        }
        if (Owner<FormatOptionsUpgradeHelper> helper = createHelper<FormatOptionsUpgradeHelper>(*element)) {
            helper->upgrade(upgradeStoredFormatOptions);
        }
    }
}

const NamedUpgrade kUpgradeFormatOptions{
    {"UpgradeElementFormatOptions", ReleaseVersion{18}, "3D8F61C2-7A4B-4E05-B9D3-58C0E2A71F46", RunOn::oldDocuments},
    onDocument(upgradeFormatOptionsOfElements)};

}  // namespace

}  // namespace brelm
