// The shapes of the steel model's objects: members from their host elements, connection parts from the positions of
// their members, loose objects from their outlines, and the graphics of a shape at each level of detail. Lengths and
// thicknesses are in feet.
#pragma once

#include "SteelObject.h"
#include "essentials/steel/SteelElementGeometryData.h"

namespace brelm {
class ADocument;
}

namespace trabeon::steel_model {

/// A member as a connection sees it: its location line and its section's size.
struct MemberFrame {
    XYZ start;
    XYZ end;
    double width = 0;
    double height = 0;

    XYZ direction() const { return (end - start).unit(); }
    double length() const { return vecDist(start, end); }
};

/// Nothing for an element that is no beam or column with a section.
std::optional<MemberFrame> readMember(const ADocument& doc, ElementId elementId);
/// The section swept along the location line: the one that the element's own solid shows across its middle, or a
/// rectangle of the section's size where the element shows no solid.
SteelShape memberShape(const ADocument& doc, ElementId elementId, const MemberFrame& member);
/// The outline moved by the thickness along its normal.
SteelShape outlineShape(const OwnerArr<CurveLoop>& outline, const XYZ& normal, double thickness);
SteelShape copyShape(const SteelShape& shape);
SteelShape transformShape(const SteelShape& shape, const Trf& trf);

/// One part that a connection builds, with the key of the part that holds it (-1 for the connection itself).
struct PartRecipe {
    int key = -1;
    GeomObjectType type = GeomObjectType::unknownObject;
    int parentKey = -1;
    SteelShape shape;
    bool isModifier = false;
};

/// Where a connection stands: at the end of its second member that meets the first, looking along the second; or at
/// the start of a single member, looking along it.
Trf connectionFrame(const Arr<MemberFrame>& members);

/// The parts of a connection of a built-in kind. Empty when there are too few members.
Arr<PartRecipe> builtInParts(ConnectionKind kind, const Arr<MemberFrame>& members, const Arr<XYZ>& points,
                             double plateThickness);

/// The three levels of detail: the solid at fine and medium, and at coarse what the shape's coarse look asks for.
SteelElementGeometryData graphicsOf(const SteelShape& shape);

/// The box of the shape; empty for none.
Outline outlineOf(const SteelShape& shape);

}  // namespace trabeon::steel_model
