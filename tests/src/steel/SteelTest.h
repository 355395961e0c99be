// The steel column C from 0 to 10 and the steel beams B1 and B2 on its top, along x and along y, for the tests of
// elements linked to the steel fabrication model.
#pragma once

#include "addins/steel_model/SteelModel.h"
#include "geometry/loops/CurveLoop.h"
#include "steel/SteelElementCell.h"
#include "steel/SteelElementsLinksTracker.h"
#include "support/ModelTest.h"
#include "support/SteelFrame.h"

namespace trabeon {

class SteelTest : public ModelTest, protected SteelFrame {
protected:
    SteelTest() : SteelFrame(project, 10) {}

    const SteelElementCell* cellOf(ElementId id) {
        return SteelElementCell::getSteelElementProperties(&doc().require(id));
    }
    SteelElementsLinksTracker& links() { return *SteelElementsLinksTracker::getSteelElementsLinksTracker(&doc()); }

    /// Links the element as the model does, in a command of its own.
    void link(ElementId id, const GUIDvalue& guid, bool hasGraphics = false) {
        project.edit("Fabricate", [&] { SteelElementCell::addToElement(&doc().require(id), guid, hasGraphics); });
    }

    /// Fabricates B1 in the model with a hole through its web near the middle, 0.5 along it and 0.2 across, each in a
    /// command of its own. Answers the hole's key among B1's parts.
    int fabricateWithHole(steel_model::SteelModel& model) {
        Arr<ElementId> ids{b1};
        project.edit("Fabricate", [&] { SteelElementCell::addFabricationInformationForBrelmElements(&doc(), ids); });
        return cutWebHole(project, model);
    }

    static inline const GUIDvalue g1{"00000000-0000-0000-0000-0000000000A1"};
    static inline const GUIDvalue g2{"00000000-0000-0000-0000-0000000000A2"};
    static inline const GUIDvalue g3{"00000000-0000-0000-0000-0000000000A3"};

    const ElementId c = column;
    const ElementId b1 = beam;
    const ElementId b2 = placeBeam(project, beamType, {0, 0, 10}, {0, 20, 10});
};

}  // namespace trabeon
