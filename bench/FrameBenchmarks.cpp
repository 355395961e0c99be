// What building, editing, saving and opening a frame cost at 1,000, 10,000 and 100,000 members.

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <unistd.h>
#include <algorithm>
#include <chrono>
#include <iterator>

#include "SteelFrame.h"
#include "analysis/AnalyticalModel.h"
#include "analytical/hubs/Hub.h"
#include "analytical/supports/AnalyticalSupportTracker.h"
#include "analytical/tracking/AnalyticalTrackUtil.h"
#include "app/Application.h"
#include "app/ColumnSchedules.h"
#include "app/Settings.h"
#include "app/Supports.h"
#include "app/Views.h"
#include "app/Worksharing.h"
#include "column_schedule/DBViewGraphSchedColumn.h"
#include "essentials/drivers/CurveDriver.h"
#include "essentials/views/DBView.h"
#include "families/instances/FamilyInstance.h"
#include "foundation/memory/BlockCache.h"
#include "framing/StructFramUserData.h"
#include "geometry/curves/GCurve.h"
#include "graphics/GRep.h"

namespace trabeon {
namespace {

using benchmark::Counter;
using benchmark::State;

constexpr std::pair<int, int> kBaysAndStoreys[] = {{6, 8}, {12, 21}, {28, 41}};

SteelFrame& frameOf(const State& state) {
    return SteelFrame::shared(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
}

std::size_t heapInUse() {
    const auto heap = mallinfo2();
    return heap.uordblks + heap.hblkhd;
}

void reportTimeForEach(State& state, const char* name, int count) {
    state.counters[name] = Counter(count, Counter::kIsIterationInvariantRate | Counter::kInvert);
}

void check(State& state, bool holds, const char* otherwise) {
    if (!holds) {
        state.SkipWithError(otherwise);
    }
}

template <class Work>
void untimed(State& state, Work work) {
    state.PauseTiming();
    work();
    state.ResumeTiming();
}

/// The automatic support check has every member of the frame in hand, and warns of none.
bool everyMemberSupported(SteelFrame& frame) {
    const AnalyticalSupportTracker* tracker =
        AnalyticalTrackUtil::getAnalyticalSupportTracker(frame.project().document());
    return tracker && static_cast<int>(tracker->getSupportMap().size()) >= frame.memberCount() &&
           membersWarnedUnsupported(frame.project()).empty();
}

XYZ centreOf(const Project& project, ElementId id) {
    return project.get(id).getBoundingBox().center();
}

std::filesystem::path scratchFile() {
    return std::filesystem::temp_directory_path() / ("trabeon_bench_" + std::to_string(getpid()) + ".brelm");
}

void build(State& state) {
    std::optional<SteelFrame> frame;
    // Building clears the undo list, which hands back the blocks kept for reuse: so must the count before it.
    releaseCachedBlocks();
    const std::size_t heapBefore = heapInUse();
    for (auto _ : state) {
        frame.emplace(state.range(0), state.range(1));
    }
    check(state, everyMemberSupported(*frame), "A member of the frame is not supported.");
    reportTimeForEach(state, "per_member", frame->memberCount());
    state.counters["bytes_per_member"] = static_cast<double>(heapInUse() - heapBefore) / frame->memberCount();
}

/// Times the edit, and takes it back after each round. `edited` tells, before the first round's undo, whether the edit
/// did what it should; once every round is undone, every member is held up again.
template <class Edit, class Edited>
void timeEdit(State& state, Edit edit, Edited edited, const char* otherwise) {
    SteelFrame& frame = frameOf(state);
    bool done = true;
    bool first = true;
    for (auto _ : state) {
        edit(frame);
        untimed(state, [&] {
            done &= !std::exchange(first, false) || edited();
            frame.project().undo();
        });
    }
    check(state, done, otherwise);
    check(state, everyMemberSupported(frame), "A member of the frame is not supported after the undo.");
}

constexpr XYZ kBeamShift{0, 5, 0};

void shiftBeam(SteelFrame& frame) {
    frame.project().move(frame.middleBeam(), kBeamShift);
}

void moveBeam(State& state) {
    SteelFrame& frame = frameOf(state);
    const XYZ before = centreOf(frame.project(), frame.middleBeam());
    timeEdit(
        state, shiftBeam,
        [&] {
            // Its ends now frame into the beams across the bay.
            return vecDist(centreOf(frame.project(), frame.middleBeam()), before + kBeamShift) < 1e-9 &&
                   everyMemberSupported(frame);
        },
        "The beam did not move, or is not held up where it went.");
}

constexpr XYZ kColumnShift{0.25, 0, 0};

void moveColumn(State& state) {
    SteelFrame& frame = frameOf(state);
    const XYZ before = centreOf(frame.project(), frame.middleColumn());
    timeEdit(
        state, [](SteelFrame& frame) { frame.project().move(frame.middleColumn(), kColumnShift); },
        [&] {
            // The beams at its head still rest on it.
            return vecDist(centreOf(frame.project(), frame.middleColumn()), before + kColumnShift) < 1e-9 &&
                   everyMemberSupported(frame);
        },
        "The column did not move, or the beams at its head are not held up by it.");
}

void deleteColumn(State& state) {
    SteelFrame& frame = frameOf(state);
    const ElementId model = frame.project().get(frame.middleColumn()).getAnalyticalModelId();
    timeEdit(
        state, [](SteelFrame& frame) { frame.project().remove(frame.middleColumn()); },
        [&] {
            // The beams that met on its head still hold each other up there, and rest on columns at their other ends.
            const Project& project = frame.project();
            return !project.contains(frame.middleColumn()) && !project.contains(model) &&
                   membersWarnedUnsupported(project).empty();
        },
        "The column or its analytical model is not gone, or a member is left hanging.");
}

/// The moves made and undone before the timed ones. A frame's first grid move grows the heap by what the move's passes
/// and its undo record take, the second by the first one's record as well, which is let go of only as the second
/// commits, and the third by as much again, which the room that the second gave back does not yet serve: in the largest
/// frame 67, 34 and 34 MB, memory that the system hands over anew and pays for, in its own time, as each page is first
/// touched, and then nothing. The largest frame's move is timed once and a smaller frame's dozens of times, after the
/// moves of the rounds before; so every size moves its grid three times first, and its timed moves find the heap as any
/// later move finds it.
constexpr int kGridMovesBeforeTiming = 3;

/// Moving the middle grid across the bays, with the stack of columns on each of its crossings, their footings and the
/// beams along it, and taking the move back.
class GridMove {
public:
    explicit GridMove(SteelFrame& frame) : m_frame(frame), m_before(centresX()) {
        for (int i = 0; i < kGridMovesBeforeTiming; ++i) {
            shift();
            undo();
        }
    }

    void shift() { m_frame.project().move(m_frame.middleGrid(), {1, 0, 0}); }
    /// After checking that every member on the grid followed it, and no further.
    void undo() {
        const Arr<double> now = centresX();
        for (std::size_t i = 0; i < now.size(); ++i) {
            m_followed &= std::abs(now[i] - m_before[i] - 1) < 1e-9;
        }
        m_frame.project().undo();
    }
    bool followed() const { return m_followed && static_cast<int>(m_before.size()) == movedMembers(); }
    int movedMembers() const {
        const int crossings = m_frame.bays() + 1;
        return crossings * m_frame.storeys() + crossings + m_frame.bays() * m_frame.storeys();
    }

private:
    Arr<double> centresX() const {
        Arr<double> centres;
        for (const ElementId id : m_frame.middleGridMembers()) {
            centres.push_back(m_frame.project().get(id).getBoundingBox().center().x);
        }
        return centres;
    }

    SteelFrame& m_frame;
    Arr<double> m_before;
    bool m_followed = true;
};

void moveGrid(State& state) {
    GridMove move(frameOf(state));
    for (auto _ : state) {
        move.shift();
        untimed(state, [&] { move.undo(); });
    }
    check(state, move.followed(), "The members on the grid did not follow it.");
    reportTimeForEach(state, "per_moved_member", move.movedMembers());
}

/// The seconds of so many grid moves for each moved member, each move undone after its timing. A first move, untimed,
/// brings what the frame's moves read back into the processor's caches, from which the other frame's move has pushed
/// it, as the moves of a frame timed alone find it.
double timeGridMoves(GridMove& move, int moves) {
    move.shift();
    move.undo();
    double seconds = 0;
    for (int i = 0; i < moves; ++i) {
        const auto start = std::chrono::steady_clock::now();
        move.shift();
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        move.undo();
    }
    return seconds / moves / move.movedMembers();
}

double medianOf(Arr<double> values) {
    std::ranges::sort(values);
    const std::size_t half = values.size() / 2;
    return values.size() % 2 != 0 ? values[half] : (values[half - 1] + values[half]) / 2;
}

/// The smallest frame's grid moves timed just before and just after each of the largest frame's.
constexpr int kSmallMovesAround = 8;
constexpr int kGrowthRounds = 9;

/// How the grid move's time for each moved member grows from the smallest frame to the largest, in one process: each
/// timed move of the largest frame set against moves of the smallest made just before and just after it. The machine's
/// speed drifts by more than that growth within minutes, which the two sizes timed apart, minutes from each other,
/// cannot tell from the growth. The counters are the medians of the rounds: `growth`, and the two sizes' seconds for
/// each moved member. Run alone for the growth: after the largest frame's other benchmarks, which open a copy of it and
/// draw its schedule, it reads lower.
void moveGridGrowth(State& state) {
    const auto [smallBays, smallStoreys] = kBaysAndStoreys[0];
    const auto [largeBays, largeStoreys] = kBaysAndStoreys[std::size(kBaysAndStoreys) - 1];
    static std::optional<SteelFrame> smallFrame;
    if (!smallFrame) {
        smallFrame.emplace(smallBays, smallStoreys);
    }
    GridMove small(*smallFrame);
    GridMove large(SteelFrame::shared(largeBays, largeStoreys));
    Arr<double> growths;
    Arr<double> smalls;
    Arr<double> larges;
    for (auto _ : state) {
        const double before = timeGridMoves(small, kSmallMovesAround);
        const double timed = timeGridMoves(large, 1);
        const double after = timeGridMoves(small, kSmallMovesAround);
        state.SetIterationTime(timed * large.movedMembers());
        smalls.push_back((before + after) / 2);
        larges.push_back(timed);
        growths.push_back(timed / smalls.back());
    }
    check(state, small.followed() && large.followed(), "The members on the grid did not follow it.");
    state.counters["growth"] = medianOf(growths);
    state.counters["small_per_moved_member"] = medianOf(smalls);
    state.counters["large_per_moved_member"] = medianOf(larges);
}

/// The point of the node where the middle beam starts, where a column and the beams around it meet: the node and every
/// end that it joins move with it.
void moveNode(State& state) {
    SteelFrame& frame = frameOf(state);
    Project& project = frame.project();
    const ConnectorManager* ends = project.get(frame.middleBeam()).getAnalyticalModel()->getConnectorManager();
    const Connector* start = ends ? ends->getConnector(0) : nullptr;
    const Arr<ConnectorRef> joined = start ? start->getConnections() : Arr<ConnectorRef>{};
    const Hub* node = joined.empty() ? nullptr : project.document().get<Hub>(joined.front().ownerId);
    check(state, node != nullptr, "The middle beam starts at no node.");
    if (!node) {
        return;
    }
    const ElementId modelId = start->getOwnerId();
    const ElementId pointId = node->getPointId();
    const XYZ before = node->getOrigin();
    changeStructuralSettings(project, [](StructuralSettings& settings) { settings.setShowAnalyticalNodes(true); });
    bool followed = true;
    for (auto _ : state) {
        project.move(pointId, {0, 0, 0.5});
        untimed(state, [&] {
            const XYZ end = project.get<AnalyticalModel>(modelId).getCurve()->getEnd(0);
            followed &= vecDist(end, before + XYZ{0, 0, 0.5}) < 1e-9;
            project.undo();
        });
    }
    project.undo();
    check(state, followed, "The beam's end did not go with the node.");
}

void undo(State& state) {
    SteelFrame& frame = frameOf(state);
    const XYZ before = centreOf(frame.project(), frame.middleBeam());
    for (auto _ : state) {
        untimed(state, [&] { shiftBeam(frame); });
        frame.project().undo();
    }
    check(state, vecDist(centreOf(frame.project(), frame.middleBeam()), before) < 1e-9 && everyMemberSupported(frame),
          "The undo did not bring the beam back onto its columns.");
}

void save(State& state) {
    SteelFrame& frame = frameOf(state);
    for (auto _ : state) {
        frame.project().save(scratchFile());
    }
    reportTimeForEach(state, "per_member", frame.memberCount());
    state.counters["file_bytes_per_member"] = static_cast<double>(file_size(scratchFile())) / frame.memberCount();
    check(
        state,
        Application().open(scratchFile()).document().getElementCount() == frame.project().document().getElementCount(),
        "The saved file holds other elements than the model.");
    remove(scratchFile());
}

/// The support tracker holds a record for every member of the frame: one of them changes, and back.
void changeSupportEntry(State& state) {
    SteelFrame& frame = frameOf(state);
    Project& project = frame.project();
    AnalyticalSupportTracker* tracker = AnalyticalTrackUtil::getAnalyticalSupportTracker(project.document());
    const ElementId model = project.document().getElement(frame.middleBeam())->getAnalyticalModelId();
    const AnalyticalSupportData* data = tracker ? tracker->getAnalyticalSupportData(model) : nullptr;
    check(state, data && static_cast<int>(tracker->getSupportMap().size()) >= frame.memberCount(),
          "The support tracker does not hold every member.");
    for (auto _ : state) {
        const bool supported = tracker->getAnalyticalSupportData(model)->isSupported();
        project.edit("Mark", [&] { tracker->setSupported(model, !supported); });
        project.undo();
    }
}

/// The first edit counts as well: an opened model must be ready for it.
void open(State& state) {
    SteelFrame& frame = frameOf(state);
    frame.project().save(scratchFile());
    for (auto _ : state) {
        std::optional opened = Application().open(scratchFile());
        const bool isWhole = opened->document().getElementCount() == frame.project().document().getElementCount();
        opened->move(frame.middleBeam(), {0, 5, 0});
        untimed(state, [&] { opened.reset(); });
        check(state, isWhole, "The opened model has other elements than the saved one.");
    }
    reportTimeForEach(state, "per_member", frame.memberCount());
    remove(scratchFile());
}

/// A column schedule of the whole frame is made and drawn, and taken back after each round.
void schedule(State& state) {
    SteelFrame& frame = frameOf(state);
    Project& project = frame.project();
    // The first schedule of a frame grows the heap by the room that making and drawing it takes, 228 MB in the largest
    // frame, memory that the system hands over anew as each page is first touched; later ones grow nothing. The
    // largest frame's schedule is timed once and a smaller frame's dozens of times, so each size makes one first.
    benchmark::DoNotOptimize(drawSvg(project, addColumnSchedule(project)));
    project.undo();
    bool complete = true;
    for (auto _ : state) {
        const ElementId id = addColumnSchedule(project);
        benchmark::DoNotOptimize(drawSvg(project, id));
        untimed(state, [&] {
            // Every crossing of the grids is a square, with a column of each storey in it.
            const int crossings = (frame.bays() + 1) * (frame.bays() + 1);
            complete &= project.get<DBViewGraphSchedColumn>(id).getNumberOfColumnSquares() == crossings;
            project.undo();
        });
    }
    check(state, complete, "The schedule does not show every crossing of the grids.");
    reportTimeForEach(state, "per_column", frame.columnCount());
}

/// The middle beam drawn in a coarse plan of its level: its stick, cut back from the column and the beams that it
/// meets. Only those neighbours are read, so the cost must not grow with the frame.
void drawBeamStick(State& state) {
    SteelFrame& frame = frameOf(state);
    Project& project = frame.project();
    const auto& beam = project.get<FamilyInstance>(frame.middleBeam());
    const ElementId planId = addPlan(project, beam.getInstanceRefLevelId());
    setDetailLevel(project, planId, DetailLevel::Coarse);
    const DBView& plan = project.get<DBView>(planId);
    const auto* data = beam.getUserData<StructFramUserData>();
    const Owner<GCurve> stick = data ? data->getCutStickSymbolCurve(&plan) : nullptr;
    check(state, stick && stick->length() < beam.getCurveDriver()->getGeomCurve()->length() - 1e-6,
          "The stick is not cut back from what the beam meets.");
    for (auto _ : state) {
        bool useModel = false;
        benchmark::DoNotOptimize(beam.generateGRep(plan, useModel));
    }
    while (project.document().getElement(planId)) {
        project.undo();
    }
}

/// A user's local copy of the frame, shared through a central model, moves the middle beam and synchronises: the copy
/// takes in the central, which has nothing new, and hands its move to the central, which is then saved.
void synchroniseMove(State& state) {
    SteelFrame& frame = frameOf(state);
    const std::filesystem::path central = scratchFile().replace_extension(".central.brelm");
    // The central stays for the next round, which works on the same frame, and goes when the program ends.
    static const struct Scratch {
        std::filesystem::path path;
        ~Scratch() {
            std::filesystem::remove(path);
            std::filesystem::remove(path.string() + ".lock");
        }
    } scratch{central};
    if (!frame.project().document().isWorksharingEnabled()) {
        makeCentral(frame.project(), central);
    }
    Project copy = createLocalCopy(central);
    double offset = 1;
    for (auto _ : state) {
        untimed(state, [&] {
            copy.move(frame.middleBeam(), {0, offset, 0});
            offset = -offset;
        });
        synchronise(copy);
    }
    check(state,
          std::abs(createLocalCopy(central).get(frame.middleBeam()).getBoundingBox().center().y -
                   copy.get(frame.middleBeam()).getBoundingBox().center().y) < 1e-9,
          "The central does not have the copy's move.");
    state.counters["elements"] = static_cast<double>(copy.document().getAllElementIds().size());
}

/// Size by size, so that each shared frame is built once.
[[maybe_unused]] const bool kRegistered = [] {
    for (const auto& [bays, storeys] : kBaysAndStoreys) {
        const auto add = [&](const char* name, void (*function)(State&)) {
            return benchmark::RegisterBenchmark(name, function)->Args({bays, storeys})->Unit(benchmark::kMillisecond);
        };
        add("Build", build)->Iterations(1);
        add("MoveBeam", moveBeam);
        add("MoveColumn", moveColumn);
        add("DeleteColumn", deleteColumn);
        add("MoveGrid", moveGrid);
        add("MoveNode", moveNode);
        add("Undo", undo);
        add("ChangeSupportEntry", changeSupportEntry)->Unit(benchmark::kMicrosecond);
        add("Save", save)->UseRealTime();
        add("Open", open)->UseRealTime();
        add("Schedule", schedule);
        add("DrawBeamStick", drawBeamStick)->Unit(benchmark::kMicrosecond);
        if (bays * storeys < 1000) {
            // Last, since it shares the frame.
            add("Synchronise", synchroniseMove)->UseRealTime();
        }
    }
    // After the largest frame's own, whose frame it shares.
    benchmark::RegisterBenchmark("MoveGridGrowth", moveGridGrowth)
        ->Iterations(kGrowthRounds)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    return true;
}();

}  // namespace
}  // namespace trabeon
