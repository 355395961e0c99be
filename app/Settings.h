// Commands on what holds for a whole project: its structural settings, units, materials and parameters; and on the
// debug switches, which hold for the whole process.
#pragma once

#include "app/Project.h"
#include "database/parameters/ParamElem.h"
#include "database/units/AUnits.h"
#include "foundation/DebugModes.h"
#include "settings/StructuralSettings.h"

namespace trabeon {

/// Both throw InvalidOperationException for a document that has no structural settings. A family document has its own.
const StructuralSettings& structuralSettings(const Project& project);
/// All that `change` sets is one undo step.
void changeStructuralSettings(Project& project, const std::function<void(StructuralSettings&)>& change);

/// The units in which the project's texts show and read values; what is stored stays in feet and radians.
void setUnits(Project& project, const AUnits& units);

/// `density` is mass per cubic foot. Throws ArgumentException for a name in use or a density that is not above 0.
ElementId addMaterial(Project& project, const AString& name, std::optional<double> density = {});

/// Gives every element of the categories a further parameter, and answers its id. Throws ArgumentException for a
/// name in use or a category that the document lacks.
ElementId addProjectParameter(Project& project, const ParamDescription& description, const IdSet& categoryIds);

// The debug switches of the host and its modules. A switch is no part of any project: setting one is no undo step,
// is not saved, and holds for every project of the process until it is set again.

/// A switch as it stands when listed.
struct DebugSwitch {
    AString name;
    DebugModeCategory category = DebugModeCategory::General;
    AString description;
    bool enabled = false;
};

/// Every switch of the host and its modules, by name.
Arr<DebugSwitch> debugSwitches();
/// Turns the named switch on or off. What it changes in drawing shows the next time a view is drawn; among them,
/// `EnableCabaggeForBeamsAndColumns` has a beam, brace or column that appears small drawn as its box, and
/// `EnableCabaggeForSteelElements` a fabricated one. Throws ArgumentException, changing nothing, if no switch has the
/// name.
void setDebugSwitch(std::string_view name, bool enabled);

}  // namespace trabeon
