/*
 * Checks a span direction symbol on a floor in plan: how far its lines reach towards the floor's
 * edges, where its head stands, and what happens to it when the floor, the view scale or the
 * symbol itself changes. The fixture supplies a plan, a symbol type and a floor; a test places a
 * symbol, edits the project and reads the symbol back by id. An extent is the model distance from
 * the head to an edge times the view scale.
 */
#include <limits>

#include "app/Annotations.h"
#include "app/SpanSymbols.h"
#include "app/Views.h"
#include "building/floors/Floor.h"
#include "database/files/StoredDocument.h"
#include "database/ids/CategoryId.h"
#include "database/modules/DLLAccess_Trabeon.h"
#include "essentials/annotation/TextNote.h"
#include "families/instances/FamilyInstance.h"
#include "host/building/BuildingTest.h"
#include "module/TrabeonFailures.h"
#include "span_symbols/SpanDirectionSymbol.h"

namespace trabeon {
namespace {

// The floor covers x from 0 to 20 and y from 0 to 10, and its span runs along +x until a test
// turns it. With the head at (5, 4) the edges lie 6 to the left, 4 to the right, 5 behind and 15
// ahead, which is where the recurring {0.06, 0.04, 0.05, 0.15} comes from.
class SpanSymbol : public BuildingTest {
protected:
    // Members are initialised before this body runs, so plan already exists although it is
    // declared further down. At 0.01 a model distance of 5 reads as 0.05.
    SpanSymbol() { setViewScale(project, plan, 0.01); }

    /// -1014001 to -1014004: left and right of the span, then behind and ahead of the head.
    Arr<double> extentsOf(ElementId id) const {
        Arr<double> values;
        // The order of kExtentParams fixes the order of the values, and the expected lists in the
        // tests rely on it.
        for (const ElementId paramId : SpanDirectionSymbol::kExtentParams) {
            values.push_back(project.parameter(id, paramId).asDouble());
        }
        return values;
    }
    const SpanDirectionSymbol& symbolOf(ElementId id) const { return project.get<SpanDirectionSymbol>(id); }
    ElementId hiddenOf(ElementId id) const { return symbolOf(id).getDummyInstanceId(); }

    testing::AssertionResult reads(ElementId id, const Arr<double>& expected) const {
        // An edit that updated the symbol but not its hidden instance would pass if only the
        // symbol were read.
        for (const ElementId shown : {id, hiddenOf(id)}) {
            const Arr<double> values = extentsOf(shown);
            for (std::size_t i = 0; i < expected.size(); ++i) {
                if (std::abs(values.at(i) - expected[i]) > 1e-9) {
                    return testing::AssertionFailure()
                           << "element " << shown << " reads " << testing::PrintToString(values);
                }
            }
        }
        return testing::AssertionSuccess();
    }

    /// The box of the lines that the symbol draws, in the model.
    Outline drawnBox(ElementId id) const {
        bool useModel = false;
        const Owner<GRep> graphics = symbolOf(id).generateGRep(project.get<DBView>(plan), useModel);
        Outline box;
        for (const Owner<GNode>& node : graphics->getSubNodes()) {
            // Other nodes are left out, since they could widen the box beyond the lines whose
            // reach is being checked.
            if (node->getTag() == IndependentTag::kSymbolTag) {
                box.add(node->getOutline());
            }
        }
        return box;
    }

