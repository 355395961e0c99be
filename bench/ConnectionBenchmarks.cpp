// What steel connections cost as a model holds more of them: drawing them, editing a connected member, and pasting a
// connection that finds its new members about its origin. A row of frames, each a column and a beam that frames into
// it with a generic connection; the middle frame and the next also hold a plate, with a connection of its own on the
// first.

#include <benchmark/benchmark.h>

#include "addins/connection_provider/ConnectionProvider.h"
#include "addins/steel_model/SteelModel.h"
#include "app/Application.h"
#include "app/Datums.h"
#include "app/Families.h"
#include "app/Members.h"
#include "app/SteelConnections.h"
#include "app/SteelProxies.h"
#include "app/Views.h"
#include "connections/StructuralConnectionHandler.h"
#include "connections/StructuralConnectionTypesLoader.h"
#include "database/helpers/NamingHelper.h"
#include "database/ids/ParamId.h"
#include "essentials/views/DBView.h"
#include "geometry/curves/GLine.h"
#include "graphics/GRep.h"

namespace trabeon {
namespace {

using benchmark::Counter;
using benchmark::State;

constexpr double kSpacing = 30;

class ConnectedRow {
public:
    explicit ConnectedRow(int frames) : m_project(Application().newProject()) {
        m_project.edit("Lay out", [&] {
            m_columnType = addIShapedType(m_project, MemberKind::Column, "C1", {1, 1, 0.05, 0.05});
            m_beamType = addIShapedType(m_project, MemberKind::Framing, "B1", {0.5, 1, 0.05, 0.05});
            m_plan = addPlan(m_project, addLevel(m_project, "Ten", 10));
        });
        for (int i = 0; i < frames; ++i) {
            const double y = i * kSpacing;
            m_project.edit("Frame", [&] {
                m_columns.push_back(placeColumn(m_project, m_columnType, {0, y, 0}, 20));
                m_beams.push_back(placeBeam(m_project, m_beamType, {0, y, 10}, {20, y, 10}));
            });
            m_connections.push_back(placeGenericConnection(m_project, {m_columns.back(), m_beams.back()}));
        }
        m_model.install();
        const double y = static_cast<double>(frames / 2) * kSpacing;
        const ElementId plate = sketchPlate(y);
        sketchPlate(y + kSpacing);
        m_plateConnection = placeGenericConnection(m_project, {plate});
        m_project.clearUndoHistory();
    }

    static ConnectedRow& shared(int frames) {
        static std::optional<ConnectedRow> row;
        if (!row || row->m_connections.size() != static_cast<std::size_t>(frames)) {
            row.emplace(frames);
        }
        return *row;
    }

    Project& project() { return m_project; }
    const DBView& plan() const { return m_project.get<DBView>(m_plan); }
    const Arr<ElementId>& connections() const { return m_connections; }
    ElementId middleBeam() const { return m_beams[m_beams.size() / 2]; }
    ElementId middleConnection() const { return m_connections[m_connections.size() / 2]; }
    ElementId plateConnection() const { return m_plateConnection; }

private:
    /// A plate on the beam beside the column, which reaches as far as the model does when a connection looks for it.
    ElementId sketchPlate(double y) {
        const Arr<XYZ> corners{{1, y - 0.25, 10.5}, {3, y - 0.25, 10.5}, {3, y + 0.25, 10.5}, {1, y + 0.25, 10.5}};
        return sketchSteelObject(m_project, GeomObjectType::plate, {}, Plane(kZAxis, {0, 0, 10.5}),
                                 [&](SketchEditor& sketch) {
                                     for (std::size_t i = 0; i < corners.size(); ++i) {
                                         sketch.addCurve(GLine(corners[i], corners[(i + 1) % corners.size()]));
                                     }
                                 })
            .getElementId();
    }

