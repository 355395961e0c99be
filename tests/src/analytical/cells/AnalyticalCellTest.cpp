// What all analytical cells share, the cell of a beam, and the analyze-as parameter.
#include "analysis/FloorEdges.h"
#include "analysis/ProjectionValues.h"
#include "analytical/cells/AnalyticalColumnCell.h"
#include "analytical/cells/AnalyticalFloorCell.h"
#include "analytical/cells/AnalyticalFramingCell.h"
#include "analytical/cells/AnalyticalRigidLinks.h"
#include "analytical/cells/AnalyticalWallCell.h"
#include "analytical/chains/AnalyticalChainRef.h"
#include "analytical/tracking/AnalyticalPretouchHelper.h"
#include "app/Settings.h"
#include "app/Sketching.h"
#include "app/Supports.h"
#include "building/floors/SlopeOffsetCurveData.h"
#include "database/files/StoredDocument.h"
#include "database/modules/DLLAccess_Trabeon.h"
#include "database/parameters/ParamTable.h"
#include "database/records/SymbolIdMgr.h"
#include "essentials/sketches/CurveElem.h"
#include "families/drivers/FamInstCurveDriver.h"
#include "families/instances/FamilyInstance.h"
#include "floors/StructFloorUserData.h"
#include "geometry/curves/GArc.h"
#include "geometry/curves/GPolyLine.h"
#include "support/AnalysisTest.h"
#include "walls/StructVWallUserData.h"

namespace trabeon {
namespace {

using Direction = AnalyticalDirection;
using Type = AnalyticalProjectionType;

// Checks analytical cells on small projects built for each test: members are placed, a cell is
// read or changed, and its projections, leaders and links are compared. Leaders are named by the
// id of a member's analytical model, so expectations go through modelId. Writable cells are taken
// inside project.edit. For older data, a StoredDocument is made from the document and altered, and
// continueWith carries on with the document that opens from it, so the tests look cells up anew
// after that.
class Cells : public AnalysisTest {
protected:
    // The result is dereferenced unchecked, so the id has to be that of a member that has a
    // framing cell, which a brace has not.
    const AnalyticalFramingCell& cell(ElementId id) const {
        return *AnalyticalFramingCell::getFramingCell(&project.get(id));
    }
    // The arc has its centre at (0, 0, 10) and radius 10, so the beam runs level from (10, 0, 10)
    // to (0, 10, 10).
    ElementId quarterCircle() { return placeBeam(project, beamType, GArc({0, 0, 10}, 10, 0, kPi / 2)); }

