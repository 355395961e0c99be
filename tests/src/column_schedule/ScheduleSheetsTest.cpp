#include "column_schedule/GCSViewport.h"
#include "database/regeneration/RegenObserver.h"
#include "essentials/sheets/DBDrawing.h"
#include "graphics/GOutliner.h"
#include "module/TrabeonFailures.h"
#include "src/column_schedule/ScheduleTest.h"

namespace trabeon {
namespace {

using ParamId::scheduleFirstRow;
using ParamId::scheduleRowsShown;

class ScheduleSheets : public ScheduleTest {
protected:
    std::pair<int, int> rows(ElementId viewportId) const {
        return {project.parameter(viewportId, scheduleFirstRow).asInteger(),
                project.parameter(viewportId, ParamId::scheduleRowsShown).asInteger()};
    }

    /// The columns of which the viewport draws anything on the sheet: a piece of the column's graphics in the schedule,
    /// carried to the sheet, must be among what the sheet draws of the viewport.
    Arr<ElementId> shownColumns(ElementId viewportId) {
        const auto& viewport = project.get<GCSViewport>(viewportId);
        const std::shared_ptr<const GRep> drawn = project.get<DBView>(sheet).getGRep(viewportId);
        if (!drawn) {
            return {};
        }
        const Trf toSheet = viewport.getModelToSheetTrf();
        Arr<ElementId> ids;
        for (const ElementId id : columns) {
            const std::shared_ptr<const GRep> gRep = view().getGRep(id);
            if (!gRep) {
                continue;
            }
            const bool isDrawn = std::ranges::any_of(gRep->getSubNodes(), [&](const Owner<GNode>& piece) {
                const Outline onSheet = GOutliner::computeOutline(*piece, {}, toSheet);
                return std::ranges::any_of(drawn->getSubNodes(), [&](const Owner<GNode>& node) {
                    return GOutliner::computeOutline(*node).isAlmostEqual(onSheet);
                });
            });
            if (isDrawn) {
                ids.push_back(id);
            }
        }
        return ids;
    }

