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

/// The same, with a member that must lie on 16 bytes.
class AlignedStep : public PatternStep<1> {
public:
    explicit AlignedStep(int number) : PatternStep<1>(number) {}

private:
    alignas(16) std::uint64_t m_aligned[2] = {};
};
static_assert(alignof(AlignedStep) == 16);

bool isIntact(const RegenStep& step) {
    if (const auto* small = dynamic_cast<const PatternStep<2>*>(&step)) {
        return small->isIntact();
    }
    if (const auto* aligned = dynamic_cast<const AlignedStep*>(&step)) {
        return aligned->isIntact();
    }
    if (const auto* middle = dynamic_cast<const PatternStep<40>*>(&step)) {
        return middle->isIntact();
    }
    return dynamic_cast<const PatternStep<200>&>(step).isIntact();
}

/// What the step's class asks of its address.
std::size_t alignmentOf(const RegenStep& step) {
    return dynamic_cast<const AlignedStep*>(&step) ? alignof(AlignedStep) : alignof(PatternStep<2>);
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
                case 4: steps.push_back(std::make_unique<AlignedStep>(++made)); break;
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
        ASSERT_EQ(reinterpret_cast<std::uintptr_t>(step.get()) % alignmentOf(*step), 0u);
    }
}

/// Steps made one after another in the room that a pass uses, from a piece that holds none yet. Under the address
/// sanitizer each step has a block of its own, and there is nothing to see.
class StepsInOnePiece : public testing::Test {
protected:
    void SetUp() override {
        if (!isBlockCacheOn()) {
            GTEST_SKIP() << "Each step has a block of its own under the address sanitizer.";
        }
        RegenStep::releaseKeptRoom();
    }
};

TEST_F(StepsInOnePiece, StepsLieOneAfterTheOtherOnTheBytesThatTheirClassesAsk) {
    // A step of 56 bytes needs 8 of them, and the next begins where it ends; one of 64 that needs 16 skips to them.
    static_assert(sizeof(PatternStep<2>) == 56 && sizeof(AlignedStep) == 64);
    Arr<Owner<RegenStep>> steps;
    const auto address = [&](std::size_t i) { return reinterpret_cast<std::uintptr_t>(steps[i].get()); };
    // At least two, the last ending off 16 bytes.
    while (steps.size() < 2 || (address(steps.size() - 1) + 56) % 16 == 0) {
        steps.push_back(std::make_unique<PatternStep<2>>(static_cast<int>(steps.size()) + 1));
    }
    const std::size_t last = steps.size() - 1;
    steps.push_back(std::make_unique<AlignedStep>(static_cast<int>(steps.size()) + 1));
    for (std::size_t i = 1; i <= last; ++i) {
        EXPECT_EQ(address(i), address(i - 1) + 56);
    }
    EXPECT_EQ(address(last + 1), address(last) + 64);
    EXPECT_TRUE(std::ranges::all_of(steps, [](const Owner<RegenStep>& step) { return isIntact(*step); }));
}

TEST_F(StepsInOnePiece, AStepLetGoAsSoonAsMadeLeavesItsRoomToTheNext) {
    // Of either alignment, and where the step of 16 bytes had to skip 8 to begin on them.
    Arr<Owner<RegenStep>> kept;
    kept.push_back(std::make_unique<PatternStep<2>>(1));
    if (reinterpret_cast<std::uintptr_t>(kept.back().get()) % 16 == 8) {
        kept.push_back(std::make_unique<PatternStep<2>>(2));
    }
    const auto made = [&](auto step) {
        const auto address = reinterpret_cast<std::uintptr_t>(step.get());
        step.reset();
        return address;
    };
    const std::uintptr_t small = made(std::make_unique<PatternStep<2>>(3));
    EXPECT_EQ(small, reinterpret_cast<std::uintptr_t>(kept.back().get()) + 56);
    EXPECT_EQ(made(std::make_unique<PatternStep<2>>(4)), small);
    const std::uintptr_t aligned = made(std::make_unique<AlignedStep>(5));
    EXPECT_EQ(aligned, small + 8);
    EXPECT_EQ(made(std::make_unique<AlignedStep>(6)), aligned);
    EXPECT_EQ(made(std::make_unique<PatternStep<2>>(7)), aligned);
    EXPECT_TRUE(std::ranges::all_of(kept, [](const Owner<RegenStep>& step) { return isIntact(*step); }));
}

TEST_F(StepsInOnePiece, AStepMadeAfterAllOthersWentTakesTheRoomOfTheFirst) {
    // So that the next pass writes its steps where the last one's were, while the processor still holds them.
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
