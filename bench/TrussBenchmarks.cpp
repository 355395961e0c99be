// What trusses cost as a project holds more of them: the engineering types, which are compared among trusses of the
// same text only, and a pasted truss, which looks for the floor that holds its chord about its own place only. A row of
// trusses of two types, each with its top chord attached to a floor of its own; the two trusses of each pair share an
// engineering type, so that each pair is warned of.

#include <benchmark/benchmark.h>

#include "app/Application.h"
#include "app/Building.h"
#include "app/Datums.h"
#include "app/Families.h"
#include "app/Trusses.h"
#include "database/ids/ParamId.h"
#include "families/definition/StockFamilies.h"
#include "trusses/TrussElement.h"

namespace trabeon {
namespace {

using benchmark::Counter;
using benchmark::State;

constexpr double kSpacing = 15;

class TrussRow {
public:
    explicit TrussRow(int trusses) : m_project(Application().newProject()) {
        m_project.edit("Lay out", [&] {
            m_level = addLevel(m_project, "Ground", 0);
            const ElementId chordType = addRectangularType(m_project, MemberKind::Framing, 0.5, 1);
            const ElementId webType = addRectangularType(m_project, MemberKind::Framing, 0.5, 0.5);
            const TypeValues values{{"Top Chord Framing Type", chordType},
                                    {"Bottom Chord Framing Type", chordType},
                                    {"Vertical Web Framing Type", webType},
                                    {"Diagonal Web Framing Type", webType}};
            m_trussTypes[0] = addType(m_project, postTrussFamily(), "First", values);
            m_trussTypes[1] = addType(m_project, familyOf(m_project, m_trussTypes[0]), "Second", values);
            m_floorType = addFloorType(m_project, "Slab", 1);
        });
        for (int i = 0; i < trusses; ++i) {
            const double y = i * kSpacing;
            const ElementId truss = placeTruss(m_project, m_trussTypes[i % 2], m_level, {0, y, 0}, {20, y, 0});
            const ElementId floor = placeFloor(m_project, m_floorType, XYZ(-5, y - 5, 9), XYZ(25, y + 5, 9));
            attachTrussChord(m_project, truss, floor, TrussChordLocation::Top);
            m_trusses.push_back(truss);
        }
        retextAll("E");
        m_project.clearUndoHistory();
    }

    static TrussRow& shared(int trusses) {
        static std::optional<TrussRow> row;
        if (!row || row->m_trusses.size() != static_cast<std::size_t>(trusses)) {
            row.emplace(trusses);
        }
        return *row;
    }

    Project& project() { return m_project; }
    const Arr<ElementId>& trusses() const { return m_trusses; }
    ElementId middleTruss() const { return m_trusses[m_trusses.size() / 2]; }

    /// Gives each pair of trusses a text of its own, with the prefix, in one edit.
    void retextAll(const AString& prefix) {
        m_project.edit("Engineering types", [&] {
            for (std::size_t i = 0; i < m_trusses.size(); ++i) {
                m_project.document()
                    .require(m_trusses[i])
                    .setParameterValue(ParamId::trussEngineeringType, prefix + std::to_string(i / 2));
            }
        });
    }

private:
    Project m_project;
    ElementId m_level;
    std::array<ElementId, 2> m_trussTypes;
    ElementId m_floorType;
    Arr<ElementId> m_trusses;
};

TrussRow& rowOf(const State& state) {
    return TrussRow::shared(static_cast<int>(state.range(0)));
}

void reportTimeForEachTruss(State& state, const TrussRow& row) {
    state.counters["per_truss"] =
        Counter(static_cast<double>(row.trusses().size()), Counter::kIsIterationInvariantRate | Counter::kInvert);
}

/// Every truss gets a new engineering type in one edit, so that the step of every truss runs; taken back after each
/// round.
void retextAllTrusses(State& state) {
    TrussRow& row = rowOf(state);
    for (auto _ : state) {
        row.retextAll("F");
        state.PauseTiming();
        row.project().undo();
        state.ResumeTiming();
    }
    reportTimeForEachTruss(state, row);
}

/// One truss leaves its pair for a text of its own; taken back after each round.
void retextOneTruss(State& state) {
    TrussRow& row = rowOf(state);
    for (auto _ : state) {
        row.project().set(row.middleTruss(), ParamId::trussEngineeringType, AString("Alone"));
        state.PauseTiming();
        row.project().undo();
        state.ResumeTiming();
    }
}

/// The middle truss pasted onto its own place, where it finds the floor that holds its chord; taken back after each
/// round.
void pasteAttachedTruss(State& state) {
    TrussRow& row = rowOf(state);
    const ElementId source = row.middleTruss();
    for (auto _ : state) {
        const ElementId copy = row.project().paste(row.project(), {source}).at(source);
        state.PauseTiming();
        if (!row.project().get<TrussElement>(copy).isTopAttached()) {
            state.SkipWithError("the pasted truss did not find its floor");
        }
        row.project().undo();
        state.ResumeTiming();
    }
}

void sizes(benchmark::internal::Benchmark* benchmark) {
    benchmark->Arg(50)->Arg(500)->Unit(benchmark::kMillisecond);
}

BENCHMARK(retextAllTrusses)->Name("RetextAllTrusses")->Apply(sizes);
BENCHMARK(retextOneTruss)->Name("RetextOneTruss")->Apply(sizes);
BENCHMARK(pasteAttachedTruss)->Name("PasteAttachedTruss")->Apply(sizes);

}  // namespace
}  // namespace trabeon
