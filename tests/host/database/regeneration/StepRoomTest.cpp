// Steps share pieces of room that the passes reuse: a step keeps what it holds until it goes, whatever the order in
// which the others go.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "database/regeneration/DoNothingStep.h"
#include "foundation/memory/BlockCache.h"

namespace brelm {
namespace {

/// A step of a size of its own, which fills its room with a pattern of its own number.
template <std::size_t kWords>
class PatternStep : public RegenStep {
public:
    explicit PatternStep(int number) : RegenStep(AtomKind::parameter, ElementId{number}) {
        std::ranges::fill(m_words, pattern());
    }
    bool isIntact() const {
        return std::ranges::all_of(m_words, [&](std::uint64_t word) { return word == pattern(); });
    }
    Err executeOrGetParents(ADocument& /*doc*/, Arr<Atom>* /*parents*/) override { return Err::Ok; }

private:
    std::uint64_t pattern() const { return static_cast<std::uint64_t>(getElementId().value()) * 0x9E3779B97F4A7C15u; }

    std::uint64_t m_words[kWords];
};

bool isIntact(const RegenStep& step) {
    if (const auto* small = dynamic_cast<const PatternStep<2>*>(&step)) {
        return small->isIntact();
    }
    if (const auto* middle = dynamic_cast<const PatternStep<40>*>(&step)) {
        return middle->isIntact();
    }
    return dynamic_cast<const PatternStep<200>&>(step).isIntact();
}

TEST(StepRoom, StepsKeepWhatTheyHoldWhileOthersComeAndGoInAnyOrder) {
    // Far more steps than a piece holds, of sizes that share pieces and of one that has a block of its own, freed in
    // random order and in the order made, over several rounds that reuse the pieces left.
    std::mt19937 random(3);
    Arr<Owner<RegenStep>> steps;
    int made = 0;
    for (int round = 0; round < 6; ++round) {
        for (int i = 0; i < 20'000; ++i) {
            switch (random() % 8) {
                case 0: steps.push_back(std::make_unique<PatternStep<40>>(++made)); break;
                case 1:
                    if (random() % 50 == 0) {
                        steps.push_back(std::make_unique<PatternStep<200>>(++made));
                    }
                    break;
                case 2:
                case 3:
                    if (!steps.empty()) {
                        std::swap(steps[random() % steps.size()], steps.back());
                        ASSERT_TRUE(isIntact(*steps.back()));
                        steps.pop_back();
                    }
                    break;
                default: steps.push_back(std::make_unique<PatternStep<2>>(++made));
            }
        }
        ASSERT_TRUE(std::ranges::all_of(steps, [](const Owner<RegenStep>& step) { return isIntact(*step); }));
        if (round % 2 == 1) {
            steps.clear();
        }
        if (round == 3) {
            RegenStep::releaseKeptRoom();
        }
    }
    for (const Owner<RegenStep>& step : steps) {
        ASSERT_TRUE(isIntact(*step));
        ASSERT_EQ(reinterpret_cast<std::uintptr_t>(step.get()) % alignof(std::max_align_t), 0u);
    }
}

TEST(StepRoom, AStepMadeAfterAllOthersWentTakesTheRoomOfTheFirst) {
    // So that the next pass writes its steps where the last one's were, while the processor still holds them.
    if (!isBlockCacheOn()) {
        GTEST_SKIP() << "Each step has a block of its own under the address sanitizer.";
    }
    RegenStep::releaseKeptRoom();
    Arr<Owner<RegenStep>> steps;
    for (int i = 0; i < 100; ++i) {
        steps.push_back(std::make_unique<DoNothingStep>(Atom(AtomKind::parameter, ElementId{i})));
    }
    const RegenStep* first = steps.front().get();
    EXPECT_LT(reinterpret_cast<const char*>(first), reinterpret_cast<const char*>(steps.back().get()));
    steps.clear();
    EXPECT_EQ(std::make_unique<DoNothingStep>(Atom(AtomKind::parameter, ElementId{0})).get(), first);
}

}  // namespace
}  // namespace brelm
