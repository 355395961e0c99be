// Edits a small, crowded frame at random, and checks after each command that what is stored is what geometry says.

#include <random>

#include "MemberTest.h"
#include "app/CommandFailed.h"
#include "essentials/joins/DocumentJoinHandler.h"

namespace trabeon {
namespace {

// Each test instance is one seed's run, and its steps build on one another, so a failure at a late
// step depends on every edit before it.
class RandomEdits : public MemberTest, public testing::WithParamInterface<int> {
protected:
    // A count of 0 would divide by zero, so callers check for an empty list first.
    int below(std::size_t count) { return static_cast<int>(m_random() % count); }
    // One of 27 grid points: x and y are 0, 10 or 20 and z is 0, 6 or 12. So few points make
    // members meet often.
    XYZ node() { return {10.0 * below(3), 10.0 * below(3), 6.0 * below(3)}; }

    void editOnce() {
        const Arr<ElementId> ids = doc().getIdsOfClass(FamilyInstance::kClass);
        const ElementId id = ids.empty() ? kInvalidId : ids[below(ids.size())];
        // Differences of two nodes are whole grid steps, so moves and copies keep members on the
        // grid spacing: (20, 0, 6) less (10, 10, 12) gives (10, -10, -6).
        const XYZ a = node();
        const XYZ b = node();
        switch (below(16)) {
            case 0: placeBeam(project, beamType, a, b); break;
            case 1: placeBrace(project, beamType, a, b); break;
            case 2: placeColumn(project, columnType, a.withZ(0), a.z); break;
            case 3: placeSlantedColumn(project, columnType, a.withZ(0), b); break;
            case 4: placeArcBeam(project, beamType, a, a + XYZ{5, 5, 0}, a + XYZ{10, 0, 0}); break;
            case 5: project.move(id, a - b); break;
            case 6: project.copy(id, a - b); break;
            case 7: moveEnd(project, id, below(2), a); break;
            case 8: setJoinAllowed(project, id, below(2), below(2) == 0); break;
            case 9: project.mirror({id}, {10, 10, 0}, kXAxis); break;
            case 10: project.set(roof, ParamId::levelElevation, 12.0 + 6 * below(2)); break;
            case 11: project.set(id, ParamId::columnStyle, below(3)); break;
            // The second draw may pick the member itself as its own target.
            case 12: attachColumn(project, id, below(2), ids.empty() ? id : ids[below(ids.size())]); break;
            case 13: project.remove(id); break;
            case 14: project.set(id, ParamId::crossSectionRotation, 0.5 * below(3)); break;
            default: placeBeam(project, beamType, a, b.withZ(a.z));
        }
    }

    // Joins every member again and expects no change against the snapshot, so a join that an edit
    // left stale shows up as a difference. It then compares the length each symbol was computed
    // for with that of the member's solid.
    void expectSettled() {
        const Arr<ElementId> ids = doc().getIdsOfClass(FamilyInstance::kClass);
        const DocumentSnapshot before(doc());
        project.edit("Join afresh", [&] { autoJoin(doc(), IdSet(ids.begin(), ids.end())); });
        ASSERT_TRUE(before.matches(doc()));
        for (const ElementId id : ids) {
            ASSERT_NEAR(instance(id).getComputedSymbol().getMemberLength(), instance(id).getSolidLength(), kExact);
        }
    }

private:
    std::mt19937 m_random{static_cast<unsigned>(GetParam())};
};
INSTANTIATE_TEST_SUITE_P(Seeds, RandomEdits, testing::Values(1, 2));

TEST_P(RandomEdits, LeaveJoinsAndSymbolsTrue) {
    for (int step = 0; step < 100; ++step) {
        SCOPED_TRACE(step);
        try {
            editOnce();
        } catch (const ArgumentException&) {
            // Many of the commands make no sense for the member that they hit.
        } catch (const CommandFailed& failure) {
            // Moving a level can leave a member no length.
            const std::string_view text = failure.what();
            ASSERT_TRUE(text.ends_with("has no length or is bent too tightly.") || text.ends_with("above its base."))
                << text;
        }
        // This runs after refused commands too, so they must also leave a settled document. A
        // fatal failure inside a helper returns only from that helper; this wrapper ends the test
        // at the first bad step.
        ASSERT_NO_FATAL_FAILURE(expectSettled());
    }
}

}  // namespace
}  // namespace trabeon
