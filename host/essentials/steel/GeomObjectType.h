// The kinds of object that a steel fabrication model holds. The numbers are stored in files and passed to the model.
#pragma once

#include <cstdint>

namespace brelm {

enum class GeomObjectType : std::int32_t {
    unknownObject = 0,
    profile = 1,  ///< a member: its type's section along its location line
    plate = 2,
    bolts = 3,
    anchors = 4,
    shearStuds = 5,
    connection = 6,   ///< what is asked for when a connection wants its object made
    joiningPart = 7,  ///< a weld or another part that joins two others
    holes = 8,
    shortening = 9,
    cope = 10,
    skewedCope = 11,
    cornerCut = 12,
    contourCut = 13,
    faceContourCut = 14,
    otherModifier = 15,
    connectionBody = 16,        ///< the object of a placed connection, which owns its parts
    customConnectionBody = 17,  ///< the same for a connection of a user's own type
};

/// Whether the value names a kind; others are refused with "Please refer to GeomObjectType.".
constexpr bool isValidGeomObjectType(std::int64_t value) {
    return value >= 0 && value <= static_cast<std::int64_t>(GeomObjectType::customConnectionBody);
}

/// Holes and the cuts that shape a member rather than add to it.
constexpr bool isModifierObjectType(GeomObjectType type) {
    return type >= GeomObjectType::holes && type <= GeomObjectType::otherModifier;
}

}  // namespace brelm
