// How a connection takes part in moving, copying, type changes and design options.

#include "app/BeamSystems.h"
#include "app/Datums.h"
#include "app/SteelConnections.h"
#include "app/Views.h"
#include "beam_systems/JoistSystem.h"
#include "database/copying/Copying.h"
#include "database/failures/AsyncWarnings.h"
#include "database/failures/HostFailures.h"
#include "database/helpers/FamilyHelper.h"
#include "database/helpers/MoveHelper.h"
#include "database/helpers/PartitionHelper.h"
#include "geometry/curves/GLine.h"
#include "module/TrabeonFailures.h"
#include "src/connections/ConnectionTest.h"
#include "src/trusses/TrussTest.h"

namespace trabeon {
namespace {

// The column and beam used in these tests come from the base fixture, as do
// placeGenericConnection, members and connection.
class ConnectionHelpers : public ConnectionTest {};

TEST_F(ConnectionHelpers, AGenericConnectionHasNoPlaceOfItsOwnAndMayLieInADesignOption) {
    const ElementId placed = placeGenericConnection(project, {column, beam});
    // An empty optional means that the connection reports no position, so a move has no point of
    // its own to start from.
    EXPECT_EQ(doc().require(placed).getMoveHelper()->getCurrentPosition(nullptr), std::nullopt);
    EXPECT_TRUE(doc().require(placed).getFamilyHelper()->allowTypeChange());
    FailureDefinitionId reason;
    // The question is put in the negative, so false means that the connection may lie in a design
    // option.
    EXPECT_FALSE(doc().require(placed).getPartitionHelper()->elementNeverInDesignOption(&reason));
}

TEST_F(ConnectionHelpers, AConnectionThatFailedOrWhoseMemberCannotGoAlongIsNotCopied) {
    const ElementId placed = placeGenericConnection(project, {column, beam});
    // The predicate tells which elements go along with the copy. One refused member is enough: the
    // column passes here and the connection is still not copied.
    EXPECT_FALSE(doc().require(placed).getPasteHelper()->canCopyInternal([&](ElementId id) { return id != beam; }));
    EXPECT_TRUE(doc().require(placed).getPasteHelper()->canCopyInternal([](ElementId) { return true; }));
    EXPECT_FALSE(doc().require(placed).getPasteHelper()->canGroupElement());

    AsyncWarnings::init(doc());
    // The posted warning alone marks the connection as failed. Its members are intact, so the
    // exception below comes from the warning.
    AsyncWarnings::updateWarnings(
        doc(), placed, {FailureMessage(StructuralConnectionFailures::StructuralConnectionCannotGenerate, placed)});
    EXPECT_TRUE(refuses<ArgumentException>([&] { project.copy(placed, {0, 30, 0}); }));
    // An empty list takes the warning back.
    AsyncWarnings::updateWarnings(doc(), placed, {});
}

TEST_F(ConnectionHelpers, ACopyGoesAgainstDummiesOfItsMembers) {
    const ElementId placed = placeGenericConnection(project, {column, beam});
    IdSet dummies;
    doc().require(placed).getPasteHelper()->addDummyParents(dummies);
    EXPECT_EQ(dummies, (IdSet{column, beam}));
}

TEST_F(ConnectionHelpers, ADeletedMemberLeavesTheHiddenSymbolsAndUndoBringsItBack) {
    const ElementId placed = placeGenericConnection(project, {column, beam});
    // Hiding is an edit of its own, so the single undo below takes back the removal of the beam
    // and not the hiding.
    project.edit("Hide", [&] {
        doc().require<StructuralConnectionHandler>(placed).setConnectedElementSymbolVisibility(beam, false);
    });
    project.remove(beam);
    EXPECT_EQ(members(placed), Arr<InputMemberId>{whole(column)});
    // The beam is no longer a member, so its hidden entry is gone and the query answers true.
    // After the undo the entry is back together with the member.
    EXPECT_TRUE(connection(placed).isSymbolVisibleForConnectedElement(beam));
    project.undo();
    EXPECT_FALSE(connection(placed).isSymbolVisibleForConnectedElement(beam));
}

TEST_F(ConnectionHelpers, ACopyGoesAgainstTheBeamSystemOfAMemberToo) {
    OwnerArr<GCurve> sides;
    const Arr<XYZ> corners{{2, 2, 20}, {12, 2, 20}, {12, 10, 20}, {2, 10, 20}};
    for (std::size_t i = 0; i < corners.size(); ++i) {
        // The modulo closes the loop: for i = 3 the side runs from corners[3] back to corners[0].
        sides.push_back(std::make_unique<GLine>(corners[i], corners[(i + 1) % corners.size()]));
    }
    // These pointers are borrowed from sides, which must stay alive until the beam system is
    // created.
    Arr<const GCurve*> profile;
    for (const Owner<GCurve>& side : sides) {
        profile.push_back(side.get());
    }
    addPlan(project, top);
    const ElementId system = createBeamSystem(project, top, profile, XYZ{0, 1, 0});
    const auto& joists = project.get<JoistSystem>(system);
    // Stops the test here if the system holds no beam, since getHeldBeam(0) needs one.
    ASSERT_GT(joists.numHeldBeams(), 0);
    const ElementId held = joists.getHeldBeam(0).getBeamId();
    const ElementId placed = placeGenericConnection(project, {column, held});
    IdSet dummies;
    doc().require(placed).getPasteHelper()->addDummyParents(dummies);
    // The held beam brings its system along, while the column adds only itself.
    EXPECT_EQ(dummies, (IdSet{column, held, system}));
}

class ConnectionOnTruss : public TrussTest {};

TEST_F(ConnectionOnTruss, ACopyGoesAgainstTheTrussAndItsLayoutOnceForAllItsMembers) {
    const Arr<const FamilyInstance*> chords = members();
    ASSERT_GE(chords.size(), 2U);
    const ElementId placed = placeGenericConnection(project, {chords[0]->getId(), chords[1]->getId()});
    IdSet dummies;
    doc().require(placed).getPasteHelper()->addDummyParents(dummies);
    // Both chords belong to the same truss, so two members give four ids and not six: the two
    // chords, one truss and one layout instance.
    EXPECT_EQ(dummies, (IdSet{chords[0]->getId(), chords[1]->getId(), truss, theTruss().getLayoutFamilyInstanceId()}));
}

}  // namespace
}  // namespace trabeon
