// Changing one entry of a tracker, and undoing it, must cost the same however much the tracker holds.

#include <benchmark/benchmark.h>

#include "app/Application.h"
#include "foundation/SharedMap.h"

namespace trabeon {
namespace {

class ElevationTracker : public Element {
public:
    static const PersistentClass<ElevationTracker, Element> kClass;

    void raise(ElementId id) {
        preTouchElement();
        // The set-up calls this for ids that the map does not hold yet, so the lookup has to add a
        // missing entry.
        m_elevations[id] += 1;
    }

private:
    SharedMap<ElementId, double> m_elevations;
};

const PersistentClass<ElevationTracker, Element> ElevationTracker::kClass{
    "ElevationTracker", Version{1}, {field("m_elevations", &ElevationTracker::m_elevations)}};

void changeTrackerEntry(benchmark::State& state) {
    const std::int64_t entries = state.range(0);
    Project project = Application().newProject();
    // The document takes ownership of the tracker; the plain pointer is kept to reach it in the
    // timed loop.
    ElevationTracker* tracker = project.edit("Track", [&] {
        ElevationTracker& added = project.document().addElement(std::make_unique<ElevationTracker>());
        for (std::int64_t id = 0; id < entries; ++id) {
            added.raise(ElementId(id));
        }
        return &added;
    });
    for (auto _ : state) {
        // Raises an id that the set-up added, such as 500 of 1,000, so the map does not grow. The
        // undo brings each round back to the same start.
        project.edit("Raise", [&] { tracker->raise(ElementId(entries / 2)); });
        project.undo();
    }
}

BENCHMARK(changeTrackerEntry)->Name("ChangeTrackerEntry")->Arg(1'000)->Arg(100'000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace trabeon
