// Analytical nodes as the modeller makes them where member ends meet, and as they follow and leave their members.

#include "analytical/hubs/Hub.h"
#include "analytical/hubs/HubHostingCell.h"
#include "analytical/hubs/HubOwnedPointCell.h"
#include "analytical/hubs/HubsTracker.h"
#include "app/AnalyticalNodes.h"
#include "app/Selecting.h"
#include "app/Views.h"
#include "database/DocumentState.h"
#include "database/RejectedViewRules.h"
#include "database/categories/CategoryTable.h"
#include "database/categories/GStyleElem.h"
#include "database/files/StoredDocument.h"
#include "database/helpers/NamingHelper.h"
#include "database/helpers/PasteHelper.h"
#include "database/ids/CategoryId.h"
#include "database/modules/DLLAccess_Trabeon.h"
#include "essentials/points/PointElement.h"
#include "essentials/points/PointHostDistanceControl.h"
#include "essentials/points/PointOnCurve.h"
#include "essentials/points/PointOnIntersection.h"
#include "foundation/DebugModes.h"
#include "foundation/Exceptions.h"
#include "foundation/Options.h"
#include "geometry/solids/Face.h"
#include "graphics/GRep.h"
#include "graphics/GScreenPlacer.h"
#include "graphics/GVisitor.h"
#include "grids/attachment/AttachmentData.h"
#include "grids/attachment/StructAttachInfo.h"
#include "src/analytical/TrackerTest.h"

