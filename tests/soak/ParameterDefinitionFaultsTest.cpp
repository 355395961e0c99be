// The definitions of the built-in parameters are filled in by the first lookup of the process. One that runs out of
// memory halfway must leave every definition to the next, or the process goes on without some of them for good.
#include <gtest/gtest.h>

#include "app/Datums.h"
#include "app/Families.h"
#include "app/Members.h"
#include "app/Trusses.h"
#include "database/ids/ParamId.h"
#include "families/definition/StockFamilies.h"
#include "families/positioning/GeomPosUtil.h"
#include "soak/AllocationFaults.h"
#include "support/ModelTest.h"

namespace trabeon {
namespace {

/// A beam and a truss type on a level. Nothing in making them looks up a parameter's definition, so that this test's
/// first command is the first lookup of its process.
class ParameterDefinitionFaults : public ModelTest {
protected:
    ElementId ground = addLevel(project, "Ground", 0);
    ElementId memberType = addRectangularType(project, MemberKind::Framing, 0.5, 1);
    ElementId beam = placeBeam(project, memberType, {0, 10, 0}, {20, 10, 0});
    ElementId trussType = addType(project, postTrussFamily(), "Standard",
                                  {{"Top Chord Framing Type", memberType},
                                   {"Bottom Chord Framing Type", memberType},
                                   {"Vertical Web Framing Type", memberType},
                                   {"Diagonal Web Framing Type", memberType}});
};

// Each allocation of the first parameter that a user sets fails in turn, those of the definitions being filled in
// among them. Each try either throws and leaves the beam as it was, or goes through whole; afterwards the beam has its
// offset, and a truss's chords are given the justification that the truss holds for them.
TEST_F(ParameterDefinitionFaults, AFirstLookupThatRunsOutOfMemoryLeavesEveryDefinitionForTheNext) {
    ParameterValue offset = 0.0;
    const std::size_t failures = allocation_faults::failEachInTurn(
        [&] { project.set(beam, ParamId::startLevelOffset, 0.5); },
        [&](std::size_t allocation, bool threw) {
            if (!threw) {
                offset = 0.5;
            }
            EXPECT_EQ(project.parameter(beam, ParamId::startLevelOffset), offset) << allocation;
        });
    EXPECT_GT(failures, 0u);
    EXPECT_EQ(project.parameter(beam, ParamId::startLevelOffset), ParameterValue(0.5));

    const ElementId truss = placeTruss(project, trussType, ground, {0, 0, 0}, {20, 0, 0});
    const ElementId justification =
        GeomPos::isGeomJustificationEnabled() ? ParamId::zJustification : ParamId::beamZJustification;
    EXPECT_EQ(getTrussMembers(project, truss).size(), 5u);
    std::size_t chords = 0;
    for (const HeldElement& record : project.get<TrussElement>(truss).getHeldElems()) {
        if (record.getElemType() == ElementTypeKey::TopChord || record.getElemType() == ElementTypeKey::BottomChord) {
            ++chords;
            EXPECT_EQ(project.parameter(record.getElemId(), justification), ParameterValue(1));
        }
    }
    EXPECT_EQ(chords, 2u);
}

}  // namespace
}  // namespace trabeon
