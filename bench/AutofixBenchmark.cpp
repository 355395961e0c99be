// A run of walls that autofix keeps in one chain: moving one of them, and undoing that, must not cost the square of
// the run's length.

#include <benchmark/benchmark.h>

#include "app/Application.h"
#include "app/Building.h"
#include "app/Datums.h"

namespace trabeon {
namespace {

void moveWallOfRun(benchmark::State& state) {
    const std::int64_t walls = state.range(0);
    Project project = Application().newProject();
    addLevel(project, "Ground", 0);
    const ElementId type = addWallType(project, "Wall", 1);
    const ElementId last = project.edit("Run", [&] {
        ElementId id;
        for (std::int64_t i = 0; i < walls; ++i) {
            // Each drawn a little off the line of the one before, so that each follows the first.
            const double y = (i % 2) * 0.2;
            id = placeWall(project, type, {10.0 * i, y, 0}, {10.0 * (i + 1), y, 0}, 10);
        }
        return id;
    });
    for (auto _ : state) {
        project.move(last, {0, 0.1, 0});
        project.undo();
    }
}

BENCHMARK(moveWallOfRun)->Name("MoveWallOfRun")->Arg(100)->Arg(1'000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace trabeon