namespace trabeon {
namespace {

class Hubs : public TrackerTest {
protected:
    Arr<Hub*> hubs() { return doc().getAll<Hub>(); }
    static IdSet connected(const Hub& hub) {
        const Arr<ElementId> ids = hub.getConnectedObjects();
        return {ids.begin(), ids.end()};
    }
    const HubsTracker& tracker() { return *HubsTracker::getHubsTracker(doc()); }
    XYZ endOf(ElementId model, int end) { return project.get<AnalyticalModel>(model).getCurve()->getEnd(end); }
    /// Each to the node by a port of its own, at its first connector.
    void joinByHand(ElementId hubId, const Arr<ElementId>& ids) {
        project.edit("Join", [&] {
            ConnectorManager& ports = *doc().require<Hub>(hubId).getConnectorManagerForWrite();
            for (const ElementId joined : ids) {
                if (!joined.isValid()) {
                    continue;
                }
                Connector& port = ports.addConnector(Connector(
                    ConnectorType::analyticalEnd, ConnectorDomain::analytical, AutoConnectBehavior::keepAsIs));
                port.setModifiers(&HubConnectorPosition::kOnly, &HubConnectorConstraint::kOnly);
                ASSERT_TRUE(ConnectorManager::connect(doc(), port.getRef(), {joined, 0}));
            }
        });
    }
    IdSet everythingTracked() {
        IdSet ids;
        for (const SharedIdSet* set : {&tracker().getElementsToUpdate(), &tracker().getTrackedElements(),
                                       &tracker().getHubsToHost(), &tracker().getTentativeHubHosts()}) {
            ids.insert(set->begin(), set->end());
        }
        return ids;
    }
};

TEST_F(Hubs, CoincidingEndsShareOneThatFollowsItsPoint) {
    const ElementId first = beam({0, 0, 10}, {10, 0, 10});
    EXPECT_TRUE(hubs().empty());
    const ElementId second = beam({10, 0, 10}, {10, 10, 10});

    ASSERT_EQ(hubs().size(), 1u);
    const ElementId hubId = hubs()[0]->getId();
    const ElementId pointId = hubs()[0]->getPointId();
    EXPECT_TRUE(isNear(hubs()[0]->getOrigin(), {10, 0, 10}));
    EXPECT_EQ(connected(*hubs()[0]), (IdSet{first, second}));
    EXPECT_EQ(getOwningHub(project, pointId), hubId);
    EXPECT_EQ(getOwningHub(project, first), kInvalidId);
    EXPECT_TRUE(tracker().getElementsToUpdate().empty());
    EXPECT_TRUE(tracker().getHubsToHost().empty());
    EXPECT_TRUE(tracker().getTentativeHubHosts().empty());

    project.set(pointId, ParamId::analyticalMark, 7);
    reopen();
    EXPECT_EQ(project.parameter(pointId, ParamId::analyticalMark).asInteger(), 7);
    EXPECT_EQ(project.get<Hub>(hubId).getCell<HubHostingCell>()->getADoc(), &doc());

    // While nodes are hidden, their points stay where they are.
    project.move(pointId, {0, 0, 0.5});
    EXPECT_TRUE(isNear(project.get<Hub>(hubId).getOrigin(), {10, 0, 10}));
    switchOn(&StructuralSettings::setShowAnalyticalNodes);
    project.move(pointId, {0, 0, 0.5});
    EXPECT_TRUE(isNear(project.get<Hub>(hubId).getOrigin(), {10, 0, 10.5}));
    EXPECT_TRUE(isNear(endOf(first, 1), {10, 0, 10.5}));
    EXPECT_TRUE(isNear(endOf(second, 0), {10, 0, 10.5}));
    const auto& identity = static_cast<const AnalyticalNodeIdentityCell&>(*project.get<Hub>(hubId).getIdentityCell());
    EXPECT_GT(identity.getMovesFollowed(), 0);
    EXPECT_EQ(connected(project.get<Hub>(hubId)), (IdSet{first, second}));

    project.remove(memberOf(second));
    EXPECT_TRUE(hubs().empty());
    EXPECT_FALSE(doc().isElementValid(pointId));
    for (const ElementId gone : {second, hubId, pointId}) {
        EXPECT_FALSE(everythingTracked().contains(gone)) << gone;
    }
}

TEST_F(Hubs, AnEndThatMovesAwayLeavesItsHub) {
    const ElementId first = beam({0, 0, 10}, {10, 0, 10});
    const ElementId second = beam({10, 0, 10}, {10, 10, 10});
    const ElementId third = beam({10, 0, 10}, {20, 0, 10});
    ASSERT_EQ(hubs().size(), 1u);
    EXPECT_EQ(hubs()[0]->getConnectedObjects().size(), 3u);

    project.move(memberOf(third), {0, 0, 5});
    ASSERT_EQ(hubs().size(), 1u);
    EXPECT_EQ(connected(*hubs()[0]), (IdSet{first, second}));
    project.move(memberOf(second), {0, 0, 5});
    // The two moved beams now meet elsewhere, and the node they left has only one end.
    ASSERT_EQ(hubs().size(), 1u);
    EXPECT_TRUE(isNear(hubs()[0]->getOrigin(), {10, 0, 15}));
    EXPECT_EQ(connected(*hubs()[0]), (IdSet{second, third}));
}

TEST_F(Hubs, ANodeFollowsMembersThatMoveTogetherAndKeepsItsMark) {
    struct Case {
        const char* what;
        bool column;
    };
    for (const Case& c : {Case{"two beams", false}, Case{"a column and a beam on it", true}}) {
        SCOPED_TRACE(c.what);
        const ElementId first = c.column ? column(10, 0) : beam({0, 0, 10}, {10, 0, 10});
        const ElementId second = beam({10, 0, 10}, {10, 10, 10});
        ASSERT_EQ(hubs().size(), 1u);
        const ElementId hubId = hubs()[0]->getId();
        const ElementId pointId = hubs()[0]->getPointId();
        project.set(pointId, ParamId::analyticalMark, 7);

        project.move(IdSet{memberOf(first), memberOf(second)}, {0, 5, 2});
        ASSERT_EQ(hubs().size(), 1u);
        EXPECT_EQ(hubs()[0]->getId(), hubId);
        EXPECT_EQ(hubs()[0]->getPointId(), pointId);
        EXPECT_TRUE(isNear(hubs()[0]->getOrigin(), {10, 5, 12}));
        EXPECT_EQ(project.parameter(pointId, ParamId::analyticalMark).asInteger(), 7);
        EXPECT_EQ(connected(*hubs()[0]), (IdSet{first, second}));

        project.undo();
        ASSERT_EQ(hubs().size(), 1u);
        EXPECT_EQ(hubs()[0]->getId(), hubId);
        EXPECT_TRUE(isNear(hubs()[0]->getOrigin(), {10, 0, 10}));
        EXPECT_EQ(project.parameter(pointId, ParamId::analyticalMark).asInteger(), 7);
        EXPECT_EQ(connected(*hubs()[0]), (IdSet{first, second}));
        project.redo();
        project.remove(IdSet{memberOf(first), memberOf(second)});
        EXPECT_TRUE(hubs().empty());
    }
}

TEST_F(Hubs, ANodeFollowsItsMembersToEachPlaceTheyMoveTo) {
    const ElementId first = beam({0, 0, 10}, {10, 0, 10});
    const ElementId second = beam({10, 0, 10}, {10, 10, 10});
    ASSERT_EQ(hubs().size(), 1u);
    const ElementId hubId = hubs()[0]->getId();
    // Each move is worked out anew: what the node did the time before does not count.
    for (const auto& [by, place] : {std::pair{XYZ{0, 5, 2}, XYZ{10, 5, 12}}, std::pair{XYZ{0, -3, 1}, XYZ{10, 2, 13}},
                                    std::pair{XYZ{0, -3, 1}, XYZ{10, -1, 14}}}) {
        project.move(IdSet{memberOf(first), memberOf(second)}, by);
        ASSERT_EQ(hubs().size(), 1u);
        EXPECT_EQ(hubs()[0]->getId(), hubId);
        EXPECT_TRUE(isNear(hubs()[0]->getOrigin(), place)) << place;
        EXPECT_EQ(connected(*hubs()[0]), (IdSet{first, second}));
    }
}

TEST_F(Hubs, ANodeThatLosesAnEndAsAnotherArrivesStaysWithItsMark) {
    const ElementId first = beam({0, 0, 10}, {10, 0, 10});
    const ElementId second = beam({10, 0, 10}, {10, 10, 10});
    ASSERT_EQ(hubs().size(), 1u);
    const ElementId hubId = hubs()[0]->getId();
    const ElementId pointId = hubs()[0]->getPointId();
    project.set(pointId, ParamId::analyticalMark, 7);

    const ElementId third = project.edit("Swap", [&] {
        project.move(memberOf(second), {0, 0, 5});
        return beam({10, 0, 10}, {20, 0, 10});
    });
    ASSERT_EQ(hubs().size(), 1u);
    EXPECT_EQ(hubs()[0]->getId(), hubId);
    EXPECT_EQ(project.parameter(pointId, ParamId::analyticalMark).asInteger(), 7);
    EXPECT_EQ(connected(*hubs()[0]), (IdSet{first, third}));
}

TEST_F(Hubs, NodesBroughtTogetherBecomeOneAndEachEndHasOneNode) {
    const ElementId a = beam({0, 0, 10}, {10, 0, 10});
    const ElementId b = beam({10, 0, 10}, {10, -10, 10});
    const ElementId c = beam({30, 0, 10}, {40, 0, 10});
    const ElementId d = beam({30, 0, 10}, {30, 10, 10});
    ASSERT_EQ(hubs().size(), 2u);
    const ElementId kept = std::min(hubs()[0]->getId(), hubs()[1]->getId());

    // The first node follows its two beams onto the second.
    project.move(IdSet{memberOf(a), memberOf(b)}, {20, 0, 0});
    ASSERT_EQ(hubs().size(), 1u);
    EXPECT_EQ(hubs()[0]->getId(), kept);
    EXPECT_TRUE(isNear(hubs()[0]->getOrigin(), {30, 0, 10}));
    EXPECT_EQ(connected(*hubs()[0]), (IdSet{a, b, c, d}));
    for (const ElementId model : {a, b, c, d}) {
        const Connector* end = project.get(model).getConnectorManager()->getConnector(model == a ? 1 : 0);
        EXPECT_EQ(end->getConnections().size(), 1u) << model;
    }
}

TEST_F(Hubs, MembersPlacedInOneEditMeetAtOneNodeAtEachPlace) {
    // A plan of two by two bays, 10 feet wide, whose beams meet at nine places: two at a corner, three in the middle
    // of a side and four at the centre. The beams along x stop a little short of their far place or a little beyond
    // it, within the nodes' tolerance, so that the ends that meet are not all at one point.
    Map<ElementId, std::pair<XYZ, XYZ>> ends;
    project.edit("Plan", [&] {
        for (int i = 0; i <= 2; ++i) {
            for (int j = 0; j <= 2; ++j) {
                const XYZ at{10.0 * i, 10.0 * j, 10};
                if (i < 2) {
                    const XYZ end = at + XYZ{j % 2 == 0 ? 9.996 : 10.004, 0, 0};
                    ends[beam(at, end)] = {at, end};
                }
                if (j < 2) {
                    ends[beam(at, at + XYZ{0, 10, 0})] = {at, at + XYZ{0, 10, 0}};
                }
            }
        }
    });
    ASSERT_EQ(ends.size(), 12u);

    ASSERT_EQ(hubs().size(), 9u);
    Set<std::pair<long, long>> places;
    for (const Hub* hub : hubs()) {
        const XYZ& origin = hub->getOrigin();
        IdSet meeting;
        for (const auto& [model, line] : ends) {
            if (vecDist(line.first, origin) < 0.01 || vecDist(line.second, origin) < 0.01) {
                meeting.insert(model);
            }
        }
        EXPECT_EQ(connected(*hub), meeting) << origin;
        const long i = std::lround(origin.x / 10);
        const long j = std::lround(origin.y / 10);
        places.insert({i, j});
        EXPECT_EQ(meeting.size(), 2u + (i == 1) + (j == 1)) << origin;
    }
    EXPECT_EQ(places.size(), 9u);
}

TEST_F(Hubs, EndsThatMeetFarOutMeetAtOneNode) {
    // A trillion feet out, beside and beyond the farthest place whose cell the node factory files, three beams meet
    // within the nodes' tolerance.
    constexpr double kFar = 1e12;
    Arr<ElementId> meeting;
    project.edit("Far out", [&] {
        meeting.push_back(beam({kFar - 10, 0, 10}, {kFar + 0.004, 0, 10}));
        meeting.push_back(beam({kFar - 0.004, 0, 10}, {kFar - 0.004, 10, 10}));
        meeting.push_back(beam({kFar - 0.004, 0, 10}, {kFar - 0.004, -10, 10}));
    });
    ASSERT_EQ(hubs().size(), 1u);
    EXPECT_EQ(connected(*hubs()[0]), (IdSet{meeting.begin(), meeting.end()}));
}

// Ends that stand in a row along y, at the corner (10, 0, 10) of the plan and a few thousandths of a foot beside it,
// each within the nodes' tolerance of the next but not all of one another.
class EndsInARow : public Hubs {
protected:
    /// A beam whose first end stands the given thousandths of a foot along y from the corner.
    ElementId beamFrom(int thousandths, const XYZ& towards) {
        const XYZ end{10, thousandths / 1000.0, 10};
        return beam(end, end + towards);
    }
    /// The nodes by how many thousandths of a foot along y they stand from the corner, with what they join; and
    /// no node joins an end farther off than the tolerance.
    Map<long, IdSet> nodesAlong() {
        Map<long, IdSet> found;
        for (const Hub* hub : hubs()) {
            found[std::lround(hub->getOrigin().y * 1000)] = connected(*hub);
            const ConnectorManager& ports = *hub->getConnectorManager();
            for (int index = 0; index < ports.numConnectors(); ++index) {
                for (const ConnectorRef& end : ports.getConnector(index)->getConnections()) {
                    EXPECT_LE(vecDist(ConnectorManager::find(doc(), end)->getOrigin(doc()), hub->getOrigin()), 0.01)
                        << "node " << hub->getId() << " and " << end.ownerId;
                }
            }
        }
        return found;
    }
    static constexpr XYZ kAlongX{10, 0, 0};
    static constexpr XYZ kAlongY{0, 10, 0};
    static constexpr XYZ kDown{0, 0, -10};
};

// Three ends 0.006 apart: only the middle one reaches both others, so their node stands there; it stays that node
// when the three members move together.
TEST_F(EndsInARow, ThreeMeetAtTheMiddleOneAndTheirNodeFollowsThem) {
    Arr<ElementId> models;
    project.edit("Row", [&] {
        models.push_back(beam({0, 0, 10}, {10, 0, 10}));
        models.push_back(beamFrom(6, kAlongY));
        models.push_back(beamFrom(12, kAlongX));
    });
    ASSERT_EQ(nodesAlong(), (Map<long, IdSet>{{6, {models.begin(), models.end()}}}));
    const ElementId hubId = hubs()[0]->getId();

    project.move(IdSet{memberOf(models[0]), memberOf(models[1]), memberOf(models[2])}, {0, 5, 0});
    ASSERT_EQ(hubs().size(), 1u);
    EXPECT_EQ(hubs()[0]->getId(), hubId);
    EXPECT_TRUE(isNear(hubs()[0]->getOrigin(), {10, 5.006, 10}));
    EXPECT_EQ(connected(*hubs()[0]), (IdSet{models.begin(), models.end()}));
}

// An end that arrives between two nodes 0.012 apart reaches both and joins one: the other keeps its own ends, which
// stand too far from the first to join it.
TEST_F(EndsInARow, AnEndBetweenTwoNodesLeavesEachItsEnds) {
    const ElementId a = beam({0, 0, 10}, {10, 0, 10});
    const ElementId b = beamFrom(0, -kAlongY);
    const ElementId c = beamFrom(12, kAlongX);
    const ElementId d = beamFrom(12, kAlongY);
    ASSERT_EQ(nodesAlong(), (Map<long, IdSet>{{0, {a, b}}, {12, {c, d}}}));
    const Arr<ElementId> before = doc().getIdsOfClass(Hub::kClass);

    const ElementId e = beamFrom(6, kDown);
    const Map<long, IdSet> found = nodesAlong();
    EXPECT_EQ(doc().getIdsOfClass(Hub::kClass), before);
    ASSERT_EQ(found.size(), 2u);
    EXPECT_TRUE(found.at(0) == (IdSet{a, b, e}) || found.at(12) == (IdSet{c, d, e})) << testing::PrintToString(found);
    EXPECT_TRUE(found.at(0).contains(a) && found.at(0).contains(b));
    EXPECT_TRUE(found.at(12).contains(c) && found.at(12).contains(d));

    reopen();
    EXPECT_EQ(nodesAlong(), found);
}

// Ends that arrive beside a node, one within its reach and two that coincide beyond it: the two meet at a node of
// their own.
TEST_F(EndsInARow, EndsBeyondTheReachOfANodeMeetAtTheirOwn) {
    const ElementId a = beam({0, 0, 10}, {10, 0, 10});
    const ElementId b = beamFrom(0, -kAlongY);
    ASSERT_EQ(nodesAlong(), (Map<long, IdSet>{{0, {a, b}}}));

    Arr<ElementId> arriving;
    project.edit("Beside", [&] {
        arriving.push_back(beamFrom(6, kDown));
        arriving.push_back(beamFrom(12, kAlongX));
        arriving.push_back(beamFrom(12, kAlongY));
    });
    EXPECT_EQ(nodesAlong(), (Map<long, IdSet>{{0, {a, b, arriving[0]}}, {12, {arriving[1], arriving[2]}}}));
}

// Four ends in a row 0.006 apart, placed in one edit in one order and then, at another corner, in the other. Both
// inner ends reach three; of those the lower one, at 0.006, takes the node, which joins the first three ends. The last
// end, 0.012 from the node, stays at none, whichever order the ends came in.
TEST_F(EndsInARow, FourPlacedInEitherOrderMeetAtTheSameNode) {
    const Arr<std::pair<int, XYZ>> row{{0, -kAlongY}, {6, kAlongX}, {12, kDown}, {18, kAlongY}};
    const auto place = [&](double x, bool backward) {
        Arr<ElementId> models(row.size());
        project.edit("Row", [&] {
            for (std::size_t step = 0; step < row.size(); ++step) {
                const std::size_t index = backward ? row.size() - 1 - step : step;
                const XYZ from{x, row[index].first / 1000.0, 10};
                models[index] = beam(from, from + row[index].second);
            }
        });
        return models;
    };
    const Arr<ElementId> forward = place(10, false);
    const Arr<ElementId> backward = place(50, true);

    // Each corner's nodes by (x, thousandths along y); nodesAlong also checks that no node joins an end beyond reach.
    nodesAlong();
    Map<std::pair<long, long>, IdSet> found;
    for (const Hub* hub : hubs()) {
        found[{std::lround(hub->getOrigin().x), std::lround(hub->getOrigin().y * 1000)}] = connected(*hub);
    }
    EXPECT_EQ(found, (Map<std::pair<long, long>, IdSet>{{{10, 6}, {forward[0], forward[1], forward[2]}},
                                                        {{50, 6}, {backward[0], backward[1], backward[2]}}}));
}

// Two ends 0.008 apart meet at a node at the first. That end moves on along the row, 0.016 from the node: it leaves
// the node, which then joins the other end alone and goes. The two ends, 0.008 apart again, meet at a node at the
// lower of them, the one that stayed.
TEST_F(EndsInARow, AnEndThatLeavesItsNodeForANeighbourMeetsItThere) {
    const ElementId moving = beamFrom(0, kAlongX);
    const ElementId staying = beamFrom(8, kAlongY);
    ASSERT_EQ(nodesAlong(), (Map<long, IdSet>{{0, {moving, staying}}}));

    project.move(memberOf(moving), {0, 0.016, 0});
    EXPECT_EQ(nodesAlong(), (Map<long, IdSet>{{8, {moving, staying}}}));
}

TEST_F(Hubs, ANodeThatJoinsMembersGoesOnlyWithThemAndIsCopiedOnlyWithThem) {
    const ElementId first = beam({0, 0, 10}, {10, 0, 10});
    const ElementId second = beam({10, 0, 10}, {10, 10, 10});
    ASSERT_EQ(hubs().size(), 1u);
    const ElementId hubId = hubs()[0]->getId();
    const ElementId pointId = hubs()[0]->getPointId();
    EXPECT_EQ(project.get(pointId).getNamingHelper()->getNaturalName(), "Analytical Nodes");

    try {
        project.remove(pointId);
        ADD_FAILURE() << "the point of a joining node was deleted";
    } catch (const ArgumentException& error) {
        EXPECT_NE(error.getMessage().find("goes only with them"), AString::npos) << error.getMessage();
    }
    EXPECT_TRUE(doc().isElementValid(hubId));

    const Owner<PasteHelper> copying = project.get(hubId).getPasteHelper();
    EXPECT_TRUE(copying->canCopyInternal([&](ElementId id) { return id == first; }));
    EXPECT_FALSE(copying->canCopyInternal([&](ElementId id) { return id == hubId; }));
    EXPECT_FALSE(copying->canGroupElement());
    const ElementId loose = addFreeNode(project, {50, 50, 10});
    EXPECT_FALSE(project.get(loose).getPasteHelper()->canCopyInternal([](ElementId) { return true; }));

    // With all that it joins, it goes.
    project.remove(IdSet{pointId, memberOf(first), memberOf(second)});
    EXPECT_FALSE(doc().isElementValid(hubId));
}

TEST_F(Hubs, TheMarkOfANodeIsAnIntegerAndOnlyAChangeTouchesIt) {
    beam({0, 0, 10}, {10, 0, 10});
    beam({10, 0, 10}, {10, 10, 10});
    const ElementId pointId = hubs().at(0)->getPointId();
    project.set(pointId, ParamId::analyticalMark, 3);
    project.edit("Mark", [&] {
        auto* cell = doc().getElement(pointId)->getCellForWrite<HubOwnedPointCell>();
        for (const ParameterValue& wrong : {ParameterValue(), ParameterValue("three"), ParameterValue(3.5)}) {
            EXPECT_EQ(cell->setParameterValue(ParamId::analyticalMark, wrong), Err::BadArguments);
        }
        EXPECT_EQ(cell->getAnalyticalMark(), 3);
    });
    EXPECT_FALSE(project.get(pointId).isParameterModifiable(ParamId::pointShowPlanes));
}

TEST_F(Hubs, ANodePointKeepsItsPlanesHiddenAndHasNoScreenMark) {
    beam({0, 0, 10}, {10, 0, 10});
    beam({10, 0, 10}, {10, 10, 10});
    const ElementId pointId = hubs().at(0)->getPointId();
    const auto screenMarks = [&] { return parseForGNodes<GScreenPlacer>(*project.get(pointId).getGRep()).size(); };
    EXPECT_EQ(project.parameter(pointId, ParamId::pointShowPlanes).asInteger(),
              static_cast<int>(CoordinatePlaneVisibility::never));
    EXPECT_THROW(project.set(pointId, ParamId::pointShowPlanes, 2), ArgumentException);
    EXPECT_EQ(screenMarks(), 0u);

    const ScopedDebugMode keepPlacer("PointElement_DoNotRemovePlacer", true);
    project.set(pointId, ParamId::analyticalMark, 4);
    EXPECT_EQ(screenMarks(), 1u);
}

TEST_F(Hubs, ANodePointShowsInViewsThatItsHubIsKeptOutOf) {
    beam({0, 0, 10}, {10, 0, 10});
    beam({10, 0, 10}, {10, 10, 10});
    switchOn(&StructuralSettings::setShowAnalyticalNodes);
    const Hub& hub = *hubs().at(0);
    // A point that leaves its views to its owner goes where the hub goes, which is nowhere.
    const ElementId plainPointId = project.edit("Point", [&] {
        ReferencePoint& point = doc().addElement(ReferencePoint::createAnalyticalNode(doc(), {3, 0, 10}));
        point.addCell(std::make_unique<OwnedPointCell>(hub.getId()));
        return point.getId();
    });
    for (const ElementId viewId : {addPlan(project, ground), add3dView(project)}) {
        const DBView& view = project.get<DBView>(viewId);
        SCOPED_TRACE(view.getName());
        const auto keptOut = [&](ElementId id) {
            return project.get(id).getRejectedViewRules().rejects(view.getViewType());
        };
        EXPECT_TRUE(keptOut(hub.getId()));
        EXPECT_FALSE(keptOut(hub.getPointId()));
        EXPECT_TRUE(keptOut(plainPointId));
        EXPECT_FALSE(view.maybeVisibleInView(project.get(plainPointId)));
    }
}

TEST_F(Hubs, DraggingAPortOfANodeTakesTheNodeAndItsEnds) {
    const ElementId first = beam({0, 0, 10}, {10, 0, 10});
    const ElementId second = beam({10, 0, 10}, {10, 10, 10});
    switchOn(&StructuralSettings::setShowAnalyticalNodes);
    ASSERT_EQ(hubs().size(), 1u);
    const ElementId hubId = hubs()[0]->getId();
    ASSERT_GE(hubs()[0]->getConnectorManager()->numConnectors(), 2);

    moveConnector(project, {hubId, 1}, {11, 1, 12});
    // The port stands at the node, so the node moves by (1, 1, 2), and both ends with it.
    EXPECT_TRUE(isNear(project.get<Hub>(hubId).getOrigin(), {11, 1, 12}));
    EXPECT_TRUE(isNear(project.get<PointElement>(project.get<Hub>(hubId).getPointId()).getPosition(), {11, 1, 12}));
    EXPECT_TRUE(isNear(endOf(first, 1), {11, 1, 12}));
    EXPECT_TRUE(isNear(endOf(second, 0), {11, 1, 12}));
    EXPECT_EQ(connected(project.get<Hub>(hubId)), (IdSet{first, second}));

    // A member's end is dragged by the member itself; it leaves the node.
    moveConnector(project, {first, 0}, {0, 0, 4});
    EXPECT_TRUE(isNear(endOf(first, 0), {0, 0, 4}));
    EXPECT_TRUE(isNear(endOf(first, 1), {11, 1, 12}));
    EXPECT_THROW(moveConnector(project, {hubId, 99}, {0, 0, 0}), ArgumentException);
}

TEST_F(Hubs, ANodeFollowsItsEndsInAStepOfItsOwnThatItsPortNames) {
    const ElementId first = beam({0, 0, 10}, {10, 0, 10});
    const ElementId second = beam({10, 0, 10}, {10, 10, 10});
    ASSERT_EQ(hubs().size(), 1u);
    const ElementId hubId = hubs()[0]->getId();
    const ElementId pointId = hubs()[0]->getPointId();
    const Connector& port = *hubs()[0]->getConnectorManager()->getConnector(0);

    // Listing what a follow would change touches nothing, and so needs no transaction: the point's place, then the
    // host-move step it stands in for.
    Arr<Atom> atoms;
    port.getTargetAtoms(doc(), {3, 4, 5}, atoms);
    EXPECT_EQ(atoms, (Arr<Atom>{PointElement::getPointAtom(pointId), Hub::getHostMoveAtom(hubId)}));
    EXPECT_TRUE(isNear(project.get<Hub>(hubId).getOrigin(), {10, 0, 10}));

    const auto& identity = static_cast<const AnalyticalNodeIdentityCell&>(*hubs()[0]->getIdentityCell());
    const int hostMoves = identity.getMovesFollowed();
    project.move(IdSet{memberOf(first), memberOf(second)}, {0, 5, 2});
    EXPECT_TRUE(isNear(project.get<Hub>(hubId).getOrigin(), {10, 5, 12}));
    EXPECT_TRUE(isNear(project.get<PointElement>(pointId).getPosition(), {10, 5, 12}));
    // The node went with its ends, and no host of it moved.
    EXPECT_EQ(
        static_cast<const AnalyticalNodeIdentityCell&>(*project.get<Hub>(hubId).getIdentityCell()).getMovesFollowed(),
        hostMoves);
}

TEST_F(Hubs, AFreeNodeOnABeamIsHostedAndFollowsIt) {
    const ElementId girder = beam({0, 0, 10}, {10, 0, 10});
    const ElementId hubId = addFreeNode(project, {5, 0, 10});
    const Hub& hub = project.get<Hub>(hubId);
    EXPECT_TRUE(hub.isHostedExplicitly());
    Arr<ElementId> hosts;
    hub.getHostIds(hosts);
    EXPECT_EQ(hosts, Arr<ElementId>{girder});

    project.move(memberOf(girder), {0, 2, 0});
    EXPECT_TRUE(isNear(project.get<Hub>(hubId).getOrigin(), {5, 2, 10}));

    project.remove(project.get<Hub>(hubId).getPointId());
    EXPECT_FALSE(doc().isElementValid(hubId));
}

// A node that is dragged where nodes are shown takes its point along.
TEST_F(Hubs, ADraggedFreeNodeTakesItsPointAlong) {
    switchOn(&StructuralSettings::setShowAnalyticalNodes);
    const ElementId hubId = addFreeNode(project, {5, 5, 10});
    const ElementId pointId = project.get<Hub>(hubId).getPointId();
    const ElementId plan = addPlan(project, ground);
    dragInView(project, plan, hubId, {5, 5, 10}, {7, 8, 10});
    EXPECT_TRUE(isNear(project.get<PointElement>(pointId).getPosition(), {7, 8, 10}));
    EXPECT_TRUE(isNear(project.get<Hub>(hubId).getOrigin(), {7, 8, 10}));
}

TEST_F(Hubs, ANodeThatIsDeletedTakesItsPointWithIt) {
    const ElementId girder = beam({0, 0, 10}, {10, 0, 10});
    const ElementId freeHub = addFreeNode(project, {5, 0, 10});
    const ElementId freePoint = project.get<Hub>(freeHub).getPointId();
    project.remove(freeHub);
    EXPECT_FALSE(doc().isElementValid(freeHub));
    EXPECT_FALSE(doc().isElementValid(freePoint));
    EXPECT_TRUE(doc().isElementValid(girder));

    // A node that joins members goes with them, and so does its point.
    const ElementId second = beam({10, 0, 10}, {10, 10, 10});
    ASSERT_EQ(hubs().size(), 1u);
    const ElementId joiningHub = hubs()[0]->getId();
    const ElementId joiningPoint = hubs()[0]->getPointId();
    project.remove(IdSet{joiningHub, memberOf(girder), memberOf(second)});
    EXPECT_FALSE(doc().isElementValid(joiningHub));
    EXPECT_FALSE(doc().isElementValid(joiningPoint));
    EXPECT_TRUE(hubs().empty());
}

// Deleted on its own, as the element and not through its point, a joining node leaves ends that still meet: they meet
// at a new node, and the third end, which met nothing there, stays alone.
TEST_F(Hubs, EndsWhoseNodeIsDeletedOnItsOwnMeetAtANewOne) {
    const ElementId first = beam({0, 0, 10}, {10, 0, 10});
    const ElementId second = beam({10, 0, 10}, {10, 10, 10});
    const ElementId apart = beam({20, 0, 10}, {30, 0, 10});
    ASSERT_EQ(hubs().size(), 1u);
    const ElementId deleted = hubs()[0]->getId();
    const ElementId deletedPoint = hubs()[0]->getPointId();

    project.remove(deleted);
    EXPECT_FALSE(doc().isElementValid(deleted));
    EXPECT_FALSE(doc().isElementValid(deletedPoint));
    ASSERT_EQ(hubs().size(), 1u);
    EXPECT_NE(hubs()[0]->getId(), deleted);
    EXPECT_TRUE(isNear(hubs()[0]->getOrigin(), {10, 0, 10}));
    EXPECT_EQ(connected(*hubs()[0]), (IdSet{first, second}));
    EXPECT_FALSE(project.get<AnalyticalModel>(apart).getConnectorManager()->getConnector(0)->isConnected());
    EXPECT_TRUE(tracker().getElementsToUpdate().empty());
}

// A member shorter than the tolerance comes into the place of a node through the end there, which stays at its node;
// its own two ends reach no node, and no node is made that joins only them.
TEST_F(Hubs, TheEndsOfAShortMemberThatReachNoNodeAreNotJoinedToEachOther) {
    const ElementId west = beam({-10, 0, 10}, {-0.006, 0, 10});
    const ElementId north = beam({0, 0, 10}, {0, 10, 10});
    ASSERT_EQ(hubs().size(), 1u);
    const ElementId node = hubs()[0]->getId();
    EXPECT_TRUE(isNear(hubs()[0]->getOrigin(), {-0.006, 0, 10}));

    const ElementId stub = beam({0.005, 0, 10}, {0.009, 0, 10});
    ASSERT_EQ(hubs().size(), 1u);
    EXPECT_EQ(hubs()[0]->getId(), node);
    EXPECT_EQ(connected(*hubs()[0]), (IdSet{west, north}));
    const ConnectorManager& ends = *project.get<AnalyticalModel>(stub).getConnectorManager();
    EXPECT_FALSE(ends.getConnector(0)->isConnected());
    EXPECT_FALSE(ends.getConnector(1)->isConnected());
}

TEST_F(Hubs, ASelectedNodeOnABeamTellsAndTakesItsDistanceAlongIt) {
    beam({0, 0, 10}, {10, 0, 10});
    const ElementId pointId = project.get<Hub>(addFreeNode(project, {4, 0, 10})).getPointId();
    activateView(project, addPlan(project, ground));
    const auto distances = [&] {
        select(project, {pointId});
        Arr<std::pair<int, double>> found;
        for (const PointHostDistanceControl* control : controlsOfClass<PointHostDistanceControl>(project)) {
            found.emplace_back(control->getEnd(), control->getDistance().value_or(-1));
        }
        return found;
    };
    // While analytical nodes are hidden, so are their distances.
    EXPECT_TRUE(distances().empty());

    switchOn(&StructuralSettings::setShowAnalyticalNodes);
    ASSERT_EQ(distances().size(), 2u);
    EXPECT_NEAR(distances()[0].second, 4, 1e-9);
    EXPECT_NEAR(distances()[1].second, 6, 1e-9);
    const ElementId fromEnd = controlsOfClass<PointHostDistanceControl>(project).at(1)->getId();
    typeInto(project, fromEnd, "7'");
    EXPECT_TRUE(isNear(project.get<PointElement>(pointId).getPosition(), {3, 0, 10}));
    EXPECT_NEAR(distances()[0].second, 3, 1e-9);
    EXPECT_THROW(typeInto(project, controlsOfClass<PointHostDistanceControl>(project).at(0)->getId(), "11'"),
                 ArgumentException);
}

TEST_F(Hubs, ANodeJoinedToASurfaceSnapsWhereItsHostCrossesTheSurface) {
    for (const bool secondSurface : {false, true}) {
        SCOPED_TRACE(secondSurface ? "two surfaces" : "one surface");
        const ElementId slab = floor({0, 0, 10}, {10, 10, 10});
        const ElementId other = secondSurface ? wall({0, 20, 0}, {10, 20, 0}) : ElementId{};
        const ElementId brace = beam({2, 2, 5}, {8, 8, 15});
        const XYZ start = endOf(brace, 0);
        const XYZ end = endOf(brace, 1);
        const XYZ onBraceAt = start + (end - start) * 0.25;
        const ElementId hubId = addFreeNode(project, onBraceAt);
        const ElementId pointId = project.get<Hub>(hubId).getPointId();
        ASSERT_TRUE(project.get<Hub>(hubId).isHostedExplicitly());
        // A member without a face that ends at the node does not count; a second surface does.
        const ElementId stub = secondSurface ? ElementId{} : beam(onBraceAt, onBraceAt + XYZ{0, -5, 0});
        // Nothing in the model joins a node to a surface; here it is joined by hand.
        joinByHand(hubId, {slab, other, stub});
        EXPECT_EQ(connected(project.get<Hub>(hubId)), secondSurface ? (IdSet{slab, other}) : (IdSet{slab, stub}));

        const Owner<Pick> onBrace = project.get<Hub>(hubId).getPickToHostOn(&project.get(brace));
        ASSERT_NE(onBrace, nullptr);
        hostNode(project, hubId, *onBrace);
        const PointElement& point = project.get<PointElement>(pointId);
        if (secondSurface) {
            // Two surfaces: the node stays where it stood on the brace.
            EXPECT_NE(point.getCell<PointOnCurveReference>(), nullptr);
            EXPECT_TRUE(isNear(point.getPosition(), onBraceAt));
            project.remove(IdSet{memberOf(slab), memberOf(other), memberOf(brace)});
            continue;
        }
        // Where the brace's line reaches the height of the slab's analytical face.
        const double faceZ = project.get<AnalyticalModel>(slab).getMainFace()->getSurface().evaluate({0, 0}).z;
        const XYZ crossing = start + (end - start) * ((faceZ - start.z) / (end.z - start.z));
        EXPECT_NE(point.getCell<PointOnEdgeFaceIntersectionData>(), nullptr);
        EXPECT_TRUE(isNear(point.getPosition(), crossing));
        EXPECT_EQ(point.getShowPlanes(), CoordinatePlaneVisibility::whenSelected);
        Arr<ElementId> hosts;
        project.get<Hub>(hubId).getHostIds(hosts);
        EXPECT_EQ(IdSet(hosts.begin(), hosts.end()), (IdSet{brace, slab}));

        // The node went away from the stub's end without pulling it, and so let go of it.
        EXPECT_EQ(connected(project.get<Hub>(hubId)), IdSet{slab});
        EXPECT_TRUE(isNear(endOf(stub, 0), onBraceAt));
        // It follows the brace along the slab.
        project.remove(memberOf(stub));
        project.move(memberOf(brace), {1, 0, 0});
        EXPECT_TRUE(isNear(project.get<PointElement>(pointId).getPosition(), crossing + XYZ{1, 0, 0}));
        // Without the slab it no longer stands on the crossing, and stays where it is.
        project.remove(memberOf(slab));
        EXPECT_EQ(project.get<PointElement>(pointId).getCell<PointOnEdgeFaceIntersectionData>(), nullptr);
        EXPECT_TRUE(isNear(project.get<PointElement>(pointId).getPosition(), crossing + XYZ{1, 0, 0}));
        project.remove(memberOf(brace));
    }
}

TEST_F(Hubs, AHostedNodeThatItsHostTakesAwayLetsGoOfTheEndsItLeaves) {
    const ElementId girder = beam({0, 0, 10}, {10, 0, 10});
    const ElementId hubId = addFreeNode(project, {5, 0, 10});
    const ElementId stub = beam({5, 0, 10}, {5, -5, 10});
    // A lone end finds no node of its own; it is joined by hand.
    ASSERT_EQ(hubs().size(), 1u);
    joinByHand(hubId, {stub});
    EXPECT_EQ(connected(project.get<Hub>(hubId)), IdSet{stub});

    project.move(memberOf(girder), {0, 2, 0});
    EXPECT_TRUE(isNear(project.get<Hub>(hubId).getOrigin(), {5, 2, 10}));
    EXPECT_TRUE(connected(project.get<Hub>(hubId)).empty());
    EXPECT_TRUE(isNear(endOf(stub, 0), {5, 0, 10}));
}

/// Hears of every element that is about to change.
struct ChangedIds : DocumentState {
    using DocumentState::DocumentState;
    void onElementChanged(ElementId id) override { ids.insert(id); }
    IdSet ids;
};

TEST_F(Hubs, ANodePointReadiesTheMembersItJoinsToMoveButNotThoseThatMustStay) {
    switchOn(&StructuralSettings::setShowAnalyticalNodes);
    const ElementId free = beam({0, 0, 10}, {10, 0, 10});
    const ElementId edited = beam({10, 0, 10}, {10, 10, 10});
    const ElementId ofAnotherGroup = beam({10, 0, 10}, {20, 0, 10});
    const ElementId pinned = beam({10, 0, 10}, {10, -10, 10});
    ASSERT_EQ(hubs().size(), 1u);
    const ElementId hubId = hubs()[0]->getId();
    const ElementId pointId = hubs()[0]->getPointId();
    ASSERT_EQ(connected(*hubs()[0]), (IdSet{free, edited, ofAnotherGroup, pinned}));
    const ElementId editedGroup = group(project, {edited});
    group(project, {ofAnotherGroup});
    project.setPinned(pinned, true);

    for (const bool inGroupEdit : {false, true}) {
        SCOPED_TRACE(inGroupEdit ? "while a group is edited" : "outside a group edit");
        if (inGroupEdit) {
            editGroup(project, editedGroup);
        }
        auto& heard = doc().getState<ChangedIds>();
        heard.ids.clear();
        // A turn about the node's own place moves it nowhere, and so drags no end.
        project.rotate(IdSet{pointId}, {10, 0, 10}, 0.5);
        EXPECT_TRUE(isNear(project.get<Hub>(hubId).getOrigin(), {10, 0, 10}));
        EXPECT_TRUE(heard.ids.contains(free));
        EXPECT_TRUE(heard.ids.contains(edited));
        EXPECT_EQ(heard.ids.contains(ofAnotherGroup), !inGroupEdit);
        EXPECT_FALSE(heard.ids.contains(pinned));
        EXPECT_EQ(connected(project.get<Hub>(hubId)), (IdSet{free, edited, ofAnotherGroup, pinned}));
    }
    finishGroupEdit(project);
}

TEST_F(Hubs, AFreeNodeStaysFreeWhileHostingIsNotAllowed) {
    const ElementId girder = beam({0, 0, 10}, {10, 0, 10});
    Options::setHubHostingAllowed(false);
    const ElementId hubId = addFreeNode(project, {5, 0, 10});
    Options::setHubHostingAllowed(true);
    EXPECT_FALSE(project.get<Hub>(hubId).isHostedExplicitly());

    // The user may still host it, and free it again.
    const Owner<Pick> onGirder = project.get<Hub>(hubId).getPickToHostOn(&project.get(girder));
    ASSERT_NE(onGirder, nullptr);
    hostNode(project, hubId, *onGirder);
    EXPECT_TRUE(project.get<Hub>(hubId).isHostedExplicitly());
    hostNode(project, hubId, Pick{});
    EXPECT_FALSE(project.get<Hub>(hubId).isHostedExplicitly());
    EXPECT_THROW(hostNode(project, hubId, Pick(ground)), ArgumentException);
}

TEST(HubsOfTheNewAnalyticalModel, AreHostedInsideABeamButNotOnItsEnd) {
    const ScopedDebugMode newModel(DebugModes::EnableOldAnalyticalModel, false);
    Application app;
    Project project = app.newProject();
    const ADocument& doc = project.document();
    EXPECT_NE(HubsTracker::getHubsTracker(doc), nullptr);
    EXPECT_FALSE(AnalyticalTrackUtil::getAnalyticalSetTrackerId(doc).isValid());
    addLevel(project, "Ground", 0);
    placeBeam(project, addRectangularType(project, MemberKind::Framing, 1, 1), {0, 0, 10}, {10, 0, 10});

    EXPECT_TRUE(project.get<Hub>(addFreeNode(project, {5, 0, 10})).isHostedExplicitly());
    EXPECT_FALSE(project.get<Hub>(addFreeNode(project, {10, 0, 10})).isHostedExplicitly());
}

TEST(HubsOfTheNewAnalyticalModel, AFreeNodeKeepsOnlyTheGridsThatMoveWithIt) {
    const ScopedDebugMode newModel(DebugModes::EnableOldAnalyticalModel, false);
    Application app;
    Project project = app.newProject();
    addLevel(project, "Ground", 0);
    const ElementId across = addGrid(project, "A", {-10, 0, 0}, {40, 0, 0}, {-10, 100});
    const ElementId along = addGrid(project, "1", {0, -10, 0}, {0, 30, 0}, {-10, 100});
    const ElementId pointId = project.get<Hub>(addFreeNode(project, {0, 0, 10})).getPointId();
    const auto grids = [&] {
        const AttachmentData* data = getStructAttData(project.get(pointId));
        const StructAttachInfo* info = data ? data->findAtt(JoinType::Grids) : nullptr;
        return info ? info->getRefOwnerIds() : IdSet{};
    };
    const auto position = [&] { return project.get<PointElement>(pointId).getPosition(); };
    ASSERT_EQ(grids(), (IdSet{across, along}));

    // Moved with one grid, it stays on that one only, and then follows it alone.
    project.move(IdSet{pointId, along}, {3, 0, 0});
    EXPECT_TRUE(isNear(position(), {3, 0, 10}));
    EXPECT_EQ(grids(), IdSet{along});
    project.move(across, {0, 4, 0});
    EXPECT_TRUE(isNear(position(), {3, 0, 10}));
    project.move(along, {2, 0, 0});
    EXPECT_TRUE(isNear(position(), {5, 0, 10}));
}

TEST_F(Hubs, OldNodesTakeTheStylesOfNodePointsAndHideTheirPlanes) {
    beam({0, 0, 10}, {10, 0, 10});
    beam({10, 0, 10}, {10, 10, 10});
    const ElementId pointId = hubs().at(0)->getPointId();
    EXPECT_EQ(project.get<PointElement>(pointId).getShowPlanes(), CoordinatePlaneVisibility::never);
    EXPECT_EQ(project.get<PointElement>(pointId).getCategoryId(), CategoryId::analyticalNodes);
    const GStyle pointStyle{.lineWeight = 5, .color = 0xff0000};
    project.edit("Style", [&] {
        doc().getCategoryTable().getGStyleElem(CategoryId::analyticalNodePoints)->setGStyle(pointStyle);
    });

    StoredDocument file(doc());
    file.dropUpgrade("ConvertNodeGStyles").dropUpgrade("NeverShowPlanes");
    file.element(pointId).set("m_showPlanes", static_cast<int>(CoordinatePlaneVisibility::always));
    continueWith(file.open());
    EXPECT_EQ(doc().getCategoryTable().getGStyleElem(CategoryId::analyticalNodes)->getGStyle(), pointStyle);
    EXPECT_EQ(project.get<PointElement>(pointId).getShowPlanes(), CoordinatePlaneVisibility::never);
}

TEST_F(Hubs, TheDocumentInterfaceFindsTheHubOnlyThroughANodeCellOwnedByAHub) {
    DLLAccess_Trabeon& module = DLLAccess_Trabeon::getInstance();
    EXPECT_EQ(module.getOwningHubId(nullptr), kInvalidId);
    const ElementId member = beam({0, 0, 10}, {10, 0, 10});
    beam({10, 0, 10}, {10, 10, 10});
    const Hub& hub = *hubs().at(0);
    const ElementId hubId = hub.getId();
    const ElementId pointId = hub.getPointId();
    EXPECT_EQ(module.getOwningHubId(&project.get(pointId)), hubId);

    project.edit("Owner", [&] {
        Element& point = *doc().getElement(pointId);
        point.getCellForWrite<HubOwnedPointCell>()->setHubId(member);
        EXPECT_EQ(module.getOwningHubId(&point), kInvalidId);
        point.getCellForWrite<HubOwnedPointCell>()->setHubId(hubId);
        // Owned by the hub, but through a cell of another kind.
        Owner<Cell> nodeCell = point.relinquishCell(*point.getCell<OwnedPointCell>());
        point.addCell(std::make_unique<OwnedPointCell>(hubId));
        EXPECT_EQ(module.getOwningHubId(&point), kInvalidId);
        point.addCell(std::move(nodeCell));
        EXPECT_EQ(module.getOwningHubId(&point), hubId);
    });
}

}  // namespace
}  // namespace trabeon
