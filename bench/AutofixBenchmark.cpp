// Runs of walls, stacks of columns and fields of slabs that autofix keeps in one chain: placing them, and moving one
// of them and undoing that, must not cost the square of the chain's length.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <optional>

#include "app/Application.h"
#include "app/Building.h"
#include "app/Datums.h"
#include "app/Families.h"
#include "app/Members.h"

namespace trabeon {
namespace {

constexpr std::int64_t kRuns[] = {100, 200, 400, 1'000};

/// Walls of 10 along x, each drawn a little off the line of the one before, so that each follows the first.
ElementId placeWallRun(Project& project, ElementId type, std::int64_t walls) {
    return project.edit("Run", [&] {
        ElementId id;
        for (std::int64_t i = 0; i < walls; ++i) {
            const double y = (i % 2) * 0.2;
            id = placeWall(project, type, {10.0 * i, y, 0}, {10.0 * (i + 1), y, 0}, 10);
        }
        return id;
    });
}

/// Columns of 10 stacked one on the other, each a little off the axis of the one below.
void placeColumnStack(Project& project, ElementId type, std::int64_t columns) {
    project.edit("Stack", [&] {
        for (std::int64_t i = 0; i < columns; ++i) {
            placeColumn(project, type, XYZ{(i % 2) * 0.2, 0, 10.0 * i}, 10.0 * (i + 1));
        }
    });
}

/// Slabs of 10 by 10 side by side along x, each a little above or below the one before.
void placeSlabField(Project& project, ElementId type, std::int64_t slabs) {
    project.edit("Field", [&] {
        for (std::int64_t i = 0; i < slabs; ++i) {
            const double top = 10 + (i % 2) * 0.2;
            placeFloor(project, type, {10.0 * i, 0, top}, {10.0 * (i + 1), 10, top});
        }
    });
}

template <typename Place>
void measurePlacing(benchmark::State& state, Place place) {
    for (auto _ : state) {
        state.PauseTiming();
        {
            Project project = Application().newProject();
            addLevel(project, "Ground", 0);
            state.ResumeTiming();
            place(project, state.range(0));
            state.PauseTiming();
        }
        state.ResumeTiming();
    }
}

void placeWalls(benchmark::State& state) {
    measurePlacing(state, [](Project& project, std::int64_t count) {
        placeWallRun(project, addWallType(project, "Wall", 1), count);
    });
}

void placeColumns(benchmark::State& state) {
    measurePlacing(state, [](Project& project, std::int64_t count) {
        placeColumnStack(project, addRectangularType(project, MemberKind::Column, 1, 1), count);
    });
}

void placeSlabs(benchmark::State& state) {
    measurePlacing(state, [](Project& project, std::int64_t count) {
        placeSlabField(project, addFloorType(project, "Slab", 1), count);
    });
}

/// The same walls with gaps between them, so that they form no chain: what placing them costs without chains.
void placeWallsApart(benchmark::State& state) {
    measurePlacing(state, [](Project& project, std::int64_t count) {
        const ElementId type = addWallType(project, "Wall", 1);
        project.edit("Apart", [&] {
            for (std::int64_t i = 0; i < count; ++i) {
                placeWall(project, type, {15.0 * i, 0, 0}, {15.0 * i + 10, 0, 0}, 10);
            }
        });
    });
}

void moveWallOfRun(benchmark::State& state) {
    Project project = Application().newProject();
    addLevel(project, "Ground", 0);
    const ElementId last = placeWallRun(project, addWallType(project, "Wall", 1), state.range(0));
    for (auto _ : state) {
        project.move(last, {0, 0.1, 0});
        project.undo();
    }
}

/// Deleting a wall takes its run apart, and the walls left chain again.
void deleteWallOfRun(benchmark::State& state) {
    Project project = Application().newProject();
    addLevel(project, "Ground", 0);
    const ElementId last = placeWallRun(project, addWallType(project, "Wall", 1), state.range(0));
    for (auto _ : state) {
        project.remove(last);
        project.undo();
    }
}

/// A saved run of walls opened again, and one of them moved: each wall keeps a record of the whole chain, which the
/// records of one chain must share once read, as they do once made.
void openWallRun(benchmark::State& state) {
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("trabeon_bench_run_" + std::to_string(getpid()) + ".brelm");
    ElementId last;
    {
        Project project = Application().newProject();
        addLevel(project, "Ground", 0);
        last = placeWallRun(project, addWallType(project, "Wall", 1), state.range(0));
        project.save(file);
    }
    for (auto _ : state) {
        std::optional opened = Application().open(file);
        opened->move(last, {0, 0.1, 0});
        state.PauseTiming();
        opened.reset();
        state.ResumeTiming();
    }
    std::filesystem::remove(file);
}

/// Many short stacks, each a chain of two columns: moving the leader of one changes one chain among many.
void moveColumnAmongStacks(benchmark::State& state) {
    Project project = Application().newProject();
    addLevel(project, "Ground", 0);
    const ElementId type = addRectangularType(project, MemberKind::Column, 1, 1);
    const ElementId moved = project.edit("Stacks", [&] {
        ElementId leader;
        for (std::int64_t i = 0; i < state.range(0); ++i) {
            leader = placeColumn(project, type, XYZ{20.0 * i, 0, 0}, 10);
            placeColumn(project, type, XYZ{20.0 * i + 0.2, 0, 10}, 20);
        }
        return leader;
    });
    for (auto _ : state) {
        project.move(moved, {0.1, 0, 0});
        project.undo();
    }
}

void runs(benchmark::internal::Benchmark* benchmark) {
    for (const std::int64_t run : kRuns) {
        benchmark->Arg(run);
    }
    benchmark->Unit(benchmark::kMillisecond);
}

BENCHMARK(placeWalls)->Name("PlaceWallRun")->Apply(runs);
BENCHMARK(placeWallsApart)->Name("PlaceWallsApart")->Apply(runs);
BENCHMARK(placeColumns)->Name("PlaceColumnStack")->Apply(runs);
BENCHMARK(placeSlabs)->Name("PlaceSlabField")->Apply(runs);
BENCHMARK(openWallRun)->Name("OpenWallRun")->Arg(100)->Arg(1'000)->Unit(benchmark::kMillisecond);
BENCHMARK(moveColumnAmongStacks)->Name("MoveColumnAmongStacks")->Arg(100)->Arg(1'000)->Unit(benchmark::kMillisecond);
BENCHMARK(moveWallOfRun)->Name("MoveWallOfRun")->Arg(100)->Arg(1'000)->Unit(benchmark::kMillisecond);
BENCHMARK(deleteWallOfRun)->Name("DeleteWallOfRun")->Arg(100)->Arg(1'000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace trabeon
