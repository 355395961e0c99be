// A small steel frame: the levels "Ground" at 0 and "Top" at the column's height, a steel column of the I-shaped type
// "C1" from the origin up to "Top", and a steel beam of the I-shaped type "B1" from the column along x at 10.
#pragma once

#include "app/Datums.h"
#include "app/Families.h"
#include "app/Members.h"
#include "app/Project.h"

namespace trabeon {

namespace steel_model {
class SteelModel;
}

struct SteelFrame {
    SteelFrame(Project& project, double height)
        : ground(addLevel(project, "Ground", 0)),
          top(addLevel(project, "Top", height)),
          columnType(addIShapedType(project, MemberKind::Column, "C1", {1, 1, 0.05, 0.05})),
          beamType(addIShapedType(project, MemberKind::Framing, "B1", {0.5, 1, 0.05, 0.05})),
          column(placeColumn(project, columnType, {0, 0, 0}, height)),
          beam(placeBeam(project, beamType, {0, 0, 10}, {20, 0, 10})) {}

    /// Draws a hole in the model through the web of the beam, once the model has fabricated it, near its middle: 0.5
    /// along it and 0.2 across, in a command of its own. Answers the hole's key among the beam's parts.
    int cutWebHole(Project& project, steel_model::SteelModel& model) const;

    const ElementId ground;
    const ElementId top;
    const ElementId columnType;
    const ElementId beamType;
    const ElementId column;
    const ElementId beam;
};

}  // namespace trabeon
