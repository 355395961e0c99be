// Moving the far end of one beam of a mitered corner, and undoing it, must cost the same however many other mitered
// corners the project holds: only the two beams of that corner and their miter steps regenerate, and a miter step
// that is added again where it already stands touches nothing.

#include <benchmark/benchmark.h>

#include "app/Application.h"
#include "app/BeamEnds.h"
#include "app/Datums.h"
#include "app/Families.h"
#include "app/Members.h"
#include "families/instances/FamilyInstance.h"
#include "foundation/Containers.h"
#include "framing/miters/BeamMiterGStep.h"

namespace trabeon {
namespace {

using benchmark::State;

/// Corners of a beam along x and one along y, each mitered where they meet, in a row 20 feet apart.
void moveMiteredCorner(State& state) {
    const std::int64_t corners = state.range(0);
    Project project = Application().newProject();
    addLevel(project, "Ground", 0);
    const ElementId steel = addRectangularType(project, MemberKind::Framing, 1, 1);
    Arr<ElementId> along;
    ElementId across;
    project.edit("Corners", [&] {
        for (std::int64_t corner = 0; corner < corners; ++corner) {
            const double y = 20.0 * static_cast<double>(corner);
            along.push_back(placeBeam(project, steel, {0, y, 0}, {10, y, 0}));
            across = placeBeam(project, steel, {10, y, 0}, {10, y + 8, 0});
        }
    });
    project.edit("Miter", [&] {
        for (const ElementId id : along) {
            setEndExtended(project, id, 1, true);
        }
    });
    const double y = 20.0 * static_cast<double>(corners - 1);
    if (!BeamMiterGStep::getBeamMiterGStep(project.get<FamilyInstance>(across), 0)) {
        state.SkipWithError("The last corner is not mitered.");
        return;
    }
    for (auto _ : state) {
        moveEnd(project, across, 1, {14, y + 8, 0});
        project.undo();
    }
    if (!BeamMiterGStep::getBeamMiterGStep(project.get<FamilyInstance>(across), 0)) {
        state.SkipWithError("The corner lost its miter.");
    }
}

BENCHMARK(moveMiteredCorner)->Name("MoveMiteredCorner")->Arg(100)->Arg(1'000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace trabeon
