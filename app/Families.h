// Commands that add families and their types. Sizes and dimensions are feet.
//
//     ElementId w12 = addIShapedType(project, MemberKind::Framing, "W12x26", {0.541, 1.017, 0.0317, 0.0192});
//     ElementId tube = addType(project, profileFamily(MemberKind::Column, "Tube", {circleLoop(1), circleLoop(0.9)}));
#pragma once

#include "app/Project.h"
#include "families/definition/StockFamilies.h"
#include "graphics/CoreId.h"

namespace trabeon {

using TypeValues = Map<AString, ParameterValue>;

/// Throws ArgumentException for a name that another family of the category has, no category, a parameter named twice
/// or a default that is not finite.
ElementId addFamily(Project& project, FamilyDefinition definition);
/// The parameters that `values` does not name keep the family's defaults. Throws ArgumentException for a name that
/// another type of the family has, a value that no parameter takes, or values that make no solid.
ElementId addType(Project& project, ElementId familyId, const AString& name, const TypeValues& values = {});
/// Also adds the family, unless the project has one of that name and category. Throws as both of those do.
ElementId addType(Project& project, const FamilyDefinition& family, const AString& name = "Standard",
                  const TypeValues& values = {});

/// The width of the flanges, the depth overall, the two thicknesses and the radius of the fillets between web and
/// flanges.
struct IShape {
    double width = 0;
    double height = 0;
    double flangeThickness = 0;
    double webThickness = 0;
    double webFillet = 0;
};

/// A type of the stock I-shaped family of that kind. Throws ArgumentException for a thickness that is not above 0, or
/// a flange or web that leaves no room for the other, and as `addType` does.
ElementId addIShapedType(Project& project, MemberKind kind, const AString& name, const IShape& shape);
// These name the type after its size, and answer the type of that name if there is one. They throw ArgumentException
// for a size that is not above 0.
ElementId addRectangularType(Project& project, MemberKind kind, double width, double height,
                             StructuralMaterialType material = StructuralMaterialType::Steel);
ElementId addFootingType(Project& project, double width, double length, double thickness);

/// The family of a type or of an instance. Throws ArgumentException for any other element.
ElementId familyOf(const Project& project, ElementId id);
/// The id of a family parameter, for `Project::set` on a type or an instance. Throws ArgumentException when there is
/// none of that name.
ElementId familyParameter(const Project& project, ElementId id, const AString& name);
/// Throws ArgumentException for an id that is no built-in category.
void setFamilyCategory(Project& project, ElementId familyId, ElementId categoryId);
/// Throws ArgumentException for traits that would make the family in place, or cease to be so.
void setFamilyTraits(Project& project, ElementId familyId, const FamilyTraits& traits);
/// Replaces the family's solids, and all its types and instances follow. Throws ArgumentException for a dimension
/// that is not finite or names no parameter of the family, or a nested type that is not a point-placed one of an older
/// family.
void setFamilyGeometry(Project& project, ElementId familyId, FamilyGeometry geometry);

/// Makes the type the one that new elements of its category take when nobody chooses one, such as the beams of a new
/// beam system. Throws ArgumentException for what is no type of a category.
void setDefaultType(Project& project, ElementId typeId);
/// Readies the placing of another element like this one, or of an instance of this type: the type becomes the one that
/// the next placing takes. Answers the command that places it, `CoreId::None` when there is none. Throws
/// ArgumentException for a missing element.
CoreId createSimilar(Project& project, ElementId id);

}  // namespace trabeon
