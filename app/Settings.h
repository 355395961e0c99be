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
/// Turns the named switch on or off. A switch is read where it is used, so it changes what follows from the next time
/// that code runs; one that drawing reads, from the next drawing of every view. Two such switches draw a member as its
/// box in plans, sections and 3D views at a scale where its section spans fewer pixels than
/// `SimplifiedGRepThresholdOptions` allows (at least 2): `EnableCabaggeForBeamsAndColumns` any beam, brace or column,
/// and `EnableCabaggeForSteelElements` a fabricated one, at least 50 pixels, and while it is on no other member. A
/// member that a miter or a cut has given a solid of its own is drawn whole.
/// Throws ArgumentException, changing nothing, if no switch has the name.
void setDebugSwitch(std::string_view name, bool enabled);

}  // namespace trabeon
