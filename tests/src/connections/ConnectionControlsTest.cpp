/*
 * Selects a connection in an active view and checks the controls that the selection puts into the
 * project: tablets that order the members, axes drawn along them and boxes that switch a member's
 * symbol. A click goes to a control by its id and a command, and its effect is read back from the
 * connection, as member order or symbol visibility. The view is activated before the selection,
 * because where a tablet stands depends on the kind of view. Some tests build a control directly
 * instead, to call its setters and draw it without a selection. The symbol tests also draw the
 * connection itself and count or locate what comes out.
 */
#include "app/EndConnections.h"
#include "app/Families.h"
#include "app/Selecting.h"
#include "app/Settings.h"
#include "app/Views.h"
#include "connections/StructuralConnectionType.h"
#include "connections/controls/ConnectionControls.h"
#include "database/ids/CategoryId.h"
#include "essentials/views/DBView.h"
#include "foundation/DebugModes.h"
#include "geometry/solids/Geometry.h"
#include "graphics/GBitmap.h"
#include "graphics/GInstance.h"
#include "graphics/GRep.h"
#include "graphics/GText.h"
#include "settings/StructuralSettings.h"
#include "src/connections/ConnectionTest.h"
#include "support/GraphicsNodes.h"

namespace trabeon {
namespace {

// Every test starts from one connection whose members stand as column, then beam, although the
// beam is named first when it is placed. The tests rely on that order: position 0 is the column
// and position 1 the beam.
class ConnectionControls : public ConnectionTest {
protected:
    // Positions count from 0. The reference is to a control owned by the project, so it must not
    // be used once the selection is cleared. A missing position throws, which fails the test at
    // once.
    const StructConnOrderTablet& tabletOf(int position) {
        for (const StructConnOrderTablet* tablet : controlsOfClass<StructConnOrderTablet>(project)) {
            if (tablet->getOrderPos() == position) {
                return *tablet;
            }
        }
        throw std::runtime_error("no tablet");
    }
    // Draws the tablet afresh for the given view and copies the strings out, since the graphics
    // are destroyed on return. The tablet must draw something in that view; a drawing without text
    // gives an empty list.
    Arr<AString> textsOf(const StructConnOrderTablet& tablet, ElementId viewId) {
        bool useModel = true;
        const Owner<GRep> graphics = tablet.generateGRep(project.get<DBView>(viewId), useModel);
        Arr<AString> texts;
        for (const GText* text : nodesOf<GText>(*graphics)) {
            texts.push_back(text->getText());
        }
        return texts;
    }

    /// An end connection type of the kind, whose symbol is a line a fiftieth of a foot long on paper.
    ElementId endTypeWithSymbol(const AString& name, StructuralConnectionApplyTo applyTo) {
        FamilyDefinition family{name, CategoryId::connectionSymbols};
        family.geometry.curves = {{{-0.01, 0, 0}, {0.01, 0, 0}}};
        // The kind is set twice, on the family here and on the connection type made from it below,
        // so that the two agree.
        family.traits.structConnectionApplyTo = static_cast<int>(applyTo);
        return addEndConnectionType(project, applyTo, name, addType(project, family));
    }