    const ElementId sheet = addSheet(project, "S-101");
};

TEST_F(ScheduleSheets, ASheetShowsABandOfRowsAndTheNextViewportTheRowsAfterIt) {
    project.set(schedule, ParamId::scheduleColumnsPerRow, 3);
    const ElementId first = placeOnSheet(project, sheet, schedule);
    EXPECT_EQ(rows(first), (std::pair{1, 9999}));
    project.set(first, scheduleRowsShown, 1);
    Arr<ElementId> next;
    for (int i = 0; i < 3; ++i) {
        next.push_back(placeOnSheet(project, sheet, schedule, {0, -1.0 * (i + 1), 0}));
    }
    EXPECT_EQ(rows(next[0]), (std::pair{2, 1}));
    EXPECT_EQ(rows(next[1]), (std::pair{3, 1}));
    EXPECT_EQ(rows(next[2]), (std::pair{1, 9999}));
    EXPECT_EQ(viewportsOf(project, schedule), (Arr<ElementId>{first, next[0], next[1], next[2]}));
    EXPECT_EQ(project.parameter(first, ParamId::scheduleTotalRows).asInteger(), 3);
    EXPECT_TRUE(refuses<ArgumentException>([&] { project.set(first, scheduleRowsShown, 0); }));
    // A viewport lists its own three after those of any viewport.
    const Arr<ElementId> listed = project.get(first).getParameterIds();
    ASSERT_GE(listed.size(), 3u);
    EXPECT_EQ(Arr<ElementId>(listed.end() - 3, listed.end()),
              (Arr<ElementId>{scheduleFirstRow, scheduleRowsShown, ParamId::scheduleTotalRows}));

    EXPECT_EQ(shownColumns(next[0]), (Arr<ElementId>{a4, b1, b2}));
    EXPECT_EQ(shownColumns(next[2]).size(), 7u);
    const AString drawn = drawSvg(project, sheet);
    reopen();
    EXPECT_EQ(rows(next[0]), (std::pair{2, 1}));
    EXPECT_EQ(shownColumns(next[0]), (Arr<ElementId>{a4, b1, b2}));
    EXPECT_EQ(drawSvg(project, sheet), drawn);
}

TEST_F(ScheduleSheets, AViewportFramesTheRowsThatItShows) {
    project.set(schedule, ParamId::scheduleColumnsPerRow, 3);
    const ElementId viewport = placeOnSheet(project, sheet, schedule, {1, 1, 0});
    project.set(viewport, scheduleFirstRow, 3);
    project.set(viewport, scheduleRowsShown, 1);
    const std::shared_ptr<const GRep> drawn = project.get<DBView>(sheet).getGRep(viewport);
    ASSERT_TRUE(drawn);
    Map<int, std::pair<XYZ, XYZ>> frame;
    for (const Owner<GNode>& node : drawn->getSubNodes()) {
        if (const auto* line = dynamic_cast<const GLine*>(node.get()); line && line->getTag() >= 10000) {
            frame[line->getTag()] = {line->getEnd(0), line->getEnd(1)};
        }
    }
    // The last row holds one square: it is 24 wide in the model, a quarter of a foot on paper, and lies 72 lower.
    ASSERT_EQ(frame.size(), 4u);
    const auto& [left, right] = frame.at(40006);
    EXPECT_TRUE(isNear(left, {1, 1 + (24 - 72.0) / 96, 0}));
    EXPECT_TRUE(isNear(right, {1 + 24.0 / 96, 1 + (24 - 72.0) / 96, 0}));
    EXPECT_TRUE(frame.contains(10006) && frame.contains(20006) && frame.contains(30006));
}

TEST_F(ScheduleSheets, AViewportOfOneRowShowsThatRowAndHalfTheGapsAroundIt) {
    project.set(schedule, ParamId::scheduleColumnsPerRow, 3);
    const ElementId viewport = placeOnSheet(project, sheet, schedule);
    project.set(viewport, scheduleFirstRow, 2);
    project.set(viewport, scheduleRowsShown, 1);
    Outline shown;
    ASSERT_TRUE(project.get<GCSViewport>(viewport).getShownModelOutline(shown));
    // The second row lies 36 lower: its frame runs from -44 to -12, and 2, half the gap between rows, is kept on
    // either side at most. It is three squares and both side bands wide.
    EXPECT_LE(shown.max.z, -10 + 1e-9);
    EXPECT_GE(shown.max.z, -12 - 1e-9);
    EXPECT_GE(shown.min.z, -46 - 1e-9);
    EXPECT_LE(shown.min.z, -44 + 1e-9);
    EXPECT_LE(shown.min.x, 1e-9);
    EXPECT_GE(shown.max.x, 40 - 1e-9);

    // Only the last row, of one square, is as wide as that square and the side bands.
    project.set(viewport, scheduleFirstRow, 3);
    ASSERT_TRUE(project.get<GCSViewport>(viewport).getShownModelOutline(shown));
    EXPECT_LE(shown.max.x, 24 + 1e-9);
    EXPECT_GE(shown.min.z, -80 - 1e-9);
}

TEST_F(ScheduleSheets, AViewportOfRowsThatTheScheduleLacksKeepsAPlaceOnTheSheet) {
    project.set(schedule, ParamId::scheduleColumnsPerRow, 3);
    const ElementId viewport = placeOnSheet(project, sheet, schedule);
    project.set(viewport, scheduleFirstRow, 5);
    project.set(viewport, scheduleRowsShown, 1);
    Outline shown;
    EXPECT_TRUE(project.get<GCSViewport>(viewport).getShownModelOutline(shown));
    // Half a foot square on paper is 48 by 48 at 1/96, around the origin of the schedule's frame in the plane of x
    // and z.
    EXPECT_TRUE(shown.isAlmostEqual({{-24, 0, -24}, {24, 0, 24}})) << shown;
    // That box holds a piece of the first row, which the viewport does not show for rows that are not there.
    EXPECT_TRUE(shownColumns(viewport).empty());
    EXPECT_FALSE(project.get<DBView>(sheet).getGRep(viewport));
}

TEST_F(ScheduleSheets, TheFirstRowMovesTheBandAndKeepsItsCount) {
    const ElementId viewport = placeOnSheet(project, sheet, schedule);
    project.set(viewport, scheduleFirstRow, 3);
    project.set(viewport, scheduleRowsShown, 2);
    EXPECT_EQ(rows(viewport), (std::pair{3, 2}));
    project.set(viewport, scheduleFirstRow, 6);
    EXPECT_EQ(rows(viewport), (std::pair{6, 2}));
    project.set(viewport, scheduleRowsShown, 5);
    EXPECT_EQ(project.get<GCSViewport>(viewport).getRowsThru(), 10);
    // The last row is stored as the largest row number when the band would reach beyond it.
    project.set(viewport, scheduleFirstRow, 2147483647);
    EXPECT_EQ(project.get<GCSViewport>(viewport).getRowsThru(), 2147483647);
}

TEST_F(ScheduleSheets, OnlySchedulesOnOpenSheetsAreTouchedWhenColumnsComeAndGo) {
    placeOnSheet(project, sheet, schedule);
    const ElementId other = addColumnSchedule(project);
    StepTrace trace(doc());
    const ElementId beam =
        placeBeam(project, addRectangularType(project, MemberKind::Framing, 0.5, 1), {0, 0, 10}, {20, 0, 10});
    EXPECT_EQ(trace.countRuns({AtomKind::scheduleLayout, schedule}), 0);
    trace.clear();
    closeSheet(project, sheet);
    project.remove(beam);
    EXPECT_EQ(trace.countRuns({AtomKind::scheduleLayout, schedule}), 0);
    EXPECT_EQ(project.get<DBViewGraphSchedColumn>(other).getNumberOfColumnSquares(), 7);
}

}  // namespace
}  // namespace trabeon
