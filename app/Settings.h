// Commands on what holds for a whole project: its structural settings, units, materials and parameters.
#pragma once

#include "app/Project.h"
#include "database/parameters/ParamElem.h"
#include "database/units/AUnits.h"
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

}  // namespace trabeon
