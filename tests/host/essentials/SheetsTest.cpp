/*
 * Checks how a plan is placed on a sheet, drawn there at its scale and removed with its viewport,
 * and how a sheet is opened and closed.
 */
#include "Pad.h"
#include "app/Datums.h"
#include "app/Sheets.h"
#include "app/Views.h"
#include "essentials/sheets/DBDrawing.h"
#include "essentials/sheets/Viewport.h"
#include "graphics/GRep.h"
#include "support/ModelTest.h"

namespace trabeon {
namespace {

class Sheets : public ModelTest {
protected:
    const ElementId ground = addLevel(project, "Ground", 0);
    const ElementId slab = Pad::add(project, ground, rectangle(0, 0, 20, 10));
    const ElementId plan = addPlan(project, ground);
    const ElementId sheet = addSheet(project, "A-101");
};

TEST_F(Sheets, AViewportDrawsItsViewAtItsScaleWhereItWasPlaced) {
    setViewScale(project, plan, 1.0 / 100);
    const ElementId viewport = placeOnSheet(project, sheet, plan, {1, 0.5, 0});
    const std::shared_ptr<const GRep> drawn = project.get<DBView>(sheet).getGRep(viewport);
    ASSERT_TRUE(drawn);
    const Outline box = drawn->getBBox();
    // The slab of 20 by 10 shrinks to 0.2 by 0.1 at 1/100, so from the placing point (1, 0.5) it
    // reaches (1.2, 0.6). Heights are dropped before comparing.
    EXPECT_TRUE(isNear(box.min.withZ(0), {1, 0.5, 0}));
    EXPECT_TRUE(isNear(box.max.withZ(0), {1.2, 0.6, 0}));
    EXPECT_FALSE(project.get<DBView>(sheet).isElementVisible(slab));
    EXPECT_EQ(viewportsOf(project, plan), Arr<ElementId>{viewport});

    // The plan already has its viewport on this sheet, so a second placing is refused, as is a
    // sheet placed on itself.
    EXPECT_TRUE(refuses<InvalidOperationException>([&] { placeOnSheet(project, sheet, plan); }));
    EXPECT_TRUE(refuses<InvalidOperationException>([&] { placeOnSheet(project, sheet, sheet); }));
    EXPECT_TRUE(project.remove(plan).contains(viewport));
}

TEST_F(Sheets, OpeningAndClosingChangeNothingInTheDocument) {
    // A sheet is open as soon as it is added, without a call to openSheet.
    EXPECT_TRUE(isDBDrawingOpen(doc(), sheet));
    closeSheet(project, sheet);
    EXPECT_FALSE(isDBDrawingOpen(doc(), sheet));
    openSheet(project, sheet);
    EXPECT_EQ(getOpenDBDrawings(doc()), Arr<ElementId>{sheet});
    project.remove(sheet);
    EXPECT_TRUE(getOpenDBDrawings(doc()).empty());
}

}  // namespace
}  // namespace trabeon
