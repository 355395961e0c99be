// Commands that add families and their types.
//
//     ElementId w12 = addIShapedType(project, MemberKind::Framing, "W12x26", {0.541, 1.017, 0.0317, 0.0192});
//     ElementId tube = addType(project, profileFamily(MemberKind::Column, "Tube", {circleLoop(1), circleLoop(0.9)}));
#pragma once

#include "app/Project.h"
#include "families/definition/StockFamilies.h"
#include "graphics/CoreId.h"

namespace trabeon {

using TypeValues = Map<AString, ParameterValue>;

ElementId addFamily(Project& project, FamilyDefinition definition);
/// The parameters that `values` does not name keep the family's defaults.
ElementId addType(Project& project, ElementId familyId, const AString& name, const TypeValues& values = {});
/// Also adds the family, unless the project has one of that name and category.
ElementId addType(Project& project, const FamilyDefinition& family, const AString& name = "Standard",
                  const TypeValues& values = {});

struct IShape {
    double width = 0;
    double height = 0;
    double flangeThickness = 0;
    double webThickness = 0;
    double webFillet = 0;
};

ElementId addIShapedType(Project& project, MemberKind kind, const AString& name, const IShape& shape);
// These name the type after its size, and answer the type of that name if there is one.
ElementId addRectangularType(Project& project, MemberKind kind, double width, double height,
                             StructuralMaterialType material = StructuralMaterialType::Steel);
ElementId addFootingType(Project& project, double width, double length, double thickness);

/// The family of a type or of an instance.
ElementId familyOf(const Project& project, ElementId id);
/// The id of a family parameter, for `Project::set` on a type or an instance. Throws when there is none of that name.
ElementId familyParameter(const Project& project, ElementId id, const AString& name);
void setFamilyCategory(Project& project, ElementId familyId, ElementId categoryId);
void setFamilyTraits(Project& project, ElementId familyId, const FamilyTraits& traits);
void setFamilyGeometry(Project& project, ElementId familyId, FamilyGeometry geometry);

/// Makes the type the one that new elements of its category take when nobody chooses one, such as the beams of a new
/// beam system.
void setDefaultType(Project& project, ElementId typeId);
/// Readies the placing of another element like this one, or of an instance of this type: the type becomes the one that
/// the next placing takes. Answers the command that places it, `CoreId::None` when there is none.
CoreId createSimilar(Project& project, ElementId id);

}  // namespace trabeon
