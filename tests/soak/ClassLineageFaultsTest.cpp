/*
 * Fails one chosen allocation while a class is first asked whether it descends from another, then
 * asks again with memory back and expects true answers. The test runs this for one N per name,
 * each on a `Kicker<N>` of its own, since a class whose lineage is already filled could not show
 * the failure.
 */
#include <gtest/gtest.h>

#include <array>
#include <new>
#include <optional>
#include <utility>

#include "foundation/PersistentClass.h"
#include "foundation/RuntimeClass.h"
#include "soak/AllocationFaults.h"

namespace trabeon {
namespace {

using brelm::AObject;
using brelm::ARuntimeClass;
using brelm::PersistentClass;

struct Brace : AObject {};
struct Strut : Brace {};
template <int N>
struct Kicker : Strut {};

const PersistentClass<Brace, AObject> kBraceClass{"LineageFaultBrace"};
const PersistentClass<Strut, Brace> kStrutClass{"LineageFaultStrut"};

// The length of this array sets how many allocations are tried, so another name adds another case.
constexpr std::array kKickerNames = {"LineageFaultKicker1", "LineageFaultKicker2", "LineageFaultKicker3",
                                     "LineageFaultKicker4", "LineageFaultKicker5", "LineageFaultKicker6"};

// Each class is declared only here, so that its lineage is first filled by the cast whose allocation fails.
template <int N>
void checkAfterAFailedFill() {
    static const PersistentClass<Kicker<N>, Strut> kKickerClass{kKickerNames[N - 1]};
    const ARuntimeClass& kicker = kKickerClass;
    // Armed only after the static class above is constructed, so that its own allocations are not
    // counted.
    allocation_faults::failAt(N);
    try {
        (void)kicker.isDeclaredKindOf(kBraceClass);
    } catch (const std::bad_alloc&) {
    }
    allocation_faults::failAt(0);

    EXPECT_EQ(kicker.isDeclaredKindOf(kBraceClass), true) << N;
    EXPECT_EQ(kicker.isDeclaredKindOf(kStrutClass), true) << N;
    EXPECT_EQ(kicker.isDeclaredKindOf(ARuntimeClass::of<AObject>()), true) << N;
    EXPECT_EQ(ARuntimeClass::of<Strut>().isDeclaredKindOf(kicker), false) << N;
    const Kicker<N> object;
    const AObject* const any = &object;
    EXPECT_EQ(brelm::classCast<const Strut*>(any), &object) << N;
}

// N starts at 0 here, and the 1 added matters because `failAt(0)` fails nothing.
template <int... N>
void checkAfterEachFailedFill(std::integer_sequence<int, N...>) {
    (checkAfterAFailedFill<N + 1>(), ...);
}

TEST(ClassLineageFaults, ALineageWhoseFillingFailedIsFilledAgainAndAnswersTruly) {
    checkAfterEachFailedFill(std::make_integer_sequence<int, kKickerNames.size()>{});
}

}  // namespace
}  // namespace trabeon
