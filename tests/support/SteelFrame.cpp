/*
 * Cuts a rectangular hole, drawn at height 10.5 and facing down, into the frame's beam through the
 * steel model.
 */
#include "support/SteelFrame.h"

#include <gtest/gtest.h>

#include "addins/steel_model/SteelModel.h"
#include "geometry/loops/CurveLoop.h"
#include "graphics/Pick.h"

namespace trabeon {

int SteelFrame::cutWebHole(Project& project, steel_model::SteelModel& model) const {
    OwnerArr<CurveLoop> loops;
    loops.push_back(std::make_unique<CurveLoop>(
        CurveLoop::polygon({{5, -0.1, 10.5}, {5.5, -0.1, 10.5}, {5.5, 0.1, 10.5}, {5, 0.1, 10.5}})));
    OwnerArr<Pick> hosts;
    hosts.push_back(std::make_unique<Pick>(beam));
    // A failed expectation does not end the function, so the caller gets -1 when the edit fails
    // before a key is set.
    int key = -1;
    EXPECT_TRUE(project.edit("Hole", [&] {
        return model.createExternalElement(project.document(), kInvalidId, GeomObjectType::holes, loops, hosts, -kZAxis,
                                           key);
    }));
    return key;
}

}  // namespace trabeon