    /// The member as it was stored before members had analytical models.
    template <class StructuralData>
    StoredObject& withoutModel(StoredDocument& file, ElementId member) const {
        // Both halves are needed: the model leaves the file, and the member's own data lets go of
        // its id, which would otherwise name an element that the file does not hold. The id comes
        // from the open project, which stays as it is.
        file.removeElement(modelId(member)).objectIn<StructuralData>(member).set("m_analyticalModelId", kInvalidId);
        return file.element(member);
    }
};

// Each set in the answer is one rank, the best first, and kinds that count alike share a set. With
// true the ranks are wall, column, beam, then the floor with its edge; with false the floor and
// its edge come first, wall and beam are equal, and the column is last.
TEST_F(Cells, CandidatesAreRankedByTheirKind) {
    const ElementId girder = modelId(beam({0, 0, 10}, {20, 0, 10}));
    const ElementId post = modelId(column(40, 0));
    const ElementId bearing = modelId(wall({0, 20, 0}, {20, 20, 0}));
    const ElementId deck = slab({0, 40, 10}, {20, 50, 10});
    const ElementId edge = sketchCurves(project, deck).front();
    // The slab is here by its model and by its own id, and only the model is ranked. The slab's
    // own id, the brace's model and the invalid id drop out of both answers. The girder that is
    // asked is not left out of its own ranking.
    const IdSet ids{girder,    post, bearing, modelId(deck), edge, deck, modelId(brace({0, 60, 0}, {9, 60, 9})),
                    kInvalidId};
    const Arr<ElementId> all(ids.begin(), ids.end());
    EXPECT_EQ(cell(girder).sortLeaders(true, all), (Arr<IdSet>{{bearing}, {post}, {girder}, {modelId(deck), edge}}));
    EXPECT_EQ(cell(girder).sortLeaders(false, all), (Arr<IdSet>{{modelId(deck), edge}, {bearing, girder}, {post}}));

    EXPECT_TRUE(AnalyticalCell::isOfChainType(doc(), post, AnalyticalChainType::Column));
    // The top stands 2 to the side of the base over a height of 10. That lean alone keeps the
    // column out of a column chain, since its type is that of the upright one.
    const ElementId slanted = placeSlantedColumn(project, columnType, {60, 0, 0}, {62, 0, 10});
    EXPECT_FALSE(AnalyticalCell::isOfChainType(doc(), modelId(slanted), AnalyticalChainType::Column));
}

TEST_F(Cells, ABraceHasNoneAndSoTheDefaultTolerances) {
    changeStructuralSettings(
        project, [](StructuralSettings& settings) { settings.setAnalyticalModelHorizontalAutofixTolerance(3); });
    DLLAccess_Trabeon& module = DLLAccess_Trabeon::getInstance();
    const ElementId strut = brace({0, 20, 0}, {9, 20, 9});
    // The 3 of the settings reaches a beam with 1e-9 added, and the comparison is fine enough to
    // notice if that were missing. The brace below has 1 whatever the settings say.
    EXPECT_DOUBLE_EQ(module.getAutofixTolerances(&project.get(beam({0, 0, 10}, {20, 0, 10}))).xy, 3 + 1e-9);
    EXPECT_DOUBLE_EQ(module.getAutofixTolerances(&project.get(strut)).xy, 1);
    // Announced before the edit, since asking for a cell for the brace's model raises this warning
    // as well as answering null.
    expectDebugWarning("Attempting to create and unsupported Analytical Cell");
    project.edit("Ask",
                 [&] { EXPECT_EQ(module.getOrCreateAnalyticalCell(doc().getElement(modelId(strut))), nullptr); });
}

// A girder under a deck follows the deck in height; the braces of a chevron that meet under its middle do not, for a
// brace has no cell to follow anything by, and the tops of the braces stay on the girder's location line, where they
// were drawn, half a foot below its model.
TEST_F(Cells, TheBracesOfAChevronUnderAGirderOnADeckKeepTheirTopsWhereTheyWereDrawn) {
    const ElementId deck = slab({-5, -5, 10.5}, {45, 5, 10.5});
    const ElementId girder = beam({0, 0, 10}, {40, 0, 10});
    const ElementId west = brace({10, 0, 0}, {20, 0, 10});
    const ElementId east = brace({30, 0, 0}, {20, 0, 10});
    EXPECT_EQ(cell(girder).getLeaderZ(), modelId(deck));
    EXPECT_TRUE(runs(girder, {0, 0, 10.5}, {40, 0, 10.5}));
    EXPECT_TRUE(runs(west, {10, 0, 0}, {20, 0, 10}));
    EXPECT_TRUE(runs(east, {30, 0, 0}, {20, 0, 10}));
}

TEST_F(Cells, TheMapsChangeOnlyTheEntriesThatTheyHave) {
    const ElementId bearing = wall({0, 0, 0}, {20, 0, 0});
    expectDebugWarning(
        "Analytical Model: Invalid value assigned to direction of analytical model aligment. Fix code that is "
        "assigning "
        "such value");
    project.edit("Maps", [&] {
        // The writable cell is valid for this edit only. Each setter answers whether it changed
        // anything, so false stands both for a direction that the wall does not have and for a
        // value that it holds already.
        AnalyticalCell& walls = *AnalyticalCell::getCellFW(&doc().require(bearing));
        // A wall has no vertical direction, and the same projection again changes nothing.
        EXPECT_FALSE(walls.setAlignmentMethod(Direction::Vertical, AnalyticalAlignmentMethod::Projection));
        // The 7 need not name a plane: it is only stored and read back here, and the map is
        // emptied before the edit ends.
        const AnalyticalProjection top{Type::DatumPlane, ElementId{7}};
        EXPECT_TRUE(walls.setAnalyticalProjection(Direction::Top, top));
        EXPECT_FALSE(walls.setAnalyticalProjection(Direction::Top, top));
        EXPECT_EQ(walls.getAnalyticalProjectionDatumPlane(Direction::Top), ElementId{7});
        // Varies is no method for a top or a base: it is said, and kept.
        EXPECT_TRUE(walls.setAlignmentMethod(Direction::Top, AnalyticalAlignmentMethod::Varies));
        EXPECT_EQ(walls.getAlignmentMethod(Direction::Top), AnalyticalAlignmentMethod::Varies);
        // Without entries nothing is added.
        walls.clearProjectionMap();
        // An empty map stays empty: the setter finds no entry for the direction and answers false,
        // and reading that direction then gives None instead of the Autodetect that was just
        // offered.
        EXPECT_TRUE(walls.isProjectionMapEmpty());
        EXPECT_FALSE(walls.setAnalyticalProjection(Direction::Horizontal, AnalyticalProjection{Type::Autodetect}));
        EXPECT_EQ(walls.getAnalyticalProjectionType(Direction::Horizontal), Type::None);
    });
    // Of two columns the lower id leads.
    const ElementId first = column(50, 0);
    const ElementId second = column(60, 0);
    const AnalyticalCell& lower = *AnalyticalCell::getCell(&project.get(first));
    const AnalyticalCell& higher = *AnalyticalCell::getCell(&project.get(second));
    // The answer is the id of the model that leads, not of the member. The higher one is asked
    // here, so the result shows that the ids decide and not which cell is asked; with nothing to
    // compare with, the asked cell leads.
    EXPECT_EQ(higher.compareForChainLeader(&lower), modelId(first));
    EXPECT_EQ(higher.compareForChainLeader(nullptr), modelId(second));
}

TEST_F(Cells, AModelTakesOverTheCellThatItsMemberKeptInAnOldDocument) {
    const ElementId post = column(0, 0);
    project.edit("Move the cell", [&] {
        Element& model = doc().require(modelId(post));
        Element& member = doc().require(post);
        const AnalyticalCell& own = *model.getCell<AnalyticalCell>();
        // The cell itself moves and is not copied: the model gives up ownership, and the pointer
        // goes straight into the member's new owner. The cast is sound because the cell was
        // fetched as an AnalyticalCell just before.
        member.addCell(Owner<AnalyticalCell>(static_cast<AnalyticalCell*>(model.relinquishCell(own).release())));
        ASSERT_EQ(model.getCell<AnalyticalCell>(), nullptr);
        const AnalyticalCell* kept = member.getCell<AnalyticalCell>();

        // Comparing addresses shows that the member's cell was taken over. A newly made cell would
        // also be a column cell and would pass the type check below, but it would have lost what
        // the old one held.
        EXPECT_EQ(AnalyticalCell::getOrCreateCell(&model), kept);
        EXPECT_EQ(member.getCell<AnalyticalCell>(), nullptr);
        EXPECT_NE(dynamic_cast<const AnalyticalColumnCell*>(model.getCell<AnalyticalCell>()), nullptr);
    });
}

TEST_F(Cells, ProjectionValuesDependOnKindAndDirection) {
    using enum ProjectedMemberKind;
    // The same number means different things by kind and direction: -1 is Autodetect for a column
    // in plan but Default for a floor's height, and -2 is None for a beam in plan but the first
    // side for a wall. An id from zero up names a datum plane, as 0 does for a beam's height, yet
    // 42 gives None for a beam's top, a direction that beams do not have.
    const struct {
        ProjectedMemberKind kind;
        Direction direction;
        int value;
        Type type;
    } rows[] = {
        {Framing, Direction::Vertical, -14, Type::LocationLine},
        {Framing, Direction::Vertical, -7, Type::None},
        {Framing, Direction::Horizontal, -2, Type::None},
        {Framing, Direction::Vertical, 0, Type::DatumPlane},
        {Framing, Direction::Top, 42, Type::None},
        {Column, Direction::Bottom, -8, Type::Default},
        {Column, Direction::Horizontal, -1, Type::Autodetect},
        {Floor, Direction::Vertical, -1, Type::Default},
        {Wall, Direction::Top, -3, Type::None},
        {Wall, Direction::Horizontal, -2, Type::SideOne},
    };
    for (const auto& row : rows) {
        // The pointer difference prints the index of the failing row, counted from 0.
        EXPECT_EQ(projectionOfValue(row.kind, row.direction, ElementId{row.value}).type, row.type) << &row - rows;
    }
    // Set after the loop, as it holds to the end of the test and the rows above are to be read
    // without it.
    const ScopedDebugMode oldScheme(DebugModes::UseOldAnalyticalProjectionParameters, true);
    EXPECT_EQ(projectionOfValue(Wall, Direction::Horizontal, kInvalidId).type, Type::Autodetect);
}

// Under the old scheme a newly placed beam ignores a grid set as its horizontal projection and
// stays at y 0. Once its stored cell says that it autodetects in plan, the opened beam has an
// entry to change, and the same setting moves it to y 2.
TEST_F(Cells, OnlyAStoredCellHasOldProjectionsToChange) {
    // The mode has to outlast the opening of the file and both settings of the grid, so it is held
    // for the whole test.
    const ScopedDebugMode oldScheme(DebugModes::UseOldAnalyticalProjectionParameters, true);
    const ElementId girder = beam({0, 0, 10}, {20, 0, 10});
    const ElementId grid = addGrid(project, "A", {-5, 2, 0}, {25, 2, 0});
    project.set(modelId(girder), ParamId::beamHorizontalProjection, grid);
    EXPECT_TRUE(runs(girder, {0, 0, 10}, {20, 0, 10}));

    StoredDocument file(doc());
    file.objectIn<AnalyticalFramingCell>(modelId(girder)).set("m_autodetectXY", true);
    continueWith(file.open());
    EXPECT_EQ(cell(girder).getAnalyticalProjectionType(Direction::Horizontal), Type::Autodetect);
    EXPECT_TRUE(cell(girder).getAutodetectXY());
    project.set(modelId(girder), ParamId::beamHorizontalProjection, grid);
    EXPECT_TRUE(runs(girder, {0, 2, 10}, {20, 2, 10}));
    project.remove(grid);
    // Losing the grid leaves Default and not the Autodetect that stood there before the grid was
    // set: what the grid replaced is not remembered.
    EXPECT_EQ(cell(girder).getAnalyticalProjectionType(Direction::Horizontal), Type::Default);
    EXPECT_TRUE(runs(girder, {0, 0, 10}, {20, 0, 10}));
}

TEST_F(Cells, AProjectionValueThatIsNoIdIsRefusedAndChangesNothing) {
    const ElementId post = column(0, 0);
    const AnalyticalCell& kept = *AnalyticalCell::getCell(&project.get(post));
    const AnalyticalProjectionType before = kept.getAnalyticalProjectionType(Direction::Top);
    project.edit("Set", [&] {
        AnalyticalCell& writable = *AnalyticalCell::getCellFW(&doc().require(post));
        // An empty value, a real number and a text are each refused. The text reads as a number,
        // but it is not converted, so only a value that already holds an id can get through.
        for (const ParameterValue& value : {ParameterValue{}, ParameterValue{2.5}, ParameterValue{"-2"}}) {
            EXPECT_EQ(writable.setParameterValue(ParamId::columnTopProjection, value), Err::BadArguments);
        }
    });
    EXPECT_EQ(kept.getAnalyticalProjectionType(Direction::Top), before);
    EXPECT_TRUE(runs(post, {0, 0, 0}, {0, 0, 10}));
}

// A floor's cell of an older table: before version 7 cells kept no projections, and one from then starts afresh as
// one without a floor, at the projection that -1 gives a floor's height; before version 10 an autodetected height was
// a projection of its own kind, and any other projection was kept without saying how it aligns.
TEST_F(Cells, AFloorsCellOfAnOlderTableHasItsHeightProjectionBroughtForward) {
    using Method = AnalyticalAlignmentMethod;
    using Height = std::pair<Type, Method>;
    // Taken from the function that reads such values, so the last row follows whatever -1 means
    // for a floor's height.
    const Type fromMinusOne = projectionOfValue(ProjectedMemberKind::Floor, Direction::Vertical, ElementId{-1}).type;
    // In the version 9 rows a stored Autodetect becomes Default with the method Autodetect, while
    // Bottom stays Bottom and its method turns from Autodetect into Projection. Version 11 is left
    // alone, and version 6 loses even its Bottom.
    const struct {
        int version;
        Height stored;
        Height opened;
    } rows[] = {
        {11, {Type::Autodetect, Method::Autodetect}, {Type::Autodetect, Method::Autodetect}},
        {9, {Type::Autodetect, Method::Autodetect}, {Type::Default, Method::Autodetect}},
        {9, {Type::Bottom, Method::Autodetect}, {Type::Bottom, Method::Projection}},
        {6, {Type::Bottom, Method::Autodetect}, {fromMinusOne, Method::Projection}},
    };
    const ElementId deck = slab({0, 0, 10}, {20, 10, 10});
    // Looks the cell up through the document on each call, because every row opens a new document
    // and a reference kept from before would belong to the old one.
    const auto heightOf = [&] {
        const AnalyticalCell& cell = *AnalyticalCell::getCell(doc(), deck);
        return Height{cell.getAnalyticalProjectionType(Direction::Vertical),
                      cell.getAlignmentMethod(Direction::Vertical)};
    };
    for (const auto& row : rows) {
        // Each row goes on from the document that the row before it opened. Type and method are
        // therefore both set again, and the result is checked before storing, so nothing carries
        // over from one row to the next.
        project.edit("Project", [&] {
            AnalyticalCell& cell = *AnalyticalCell::getCellFW(&doc().require(deck));
            cell.setAnalyticalProjection(Direction::Vertical, AnalyticalProjection{row.stored.first});
            cell.setAlignmentMethod(Direction::Vertical, row.stored.second);
        });
        ASSERT_EQ(heightOf(), row.stored);
        StoredDocument file(doc());
        // The version is set for the base class, AnalyticalCell, within the stored floor cell,
        // since it is the base's table that keeps the projections.
        file.objectIn<AnalyticalFloorCell>(modelId(deck)).setVersion(ARuntimeClass::of<AnalyticalCell>(), row.version);
        continueWith(file.open());
        EXPECT_EQ(heightOf(), row.opened) << &row - rows;
    }
}

// Before version 10 of the table, a wall that autodetected its top, bottom or place in plan kept that as a projection
// of its own kind; it becomes the projection of that side, autodetected.
TEST_F(Cells, AWallsCellFromBeforeAutodetectionHadItsOwnMethodTakesTheProjectionOfEachSide) {
    const ElementId bearing = wall({0, 0, 0}, {20, 0, 0});
    const std::array<std::pair<Direction, Type>, 3> sides{
        {{Direction::Top, Type::Top}, {Direction::Bottom, Type::Bottom}, {Direction::Horizontal, Type::Center}}};
    project.edit("Autodetect", [&] {
        AnalyticalCell& cell = *AnalyticalCell::getCellFW(&doc().require(bearing));
        for (const auto& [direction, type] : sides) {
            // Only the type is set, not the method. After opening, the type has become that of the
            // side, such as Center in plan, and Autodetect has moved into the method.
            cell.setAnalyticalProjection(direction, AnalyticalProjection{Type::Autodetect});
            ASSERT_EQ(cell.getAnalyticalProjectionType(direction), Type::Autodetect);
        }
    });
    StoredDocument file(doc());
    file.objectIn<AnalyticalWallCell>(modelId(bearing)).setVersion(ARuntimeClass::of<AnalyticalCell>(), 9);
    continueWith(file.open());
    const AnalyticalCell& opened = *AnalyticalCell::getCell(doc(), bearing);
    for (const auto& [direction, type] : sides) {
        EXPECT_EQ(opened.getAnalyticalProjectionType(direction), type);
        EXPECT_EQ(opened.getAlignmentMethod(direction), AnalyticalAlignmentMethod::Autodetect);
    }
}

// Both columns are placed alike, so the switch written into each stored cell is all that tells
// them apart: true opens as Autodetect in plan, false as Default.
TEST_F(Cells, AStoredColumnKeepsWhetherItAutodetectedInPlan) {
    const ElementId autodetecting = column(0, 0);
    const ElementId fixed = column(10, 0);
    StoredDocument file(doc());
    file.objectIn<AnalyticalColumnCell>(modelId(autodetecting)).set("m_bAutodetectXY", true);
    file.objectIn<AnalyticalColumnCell>(modelId(fixed)).set("m_bAutodetectXY", false);
    continueWith(file.open());
    const auto typeOf = [&](ElementId id) {
        return AnalyticalCell::getCell(&project.get(id))->getAnalyticalProjectionType(Direction::Horizontal);
    };
    EXPECT_EQ(typeOf(autodetecting), Type::Autodetect);
    EXPECT_EQ(typeOf(fixed), Type::Default);
}

TEST_F(Cells, TheOldAutodetectSwitchOfNewMembersBecomesAProjection) {
    const ParamSetKey beams{.categoryId = CategoryId::structuralFraming, .variant = ParamSetKey::kBeam};
    project.edit("Remember", [&] {
        ParamSet params;
        params.setParameterValue(ParamId::beamAutodetectHorizontal, 0);
        doc().getOrAddAppInfo<SymbolIdMgr>()->setParamSet(beams, params);
    });
    // Opening under this older number is what brings the stored parameters forward.
    continueWith(StoredDocument(doc()).setUpgradeNumber(2348).open());
    const ParamSet& params = *doc().getAppInfo<SymbolIdMgr>()->getParamSet(beams);
    // The value changes its type as well as its parameter: the old switch held the integer 0, the
    // new one holds an id. The old entry has to be gone too, or the set would carry both answers.
    EXPECT_EQ(params.getParameterValue(ParamId::beamHorizontalProjection), ParameterValue(ElementId{-7}));
    EXPECT_FALSE(params.has(ParamId::beamAutodetectHorizontal));
}

// The same value is read by the field that holds it. On the wall, -1 in the surface, top and
// bottom fields gives Center, Top and Bottom in turn. On a floor, -10 is none of the three old
// planes and ends as Default.
TEST_F(Cells, FloorsAndWallsFromBeforeAutodetectionReadTheirPlanesInTheirOldMeanings) {
    // Then -1, -2 and -3 stood for a floor's top, centre and bottom, and for a wall's centre in plan, its top and its
    // bottom. Members had neither cells nor models of their own.
    const struct {
        int old;
        Type type;
    } floors[] = {{-1, Type::Top}, {-2, Type::Center}, {-3, Type::Bottom}, {-10, Type::Default}};
    Arr<ElementId> decks;
    for (std::size_t i = 0; i < std::size(floors); ++i) {
        // The slabs are 10 deep and begin 20 apart in y, so gaps of 10 part them, and the wall
        // stands 20 off the first. The factor is written 20.0 because an integer product of the
        // index would be a narrowing conversion inside the braces.
        decks.push_back(slab({0, 20.0 * i, 10}, {20, 20.0 * i + 10, 10}));
    }
    const ElementId bearing = wall({0, -20, 0}, {20, -20, 0});
    StoredDocument file(doc());
    file.setUpgradeNumber(1596);
    for (std::size_t i = 0; i < std::size(floors); ++i) {
        withoutModel<StructFloorUserData>(file, decks[i]).set("m_analyticalPlane", ElementId{floors[i].old});
    }
    withoutModel<StructVWallUserData>(file, bearing)
        .set("m_analyticalSurface", ElementId{-1})
        .set("m_analyticalTopPlane", ElementId{-1})
        .set("m_analyticalBottomPlane", ElementId{-1});
    continueWith(file.open());

    for (std::size_t i = 0; i < std::size(floors); ++i) {
        // Looked up by the member's id, since the models whose ids the project knew were taken out
        // of the file. Finding a cell at all shows that opening has made the members' analytical
        // data anew.
        const AnalyticalCell& deck = *AnalyticalCell::getCell(doc(), decks[i]);
        EXPECT_EQ(deck.getAnalyticalProjectionType(Direction::Vertical), floors[i].type) << floors[i].old;
        EXPECT_EQ(deck.getAlignmentMethod(Direction::Vertical), AnalyticalAlignmentMethod::Projection) << floors[i].old;
    }
    const AnalyticalCell& kept = *AnalyticalCell::getCell(doc(), bearing);
    EXPECT_EQ(kept.getAnalyticalProjectionType(Direction::Horizontal), Type::Center);
    EXPECT_EQ(kept.getAnalyticalProjectionType(Direction::Top), Type::Top);
    EXPECT_EQ(kept.getAnalyticalProjectionType(Direction::Bottom), Type::Bottom);
}

// Compares the text of the dump with what the cells themselves answer, so the expected lines
// follow the leaders really found. The few leaders that matter are pinned to known members first.
TEST_F(Cells, TheDumpOfAModelTellsTheLeadersThatItsCellFollows) {
    changeStructuralSettings(
        project, [](StructuralSettings& settings) { settings.setAnalyticalModelAutoCheckMemberSupports(true); });
    const ElementId deck = slab({0, 0, 10}, {20, 20, 10});
    const ElementId bearing = wall({0, 0, 0}, {20, 0, 0});
    const ElementId post = column(10, 10);
    // The dump's lines without their indentation, from the first that begins the cell's part.
    const auto cellLines = [&](ElementId member, const AString& first) {
        Arr<AString> lines;
        std::istringstream text(dumpAnalyticalModel(project, member));
        for (AString line; std::getline(text, line);) {
            // A line of nothing but spaces becomes empty, because the search then finds no
            // position and the whole line is erased.
            line.erase(0, line.find_first_not_of(' '));
            // Once the heading has matched, everything to the end of the dump is collected. The
            // exact sizes checked below therefore also require that nothing follows the cell's
            // part.
            if (line == first || !lines.empty()) {
                lines.push_back(line);
            }
        }
        return lines;
    };
    const auto id = [](ElementId leader) { return formatString("%lld", static_cast<long long>(leader.value())); };
    // The base part names the cell's chain in one line, or in two when there is one.
    const auto expectBase = [](const AnalyticalCell& cell, const Arr<AString>& lines) {
        const AnalyticalChainRef* chain = cell.getChainRef();
        EXPECT_EQ(lines.at(1), chain ? formatString("AnalyticalChainRef:  chainTag == %d", chain->getChainTag())
                                     : AString("Not in Analytical Chain"));
        return chain ? 3u : 2u;
    };

    // The wall and the column under the floor follow it at their tops, and the floor's edge over the wall follows the
    // wall.
    const auto& onWall = dynamic_cast<const AnalyticalWallCell&>(*AnalyticalCell::getCell(doc(), bearing));
    EXPECT_EQ(onWall.getTopLeader(), modelId(deck));
    const Arr<AString> wallLines = cellLines(bearing, "Analytical Wall Cell:");
    // Guards the indexing below: 4 is the smallest part possible, two base lines and the two
    // leaders. The exact size follows once it is known whether there is a chain.
    ASSERT_GE(wallLines.size(), 4u) << dumpAnalyticalModel(project, bearing);
    const std::size_t afterWall = expectBase(onWall, wallLines);
    ASSERT_EQ(wallLines.size(), afterWall + 2);
    EXPECT_EQ(wallLines[afterWall], "Top Leader ID:  " + id(onWall.getTopLeader()));
    EXPECT_EQ(wallLines[afterWall + 1], "Bottom Leader ID:  " + id(onWall.getBottomLeader()));

    const auto& onColumn = dynamic_cast<const AnalyticalColumnCell&>(*AnalyticalCell::getCell(doc(), post));
    EXPECT_EQ(onColumn.getTopLeader(), modelId(deck));
    const Arr<AString> columnLines = cellLines(post, "Analytical Column Cell:");
    ASSERT_GE(columnLines.size(), 6u) << dumpAnalyticalModel(project, post);
    const std::size_t afterColumn = expectBase(onColumn, columnLines);
    ASSERT_EQ(columnLines.size(), afterColumn + 4);
    EXPECT_EQ(columnLines[afterColumn], "Top Leader ID:  " + id(onColumn.getTopLeader()));
    EXPECT_EQ(columnLines[afterColumn + 1], "Bottom Leader ID:  " + id(onColumn.getBottomLeader()));
    EXPECT_EQ(columnLines[afterColumn + 2], "XY Leaders (priority over chain):");
    AString leaders;
    for (const ElementId leader : onColumn.getLeaders()) {
        // Every leader, the last one too, is followed by a comma and a space, as in the dump.
        leaders += id(leader) + ", ";
    }
    EXPECT_EQ(columnLines[afterColumn + 3], leaders.empty() ? AString("No leaders") : leaders);

    // A floor tells each edge of its sketch with the leaders of that edge.
    const auto& onFloor = *AnalyticalCell::getCell(doc(), deck);
    const Arr<AString> floorLines = cellLines(deck, ">> Floor Leaders:");
    ASSERT_GE(floorLines.size(), 2u) << dumpAnalyticalModel(project, deck);
    const std::size_t afterFloor = expectBase(onFloor, floorLines);
    const Arr<ElementId> edges = sketchCurves(project, deck);
    ASSERT_EQ(floorLines.size(), afterFloor + 2 * edges.size()) << dumpAnalyticalModel(project, deck);
    // The first curve of the sketch is the slab's side at y 0, right over the wall.
    EXPECT_EQ(project.get<CurveElem>(edges[0]).getCell<SlopeOffsetCurveData>()->getPrimaryLeader(), modelId(bearing));
    for (std::size_t i = 0; i < edges.size(); ++i) {
        const auto& curve = project.get<CurveElem>(edges[i]);
        const SlopeOffsetCurveData& edge = *curve.getCell<SlopeOffsetCurveData>();
        EXPECT_EQ(floorLines[afterFloor + 2 * i],
                  formatString("Auto-detect for Curve with tag %d is %s", curve.getTag(),
                               edge.isAutodetectDisabled() ? "disabled" : "enabled"));
        EXPECT_EQ(floorLines[afterFloor + 2 * i + 1],
                  "Leader Elements = (" + id(edge.getPrimaryLeader()) + ", " + id(edge.getSecondaryLeader()) + ")");
    }
}

TEST_F(Cells, AColumnUnderACurvedBeamIsAVertexOfItsApproximation) {
    const ElementId arch = quarterCircle();
    // This is the point of the arc at 30 degrees: 10 sin(pi / 6) gives y 5 at the height of the
    // beam, so the column's top meets the curve.
    const XYZ top{10 * std::cos(kPi / 6), 5, 10};
    const ElementId post = column(top.x, top.y);
    const auto vertices = [&] {
        return dynamic_cast<const GPolyLine&>(*project.get<AnalyticalModelFraming>(modelId(arch)).getApproximation())
            .getPoints();
    };
    // Hard points are points of the approximation, so they are refused until the curve is
    // tessellated.
    EXPECT_TRUE(refuses<ArgumentException>([&] { project.set(modelId(arch), ParamId::useHardPoints, true); }));
    project.set(modelId(arch), ParamId::tessellateCurve, true);
    // Without hard points the approximation has its two ends and one point between them.
    EXPECT_EQ(vertices().size(), 3u);
    EXPECT_TRUE(cell(arch).hasMultipleProjectionSurfaces());

    project.set(modelId(arch), ParamId::useHardPoints, true);
    EXPECT_EQ(cell(arch).getHardPointConnections(), IdSet{modelId(post)});
    ADumpContext dump;
    cell(arch).dumpTessellate(dump);
    // The hard point is kept as a parameter along the arc: pi / 6 is about 0.524, the angle at
    // which the column stands. The vertex count does not grow, but the middle vertex now lies on
    // the column.
    EXPECT_TRUE(dump.text().ends_with("Tessellation parameters:\n0.524;\n")) << dump.text();
    EXPECT_TRUE(isNear(vertices()[1], top));
    // Only the approximation is a polyline; the model's own curve stays an arc.
    EXPECT_EQ(model(arch).getCurve()->curveType(), CurveType::Arc);

    EXPECT_TRUE(
        refuses<ArgumentException>([&] { project.set(modelId(arch), ParamId::tessellationTolerance, 0.0005); }));
    EXPECT_EQ(model(arch).getApproximationDeviation(), 1);

    // With its column the hard point goes, both the connection and the parameter, and the
    // approximation is back to three vertices without it.
    project.remove(post);
    EXPECT_TRUE(cell(arch).getHardPointConnections().empty());
    EXPECT_TRUE(cell(arch).getHardPointsParams().empty());
    EXPECT_EQ(vertices().size(), 3u);
}

// The curve is swept vertically, so the slope of the first beam does not matter and it gives the
// upright plane at y 30. A level arc gives a cylinder, while an arc that stands upright stays
// within its own plane and gives that plane.
TEST_F(Cells, ABeamOffersTheSurfaceThatItsCurveSweeps) {
    const auto surfaceOf = [&](ElementId id) {
        Owner<Surface> surface;
        EXPECT_EQ(DLLAccess_Trabeon::getInstance().getAnalyticalSurface(&project.get(id), surface), Err::Ok);
        return surface;
    };
    EXPECT_TRUE(surfacesAreCoincident(*surfaceOf(beam({0, 30, 10}, {20, 30, 14})), Plane(kYAxis, {0, 30, 0})));
    EXPECT_EQ(surfaceOf(quarterCircle())->surfaceType(), SurfaceType::Cylinder);
    const ElementId upright = placeArcBeam(project, beamType, {0, 60, 0}, {10, 60, 5}, {20, 60, 0});
    EXPECT_TRUE(surfacesAreCoincident(*surfaceOf(upright), Plane(kYAxis, {0, 60, 0})));
}

TEST_F(Cells, AFloorEdgeTakesTheLeadersAlongItAndNotThoseAcrossIt) {
    const ElementId deck = slab({0, 0.5, 10}, {20, 10, 10});
    // The first beam crosses the edge at a right angle. The second is parallel to it but begins at
    // x 21, past the edge's end at x 20. Neither runs along it.
    const IdSet beams{modelId(beam({10, -5, 10}, {10, 5, 10})), modelId(beam({21, 0, 10}, {40, 0, 10}))};
    const ElementId along = modelId(beam({2, 0, 10}, {8, 0, 10}));
    const ElementId first = modelId(column(0, 0));
    const ElementId second = modelId(column(19, 0));
    const auto& south = project.get<CurveElem>(sketchCurves(project, deck).front());
    // The candidates come in ranks, here with an empty first one, then columns, then beams. One
    // column alone does not make an edge follow it, and neither beam lies along the edge, so there
    // is no leader.
    EXPECT_EQ(chooseEdgeLeaders(south, {{}, {first}, beams}), EdgeLeaders{});
    // The single column is passed over though it ranks higher, and the beam along the edge leads
    // alone.
    EXPECT_EQ(chooseEdgeLeaders(south, {{}, {first}, {*beams.begin(), along}}), (EdgeLeaders{along, {}}));
    // Two columns at different places along the edge, x 0 and x 19, lead it together and go before
    // the beam.
    EXPECT_EQ(chooseEdgeLeaders(south, {{}, {first, second}, {along}}), (EdgeLeaders{first, second}));
}

TEST_F(Cells, AnalyzeAsOffersWhatTheSelectionHasInCommon) {
    const auto& def = dynamic_cast<const ParamDefCombo&>(*getParamDef(doc(), ParamId::analyzeAs));
    const ElementId girder = beam({0, 0, 10}, {20, 0, 10});
    const ElementId post = column(40, 0);
    const ElementId strut = brace({0, 60, 0}, {9, 60, 9});
    const ElementId bearing = wall({0, 20, 0}, {20, 20, 0});
    // A column may be given by its model or by itself. A beam and a wall share nothing, although 1
    // and 2 turn up in the lists of both, so the choices are not simply intersected by number; a
    // level in the selection empties the list as well.
    const std::pair<Arr<ElementId>, ComboChoiceList> rows[] = {
        {{modelId(post)}, {0, 1, 2}},
        {{girder, post}, {1, 2}},
        {{girder, post, strut}, {2}},
        {{bearing}, {8, 1, 2}},
        {{girder, bearing}, {}},
        {{girder, ground}, {}},
        {{slab({0, 40, 10}, {20, 50, 10})}, {3, 7}},
        {{}, {}},
    };
    for (const auto& [selection, choices] : rows) {
        EXPECT_EQ(def.getChoiceList(doc(), selection), choices);
    }
    // A filter has no selection to narrow the list, so it offers all nine choices, 0 to 8, each
    // once and in this order.
    EXPECT_EQ(def.getChoiceListForFilter(doc()), (ComboChoiceList{3, 7, 4, 5, 0, 1, 2, 6, 8}));
    EXPECT_EQ(def.getChoiceText(doc(), 9), "None");
}

TEST_F(Cells, RigidLinksKeepOnlyMembersThatHaveModels) {
    const ElementId post = column(0, 0);
    // The column and its model become one entry, and the level, which has no model, drops out.
    // Since updateElemIds answers whether the set changed, false below proves that the column's
    // model alone is left.
    AnalyticalRigidLinks links({post, modelId(post), ground}, false);
    links.upgradePhysicalToAnalytical(doc(), nullptr);
    EXPECT_FALSE(links.updateElemIds({modelId(post)}));
    EXPECT_TRUE(links.isColumnToBeamMap());
}

TEST_F(Cells, RigidLinksLetGoOfDeletedColumnsAndAnnounceTheirOwnerOnlyWhenOneGoes) {
    const ElementId girder = beam({0, 0, 10}, {20, 0, 10});
    AnalyticalRigidLinks links({ElementId{3}, ElementId{5}, ElementId{8}}, true);
    const IdPredicate none = [](ElementId) { return false; };
    const IdPredicate odd = [](ElementId id) { return id.value() % 2 != 0; };
    project.edit("Links", [&] {
        // Each call gets its own helper because a helper remembers whether it has been used: the
        // first shows that nothing is announced when no id goes, the second that the owner is
        // announced when 3 and 5 do.
        AnalyticalPretouchHelper untouched(&doc(), modelId(girder));
        EXPECT_FALSE(links.deleteColumns(none, untouched));
        EXPECT_FALSE(untouched.isDone());
        AnalyticalPretouchHelper pretouch(&doc(), modelId(girder));
        EXPECT_TRUE(links.deleteColumns(odd, pretouch));
        EXPECT_TRUE(pretouch.isDone());
    });
    EXPECT_EQ(links.getElemIds(), IdSet{ElementId{8}});
    // The given ids replace the whole set instead of joining it, so 8 is gone afterwards.
    EXPECT_TRUE(links.updateElemIds({ElementId{2}, ElementId{4}}));
    EXPECT_EQ(links.getElemIds(), (IdSet{ElementId{2}, ElementId{4}}));
}

TEST_F(Cells, ABeamsMidLeadersOfRigidLinksChangeOnlyWhereTheyDifferAndUndoGivesThemBack) {
    const ElementId girder = beam({0, 0, 10}, {20, 0, 10});
    const ElementId left = column(0, 0);
    const ElementId right = column(20, 0);
    // Fetches the writable cell on each use, so it may be called only inside an edit.
    const auto framing = [&]() -> AnalyticalFramingCell& {
        return dynamic_cast<AnalyticalFramingCell&>(*AnalyticalCell::getCellFW(&doc().require(girder)));
    };
    project.edit("Mid leaders", [&] {
        framing().addRigidLinkMidLeader(modelId(left));
        framing().addRigidLinkMidLeader(modelId(right));
        // Adding a leader a second time leaves the set as it was.
        framing().addRigidLinkMidLeader(modelId(left));
    });
    EXPECT_EQ(cell(girder).getRigidLinkMidLeaders(), (IdSet{modelId(left), modelId(right)}));
    project.edit("Fewer", [&] {
        // The level is no leader of the beam, so removing it changes nothing and answers false.
        // Next to a real leader it is ignored, and the answer is true.
        EXPECT_FALSE(framing().removeRigidLinkMidLeaders({ground}));
        EXPECT_TRUE(framing().removeRigidLinkMidLeaders({modelId(left), ground}));
    });
    EXPECT_EQ(cell(girder).getRigidLinkMidLeaders(), IdSet{modelId(right)});
    project.edit("None", [&] { framing().clearRigidLinkMidLeaders(); });
    EXPECT_TRUE(cell(girder).getRigidLinkMidLeaders().empty());
    // Each edit is one step of undo: the first brings back the right column alone, the second both
    // columns.
    project.undo();
    EXPECT_EQ(cell(girder).getRigidLinkMidLeaders(), IdSet{modelId(right)});
    project.undo();
    EXPECT_EQ(cell(girder).getRigidLinkMidLeaders(), (IdSet{modelId(left), modelId(right)}));
}

// The atoms are compared as a list, so their order and repetitions count. The leaders give two
// atoms each and the rigid link one; of the supports, the near end gives three and the far end
// five, 13 in all.
TEST_F(Cells, ABeamsModelWaitsForTheColumnsAtItsEndsThroughItsLeadersAndItsSupports) {
    const std::array<ElementId, 2> posts{column(0, 0, 0, 12), column(20, 0, 0, 12)};
    const ElementId girder = beam({0, 0, 10}, {20, 0, 10});
    // Only the column at the far end asks for rigid links, so the two ends differ in what the beam
    // waits for.
    project.set(modelId(posts[1]), ParamId::columnRigidLinks, true);
    const auto* driver = project.get<FamilyInstance>(girder).getFamInstCurveDriver();
    ASSERT_TRUE(driver);

    // Each end follows the column that it rests on: the column is its support, and the column's model its leader.
    const auto expected = [&] {
        Arr<Atom> atoms;
        for (const int end : {0, 1}) {
            EXPECT_EQ(cell(girder).getLeaderXY(end), modelId(posts[end]));
            EXPECT_EQ(driver->getReferencedElements(end), Arr<ElementId>{posts[end]});
            const AnalyticalModel& post = model(posts[end]);
            atoms.push_back(Atom::parameter(post.getId(), ParamId::columnRigidLinks));
            atoms.emplace_back(AtomKind::geomStep, post.getId(), post.getMainGeomStepId());
        }
        atoms.emplace_back(AtomKind::analyticalRigidLink, modelId(girder));
        for (const int end : {0, 1}) {
            atoms.emplace_back(AtomKind::endJoin, girder, end);
            // The column is found twice, once by itself and once by its model. Only the far one gives links.
            for (int twice = 0; twice < 2; ++twice) {
                atoms.push_back(Atom::parameter(modelId(posts[end]), ParamId::columnRigidLinks));
                if (end == 1) {
                    atoms.emplace_back(AtomKind::analyticalGeometry, modelId(posts[end]),
                                       AnalyticalModel::kAdjustedGeometryIndex);
                }
            }
        }
        return atoms;
    };
    Arr<Atom> parents;
    model(girder).getAdjustmentParents(parents);
    EXPECT_EQ(parents, expected());

    // Asked again after the far column has moved, with room left over from the first answer.
    project.move(posts[1], {0.2, 0, 0});
    parents.clear();
    model(girder).getAdjustmentParents(parents);
    EXPECT_EQ(parents, expected());
}

}  // namespace
}  // namespace trabeon
