// Commands given an element of another kind than they work on refuse it and leave the project as it was.
#include "app/BeamSystems.h"
#include "app/Building.h"
#include "app/CopyMonitor.h"
#include "app/Datums.h"
#include "app/Families.h"
#include "app/Members.h"
#include "app/Sheets.h"
#include "app/Trusses.h"
#include "app/Views.h"
#include "beam_systems/JoistSystem.h"
#include "families/columns/ColumnAttachment.h"
#include "families/definition/StockFamilies.h"
#include "geometry/curves/GLine.h"
#include "support/ModelTest.h"

namespace trabeon {
namespace {

// Holds one element for each wrong use: a level, a view of it and a beam that belongs to no
// system. The second project serves as the model to link.
class WrongKindOfElement : public ModelTest {
protected:
    Project linked = app.newProject();
    ElementId level = addLevel(project, "Level 1", 0);
    ElementId plan = addPlan(project, level);
    ElementId beam = placeBeam(project, addRectangularType(project, MemberKind::Framing, 1, 1), {0, 0, 0}, {20, 0, 0});
};

TEST_F(WrongKindOfElement, IsRefused) {
    // With an option in the project, the links below cannot be refused merely because there is
    // none to choose.
    addDesignOption(project, "Option 1");
    // The text beside each command is printed on failure, as the commands themselves cannot be
    // told apart there.
    const std::pair<const char*, std::function<void()>> commands[] = {
        {"a level as the link's design option", [&] { linkModel(project, linked, Trf(), level); }},
        {"a view as the link's design option", [&] { linkModel(project, linked, Trf(), plan); }},
        {"a level locked to a beam system", [&] { lockBeamToSystem(project, level, true); }},
        {"a beam of no system locked to one", [&] { lockBeamToSystem(project, beam, true); }},
        {"a beam detached as a column", [&] { detachColumn(project, beam, 0); }},
        {"a level exploded as a truss", [&] { explodeTruss(project, level); }},
    };
    for (const auto& [what, command] : commands) {
        EXPECT_TRUE(refuses<ArgumentException>(command)) << what;
    }
    // The refused attempt to lock the beam must not have left it locked.
    EXPECT_FALSE(project.get(beam).isLocked());
}

// What the commands do work on is taken wherever it stands: a beam of a grouped system, a column attached at both
// ends or slanted, a truss in a design option.
TEST_F(WrongKindOfElement, WhatTheyWorkOnIsTakenWhereverItStands) {
    // The four sides run head to tail and close a rectangle of 20 by 12, from y 10 to y 22.
    const GLine sides[] = {
        {{0, 10, 0}, {20, 10, 0}}, {{20, 10, 0}, {20, 22, 0}}, {{20, 22, 0}, {0, 22, 0}}, {{0, 22, 0}, {0, 10, 0}}};
    const ElementId system =
        createBeamSystem(project, level, {&sides[0], &sides[1], &sides[2], &sides[3]}, XYZ{0, 1, 0});
    group(project, {system});
    // The beam is looked up after its system has been grouped, so what is unlocked next is a beam
    // inside a group.
    const ElementId systemBeam = project.get<JoistSystem>(system).getHeldBeam(0).getBeamId();
    lockBeamToSystem(project, systemBeam, false);
    EXPECT_FALSE(project.get(systemBeam).isLocked());

    const ElementId columnType = addRectangularType(project, MemberKind::Column, 1, 1);
    const ElementId slabType = addFloorType(project, "Slab", 0.5);
    // The column stands at x 40 from z 0 to z 10, within the outline of both slabs below, one at
    // its foot and one at its head.
    const ElementId column = placeColumn(project, columnType, {40, 0, 0}, 10);
    attachColumn(project, column, 0, placeFloor(project, slabType, XYZ{35, -5, 0}, XYZ{45, 5, 0}));
    attachColumn(project, column, 1, placeFloor(project, slabType, XYZ{35, -5, 10}, XYZ{45, 5, 10}));
    detachColumn(project, column, 0);
    detachColumn(project, column, 1);
    // Both ends are looked at only after both were detached, so a detachment that brought the
    // other back would show.
    EXPECT_FALSE(ColumnAttachment::getColumnAttachment(project.get(column), 0));
    EXPECT_FALSE(ColumnAttachment::getColumnAttachment(project.get(column), 1));
    // This column leans 4 over a height of 10 and was never attached. Detaching it must still be
    // accepted, as it is a column.
    detachColumn(project, placeSlantedColumn(project, columnType, {60, 0, 0}, {64, 0, 10}), 1);

    const ElementId option = addDesignOption(project, "Option 1");
    const ElementId truss =
        placeTruss(project, addType(project, postTrussFamily(), "Standard"), level, {0, 40, 0}, {20, 40, 0});
    moveToDesignOption(project, {truss}, option);
    // Without this the truss could be exploded in the main model, and the test would say nothing
    // about options.
    ASSERT_EQ(project.get(truss).getDesignOptionId(), option);
    explodeTruss(project, truss);
    // Exploding does away with the truss element itself, so its id is no longer valid.
    EXPECT_FALSE(project.document().isElementValid(truss));
}

TEST_F(WrongKindOfElement, ADesignOptionOrTheMainModelTakesTheLink) {
    const ElementId option = addDesignOption(project, "Option 1");
    EXPECT_EQ(project.get(linkModel(project, linked, Trf(), option)).getDesignOptionId(), option);
    // Leaving the option out means the main model, which is told by an invalid option id.
    EXPECT_FALSE(project.get(linkModel(project, linked, Trf())).getDesignOptionId().isValid());
}

TEST_F(WrongKindOfElement, ASheetWithoutANameIsCalledAfterItsType) {
    const ElementId first = addSheet(project, "");
    // The first sheet has taken the plain name of the type, so the second gets a number after it.
    const ElementId second = addSheet(project, "");
    EXPECT_EQ(project.get(first).getName(), "Sheet");
    EXPECT_EQ(project.get(second).getName(), "Sheet (2)");
}

}  // namespace
}  // namespace trabeon