    const ElementId plan = addPlan(project, ground);
    const ElementId type = addSpanSymbolType(project);
    const ElementId floor = rectangularFloor();
};

TEST_F(SpanSymbol, ReachesTheEdgesOfItsFloor) {
    const ElementId symbol = placeSpanSymbol(project, plan, floor, type, XYZ{5, 4, 0});
    EXPECT_TRUE(reads(symbol, {0.06, 0.04, 0.05, 0.15}));
    EXPECT_TRUE(drawnBox(symbol).isAlmostEqual({{0, 0, 0}, {20, 10, 0}}, 1e-6)) << drawnBox(symbol);
    EXPECT_EQ(project.get(symbol).getCategoryId(), CategoryId::spanDirectionSymbols);
}

TEST_F(SpanSymbol, StaysOutOfAnAlignmentOfAnnotations) {
    const ElementId symbol = placeSpanSymbol(project, plan, floor, type, XYZ{5, 4, 0});
    const ElementId west = addTextNote(project, plan, "West", {2, 8, 0});
    const ElementId east = addTextNote(project, plan, "East", {9, 1, 0});
    // East is the only id returned because it alone moves, from x = 9 to the x = 2 of West. Had
    // the symbol set the line, by its head at x = 5 or its lines from x = 0, East would have
    // landed elsewhere.
    EXPECT_EQ(alignAnnotations(project, plan, {symbol, east, west}, AlignEdge::Left), IdSet{east});
    EXPECT_EQ(project.get<TextNote>(east).getPosition(), (XYZ{2, 1, 0}));
    EXPECT_EQ(symbolOf(symbol).getHeadPos(), (XYZ{5, 4, 0})) << "not even as the one the others line up with";

    DLLAccess_Trabeon& module = DLLAccess_Trabeon::getInstance();
    EXPECT_EQ(module.getSpanDirectionSymbolHeadPosition(&symbolOf(symbol)), (XYZ{5, 4, 0}));
    EXPECT_EQ(module.getSpanDirectionSymbolHeadPosition(&project.get(east)), std::nullopt);
    EXPECT_EQ(module.getSpanDirectionSymbolHeadPosition(nullptr), std::nullopt);
}

TEST_F(SpanSymbol, FollowsTheSpanTheScaleAndTheOutline) {
    const ElementId symbol = placeSpanSymbol(project, plan, floor, type, XYZ{5, 4, 0});

    // With the span along +y, left is towards -x and right towards +x, so the same four distances
    // change places: 5, 15, 4 and 6.
    project.set(floor, ParamId::floorSpanDirection, kHalfPi);
    EXPECT_TRUE(reads(symbol, {0.05, 0.15, 0.04, 0.06}));
    project.undo();

    setViewScale(project, plan, 0.02);
    EXPECT_TRUE(reads(symbol, {0.12, 0.08, 0.10, 0.30}));
    project.undo();

    // The slanted edge satisfies y = 10 - x / 2. At the head's x = 5 it lies at y = 7.5, so left
    // is 3.5; at the head's y = 4 it lies at x = 12, so ahead is 7.
    reshapeFloor(project, floor, {CurveLoop::polygon({{0, 0, 0}, {20, 0, 0}, {0, 10, 0}})});
    EXPECT_TRUE(reads(symbol, {0.035, 0.04, 0.05, 0.07}));
    EXPECT_TRUE(drawnBox(symbol).isAlmostEqual({{0, 0, 0}, {12, 7.5, 0}}, 1e-6)) << drawnBox(symbol);
    project.undo();
    EXPECT_TRUE(reads(symbol, {0.06, 0.04, 0.05, 0.15}));
}

TEST_F(SpanSymbol, ReachesPastAnOpeningToTheFarthestEdge) {
    // The ray ahead along y = 4 meets the opening at x = 8 and x = 12 before the outer edge at x =
    // 20. Stopping at the first would read 0.03 instead of 0.15.
    reshapeFloor(project, floor,
                 {CurveLoop::polygon({{0, 0, 0}, {20, 0, 0}, {20, 10, 0}, {0, 10, 0}}),
                  CurveLoop::polygon({{8, 2, 0}, {8, 6, 0}, {12, 6, 0}, {12, 2, 0}})});
    const ElementId symbol = placeSpanSymbol(project, plan, floor, type, XYZ{5, 4, 0});
    EXPECT_TRUE(reads(symbol, {0.06, 0.04, 0.05, 0.15}));
}

TEST_F(SpanSymbol, MovesWithItsFloor) {
    const ElementId symbol = placeSpanSymbol(project, plan, floor, type, XYZ{5, 4, 0});
    project.move(floor, {7, 0, 0});
    EXPECT_TRUE(reads(symbol, {0.06, 0.04, 0.05, 0.15}));
    EXPECT_TRUE(vecAlmostEqual(symbolOf(symbol).getHeadPos(), {12, 4, 0}));
}

TEST_F(SpanSymbol, FollowsItsFloorMovedWithItTurnedOrCopied) {
    const ElementId symbol = placeSpanSymbol(project, plan, floor, type, XYZ{5, 4, 0});
    // Both are moved at once, and the head must take the shift only once: x = 12, not 19.
    project.move({floor, symbol}, {7, 0, 0});
    EXPECT_TRUE(vecAlmostEqual(symbolOf(symbol).getHeadPos(), {12, 4, 0}));
    EXPECT_TRUE(reads(symbol, {0.06, 0.04, 0.05, 0.15}));

    // A quarter turn about the origin takes the head to (-4, 12); the edges keep their distances in the floor.
    project.rotate({floor}, kOrigin, kHalfPi);
    EXPECT_TRUE(vecAlmostEqual(symbolOf(symbol).getHeadPos(), {-4, 12, 0}));
    EXPECT_TRUE(reads(symbol, {0.06, 0.04, 0.05, 0.15}));

    // The copied symbol has to follow the copied floor: its head is at (-4 + 30, 12), while the
    // original stays put.
    const ElementId copy = project.copy({floor, symbol}, {30, 0, 0}).at(symbol);
    EXPECT_TRUE(vecAlmostEqual(symbolOf(copy).getHeadPos(), {26, 12, 0}));
    EXPECT_TRUE(reads(copy, {0.06, 0.04, 0.05, 0.15}));
    EXPECT_TRUE(vecAlmostEqual(symbolOf(symbol).getHeadPos(), {-4, 12, 0}));
}

TEST_F(SpanSymbol, MovedOnItsOwnItReachesTheEdgesFromWhereItStands) {
    const ElementId symbol = placeSpanSymbol(project, plan, floor, type, XYZ{5, 4, 0});
    // The floor stays, so the head at (7, 5) has 5 on either side, 7 behind and 13 ahead.
    project.move(symbol, {2, 1, 0});
    EXPECT_TRUE(vecAlmostEqual(symbolOf(symbol).getHeadPos(), {7, 5, 0}));
    EXPECT_TRUE(reads(symbol, {0.05, 0.05, 0.07, 0.13}));
}

TEST_F(SpanSymbol, TurningItTurnsTheFloorsSpan) {
    const ElementId symbol = placeSpanSymbol(project, plan, floor, type, XYZ{5, 4, 0});
    // Turning the symbol about its own head leaves the head in place; the angle is written through
    // to the floor, and afterwards both must report the same value.
    project.rotate({symbol}, {5, 4, 0}, -kHalfPi);
    EXPECT_NEAR(project.parameter(floor, ParamId::floorSpanDirection).asDouble(), -kHalfPi, 1e-9);
    EXPECT_NEAR(symbolOf(symbol).getSpanDirectionAngle(), -kHalfPi, 1e-9);
}

TEST_F(SpanSymbol, WritingTheAngleAnswersWhatTheFloorSays) {
    const ElementId symbol = placeSpanSymbol(project, plan, floor, type, XYZ{5, 4, 0});
    // The host hands the symbol the value as it stands; only the floor finds it unfit.
    const Err refused = project.edit("Angle", [&] {
        return doc().require<SpanDirectionSymbol>(symbol).setParameterValueImpl(
            ParamId::spanSymbolAngle, std::numeric_limits<double>::quiet_NaN());
    });
    EXPECT_EQ(refused, Err::BadArguments);
    EXPECT_EQ(project.parameter(floor, ParamId::floorSpanDirection), ParameterValue(0.0));
    const Err written = project.edit("Angle", [&] {
        return doc().require<SpanDirectionSymbol>(symbol).setParameterValueImpl(ParamId::spanSymbolAngle, 0.5);
    });
    EXPECT_EQ(written, Err::Ok);
    EXPECT_EQ(project.parameter(floor, ParamId::floorSpanDirection), ParameterValue(0.5));
}

TEST_F(SpanSymbol, StaysInPlans) {
    const ElementId symbol = placeSpanSymbol(project, plan, floor, type, XYZ{5, 4, 0});
    const ElementId section = addSection(project, "Across", {10, -5, -1}, kYAxis);
    // Two ways into a section are closed: copying fails with the symbol's own failure, and placing
    // throws an exception that names the view argument.
    EXPECT_TRUE(
        failsWith(SpanDirectionSymbolFailures::NonPlanView, [&] { copyToView(project, {symbol}, plan, section); }));
    EXPECT_TRUE(refuses<ArgumentException>([&] { placeSpanSymbol(project, section, floor, type); }, "viewId"));
}

TEST_F(SpanSymbol, GoesWithItsHiddenInstance) {
    const ElementId symbol = placeSpanSymbol(project, plan, floor, type, XYZ{5, 4, 0});
    const ElementId hidden = hiddenOf(symbol);
    EXPECT_TRUE(project.get<FamilyInstance>(hidden).isInvisible());
    // The set returned by remove shows how deletion spreads: from the symbol to its hidden
    // instance and, after the undo, from the floor to the symbol.
    EXPECT_TRUE(project.remove(symbol).contains(hidden));
    project.undo();
    EXPECT_TRUE(project.remove(floor).contains(symbol));
}

TEST_F(SpanSymbol, TakesAnotherTypeTogetherWithItsHiddenInstance) {
    const ElementId symbol = placeSpanSymbol(project, plan, floor, type, XYZ{5, 4, 0});
    const ElementId other = addSpanSymbolType(project, "Span Direction Heavy");
    project.changeType(symbol, other);
    EXPECT_EQ(symbolOf(symbol).getTypeId(), other);
    EXPECT_EQ(project.get<FamilyInstance>(hiddenOf(symbol)).getTypeId(), other);
    EXPECT_TRUE(reads(symbol, {0.06, 0.04, 0.05, 0.15}));
}

TEST_F(SpanSymbol, ACopyTakesAHiddenInstanceOfItsOwn) {
    const ElementId symbol = placeSpanSymbol(project, plan, floor, type, XYZ{5, 4, 0});
    const ElementId copy = project.copy({floor, symbol}, {0, 20, 0}).at(symbol);
    EXPECT_NE(hiddenOf(copy), hiddenOf(symbol));
    EXPECT_EQ(project.get<FamilyInstance>(hiddenOf(copy)).getOwnerElemId(), copy);
    EXPECT_TRUE(vecAlmostEqual(symbolOf(copy).getHeadPos(), {5, 24, 0}));
    EXPECT_TRUE(reads(copy, {0.06, 0.04, 0.05, 0.15}));
    EXPECT_TRUE(project.remove(hiddenOf(copy)).contains(copy));
}

TEST_F(SpanSymbol, EveryFloorOfAPlanGetsOneOnce) {
    const ElementId other = placeFloor(project, floorType, XYZ{30, 0, 0}, XYZ{40, 10, 0});
    const ElementId first = placeSpanSymbol(project, plan, floor, type);
    EXPECT_TRUE(vecAlmostEqual(symbolOf(first).getHeadPos(), {10, 5, 0}));

    // The first floor already has its symbol, so only the other gets one, and a second run finds
    // nothing left to do. At the middle of a 10 by 10 floor each reach is 5.
    const Arr<ElementId> placed = placeSpanSymbolsOnAllFloors(project, plan, type);
    ASSERT_EQ(placed.size(), 1u);
    EXPECT_EQ(symbolOf(placed[0]).getFirstTaggedLocalElementId(), other);
    EXPECT_TRUE(vecAlmostEqual(symbolOf(placed[0]).getHeadPos(), {35, 5, 0}));
    EXPECT_TRUE(reads(placed[0], {0.05, 0.05, 0.05, 0.05}));
    EXPECT_TRUE(placeSpanSymbolsOnAllFloors(project, plan, type).empty());
}

TEST_F(SpanSymbol, OfAnOldDocumentLearnsItsFloorAndWhereItStood) {
    const ElementId slab =
        placeFloor(project, addFloorType(project, "Mat", 2, FloorKind::FoundationSlab), XYZ{30, 0, 0}, XYZ{40, 10, 0});
    const ElementId onSlab = placeSpanSymbol(project, plan, slab, type, XYZ{32, 5, 0});
    const ElementId onFloor = placeSpanSymbol(project, plan, floor, type, XYZ{5, 4, 0});
    EXPECT_EQ(project.get(onSlab).getCategoryId(), CategoryId::foundationSpanDirectionSymbols);

    StoredDocument file(doc());
    // Without m_isFooting and m_refPointTrf in the file, opening has to work both out again. The
    // checks see this through the category of each symbol and through the head following its floor
    // from x = 5 to x = 12.
    file.setUpgradeNumber(1800).dropNamedUpgrades();
    for (const ElementId id : {onSlab, onFloor}) {
        file.element(id).remove("m_isFooting").remove("m_refPointTrf");
    }
    continueWith(file.open());
    EXPECT_EQ(project.get(onSlab).getCategoryId(), CategoryId::foundationSpanDirectionSymbols);
    EXPECT_EQ(project.get(onFloor).getCategoryId(), CategoryId::spanDirectionSymbols);

    project.move(floor, {7, 0, 0});
    EXPECT_TRUE(vecAlmostEqual(symbolOf(onFloor).getHeadPos(), {12, 4, 0}));
    EXPECT_TRUE(reads(onFloor, {0.06, 0.04, 0.05, 0.15}));
}

}  // namespace
}  // namespace trabeon
