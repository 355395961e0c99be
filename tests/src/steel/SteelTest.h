// The steel column C from 0 to 10 and the steel beams B1 and B2 on its top, along x and along y, for the tests of
// elements linked to the steel fabrication model.
#pragma once

#include "app/Datums.h"
#include "app/Families.h"
#include "app/Members.h"
#include "steel/SteelElementCell.h"
#include "steel/SteelElementsLinksTracker.h"
#include "support/ModelTest.h"

namespace trabeon {

class SteelTest : public ModelTest {
protected:
    const SteelElementCell* cellOf(ElementId id) {
        return SteelElementCell::getSteelElementProperties(&doc().require(id));
    }
    SteelElementsLinksTracker& links() { return *SteelElementsLinksTracker::getSteelElementsLinksTracker(&doc()); }

    /// Links the element as the model does, in a command of its own.
    void link(ElementId id, const GUIDvalue& guid, bool hasGraphics = false) {
        project.edit("Fabricate", [&] { SteelElementCell::addToElement(&doc().require(id), guid, hasGraphics); });
    }

    static inline const GUIDvalue g1{"00000000-0000-0000-0000-0000000000A1"};
    static inline const GUIDvalue g2{"00000000-0000-0000-0000-0000000000A2"};
    static inline const GUIDvalue g3{"00000000-0000-0000-0000-0000000000A3"};

    const ElementId ground = addLevel(project, "Ground", 0);
    const ElementId top = addLevel(project, "Top", 10);
    const ElementId columnType = addIShapedType(project, MemberKind::Column, "C1", {1, 1, 0.05, 0.05});
    const ElementId beamType = addIShapedType(project, MemberKind::Framing, "B1", {0.5, 1, 0.05, 0.05});
    const ElementId c = placeColumn(project, columnType, {0, 0, 0}, 10);
    const ElementId b1 = placeBeam(project, beamType, {0, 0, 10}, {20, 0, 10});
    const ElementId b2 = placeBeam(project, beamType, {0, 0, 10}, {0, 20, 10});
};

}  // namespace trabeon