    steel_model::SteelModel m_model;
    Project m_project;
    ElementId m_columnType;
    ElementId m_beamType;
    ElementId m_plan;
    Arr<ElementId> m_columns;
    Arr<ElementId> m_beams;
    Arr<ElementId> m_connections;
    ElementId m_plateConnection;
};

ConnectedRow& rowOf(const State& state) {
    return ConnectedRow::shared(static_cast<int>(state.range(0)));
}

/// The plan graphics of every connection, each of which finds its origin and directions once.
void drawConnections(State& state) {
    ConnectedRow& row = rowOf(state);
    const DBView& plan = row.plan();
    for (auto _ : state) {
        for (const ElementId id : row.connections()) {
            bool useModel = false;
            benchmark::DoNotOptimize(row.project().get<StructuralConnectionHandler>(id).generateGRep(plan, useModel));
        }
    }
    state.counters["per_connection"] =
        Counter(static_cast<double>(row.connections().size()), Counter::kIsIterationInvariantRate | Counter::kInvert);
}

/// A connected beam moved and the move taken back: the connection's steps run, whatever the others hold.
void moveConnectedBeam(State& state) {
    ConnectedRow& row = rowOf(state);
    for (auto _ : state) {
        row.project().move(row.middleBeam(), {0, 0, 1});
        state.PauseTiming();
        row.project().undo();
        state.ResumeTiming();
    }
}

/// Copies the connection alone onto the next frame, where it looks for as many members about its origin as it has,
/// and takes the copy back after each round.
void timePaste(State& state, ElementId connectionId) {
    ConnectedRow& row = rowOf(state);
    const std::size_t memberCount =
        row.project().get<StructuralConnectionHandler>(connectionId).getInputMemberIds().size();
    for (auto _ : state) {
        const ElementId copy = row.project().copy(connectionId, {0, kSpacing, 0});
        state.PauseTiming();
        if (!copy.isValid() ||
            row.project().get<StructuralConnectionHandler>(copy).getInputMemberIds().size() != memberCount) {
            state.SkipWithError("the pasted connection did not find its members");
        }
        row.project().undo();
        state.ResumeTiming();
    }
}

void pasteConnection(State& state) {
    timePaste(state, rowOf(state).middleConnection());
}

/// The plate reaches across the whole model, yet only plates are looked at.
void pasteConnectionOfPlate(State& state) {
    timePaste(state, rowOf(state).plateConnection());
}

/// A row of frames, each with a clip of the model's own: connections of one detailed type.
class ClipRow {
public:
    explicit ClipRow(int frames) : m_project((installProvider(), Application().newProject())) {
        m_model.install();
        m_project.edit("Lay out", [&] {
            m_columnType = addIShapedType(m_project, MemberKind::Column, "C1", {1, 1, 0.05, 0.05});
            m_beamType = addIShapedType(m_project, MemberKind::Framing, "B1", {0.5, 1, 0.05, 0.05});
            m_clipType =
                StructuralConnectionTypesLoader(m_project.document()).loadType(steel_model::ConnectionTypeIds::clip);
        });
        for (int i = 0; i < frames; ++i) {
            const double y = i * kSpacing;
            ElementId column;
            ElementId beam;
            m_project.edit("Frame", [&] {
                column = placeColumn(m_project, m_columnType, {0, y, 0}, 20);
                beam = placeBeam(m_project, m_beamType, {0, y, 10}, {20, y, 10});
            });
            m_clips.push_back(placeConnection(m_project, Arr<ElementId>{column, beam}, m_clipType));
        }
        m_project.clearUndoHistory();
    }

    static ClipRow& shared(int frames) {
        static std::optional<ClipRow> row;
        if (!row || row->m_clips.size() != static_cast<std::size_t>(frames)) {
            row.reset();
            row.emplace(frames);
        }
        return *row;
    }

    Project& project() { return m_project; }
    ElementId clipType() const { return m_clipType; }
    const Arr<ElementId>& clips() const { return m_clips; }

private:
    /// The types that the model builds come through the provider, which is there before the project.
    static void installProvider() {
        [[maybe_unused]] static const bool installed = (connection_provider::installConnectionProvider(), true);
    }

    steel_model::SteelModel m_model;
    Project m_project;
    ElementId m_columnType;
    ElementId m_beamType;
    ElementId m_clipType;
    Arr<ElementId> m_clips;
};

/// Whether a detailed type's parameters may be changed, which one connection that speaks for it settles.
void askTypeParametersModifiable(State& state) {
    ClipRow& row = ClipRow::shared(static_cast<int>(state.range(0)));
    const Element& type = row.project().document().require(row.clipType());
    if (row.project().get<StructuralConnectionHandler>(row.clips().front()).getTypeId() != row.clipType() ||
        !type.isParameterModifiable(ParamId::connectionTypeDetailedParameters)) {
        state.SkipWithError("the clips' type cannot be changed");
        return;
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(type.isParameterModifiable(ParamId::connectionTypeDetailedParameters));
    }
}

/// Whether a name is free for the clips' type, which only the connection types are asked.
void askConnectionTypeNameAvailable(State& state) {
    ClipRow& row = ClipRow::shared(static_cast<int>(state.range(0)));
    const auto naming = row.project().document().require(row.clipType()).getNamingHelper();
    if (!naming->isNameAvailable("Another clip")) {
        state.SkipWithError("the name is taken");
        return;
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(naming->isNameAvailable("Another clip"));
    }
}

void sizes(benchmark::internal::Benchmark* benchmark) {
    benchmark->Arg(100)->Arg(1'000)->Unit(benchmark::kMillisecond);
}

BENCHMARK(drawConnections)->Name("DrawConnections")->Apply(sizes);
BENCHMARK(moveConnectedBeam)->Name("MoveConnectedBeam")->Apply(sizes);
BENCHMARK(pasteConnection)->Name("PasteConnection")->Apply(sizes);
BENCHMARK(pasteConnectionOfPlate)->Name("PasteConnectionOfPlate")->Apply(sizes);
BENCHMARK(askTypeParametersModifiable)->Name("AskTypeParametersModifiable")->Apply(sizes);
BENCHMARK(askConnectionTypeNameAvailable)->Name("AskConnectionTypeNameAvailable")->Apply(sizes);

}  // namespace
}  // namespace trabeon
