// The pass's table of nodes by atom when memory runs out: a look-up that fails leaves every node that the graph made
// before it where a later look-up finds it, and the graph goes on numbering its nodes in the order made.
#include <gtest/gtest.h>

#include "database/regeneration/Atom.h"
#include "database/regeneration/engine/StepGraph.h"
#include "shared/Trabeon.h"
#include "soak/AllocationFaults.h"

namespace trabeon {
namespace {

Atom atomOf(int element, int index) {
    return {AtomKind::parameter, ElementId{element}, index};
}

// Elements of sixteen atoms, whose runs grow twice, one of eight, whose run grows once, and then elements of one: so
// many that the next new element grows the table of runs and finds the room of lines full, both in the same look-up.
// After each failure the element made last, which the graph remembers as the one looked up last, is looked up again,
// and then the refused atom; the last element's id changes from round to round, and with it the place of its run in the
// table of runs. So too where the memory stays out from the failing allocation on, for the rest of the look-up.
TEST(StepGraphWithoutMemory, ALookUpThatFailsAtAnyAllocationLeavesTheNodesMadeBeforeIt) {
    Arr<Atom> atoms;
    for (int element = 1; element <= 85; ++element) {
        for (int index = 0; index < 16; ++index) {
            atoms.push_back(atomOf(element, index));
        }
    }
    for (int index = 0; index < 8; ++index) {
        atoms.push_back(atomOf(86, index));
    }
    for (int element = 87; element <= 767; ++element) {
        atoms.push_back(atomOf(element, 0));
    }
    const Atom refused = atomOf(5000, 0);
    for (const bool memoryStaysOut : {false, true}) {
        SCOPED_TRACE(memoryStaysOut ? "memory out from the allocation on" : "one allocation failing");
        std::size_t failures = 0;
        for (int last = 1000; last < 1050; ++last) {
            SCOPED_TRACE(testing::Message() << "element made last " << last);
            atoms.push_back(atomOf(last, 0));
            for (std::size_t allocation = 1;; ++allocation) {
                StepGraph graph;
                for (const Atom& atom : atoms) {
                    graph.nodeOf(atom);
                }
                memoryStaysOut ? allocation_faults::failFrom(allocation) : allocation_faults::failAt(allocation);
                bool threw = false;
                try {
                    graph.nodeOf(refused);
                } catch (const std::bad_alloc&) {
                    threw = true;
                }
                allocation_faults::failAt(0);
                if (!threw) {
                    ASSERT_EQ(graph.find(refused), atoms.size());
                    break;
                }
                ++failures;
                ASSERT_EQ(graph.nodeOf(atoms.back()), atoms.size() - 1) << "allocation " << allocation;
                ASSERT_EQ(graph.size(), atoms.size());
                ASSERT_EQ(graph.nodeOf(refused), atoms.size()) << "allocation " << allocation;
                for (std::size_t i = 0; i < atoms.size(); ++i) {
                    ASSERT_EQ(graph.find(atoms[i]), i) << "allocation " << allocation;
                }
            }
            atoms.pop_back();
        }
        // Each round fails as the table of runs grows and as the room of lines does.
        EXPECT_GE(failures, 100u);
    }
}

}  // namespace
}  // namespace trabeon
