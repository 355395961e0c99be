// Commands on what holds for a whole project: its structural settings, units, materials and parameters.
#pragma once

#include "app/Project.h"
#include "database/parameters/ParamElem.h"
#include "database/units/AUnits.h"
#include "settings/StructuralSettings.h"

namespace trabeon {

const StructuralSettings& structuralSettings(const Project& project);
/// All that `change` sets is one undo step.
void changeStructuralSettings(Project& project, const std::function<void(StructuralSettings&)>& change);

void setUnits(Project& project, const AUnits& units);

/// `density` is mass per cubic foot. The name must be new.
ElementId addMaterial(Project& project, const AString& name, std::optional<double> density = {});

/// Gives every element of the categories a further parameter, and answers its id. The name must be new.
ElementId addProjectParameter(Project& project, const ParamDescription& description, const IdSet& categoryIds);

}  // namespace trabeon
