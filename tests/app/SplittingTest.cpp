#include "analytical/hubs/Hub.h"
#include "app/Analysis.h"
#include "app/Datums.h"
#include "app/Families.h"
#include "app/Members.h"
#include "app/Splitting.h"
#include "essentials/connectors/Connector.h"
#include "support/ModelTest.h"

namespace trabeon {
namespace {

class Splitting : public ModelTest {
protected:
    ElementId level = addLevel(project, "Floor", 12);
    ElementId beamType = addRectangularType(project, MemberKind::Framing, 1, 1);

    ElementId modelOf(ElementId member) { return analyticalModel(project, member).getId(); }

    /// Where each node stands, with the analytical models that it joins.
    Map<std::pair<double, double>, IdSet> nodes() {
        Map<std::pair<double, double>, IdSet> found;
        for (const Hub* hub : doc().getAll<Hub>()) {
            const Arr<ElementId> joined = hub->getConnectedObjects();
            found[{hub->getOrigin().x, hub->getOrigin().y}].insert(joined.begin(), joined.end());
        }
        return found;
    }

    /// One side of a connection: a connector of an element and the connector that it is joined to.
    struct Joint {
        ElementId owner;
        int index;
        const Connector* connector;
        ConnectorRef partner;
    };
    /// Every connection, once from each of its sides.
    Arr<Joint> joints() {
        Arr<Joint> found;
        for (const ElementId id : doc().getAllElementIds()) {
            const ConnectorManager* connectors = doc().require(id).getConnectorManager();
            for (int index = 0; connectors && index < connectors->numConnectors(); ++index) {
                const Connector* connector = connectors->getConnector(index);
                for (const ConnectorRef& partner : connector->getConnections()) {
                    found.push_back({id, index, connector, partner});
                }
            }
        }
        return found;
    }

    /// Each connection is known to both of its connectors.
    testing::AssertionResult joinedBothWays() {
        for (const Joint& joint : joints()) {
            const Connector* other = ConnectorManager::find(doc(), joint.partner);
            const Arr<ConnectorRef> back = other ? other->getConnections() : Arr<ConnectorRef>{};
            if (std::ranges::find(back, joint.connector->getRef()) == back.end()) {
                return testing::AssertionFailure()
                       << "connector " << joint.index << " of " << joint.owner.value() << " is joined to one of "
                       << joint.partner.ownerId.value() << " that is not joined to it";
            }
        }
        return testing::AssertionSuccess();
    }
};

// The piece is a copy of the member, and so is its analytical model; the node at the member's first cut joins the
// member and the piece, and must not be taken by a copy of the piece.
TEST_F(Splitting, APieceSplitAgainIsJoinedAtEachCutToItsOwnNeighbours) {
    const ElementId member = placeBeam(project, beamType, {0, 0, 12}, {16, 0, 12});
    const ElementId piece = splitMember(project, member, {8, 0, 12});
    ASSERT_EQ(nodes(), (Map<std::pair<double, double>, IdSet>{{{8, 0}, {modelOf(member), modelOf(piece)}}}));

    const ElementId last = splitMember(project, piece, {12, 0, 12});
    EXPECT_TRUE(joinedBothWays());
    EXPECT_EQ(nodes(), (Map<std::pair<double, double>, IdSet>{{{8, 0}, {modelOf(member), modelOf(piece)}},
                                                              {{12, 0}, {modelOf(piece), modelOf(last)}}}));
}

// A member a little longer than the node tolerance, split in the middle, has every end within the tolerance of the
// cut: the cut's node stands at the end of the neighbour, and the far end of the member, which stands twice as far
// from it, must not be joined to it.
TEST_F(Splitting, AShortMemberSplitNearANodeLeavesItsFarEndOffThatNode) {
    const ElementId neighbour = placeBeam(project, beamType, {0, 0, 12}, {16, 0, 12});
    const ElementId member = placeBeam(project, beamType, {16, 0.0106, 12}, {16, 0, 12});
    ASSERT_EQ(nodes(), (Map<std::pair<double, double>, IdSet>{{{16, 0}, {modelOf(neighbour), modelOf(member)}}}));

    // The node reaches both ends at the cut as well as its own: it stays the only node. The far end meets no end
    // but those at the node, which it does not reach, and so is at no node, as an end that meets no other.
    const ElementId piece = splitMember(project, member, {16, 0.0053, 12});
    EXPECT_EQ(
        nodes(),
        (Map<std::pair<double, double>, IdSet>{{{16, 0}, {modelOf(neighbour), modelOf(member), modelOf(piece)}}}));
    EXPECT_TRUE(joinedBothWays());
    for (const Joint& joint : joints()) {
        const Connector* other = ConnectorManager::find(doc(), joint.partner);
        ASSERT_NE(other, nullptr);
        EXPECT_LE(vecDist(joint.connector->getOrigin(doc()), other->getOrigin(doc())), kConnectedDistance)
            << "connector " << joint.index << " of " << joint.owner.value() << " and connector " << joint.partner.index
            << " of " << joint.partner.ownerId.value();
    }
}

}  // namespace
}  // namespace trabeon
