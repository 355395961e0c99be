// What a connection asks of and tells the steel fabrication model, with the model installed.

#include "addins/steel_model/SteelModel.h"
#include "app/Selecting.h"
#include "app/Views.h"
#include "connections/StructuralConnectionUtil.h"
#include "framing/controls/FramingEndControls.h"
#include "src/connections/ConnectionTest.h"

namespace trabeon {
namespace {

using namespace steel_model;

// Installs the model before each test body runs. Tests call connect() to get an element and its
// counterpart in the model, then compare what the two sides say.
class ConnectionModel : public ConnectionTest {
protected:
    ConnectionModel() { model.install(); }

    /// A connection element of the members, which the model builds as a connection of the type.
    ElementId connect(const Arr<ElementId>& memberIds, const GUIDvalue& typeId,
                      const Arr<ConnectionInputPoint>& points = {}) {
        // The edit hands back what its lambda returns, so the new id is known to the second edit.
        const ElementId id = project.edit("Connect", [&] {
            Arr<InputMemberId> inputs;
            for (const ElementId memberId : memberIds) {
                inputs.push_back(whole(memberId));
            }
            return StructuralConnectionHandler::create(doc(), inputs, -1, kInvalidId, {}, points, false, false)
                ->getId();
        });
        // The element's type stays generic: the model is told of its input only when the element changes.
        project.edit("Build", [&] {
            // The points are split into two parallel lists: positions[i] belongs to ids[i].
            // Passing the ids on is what lets a test find the model's object by the id of its
            // point.
            Arr<XYZ> positions;
            Arr<GUIDvalue> ids;
            for (const ConnectionInputPoint& point : points) {
                positions.push_back(point.getPoint());
                ids.push_back(point.getId());
            }
            model.placeConnection(doc(), id, {typeId, memberIds}, positions, ids);
        });
        return id;
    }

    // Members are constructed before the constructor body runs, so install() already has a
    // complete model to work on.
    SteelModel model;
};

TEST_F(ConnectionModel, TheModelTellsWhichMembersADetailedConnectionJoins) {
    const ElementId loose = placeBeam(project, beamType, {0, 0, 10}, {0, 20, 10});
    // The loose beam is known to the model but joined by nothing, so the false expected for it
    // below shows that fabrication data alone does not make a member connected.
    project.edit("Fabricate", [&] { model.addFabricationData(doc(), {loose}, false); });
    connect({column, beam}, ConnectionTypeIds::clip);

    EXPECT_TRUE(StructuralConnectionUtil::isConnectedByDetailedConnection(project.get(beam)));
    EXPECT_FALSE(StructuralConnectionUtil::isConnectedByDetailedConnection(project.get(loose)));
    // Starts as true so that the check can tell a false written by the call from a variable left
    // untouched.
    bool adjusted = true;
    EXPECT_TRUE(StructuralConnectionUtil::isElementEndAdjustedByDetailedConnection(project.get(beam), 0, &adjusted));
    EXPECT_FALSE(adjusted) << "the flag is never set";
    // The beam and its connection element stay in the document. Only the model goes, and the
    // answer turns to false with it.
    model.uninstall();
    EXPECT_FALSE(StructuralConnectionUtil::isConnectedByDetailedConnection(project.get(beam)));
    model.install();
}

TEST_F(ConnectionModel, AMemberOfTheModelOffersNoGripsToDragItsEnds) {
    // Two beams of the same type and length, so the fabrication data is the only difference that
    // can explain the grips.
    const ElementId plain = placeBeam(project, beamType, {30, 0, 10}, {30, 20, 10});
    const ElementId fabricated = placeBeam(project, beamType, {40, 0, 10}, {40, 20, 10});
    project.edit("Fabricate", [&] { model.addFabricationData(doc(), {fabricated}, false); });
    activateView(project, addPlan(project, ground));
    // Grips belong to the selection, so each count has to select its element first.
    const auto gripsOf = [&](ElementId id) {
        select(project, id);
        return controlsOfClass<ShapeHandleDragControl>(project).size();
    };
    EXPECT_EQ(gripsOf(plain), 2u);
    // The model shapes the ends of what it fabricates, so neither end is offered.
    EXPECT_EQ(gripsOf(fabricated), 0u);
}

TEST_F(ConnectionModel, AMovedInputPointMovesItsObjectInTheModel) {
    const ConnectionInputPoint point({4, 3, 12});
    const ElementId id = connect({beam}, ConnectionTypeIds::stiffener, {point});
    project.edit("Drag the point", [&] {
        // The new point carries the id of the old one, which is how the connection knows which
        // point to move.
        doc().require<StructuralConnectionHandler>(id).updateInputPoint(
            ConnectionInputPoint({5, 2, 13}, point.getId()));
    });
    const SteelObject* object = model.findObject(doc(), point.getId());
    // The object is dereferenced below, so a missing one has to end the test here.
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->m_points.size(), 1u);
    // The model is compared with the element and not with the literal position: the two must agree
    // after the drag.
    EXPECT_TRUE(isNear(object->m_points.at(0), connection(id).getInputPoints().at(0).getPoint()));
    EXPECT_EQ(connection(id).getInputPoints().at(0).getId(), point.getId());
}

}  // namespace
}  // namespace trabeon
