// The bytes that the steel model hands out and takes back: a connection's detailed parameters, and the template from
// which a connection of a user's own type is built again on other members. Plate thicknesses are in feet.
#pragma once

#include "SteelShapes.h"

namespace trabeon::steel_model {

AString encodeDetailedParameters(double plateThickness);
/// Nothing for bytes that hold no parameters.
std::optional<double> decodeDetailedParameters(const AString& bytes);

/// One component of a template, placed in the frame of its connection.
struct TemplatePart {
    int key = -1;
    GeomObjectType type = GeomObjectType::unknownObject;
    int parentKey = -1;
    SteelShape shape;
    bool isModifier = false;
};

/// A connection's components in its own frame (`connectionFrame`), and how many members it joins.
AString encodeTemplate(const Arr<TemplatePart>& parts, int memberCount);
/// The parts of the template placed in the frame of the given members; none for damaged bytes or too few members.
Arr<PartRecipe> templateParts(const AString& bytes, const Arr<MemberFrame>& members);

}  // namespace trabeon::steel_model
