// A detailed connection pasted without its members: the copy is rebuilt by the fabrication model on the members that
// stand where its own stood.

#include "addins/steel_model/SteelModel.h"
#include "app/Views.h"
#include "connections/StructuralConnectionTypesLoader.h"
#include "database/failures/HostFailures.h"
#include "database/helpers/FamilyHelper.h"
#include "database/helpers/MoveHelper.h"
#include "database/helpers/PartitionHelper.h"
#include "database/helpers/ViewUpdateHelper.h"
#include "database/ids/CategoryId.h"
#include "database/modules/DLLAccess_Trabeon.h"
#include "essentials/views/DBView.h"
#include "foundation/DebugModes.h"
#include "graphics/GRep.h"
#include "src/connections/ConnectionTest.h"
#include "steel/SteelElemCopyPasteUtil.h"
#include "support/DetailedConnections.h"

namespace trabeon {
namespace {

// Fixture for tests of a frame whose connections are built by a steel model. Bases are constructed
// in the order listed, so ProviderFirst is complete before ConnectionTest sets up, and the model,
// a member, is made and installed after both. It is destroyed before either base.
class DetailedConnectionPaste : public ProviderFirst, public ConnectionTest {
protected:
    DetailedConnectionPaste() { model.install(); }

    // The beam is passed first, but the clip's type puts its support first, so the finished
    // connection lists the column before the beam.
    ElementId placeClip() {
        return placeDetailedConnection(project, steel_model::ConnectionTypeIds::clip, {beam, column});
    }
    // Part 3 of a clip is its plate. The dummy test below names the same part by the same number
    // when it uses a plate as a member.
    Outline plateOf(ElementId connectionId) { return partOutlineOf(model, doc(), connectionId, 3); }