    const ElementId plan = addPlan(project, addLevel(project, "Beams", 10));
    const ElementId id = placeConnection(project, {beam, column});
};

TEST_F(ConnectionControls, ATabletNumbersEachMemberAlongItAndAClickPutsItFirst) {
    activateView(project, plan);
    select(project, id);
    ASSERT_EQ(controlsOfClass<StructConnOrderTablet>(project).size(), 2u);
    const StructConnOrderTablet& beamTablet = tabletOf(1);
    EXPECT_EQ(beamTablet.getTabletOrigin(), (XYZ{0.72, 0, 10}));
    // The number shown is the position plus one: the beam at position 1 reads "2".
    EXPECT_EQ(textsOf(beamTablet, plan), Arr<AString>{"2"});
    // The first member's tablet is a dot without a number.
    EXPECT_TRUE(textsOf(tabletOf(0), plan).empty());

    // The order goes from column, beam to beam, column.
    click(project, beamTablet.getId(), CoreId::MakeMemberFirst);
    EXPECT_EQ(members(id), (Arr<InputMemberId>{whole(beam), whole(column)}));

    // Deselected, the connection's controls are gone from the project.
    const Arr<ElementId> shown = controls(project);
    // The ids were taken while the controls existed; with an empty list the loop below would check
    // nothing and still pass.
    ASSERT_FALSE(shown.empty());
    clearSelection(project);
    EXPECT_TRUE(controls(project).empty());
    for (const ElementId control : shown) {
        EXPECT_FALSE(project.contains(control));
    }
}

TEST_F(ConnectionControls, EachMemberIsDrawnAlongItsAxisBesideItsTablet) {
    activateView(project, plan);
    select(project, id);
    const Arr<const StructConnectedElementAxis*> axes = controlsOfClass<StructConnectedElementAxis>(project);
    ASSERT_EQ(axes.size(), 2u);
    // The column stands from 0 to 20 at the origin; the beam runs across it at 10.
    const std::pair<XYZ, XYZ> columnAxis{{0, 0, 0}, {0, 0, 20}};
    for (const StructConnectedElementAxis* axis : axes) {
        ASSERT_TRUE(axis->getCurve());
        const XYZ start = axis->getCurve()->getEnd(0);
        const XYZ end = axis->getCurve()->getEnd(1);
        // The position tells which member an axis belongs to. The column's ends are compared
        // exactly, while for the beam only the height of both ends is checked.
        if (axis->getOrderPos() == 0) {
            EXPECT_EQ(std::make_pair(start, end), columnAxis);
        } else {
            EXPECT_EQ(axis->getOrderPos(), 1);
            EXPECT_DOUBLE_EQ(start.z, 10);
            EXPECT_DOUBLE_EQ(end.z, 10);
        }
        bool useModel = true;
        const Owner<GRep> drawn = axis->generateGRep(project.get<DBView>(plan), useModel);
        ASSERT_TRUE(drawn);
        EXPECT_EQ(nodesOf<GCurve>(*drawn).size(), 1u);
    }
    clearSelection(project);
    EXPECT_TRUE(controlsOfClass<StructConnectedElementAxis>(project).empty());
}

TEST_F(ConnectionControls, InA3dViewTheTabletStandsFurtherOut) {
    const ElementId view = add3dView(project);
    activateView(project, view);
    select(project, id);
    // The same tablet stands 3 out along the beam here, against 0.72 in the plan.
    EXPECT_EQ(tabletOf(1).getTabletOrigin(), (XYZ{3, 0, 10}));
}

TEST_F(ConnectionControls, AHighlightedTabletOffersNoClickAndATabletMovesItsMemberForward) {
    const ElementId brace = placeBeam(project, beamType, {0, 0, 10}, {0, 20, 10});
    // The brace joins before the selection, so that it gets a tablet of its own at position 2.
    project.edit("Add", [&] { doc().require<StructuralConnectionHandler>(id).addElementIds(Arr<ElementId>{brace}); });
    activateView(project, plan);
    select(project, id);
    // Of the three members the first has no place to move forward to, so only two tablets offer
    // the command.
    EXPECT_EQ(controls(project, CoreId::MoveMemberForward).size(), 2u);
    // One step forward swaps the brace with the beam: column, beam, brace becomes column, brace,
    // beam.
    click(project, tabletOf(2).getId(), CoreId::MoveMemberForward);
    EXPECT_EQ(members(id), (Arr<InputMemberId>{whole(column), whole(brace), whole(beam)}));

    auto tablet = StructConnOrderTablet(doc(), id, 1, &project.get<DBView>(plan));
    project.edit("Highlight", [&] { tablet.setHighlighted(true); });
    bool useModel = true;
    const Owner<GRep> graphics = tablet.generateGRep(project.get<DBView>(plan), useModel);
    // The highlighted tablet is still drawn, but nothing in its graphics carries a command.
    EXPECT_TRUE(findControlCommands(*graphics).empty());
}

TEST_F(ConnectionControls, ATabletTakesANewOriginOnlyWhereItDiffersByMoreThanARelativeTolerance) {
    auto tablet = StructConnOrderTablet(doc(), id, 1, &project.get<DBView>(plan));
    const XYZ origin = tablet.getTabletOrigin();
    ASSERT_EQ(origin, (XYZ{0.72, 0, 10}));
    project.edit("Move", [&] {
        // A billionth of a foot is within the tolerance, about a hundred-millionth of the origin's distance out.
        tablet.setTabletOrigin(origin + XYZ{1e-9, 0, 0});
        EXPECT_EQ(tablet.getTabletOrigin(), origin);
        // The refused move left the origin as it was, so this offset is measured from the same
        // point. At a millionth of a foot it is about a hundred times the tolerance there.
        tablet.setTabletOrigin(origin + XYZ{1e-6, 0, 0});
        EXPECT_EQ(tablet.getTabletOrigin(), (origin + XYZ{1e-6, 0, 0}));
        // Near the project's origin only a point that stands further from it than a billionth counts as another.
        tablet.setTabletOrigin({0, 0, 0});
        tablet.setTabletOrigin({1e-10, 0, 0});
        EXPECT_EQ(tablet.getTabletOrigin(), (XYZ{0, 0, 0}));
    });
}

TEST_F(ConnectionControls, ACheckBoxShowsAndSwitchesTheSymbolOfItsMember) {
    ConnElemCheckControl box(doc(), id, beam, {1, 0, 10});
    EXPECT_TRUE(box.isEnabled());
    // The box writes its state to the connection, as the next check shows, so the call runs inside
    // an edit.
    project.edit("Hide", [&] { EXPECT_EQ(box.setEnabled(false), Err::Ok); });
    EXPECT_FALSE(connection(id).isSymbolVisibleForConnectedElement(beam));
    bool useModel = true;
    const Owner<GRep> graphics = box.generateGRep(project.get<DBView>(plan), useModel);
    ASSERT_TRUE(graphics);
    const Arr<const GBitmap*> bitmaps = nodesOf<GBitmap>(*graphics);
    ASSERT_EQ(bitmaps.size(), 1u);
    EXPECT_EQ(bitmaps.front()->getBitmapType(), BitmapType::Unchecked);
    // The picture shows the present state and the command offers the opposite one: an unticked box
    // shows the symbol when clicked.
    EXPECT_EQ(bitmaps.front()->getControlCommand(), CoreId::ShowConnectionSymbol);
    // A second box built for the same member starts out unticked, because it reads the state from
    // the connection and not from the first box.
    EXPECT_FALSE(ConnElemCheckControl(doc(), id, beam, {}).isEnabled());

    setCategoryHidden(project, plan, CategoryId::structuralConnections, true);
    // With the connections' category hidden in the view, the box gives no graphics at all.
    EXPECT_FALSE(box.generateGRep(project.get<DBView>(plan), useModel));

    ConnElemCheckControl orphan(doc(), kInvalidId, beam, {});
    EXPECT_EQ(orphan.setEnabled(true), Err::Failed);
}

TEST_F(ConnectionControls, AConnectionSymbolTakesThePlaceOfTheDiscUntilItsMembersBoxIsUnticked) {
    const ScopedDebugMode symbols(DebugModes::EnableStructuralConnectionHandlerSymbol, true);
    const ElementId endType = endTypeWithSymbol("Shear tab", StructuralConnectionApplyTo::BeamsAndBraces);
    project.edit("Symbol", [&] { doc().require<StructuralConnectionHandler>(id).setConnectionSymbolId(endType); });
    ASSERT_EQ(connection(id).getConnectionFamilySymbol(),
              project.get<StructuralConnectionType>(endType).getFamilySymbolId());

    const auto discs = [&] {
        bool useModel = true;
        const Owner<GRep> graphics = connection(id).generateGRep(project.get<DBView>(plan), useModel);
        // A connection that draws nothing counts as 99, so that missing graphics can't pass for a
        // drawing with no disc.
        return graphics ? nodesOf<Geometry>(*graphics).size() : 99u;
    };
    // In a coarse plan the symbol stands at the beam's end, which the connection's origin is near, instead of the disc.
    EXPECT_EQ(discs(), 0u);

    activateView(project, plan);
    select(project, id);
    const Arr<const ConnElemCheckControl*> boxes = controlsOfClass<ConnElemCheckControl>(project);
    ASSERT_EQ(boxes.size(), 1u) << "the column shows no symbol in plan";
    EXPECT_EQ(boxes.front()->getConnectedElemId(), beam);
    EXPECT_TRUE(boxes.front()->isEnabled());
    click(project, boxes.front()->getId(), CoreId::HideConnectionSymbol);
    EXPECT_FALSE(connection(id).isSymbolVisibleForConnectedElement(beam));
    EXPECT_EQ(discs(), 1u);
    // Ticked again, the box brings the symbol back.
    select(project, id);
    // The boxes are looked up again after the new selection, as the earlier pointers belong to the
    // earlier one.
    const Arr<const ConnElemCheckControl*> unticked = controlsOfClass<ConnElemCheckControl>(project);
    ASSERT_EQ(unticked.size(), 1u);
    EXPECT_FALSE(unticked.front()->isEnabled());
    click(project, unticked.front()->getId(), CoreId::ShowConnectionSymbol);
    EXPECT_TRUE(connection(id).isSymbolVisibleForConnectedElement(beam));
    EXPECT_EQ(discs(), 0u);
    // The first undo takes back the ticking, which leaves the symbol hidden; the second takes back
    // the unticking, which shows it again.
    project.undo();

    project.undo();
    EXPECT_TRUE(connection(id).isSymbolVisibleForConnectedElement(beam));
    EXPECT_EQ(discs(), 0u);
    select(project, id);
    ASSERT_EQ(controlsOfClass<ConnElemCheckControl>(project).size(), 1u);
    EXPECT_TRUE(controlsOfClass<ConnElemCheckControl>(project).front()->isEnabled());
}

// A column's symbol shows only in a section, at the end near the connection: the top, brought down by the columns'
// symbolic cutback, a length on paper, at the view's scale.
TEST_F(ConnectionControls, InASectionAColumnsSymbolStandsBelowItsTopByTheCutbackOnPaper) {
    const ScopedDebugMode symbols(DebugModes::EnableStructuralConnectionHandlerSymbol, true);
    const ElementId endType = endTypeWithSymbol("Cap", StructuralConnectionApplyTo::ColumnTop);
    // The column's top is at 10, where the beam starts, so the connection is near the top end and
    // the ColumnTop type applies.
    const ElementId shortColumn = placeColumn(project, columnType, {0, 30, 0}, 10);
    const ElementId onTop = placeBeam(project, beamType, {0, 30, 10}, {20, 30, 10});
    const ElementId capped = placeConnection(project, {shortColumn, onTop});
    project.edit("Symbol", [&] { doc().require<StructuralConnectionHandler>(capped).setConnectionSymbolId(endType); });
    changeStructuralSettings(project, [](StructuralSettings& settings) { settings.setSymbolicCutbackForColumn(0.01); });
    const ElementId section = addSection(project, "Frame", {10, 25, 5}, {0, 1, 0});
    const ElementId topPlan = addPlan(project, top);
    for (const ElementId view : {section, topPlan}) {
        setDetailLevel(project, view, DetailLevel::Coarse);
    }

    /// Where the symbols stand.
    const auto symbolsIn = [&](ElementId viewId) {
        bool useModel = true;
        const Owner<GRep> graphics = connection(capped).generateGRep(project.get<DBView>(viewId), useModel);
        Arr<XYZ> places;
        // A view in which the connection draws nothing gives an empty list instead of a null
        // dereference.
        for (const GInstance* placed : graphics ? nodesOf<GInstance>(*graphics) : Arr<const GInstance*>{}) {
            places.push_back(placed->getTrf().origin);
        }
        return places;
    };
    // One matching place is enough; other instances in the drawing are ignored.
    const auto holds = [](const Arr<XYZ>& points, const XYZ& point) {
        return std::ranges::any_of(points, [&](const XYZ& each) { return vecAlmostEqual(each, point); });
    };
    // The drop in the model is the paper length divided by the scale: 0.01 / 0.01 = 1 puts the
    // symbol at height 9, and 0.01 / 0.02 = 0.5 puts it at 9.5.
    for (const auto& [scale, below] : {std::pair{0.01, 1.0}, std::pair{0.02, 0.5}}) {
        SCOPED_TRACE(scale);
        setViewScale(project, section, scale);
        EXPECT_TRUE(holds(symbolsIn(section), {0, 30, 10 - below}));
    }
    EXPECT_FALSE(holds(symbolsIn(topPlan), {0, 30, 9})) << "no column symbol in a plan";
}

}  // namespace
}  // namespace trabeon
