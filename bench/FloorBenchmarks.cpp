// What drawing a long ribbed deck in a section, marking the span of every floor of a plan, and checking a moved beam
// against its floor cost: the first two must grow with the ribs and the floors, not with their square, and the last
// not with the floors at all.

#include <benchmark/benchmark.h>

#include "app/Application.h"
#include "app/Building.h"
#include "app/Datums.h"
#include "app/Families.h"
#include "app/Members.h"
#include "app/Settings.h"
#include "app/SpanSymbols.h"
#include "app/Views.h"
#include "building/floors/Floor.h"
#include "building/types/CompoundStructure.h"
#include "database/ids/ParamId.h"
#include "essentials/views/DBViewSection.h"
#include "families/definition/StockFamilies.h"
#include "graphics/GRep.h"
#include "settings/StructuralSettings.h"

namespace trabeon {
namespace {

using benchmark::Counter;
using benchmark::State;

/// One rib a foot, as the deck's profile repeats.
const Arr<XYZ> kProfile{{0, 0, 0}, {0.2, 0, 0}, {0.3, 0.25, 0}, {0.7, 0.25, 0}, {0.8, 0, 0}, {1, 0, 0}};

void reportTimeForEach(State& state, const char* name, std::int64_t count) {
    state.counters[name] = Counter(static_cast<double>(count), Counter::kIsIterationInvariantRate | Counter::kInvert);
}

/// A composite floor as long as the argument, spanning across the section that cuts it along its length.
void drawDeckSection(State& state) {
    const std::int64_t length = state.range(0);
    Project project = Application().newProject();
    addLevel(project, "Ground", 0);
    const ElementId concrete = addMaterial(project, "Concrete", 150);
    const ElementId profile = addType(project, deckProfileFamily("Deck", kProfile));
    const ElementId type =
        addFloorType(project, "Composite",
                     {{0.5, LayerFunction::Structure, concrete},
                      CompoundStructureLayer::deck(profile, StructDeckEmbeddingType::InLayerAbove, 0)});
    const ElementId floorId = placeFloor(project, type, XYZ{0, 0, 0}, XYZ{static_cast<double>(length), 10, 0});
    project.set(floorId, ParamId::floorSpanDirection, kHalfPi);
    const auto& section = project.get<DBViewSection>(addSection(project, "Along", {0, 4, 0}, kYAxis));
    const Floor& floor = project.get<Floor>(floorId);
    for (auto _ : state) {
        bool useModel = false;
        benchmark::DoNotOptimize(floor.generateGRep(section, useModel));
    }
    reportTimeForEach(state, "per_rib", length);
}

/// Floors of 10 by 10 side by side in one plan, each of which gets a symbol.
void markSpanOfAllFloors(State& state) {
    const std::int64_t count = state.range(0);
    for (auto _ : state) {
        state.PauseTiming();
        {
            Project project = Application().newProject();
            const ElementId level = addLevel(project, "Ground", 0);
            const ElementId type = addFloorType(project, "Slab", 0.5);
            project.edit("Field", [&] {
                for (std::int64_t i = 0; i < count; ++i) {
                    placeFloor(project, type, XYZ{12.0 * i, 0, 0}, XYZ{12.0 * i + 10, 10, 0});
                }
            });
            const ElementId plan = addPlan(project, level);
            const ElementId symbolType = addSpanSymbolType(project);
            state.ResumeTiming();
            benchmark::DoNotOptimize(placeSpanSymbolsOnAllFloors(project, plan, symbolType));
            state.PauseTiming();
        }
        state.ResumeTiming();
    }
    reportTimeForEach(state, "per_floor", count);
}

/// One symbol placed, and taken back, among as many floors as the argument, each of which has one already.
void placeSpanSymbolAmongMany(State& state) {
    const std::int64_t count = state.range(0);
    Project project = Application().newProject();
    const ElementId level = addLevel(project, "Ground", 0);
    const ElementId type = addFloorType(project, "Slab", 0.5);
    const ElementId middle = project.edit("Field", [&] {
        ElementId chosen;
        for (std::int64_t i = 0; i < count; ++i) {
            const ElementId id = placeFloor(project, type, XYZ{12.0 * i, 0, 0}, XYZ{12.0 * i + 10, 10, 0});
            chosen = i == count / 2 ? id : chosen;
        }
        return chosen;
    });
    const ElementId plan = addPlan(project, level);
    const ElementId symbolType = addSpanSymbolType(project);
    placeSpanSymbolsOnAllFloors(project, plan, symbolType);
    for (auto _ : state) {
        placeSpanSymbol(project, plan, middle, symbolType, XYZ{12.0 * (count / 2) + 2, 3, 0});
        state.PauseTiming();
        project.undo();
        state.ResumeTiming();
    }
}

/// A row of as many structural slabs as the argument, each with a beam in it, and the beams' analytical lines checked
/// against the slabs' planes. The middle beam moves within its slab, and the move is taken back.
void moveBeamInItsSlab(State& state) {
    const std::int64_t count = state.range(0);
    Project project = Application().newProject();
    addLevel(project, "Ground", 0);
    changeStructuralSettings(project, [](StructuralSettings& settings) {
        settings.setAnalyticalModelAutoCheckConsistency(true);
        settings.setAnalyticalModelCheckBeamSlabDistance(true);
    });
    const ElementId slab = addFloorType(project, "Slab", 0.5);
    const ElementId beamType = addRectangularType(project, MemberKind::Framing, 0.2, 0.2);
    const ElementId middle = project.edit("Field", [&] {
        ElementId chosen;
        for (std::int64_t i = 0; i < count; ++i) {
            const double x = 12.0 * static_cast<double>(i);
            placeFloor(project, slab, XYZ{x, 0, 0}, XYZ{x + 10, 10, 0});
            const ElementId beam = placeBeam(project, beamType, {x + 1, 5, 0}, {x + 9, 5, 0});
            chosen = i == count / 2 ? beam : chosen;
        }
        return chosen;
    });
    for (auto _ : state) {
        project.move(middle, {0, 1, 0});
        state.PauseTiming();
        project.undo();
        state.ResumeTiming();
    }
}

BENCHMARK(drawDeckSection)->Name("DrawDeckSection")->Arg(20)->Arg(200)->Arg(2'000)->Unit(benchmark::kMillisecond);
BENCHMARK(markSpanOfAllFloors)->Name("MarkSpanOfAllFloors")->Arg(100)->Arg(1'000)->Unit(benchmark::kMillisecond);
BENCHMARK(placeSpanSymbolAmongMany)->Name("PlaceSpanSymbol")->Arg(100)->Arg(1'000)->Unit(benchmark::kMillisecond);
BENCHMARK(moveBeamInItsSlab)->Name("MoveBeamInItsSlab")->Arg(100)->Arg(1'000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace trabeon
