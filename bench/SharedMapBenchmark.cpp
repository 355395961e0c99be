// Looking up a key in the shared maps that the trackers keep on every member. Their entries lie scattered over a large
// heap, as they do once a large model is built, so that what a lookup costs is mostly the memory that it reads.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <numeric>
#include <random>

#include "foundation/Containers.h"
#include "foundation/SharedMap.h"

namespace brelm {
namespace {

/// Room that other elements would have taken between two entries of the map.
constexpr std::size_t kRoomBetweenEntries = 640;

void lookUpSharedMapEntry(benchmark::State& state) {
    const auto entries = static_cast<std::int64_t>(state.range(0));
    Arr<std::int64_t> ids(static_cast<std::size_t>(entries));
    std::iota(ids.begin(), ids.end(), 0);
    std::mt19937 random(17);
    std::shuffle(ids.begin(), ids.end(), random);

    SharedMap<ElementId, double> map;
    Arr<Owner<char[]>> room;
    for (const std::int64_t id : ids) {
        map.insert(ElementId(id), static_cast<double>(id));
        room.push_back(std::make_unique<char[]>(kRoomBetweenEntries));
    }
    std::shuffle(ids.begin(), ids.end(), random);

    std::size_t next = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(map.get(ElementId(ids[next])));
        next = next + 1 == ids.size() ? 0 : next + 1;
    }
}

BENCHMARK(lookUpSharedMapEntry)
    ->Name("LookUpSharedMapEntry")
    ->Arg(1'000)
    ->Arg(10'000)
    ->Arg(100'000)
    ->Unit(benchmark::kNanosecond);

}  // namespace
}  // namespace brelm
