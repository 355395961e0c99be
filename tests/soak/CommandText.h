// How the random editor writes the arguments of a command into its log, so that a failure reads as the commands that
// led to it.
#pragma once

#include "foundation/ElementId.h"
#include "foundation/Format.h"
#include "geometry/XYZ.h"
#include "shared/Trabeon.h"

namespace trabeon {

inline AString text(const XYZ& point) {
    return formatString("(%g, %g, %g)", point.x, point.y, point.z);
}

inline AString text(ElementId id) {
    return std::to_string(id.value());
}

inline AString text(const IdSet& ids) {
    AString line;
    for (const ElementId id : ids) {
        line += (line.empty() ? "" : " ") + text(id);
    }
    return "{" + line + "}";
}

}  // namespace trabeon