    steel_model::SteelModel model;
};

TEST_F(DetailedConnectionPaste, AClipPastedOntoASecondFrameIsBuiltThereOnThatFramesMembers) {
    // The second frame is the first one shifted by 30 along y, the same vector the copy is moved
    // by. The copied connection therefore lands where members stand in the same arrangement.
    const ElementId secondColumn = placeColumn(project, columnType, {0, 30, 0}, 20);
    const ElementId secondBeam = placeBeam(project, beamType, {0, 30, 10}, {20, 30, 10});
    const ElementId placed = placeClip();
    // Measured before the copy, so that the last check can show the original plate unmoved. An
    // empty outline would make both comparisons below meaningless, hence the assertion.
    const Outline plate = plateOf(placed);
    ASSERT_FALSE(plate.isEmpty());

    const ElementId copy = project.copy(placed, {0, 30, 0});
    EXPECT_EQ(members(copy), (Arr<InputMemberId>{whole(secondColumn), whole(secondBeam)}));
    EXPECT_TRUE(vecAlmostEqual(connection(copy).getOrigin(), {0, 30, 10}));
    EXPECT_TRUE(plateOf(copy).isAlmostEqual(plate.transformed(Trf::translation({0, 30, 0}))));
    EXPECT_TRUE(plateOf(placed).isAlmostEqual(plate));
}

TEST_F(DetailedConnectionPaste, AFabricatedConnectionThatAppearsSmallIsDrawnByItsSymbol) {
    const ElementId placed = placeClip();
    const ElementId generic = placeGenericConnection(project, {beam});
    const auto& plan = project.get<DBView>(addPlan(project, top));
    std::array<XYZ, 2> box;
    ASSERT_TRUE(connection(placed).computeHypotheticalBBox(box));
    const XYZ extent = box[1] - box[0];
    // The largest side of the box decides the apparent size. For a side of 1 the threshold below
    // is 50 / 1152, about 0.043. Half of it makes the connection appear at 25 pixels and twice of
    // it at 100, one on each side of the limit of 50.
    const double size = std::max({std::abs(extent.x), std::abs(extent.y), std::abs(extent.z)});
    // The option's 10 pixels are raised to 50 for a connection.
    const double threshold = 50 / (size * 96 * 12);

    EXPECT_EQ(getSimplifiedGRepForView(project.get<Element>(placed), plan, threshold / 2), nullptr);
    // The call before this line and the one after it are identical, so the mode alone turns the
    // symbol on. It stays on to the end of the test, which lets the last two checks show that a
    // large connection and a generic one get no symbol even then.
    const ScopedDebugMode steel(DebugModes::EnableCabaggeForSteelElements, true);
    EXPECT_NE(getSimplifiedGRepForView(project.get<Element>(placed), plan, threshold / 2), nullptr);
    EXPECT_EQ(getSimplifiedGRepForView(project.get<Element>(placed), plan, threshold * 2), nullptr);
    EXPECT_EQ(getSimplifiedGRepForView(project.get<Element>(generic), plan, threshold / 2), nullptr);
}

TEST_F(DetailedConnectionPaste, ConnectionsWithInputPointsAreEquivalentWhereTheirPointsCoincide) {
    const ElementId stiffener = project.edit("Load type", [&] {
        return StructuralConnectionTypesLoader(doc()).loadType(steel_model::ConnectionTypeIds::stiffener);
    });
    // Makes one stiffener on the same beam for each point, so the point is the only thing in which
    // the connections differ.
    const auto place = [&](const XYZ& point) {
        return project.edit("Connect", [&] {
            return StructuralConnectionHandler::create(doc(), {beam}, stiffener, {ConnectionInputPoint(point)})
                ->getId();
        });
    };
    // Both points land on the beam's line at (4, 0, 10).
    const ElementId first = place({4, 3, 12});
    const ElementId second = place({4, 0, 10});
    const ElementId elsewhere = place({6, 0, 10});
    DLLAccess_Trabeon& module = DLLAccess_Trabeon::getInstance();
    EXPECT_TRUE(module.areConnectionsEquivalent(doc().require(first), doc().require(second)));
    EXPECT_FALSE(module.areConnectionsEquivalent(doc().require(first), doc().require(elsewhere)));
    // Points coincide within a billionth of their size: |p - q|² <= 1e-18 (|p|² + |q|²), here about 2.3e-16.
    EXPECT_TRUE(module.areConnectionsEquivalent(doc().require(first), doc().require(place({4 + 1e-8, 0, 10}))));
    // A shift of 1e-8 squares to 1e-16 and stays under the limit, while 3e-8 squares to 9e-16 and
    // exceeds it. Together the two checks bracket a tolerance of about 1.5e-8 at this distance
    // from the origin.
    EXPECT_FALSE(module.areConnectionsEquivalent(doc().require(first), doc().require(place({4 + 3e-8, 0, 10}))));
}

TEST_F(DetailedConnectionPaste, AFabricatedConnectionIsPlacedByTheModelAndStaysInTheMainModel) {
    const ElementId placed = placeClip();
    // The helper must answer with a position, and that position is the identity. An empty optional
    // would fail the comparison.
    EXPECT_EQ(doc().require(placed).getMoveHelper()->getCurrentPosition(nullptr), std::optional<Trf>(Trf{}));
    FailureDefinitionId reason;
    EXPECT_TRUE(doc().require(placed).getPartitionHelper()->elementNeverInDesignOption(&reason));
    EXPECT_EQ(reason, DesignOptionFailures::FabricationCannotBeInDesignOption.getId());
    EXPECT_TRUE(doc().require(placed).getFamilyHelper()->allowTypeChange());

    // A connection that only cuts its members keeps its type.
    const ElementId trim = project.edit("Type", [&] {
        // Trim is created directly with its category, because the types loader does not list types
        // of this category and could not load it.
        return StructuralConnectionHandlerType::create(doc(), "Trim", steel_model::ConnectionTypeIds::trim, "Trim",
                                                       CategoryId::modifierConnections)
            ->getId();
    });
    ASSERT_EQ(doc().require(trim).getCategoryId(), CategoryId::modifierConnections);
    const ElementId cutting = placeConnection(project, {beam, column}, trim);
    EXPECT_FALSE(doc().require(cutting).getFamilyHelper()->allowTypeChange());
    EXPECT_FALSE(doc().require(cutting).getFamilyHelper()->allowFamilyChange());
}

TEST_F(DetailedConnectionPaste, AMovedConnectionTakesItsInputPointAlongOntoItsMember) {
    const ElementId stiffener = project.edit("Load type", [&] {
        return StructuralConnectionTypesLoader(doc()).loadType(steel_model::ConnectionTypeIds::stiffener);
    });
    const ElementId placed = project.edit("Connect", [&] {
        return StructuralConnectionHandler::create(doc(), {beam}, stiffener, {ConnectionInputPoint({4, 0, 10})})
            ->getId();
    });
    // The move alone would carry the point to (5, 2, 10). The beam stays where it is, so the point
    // is dropped back onto its line and ends at (5, 0, 10), keeping only the part of the move that
    // runs along the member.
    project.move(placed, {1, 2, 0});
    ASSERT_EQ(connection(placed).getInputPoints().size(), 1U);
    EXPECT_TRUE(vecAlmostEqual(connection(placed).getInputPoints()[0].getPoint(), {5, 0, 10}));
}

TEST_F(DetailedConnectionPaste, APartMemberOnADummyTakesThePartOfItsCategoryNearest) {
    const ElementId original = placeClip();
    const ElementId clip = connection(original).getTypeId();
    const ElementId other = placeConnection(project, {beam, column}, clip);
    const ElementId pasted = placeConnection(project, {beam, column}, clip);
    const auto replace = [&](Arr<InputMemberId>& members) {
        return project.edit("Replace", [&] {
            // The list is changed in place, so the caller reads the replacements from its own
            // array. The ids passed in the next line are the parents to be treated as dummies,
            // here the first clip.
            ReplaceDummyParentsUtl util(doc().require(pasted), members);
            return util.replaceDummyParents({original});
        });
    };
    // Both members may take the one plate.
    Arr<InputMemberId> members{{original, 3}, {original, 3}};
    EXPECT_TRUE(replace(members));
    // All three clips stand on the same beam and column. The answer names the other clip, neither
    // the dummy nor the pasted connection that owns the members.
    EXPECT_EQ(members, (Arr<InputMemberId>{{other, 3}, {other, 3}}));
    // The bolts' category is never sought.
    members = {{original, 7}};
    EXPECT_FALSE(replace(members));
}

}  // namespace
}  // namespace trabeon
