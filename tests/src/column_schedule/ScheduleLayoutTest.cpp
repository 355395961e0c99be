/*
 * Checks how a column schedule arranges the columns of a small building: which square a column
 * lands in, how far it is moved there, what lines and texts the table draws and which warnings are
 * posted. The tests edit the project and then read the result back from the view, the drawn table
 * or the warnings, with no explicit call to rebuild the layout in between. Expected numbers follow
 * from the fixture's levels, grids and columns, so a change there shifts them here. Label pointers
 * lead into graphics that the fixture holds only until the table is next read.
 */
#include "app/EndConnections.h"
#include "app/Settings.h"
#include "database/Transaction.h"
#include "database/failures/PostedWarnings.h"
#include "database/regeneration/RegenObserver.h"
#include "database/transactions/UndoMgr.h"
#include "database/units/AUnits.h"
#include "module/TrabeonFailures.h"
#include "src/column_schedule/ScheduleTest.h"

namespace trabeon {
namespace {

using ParamId::scheduleColumnsPerRow;

// A title that fits on one line across three squares and needs two across one.
const AString kLongTitle = "Columns of the whole building from the lowest level up to the roof";

class ScheduleLayout : public ScheduleTest {};

TEST_F(ScheduleLayout, ANewScheduleShowsEveryColumnInItsSquare) {
    EXPECT_EQ(squares(), 7);
    // The offset is the centre of the square less the x of the column. Square i has its centre at
    // 8 + 8 * i + 4, so the third column, at x = 40, moves by 28 - 40 = -12, and the fifth, back
    // at x = 0, by 44. The columns on grid B stand at y = 30, yet their offset in y is 0 as well.
    const double expectedX[] = {12, 0, -12, -24, 44, 32, 20};
    for (std::size_t i = 0; i < columns.size(); ++i) {
        ASSERT_TRUE(moved(columns[i])) << i;
        EXPECT_TRUE(isNear(*moved(columns[i]), {expectedX[i], 0, 0})) << i;
        EXPECT_TRUE(view().isElementVisible(columns[i]));
    }

    const Drawn drawn = table();
    // Sets merge lines that share a position, and rounding to a tenth keeps tiny numeric
    // differences from counting as separate positions.
    Set<double> horizontals;
    Set<double> verticals;
    for (const auto& [start, end] : drawn.lines) {
        if (almostEqual(start.z, end.z)) {
            EXPECT_NEAR(start.x, 0, 1e-9);
            EXPECT_NEAR(end.x, 72, 1e-9);
            horizontals.insert(std::round(start.z * 10) / 10);
        } else {
            EXPECT_NEAR(start.z, -8, 1e-9);
            EXPECT_NEAR(end.z, 24, 1e-9);
            verticals.insert(std::round(start.x * 10) / 10);
        }
    }
    // The levels at 0, 10 and 20 each give a line. The frame closes 4 above the top level at 24
    // and 8 below the lowest at -8, and the line at -4 parts off the strip that holds the
    // locations.
    EXPECT_EQ(horizontals, (Set<double>{-8, -4, 0, 10, 20, 24}));
    // Two side bands and seven squares, each 8 wide, make 72. Lines at 7.8 and 64.2 double the
    // inner edges of the side bands.
    EXPECT_EQ(verticals, (Set<double>{0, 7.8, 8, 16, 24, 32, 40, 48, 56, 64, 64.2, 72}));
    const GText* a1Text = findText(drawn, "A-1");
    ASSERT_TRUE(a1Text);
    // The label sits in the middle of its square and of the strip from -8 to -4. This check must
    // come before locations(), which reads the table again and replaces the graphics that the
    // pointer leads into.
    EXPECT_TRUE(isNear(a1Text->getPosition(), {12, 0, -6}));
    EXPECT_EQ(locations(), (Arr<AString>{"A-1", "A-2", "A-3", "A-4", "B-1", "B-2", "B-3"}));

    const ElementId beam =
        placeBeam(project, addRectangularType(project, MemberKind::Framing, 0.5, 1), {0, 0, 10}, {20, 0, 10});
    EXPECT_FALSE(view().isElementVisible(beam));
    EXPECT_FALSE(view().isElementVisible(level10));

    // One undo takes back the beam and one its type, which leaves the creation of the schedule as
    // the last step.
    project.undo();
    project.undo();
    // The schedule was made in a transaction of its own.
    EXPECT_TRUE(isTransactionRegistered("DBViewGraphSchedColumn_1"));
    EXPECT_EQ(doc().getUndoMgr().getUndoTexts().back(), "Create graphical column schedule");
    // The id of the table has to be read now, because view() has no schedule to look up after the
    // next undo.
    const ElementId table = view().getViewerId();
    project.undo();
    EXPECT_FALSE(project.contains(schedule));
    EXPECT_FALSE(project.contains(table));
}

TEST_F(ScheduleLayout, TheViewsOwnSetterOfTheSquaresWidthLaysThemOutAsTheParameterDoesAndIgnoresAWidthAlmostTheSame) {
    // Captures lines and offsets together, so that two layouts compare equal only when both the
    // table and the columns agree.
    const auto layout = [&] {
        Arr<std::optional<XYZ>> offsets;
        for (const ElementId column : columns) {
            offsets.push_back(moved(column));
        }
        return std::pair{table().lines, offsets};
    };
    const auto narrow = layout();
    project.set(schedule, ParamId::scheduleMeshWidth, 1.0 / 6);
    const auto byParameter = layout();
    // Without this check the later comparison could pass even if the width had no effect at all.
    ASSERT_NE(byParameter, narrow);
    project.undo();
    ASSERT_EQ(layout(), narrow);

    const auto setWidth = [&](double width) {
        project.edit("Width", [&] { doc().require<DBViewGraphSchedColumn>(schedule).setMeshWidth(width); });
    };
    setWidth(1.0 / 6);
    EXPECT_EQ(layout(), byParameter);
    // The difference of 1e-12 leaves the stored width at exactly 1.0 / 6. The single undo that
    // follows must lead straight back to the narrow layout, so the ignored edit may not leave an
    // undo step of its own.
    setWidth(1.0 / 6 + 1e-12);
    EXPECT_EQ(view().getMeshWidth(), 1.0 / 6);
    project.undo();
    EXPECT_EQ(layout(), narrow);
}
TEST_F(ScheduleLayout, RowsWrapAndALastShortRowHasATitleOfItsOwn) {
    project.set(schedule, scheduleColumnsPerRow, 3);
    // With three squares to a row, the fourth column opens the second row: 12 - 60 = -48 across
    // and one row height of 36 down. The seventh stands alone in the third row, at 12 - 40 = -28
    // and 72 down.
    EXPECT_TRUE(isNear(*moved(a4), {-48, 0, -36}));
    EXPECT_TRUE(isNear(*moved(b3), {-28, 0, -72}));
    Set<double> rowWidths;
    for (const auto& [start, end] : table().lines) {
        if (almostEqual(start.z, end.z)) {
            rowWidths.insert(end.x);
        }
    }
    // A full row is 8 + 3 * 8 + 8 = 40 wide, and the last one, with a single square, 8 + 8 + 8 =
    // 24.
    EXPECT_EQ(rowWidths, (Set<double>{40, 24}));

    EXPECT_TRUE(refuses<ArgumentException>([&] { project.set(schedule, scheduleColumnsPerRow, 0); }));
    EXPECT_EQ(project.parameter(schedule, scheduleColumnsPerRow).asInteger(), 3);

    project.set(schedule, ParamId::scheduleTitle, kLongTitle);
    const double titleHeight = view().getTitleHeight();
    const double titleHeightLast = view().getTitleHeightLast();
    EXPECT_GT(titleHeight, 0);
    // The last row is narrower, so the same title wraps there and needs more height than above a
    // full row.
    EXPECT_GT(titleHeightLast, titleHeight);
    // The third row is lowered by the title of the second row and by its own taller one; the
    // second row, checked next, only by its own title.
    EXPECT_TRUE(isNear(*moved(b3), {-28, 0, -72 - titleHeight - titleHeightLast}));
    EXPECT_TRUE(isNear(*moved(a4), {-48, 0, -36 - titleHeight}));

    GCSTextInfo larger = scheduleTextInfo(project, schedule, GCSTitleAttr);
    const double size = larger.m_height;
    larger.m_height *= 2;
    setScheduleTextInfo(project, schedule, GCSTitleAttr, larger);
    EXPECT_GT(view().getTitleHeight(), titleHeight);
    project.undo();
    // The undo has to restore the text height and the title heights derived from it together.
    EXPECT_EQ(scheduleTextInfo(project, schedule, GCSTitleAttr).m_height, size);
    EXPECT_EQ(view().getTitleHeight(), titleHeight);
    EXPECT_EQ(view().getTitleHeightLast(), titleHeightLast);
}

TEST_F(ScheduleLayout, SimilarColumnsShareASquareAndAreSelectedTogether) {
    project.set(schedule, ParamId::scheduleGroupSimilar, 1);
    EXPECT_EQ(squares(), 1);
    EXPECT_EQ(locations(), (Arr<AString>{"A-1, A-2, A-3, A-4, B-1, B-2, B-3"}));

    // A top one foot higher makes this column unlike the others, so it leaves the shared square
    // and gets the second one.
    project.set(a2, ParamId::topOffset, 1.0);
    EXPECT_EQ(squares(), 2);
    EXPECT_EQ(locations(), (Arr<AString>{"A-1, A-3, A-4, B-1, B-2, B-3", "A-2"}));
    EXPECT_TRUE(moved(a1));
    // Only the first column of a group is drawn in the square. The others have no offset, although
    // the location text still names them.
    EXPECT_FALSE(moved(a3));
    EXPECT_TRUE(isNear(*moved(a2), {0, 0, 0}));

    activateView(project, schedule);
    select(project, a1);
    // Selecting the column that is drawn brings in the whole group, including those that the
    // schedule does not draw.
    EXPECT_EQ(selection(project), (IdSet{a1, a3, a4, b1, b2, b3}));
    // The table is the schedule's own frame: it is not selected on its own.
    select(project, IdSet{a2, view().getViewerId()});
    EXPECT_EQ(selection(project), IdSet{a2});
}

// each hold a stack of the same two columns, placed in the opposite order: each list of columns is sorted
// before the lists are compared, so the two intersections share a square.
TEST_F(ScheduleLayout, StacksOfTheSameColumnsShareASquareWhateverTheirOrder) {
    project.remove(IdSet{a1, a2});
    const ElementId upperType = addRectangularType(project, MemberKind::Column, 2, 2);
    placeColumn(project, columnType, {0, 0, 0}, {level0, level10});
    placeColumn(project, upperType, {0, 0, 10}, {level10, level20});
    // This stack is placed from the top down and the one before it from the bottom up, so the
    // order of creation differs between the two intersections.
    placeColumn(project, upperType, {20, 0, 10}, {level10, level20});
    placeColumn(project, columnType, {20, 0, 0}, {level0, level10});
    project.set(schedule, ParamId::scheduleGroupSimilar, 1);
    EXPECT_EQ(squares(), 2);
    EXPECT_EQ(locations(), (Arr<AString>{"A-1, A-2", "A-3, A-4, B-1, B-2, B-3"}));
}

TEST_F(ScheduleLayout, ColumnsThatReachBeyondTheLevelsAreReported) {
    const auto exceeding = [&] {
        Arr<IdSet> named;
        for (const FailureMessage& message : PostedWarnings::of(doc()).getMessages()) {
            // Definitions are matched by address, so this counts messages of that one definition
            // and not others with a similar text.
            if (&message.getDefinition() == &ScheduleViewFailures::ColumnsExceedSegment) {
                named.push_back(message.getFailingElements());
            }
        }
        return named;
    };
    project.set(schedule, ParamId::scheduleTopLevel, level10);
    // The columns rise to 20 while the schedule now ends at 10. One message names all seven
    // instead of one message for each column.
    EXPECT_EQ(exceeding(), (Arr<IdSet>{IdSet(columns.begin(), columns.end())}));
    project.remove(level10);
    // Deleting the level clears the parameter that referred to it, and with the limit gone the
    // warning goes too.
    EXPECT_EQ(project.parameter(schedule, ParamId::scheduleTopLevel).asElementId(), kInvalidId);
    EXPECT_TRUE(exceeding().empty());

    // The space above the top level is 4, so a column that ends exactly at its upper edge, 20 + 4
    // = 24, is still accepted. At 4.5 it sticks out.
    project.set(a1, ParamId::topOffset, 4.0);
    EXPECT_TRUE(exceeding().empty());
    project.set(a1, ParamId::topOffset, 4.5);
    EXPECT_EQ(exceeding(), (Arr<IdSet>{{a1}}));
    project.set(a2, ParamId::topOffset, 4.5);
    EXPECT_EQ(exceeding(), (Arr<IdSet>{{a1, a2}}));
}

// The grid tracker does its work in passes of its own at the end of a transaction, after which the schedule follows it.
TEST_F(ScheduleLayout, EveryEditOfAColumnThatTheTableShowsRebuildsItOnceInAPass) {
    // The types and the material are made before any trace starts, so that creating them does not
    // count towards an edit.
    const ElementId otherType = addRectangularType(project, MemberKind::Column, 2, 2);
    const ElementId steel = addMaterial(project, "Steel");
    const ElementId cap = addEndConnectionType(project, StructuralConnectionApplyTo::ColumnTop, "Cap plate");
    const std::pair<const char*, std::function<void()>> edits[] = {
        {"move",
         [&] {
             project.move(a1, {1, 0, 0});
         }},
        {"retype", [&] { project.changeType(a1, otherType); }},
        {"re-level", [&] { project.set(a1, ParamId::topLevel, level10); }},
        {"offset", [&] { project.set(a1, ParamId::baseOffset, 0.5); }},
        {"material", [&] { project.set(a1, ParamId::structuralMaterial, steel); }},
        {"end connection", [&] { project.set(a1, ParamId::topConnectionType, cap); }},
        {"phase", [&] { project.set(schedule, ParamId::viewPhase, phases(project).front()); }},
        {"scale", [&] { setViewScale(project, schedule, 1.0 / 48); }},
    };
    // The edits build on one another without undo: the column is already moved and retyped by the
    // time its level changes. A new trace in each round counts that edit alone.
    for (const auto& [name, edit] : edits) {
        StepTrace trace(doc());
        edit();
        const int runs = trace.countRuns({AtomKind::scheduleLayout, schedule});
        // At least one run shows that the edit reaches the layout. The upper bound allows one run
        // per pass, since an edit may take several passes to settle.
        EXPECT_GE(runs, 1) << name;
        EXPECT_LE(runs, trace.getPassCount()) << name;
    }
}

// The schedule shows what stands in its phase: a column built later, or demolished earlier, is left out.
TEST_F(ScheduleLayout, TheViewsPhaseLeavesOutWhatDoesNotStandInIt) {
    // The columns are built in the last phase; two more follow it.
    const ElementId built = project.get(a1).getCreatedPhaseId();
    ASSERT_EQ(built, phases(project).back());
    const ElementId next = addPhase(project, "Next");
    const ElementId last = addPhase(project, "Last");
    setPhases(project, a2, next);
    // Demolition in a phase still leaves the column standing in that phase's schedule: B-1 is
    // listed for the next phase and drops out in the one after it.
    setPhases(project, b1, built, next);
    const Arr<std::pair<ElementId, Arr<AString>>> shown = {
        {built, {"A-1", "A-3", "A-4", "B-1", "B-2", "B-3"}},
        {next, {"A-1", "A-2", "A-3", "A-4", "B-1", "B-2", "B-3"}},
        {last, {"A-1", "A-2", "A-3", "A-4", "B-2", "B-3"}},
    };
    for (const auto& [phaseId, expected] : shown) {
        project.set(schedule, ParamId::viewPhase, phaseId);
        EXPECT_EQ(locations(), expected) << project.get(phaseId).getName();
    }
}

TEST_F(ScheduleLayout, AColumnHighAboveTheGroundIsLocatedLikeAnyOther) {
    const ElementId level30 = addLevel(project, "Level 30", 30);
    const ElementId upper = placeColumn(project, columnType, {0, 0, 0}, {level20, level30});
    const ElementId beside = placeColumn(project, columnType, {20.3, 0, 0}, {level20, level30});
    // The one beside grid 2 stands over its intersection, but at another offset: it has a square of its own.
    EXPECT_EQ(squares(), 8);
    // The upper column shares the plan position of the first one and joins its square, although it
    // starts where that one ends.
    EXPECT_EQ(view().getVisGridIntPntArr().at(0).getColumnIdArr(), (Arr<ElementId>{a1, upper}));
    // A shift of 0.3 along x is enough to separate this column from the one on grid 2, and its
    // square follows directly after.
    EXPECT_EQ(view().getVisGridIntPntArr().at(2).getColumnIdArr(), Arr<ElementId>{beside});
    EXPECT_EQ(locations().at(1), "A-2");
}

TEST_F(ScheduleLayout, TwoSchedulesThatFindTheSameColumnsShareTheirWarning) {
    const ElementId other = addColumnSchedule(project);
    for (const ElementId id : {schedule, other}) {
        project.set(id, ParamId::scheduleTopLevel, level10);
    }
    // Both schedules name the same seven columns, so the second adds no warning of its own.
    EXPECT_EQ(PostedWarnings::of(doc()).getOfType(WarningType::columnsExceedSegment).size(), 1u);
    for (const ElementId id : {schedule, other}) {
        project.set(id, ParamId::scheduleTopLevel, kInvalidId);
        // The shared warning must outlast the first schedule's correction and disappear only when
        // the second no longer has a cause for it.
        EXPECT_EQ(PostedWarnings::of(doc()).getOfType(WarningType::columnsExceedSegment).size(),
                  id == schedule ? 1u : 0u);
    }
}

TEST_F(ScheduleLayout, ARangeOfLocationsLimitsTheSquares) {
    project.set(schedule, ParamId::scheduleLowerLocation, "A-3");
    project.set(schedule, ParamId::scheduleUpperLocation, "B-1");
    // Locations run along grid A before grid B, and both ends belong to the range, so A-3 to B-1
    // takes in A-4 but not B-2.
    EXPECT_EQ(locations(), (Arr<AString>{"A-3", "A-4", "B-1"}));

    const auto hasNoIntersectionWarning = [&] {
        return !PostedWarnings::of(doc()).getOfType(WarningType::scheduleHasNoGridIntersection).empty();
    };
    project.set(schedule, ParamId::scheduleLowerLocation, "Z-9");
    Arr<AString> named;
    for (const FailureMessage& message : reported(ScheduleViewFailures::NotGridName)) {
        named.push_back(message.getMessageStrings().at(0));
    }
    // The two grid names in the location are looked up separately, and each unknown one is
    // reported by itself. The value is stored nevertheless, and the range then matches no square.
    EXPECT_EQ(named, (Arr<AString>{"Z", "9"}));
    EXPECT_EQ(project.parameter(schedule, ParamId::scheduleLowerLocation).asString(), "Z-9");
    EXPECT_EQ(squares(), 0);
    EXPECT_TRUE(hasNoIntersectionWarning());

    project.set(schedule, ParamId::scheduleLowerLocation, "");
    project.set(schedule, ParamId::scheduleUpperLocation, "");
    EXPECT_EQ(squares(), 7);
    EXPECT_FALSE(hasNoIntersectionWarning());
}

TEST_F(ScheduleLayout, TheOffsetsOfALocationAreWrittenInTheSchedulesNumberFormat) {
    placeColumn(project, columnType, {45, 30, 0}, {level0, level20});
    // The column stands on grid B and 5 past grid 3, at x = 45, so just the second name carries an
    // offset. In millimetres it reads 5 * 304.8 = 1524.
    EXPECT_EQ(locations().back(), "B-3(5' - 0\")");
    const FormatOptions millimetres(UnitTypeId::Millimeters, 1);
    project.setFormat(schedule, ParamId::scheduleFormatOptions, millimetres);
    EXPECT_EQ(locations().back(), "B-3(1524 mm)");
    EXPECT_EQ(*project.format(schedule, ParamId::scheduleFormatOptions), millimetres);

    // There are two distinct refusals: a parameter that is not a number format, and an element
    // that has none. Reading from such an element gives null instead of throwing.
    EXPECT_TRUE(refuses<ArgumentException>([&] { project.setFormat(schedule, ParamId::scheduleTitle, millimetres); },
                                           "edits no number format"));
    EXPECT_TRUE(refuses<ArgumentException>(
        [&] { project.setFormat(level0, ParamId::scheduleFormatOptions, millimetres); }, "keeps no number format"));
    EXPECT_EQ(project.format(level0, ParamId::scheduleFormatOptions), nullptr);
}

// A narrow square breaks its location between the two grids, and never inside a length; a narrow side band keeps each
// elevation on one line.
TEST_F(ScheduleLayout, ALocationBreaksBetweenItsGridsAndNeverInsideALength) {
    // The nearest grids are A, 8 above it in y, and 2, 8 to its left, which gives the signed
    // offsets -8 and 8.
    placeColumn(project, columnType, {28, -8, 0}, {level0, level20});
    const AString text = "A(-8' - 0\")-2(8' - 0\")";
    // Looks the label up afresh on each call, because reading the table replaces the graphics that
    // an earlier pointer leads into.
    const auto label = [&] {
        const Arr<const GText*> labels = locationLabels();
        const auto found = std::ranges::find(labels, text, [](const GText* shown) { return asRead(shown->getText()); });
        return found == labels.end() ? nullptr : *found;
    };
    ASSERT_TRUE(label()) << "no square reads " << text;
    const TextFormat format = label()->getFormat();
    // Takes a character as 0.7 of the text size, scaled by the width factor. The whole text has 22
    // characters and its first part with the hyphen 12, so 22 fits one line and 13 forces a break.
    const auto fitting = [&](double characters) { return characters * format.size * 0.7 * format.widthFactor; };
    const struct {
        double characters;
        Arr<AString> lines;
    } cases[] = {{22, {text}},
                 {13, {"A(-8' - 0\")-", "2(8' - 0\")"}},
                 // Too narrow for either grid: each reaches past the square rather than breaking.
                 {6, {"A(-8' - 0\")-", "2(8' - 0\")"}}};
    for (const auto& c : cases) {
        project.set(schedule, ParamId::scheduleMeshWidth, fitting(c.characters));
        EXPECT_EQ(linesOf(*label()), c.lines) << c.characters;
    }

    // The elevation has 8 characters and the band has room for about 4, so a break would show here
    // if one were allowed.
    project.set(schedule, ParamId::scheduleSideWidth, fitting(4));
    const Drawn drawn = table();
    const auto elevation =
        std::ranges::find(drawn.texts, "20' - 0\"", [](const GText* text) { return asRead(text->getText()); });
    ASSERT_NE(elevation, drawn.texts.end());
    EXPECT_EQ(linesOf(**elevation), (Arr<AString>{"20' - 0\""}));
}

TEST_F(ScheduleLayout, TheScheduleFollowsTheModel) {
    const ElementId offGrid = placeColumn(project, columnType, {45, 30, 0}, {level0, level20});
    EXPECT_TRUE(project.messages().empty());
    EXPECT_EQ(squares(), 8);
    EXPECT_EQ(locations().back(), "B-3(5' - 0\")");
    // The new column takes the eighth square, whose centre lies at 8 + 7.5 * 8 = 68, and 68 - 45 =
    // 23.
    EXPECT_TRUE(isNear(*moved(offGrid), {7.5 * 8 + 8 - 45, 0, 0}));

    project.set(schedule, ParamId::scheduleOffGridColumns, 0);
    EXPECT_EQ(squares(), 7);
    EXPECT_FALSE(moved(offGrid));
    project.remove(a4);
    EXPECT_EQ(squares(), 6);

    project.move(grid("2"), {5, 0, 0});
    // The column goes along with its grid to x = 25, while its square keeps its centre at 20. Had
    // it stayed behind, the offset would be 0.
    EXPECT_TRUE(isNear(*moved(a2), {-5, 0, 0}));

    const ElementId beam =
        placeBeam(project, addRectangularType(project, MemberKind::Framing, 0.5, 1), {0, 0, 10}, {20, 0, 10});
    StepTrace trace(doc());
    project.move(beam, {0, 1, 0});
    // A beam is not part of the table, so moving it must not cost a rebuild. The trace is not
    // cleared before the next count, which shows that it does notice a layout run.
    EXPECT_EQ(trace.countRuns({AtomKind::scheduleLayout, schedule}), 0);
    project.set(schedule, ParamId::scheduleGroupSimilar, 1);
    EXPECT_EQ(trace.countRuns({AtomKind::scheduleLayout, schedule}), 1);
}

}  // namespace
}  // namespace trabeon
