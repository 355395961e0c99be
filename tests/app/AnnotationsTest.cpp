#include "app/Annotations.h"
#include "app/Building.h"
#include "app/Datums.h"
#include "app/Families.h"
#include "app/Members.h"
#include "app/SpanSymbols.h"
#include "app/Views.h"
#include "essentials/annotation/IndependentTag.h"
#include "foundation/Exceptions.h"
#include "support/ModelTest.h"

namespace trabeon {
namespace {

class Annotations : public ModelTest {
protected:
    ElementId level = addLevel(project, "Ground", 0);
    ElementId plan = addPlan(project, level);
    ElementId floorType = addFloorType(project, "Slab", 0.5);
    ElementId floor = placeFloor(project, floorType, {0, 0, 0}, {20, 10, 0});
    ElementId beamType = addRectangularType(project, MemberKind::Framing, 1, 1);
    ElementId beam = placeBeam(project, beamType, {0, 0, 0}, {20, 0, 0});
};

// A span symbol that stood for a beam as well as its floor outlived the floor, and then had no floor to fit in.
TEST_F(Annotations, ATagTakesOnlyElementsOfTheCategoryThatItStandsFor) {
    const ElementId symbol = placeSpanSymbol(project, plan, floor, addSpanSymbolType(project), XYZ{5, 4, 0});
    EXPECT_TRUE(refuses<ArgumentException>([&] { addToTag(project, symbol, TaggedRef(beam)); }, "another category"));
    EXPECT_FALSE(project.get<IndependentTag>(symbol).isTagged(TaggedRef(beam)));
    EXPECT_TRUE(project.remove(floorType).contains(symbol));
    project.undo();

    // Two floors are read as one kind.
    const ElementId other = placeFloor(project, floorType, {0, 20, 0}, {20, 30, 0});
    addToTag(project, symbol, TaggedRef(other));
    EXPECT_TRUE(project.get<IndependentTag>(symbol).isTagged(TaggedRef(other)));
}

}  // namespace
}  // namespace trabeon
