/*
 * Checks that joining geometry takes two placed elements with solids and refuses, as either
 * argument, an element without one.
 */
#include "app/Building.h"
#include "app/Datums.h"
#include "app/Families.h"
#include "app/Members.h"
#include "app/Openings.h"
#include "support/ModelTest.h"

namespace trabeon {
namespace {

class OpeningsTest : public ModelTest {
protected:
    ElementId level = addLevel(project, "Ground", 0);
    ElementId beamType = addRectangularType(project, MemberKind::Framing, 1, 1);
    ElementId beam = placeBeam(project, beamType, {0, 0, 0}, {20, 0, 0});
    ElementId floorType = addFloorType(project, "Slab", 0.5);
};

TEST_F(OpeningsTest, OnlyElementsWithASolidAreJoined) {
    const ElementId floor = placeFloor(project, floorType, {-5, -5, 0}, {25, 5, 0});
    // These ids all name elements that exist, so the refusal is about the missing solid and not
    // about a failed lookup.
    for (const ElementId solidless : {floorType, beamType, level}) {
        EXPECT_TRUE(refuses<ArgumentException>([&] { joinGeometry(project, beam, solidless); })) << solidless.value();
        EXPECT_TRUE(refuses<ArgumentException>([&] { joinGeometry(project, solidless, beam); })) << solidless.value();
    }
    // The same beam is accepted here, so it did not cause the refusals above.
    EXPECT_NO_THROW(joinGeometry(project, beam, floor));
}

}  // namespace
}  // namespace trabeon
