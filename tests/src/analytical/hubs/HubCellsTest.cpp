// What a hub answers when one of its cells is missing, and the rules of its identity that the tracker relies on.

#include "analytical/hubs/Hub.h"
#include "analytical/hubs/HubByPointCell.h"
#include "analytical/hubs/HubOwnedPointCell.h"
#include "analytical/hubs/HubsTracker.h"
#include "app/Datums.h"
#include "app/Selecting.h"
#include "app/Views.h"
#include "database/files/StoredDocument.h"
#include "database/moving/Moving.h"
#include "essentials/points/PointElement.h"
#include "families/types/Family.h"
#include "foundation/Exceptions.h"
#include "graphics/GRep.h"
#include "src/analytical/TrackerTest.h"

namespace trabeon {
namespace {

/// A node that accepts as host only a pick of the element it is told.
class PickyIdentity final : public HubIdentityCell {
public:
    static const PersistentClass<PickyIdentity, HubIdentityCell> kClass;

    PickyIdentity() = default;
    // Only the accepted host is required. The other traits are off by default, and a test switches
    // on the one it is about.
    explicit PickyIdentity(ElementId acceptedId, bool needsHost = false, const XYZ& preferred = {},
                           bool inViewPlane = false, bool staysLevel = false, bool editedWithGroups = false)
        : m_acceptedId(acceptedId),
          m_needsHost(needsHost),
          m_preferred(preferred),
          m_inViewPlane(inViewPlane),
          m_staysLevel(staysLevel),
          m_editedWithGroups(editedWithGroups) {}

    ElementId getCategoryId_(PointCatIdType) const override { return kInvalidId; }
    AString getName_() const override { return "Picky"; }
    AString getFamilyName_() const override { return "Picky"; }
    bool needsHost_() const override { return m_needsHost; }
    // Compares only the element, so any face or edge of the accepted element is a valid host. The
    // candidate is used unchecked; Hub::isValidHost answers a null pick itself.
    bool isValidHost_(const Pick* candidate) const override { return candidate->getElementId() == m_acceptedId; }
    bool isVisible_(ElementId) const override { return true; }
    void getAppearanceParents_(Arr<Atom>*) const override {}
    Owner<Trf> getTrf_() const override { return std::make_unique<Trf>(); }
    bool canDeletePick_(const Pick&, const PickPredicate&, const PickPredicate&, const ADocument*, AString*,
                        bool*) const override {
        // Refuses every pick, so a yes from Hub::canHubDeletePick cannot come from here.
        return false;
    }
    bool hostHasSurfaceCell_() const override { return false; }
    bool hostHasSlabConnected_() const override { return false; }
    void createMoveControlsForPoint_(ADocument*, ElementId, bool, Arr<ElementId>*) override {}
    bool getPreferedVector_(bool, XYZ& vector) const override {
        // The vector is written even when the answer is no, and a zero vector stands for having no
        // preference.
        vector = m_preferred;
        return !vecIsNull(m_preferred);
    }
    bool getPreferredMoveInWorkPlane_() const override { return m_inViewPlane; }
    /// A node that stays level refuses a move that would take it up or down, and only that.
    bool canMoveHub_(Owner<CanMoveHubData>* data) const override {
        // A call without data asks about moving in general and is allowed. With data, the
        // translation must have a height of exactly 0, so (1, 0, 0) passes and (1, 0, 1) does not.
        return !m_staysLevel || !data || !*data || (*data)->getMotion().origin.z == 0;
    }

    bool allowEditForNonGroupMember_(ElementId) const override { return m_editedWithGroups; }
    /// It has a value of 5 for the one parameter it knows, and none for the mark.
    ParameterValue getParameterValue(ElementId paramId) const override {
        // There are three different answers: a value, no value, and a parameter that is not known
        // at all. The last test checks how the point's cell treats each of them.
        if (paramId == kKnownParam) {
            return 5;
        }
        return paramId == ParamId::mark ? ParameterValue(Err::NoValue) : ParameterValue(Err::NotMine);
    }
    static constexpr ElementId kKnownParam{-42};

private:
    ElementId m_acceptedId;
    bool m_needsHost = false;
    XYZ m_preferred;
    bool m_inViewPlane = false;
    bool m_staysLevel = false;
    bool m_editedWithGroups = false;
};

// The list names all six data members of the class, so a member added there needs an entry here
// too.
const PersistentClass<PickyIdentity, HubIdentityCell> PickyIdentity::kClass{
    "PickyIdentity",
    {
        field("m_acceptedId", &PickyIdentity::m_acceptedId),
        field("m_needsHost", &PickyIdentity::m_needsHost),
        field("m_preferred", &PickyIdentity::m_preferred),
        field("m_inViewPlane", &PickyIdentity::m_inViewPlane),
        field("m_staysLevel", &PickyIdentity::m_staysLevel),
        field("m_editedWithGroups", &PickyIdentity::m_editedWithGroups),
    }};

using HubCells = TrackerTest;

TEST_F(HubCells, AHubWithoutHostingCellHasNoOriginAndCannotBeFinished) {
    // Has to be announced before the command, because the warning comes while the command runs.
    expectDebugWarning("NULL HubHostingCell pointer");
    // Its graphics cannot be made, and so the command fails.
    EXPECT_ANY_THROW(project.edit("Hub", [&] {
        // Only the identity is given and no HubByPointCell, so the hub has nothing to take its
        // place from. The origin then throws, while the point id and the question about hosting
        // still have answers.
        const Hub& hub = Hub::create(&doc(), std::make_unique<PickyIdentity>(ground));
        EXPECT_THROW(hub.getOrigin(), InvalidOperationException);
        EXPECT_EQ(hub.getPointId(), kInvalidId);
        EXPECT_FALSE(hub.isHostedExplicitly());
    }));
    // The failed command leaves no hub behind, although one was created in it.
    EXPECT_TRUE(doc().getAll<Hub>().empty());
    EXPECT_THROW(Hub::create(nullptr, std::make_unique<PickyIdentity>(ground)), ArgumentNullException);
    EXPECT_THROW(Hub::create(&doc(), nullptr), ArgumentNullException);
}

TEST_F(HubCells, PicksAreJudgedCurrentFirst) {
    const ElementId girder = beam({0, 0, 10}, {10, 0, 10});
    const ElementId hubId = project.edit("Hub", [&] {
        // The point comes first, since the hosting cell refers to it by id. It lies in the middle
        // of the girder's axis, so the hub can find a pick there.
        ReferencePoint& point = doc().addElement(ReferencePoint::createAnalyticalNode(doc(), {5, 0, 10}));
        Hub& hub = Hub::create(&doc(), std::make_unique<PickyIdentity>(girder));
        hub.addCell(std::make_unique<HubByPointCell>(&doc(), point.getId()));
        return hub.getId();
    });
    const Hub& hub = project.get<Hub>(hubId);
    const Owner<Pick> onGirder = hub.getPickToHostOn(&project.get(girder));
    ASSERT_NE(onGirder, nullptr);
    EXPECT_EQ(onGirder->getElementId(), girder);
    const Pick ofGround(ground);
    const Pick nowhere(ElementId{999999});

    // A pick of nothing is a valid host, one that the identity refuses is not.
    EXPECT_TRUE(hub.isValidHost(&nowhere));
    EXPECT_TRUE(hub.isValidHost(static_cast<const Pick*>(nullptr)));
    EXPECT_FALSE(hub.isValidHost(&ofGround));
    // Gives the name of the refused argument, or an empty string when both are accepted. Other
    // exceptions pass through and fail the test.
    const auto argumentOf = [&](const Pick* current, const Pick* alternative) -> AString {
        try {
            hub.isBetterHostCandidate(current, alternative);
        } catch (const ArgumentException& error) {
            return error.getArgumentName();
        }
        return "";
    };
    // With both picks unfit the current one is named, so it is judged before the alternative.
    EXPECT_EQ(argumentOf(&ofGround, &ofGround), "current");
    EXPECT_EQ(argumentOf(onGirder.get(), &ofGround), "alternative");
    // The current pick is unfit here too, yet the alternative is named: its null check comes
    // before either pick is judged.
    EXPECT_EQ(argumentOf(&ofGround, nullptr), "alternative");
    EXPECT_EQ(argumentOf(onGirder.get(), onGirder.get()), "");

    // Listing what the host depends on changes nothing.
    Arr<Atom> atoms;
    // With an array to fill, setHost only lists; the next test passes null instead and does change
    // the host.
    project.edit("List", [&] { project.document().get<Hub>(hubId)->setHost(&doc(), onGirder.get(), &atoms); });
    EXPECT_EQ(atoms, (Arr<Atom>{{AtomKind::pointHost, hub.getPointId()}}));
    EXPECT_FALSE(project.get<Hub>(hubId).isHostedExplicitly());
}

TEST_F(HubCells, AHubFindsTheFaceOrEdgeOfASolidThatItLiesOnAndFollowsIt) {
    const ElementId slab = memberOf(floor({0, 0, 0}, {10, 10, 0}));
    const Outline box = project.get(slab).getGRep()->getBBox();
    // Taken from the real box of the slab, so that the places below lie exactly on its top
    // whatever its thickness.
    const double top = box.max.z;
    const auto hubAt = [&](const XYZ& place) {
        return project.edit("Hub", [&] {
            ReferencePoint& point = doc().addElement(ReferencePoint::createAnalyticalNode(doc(), place));
            Hub& hub = Hub::create(&doc(), std::make_unique<PickyIdentity>(slab, true));
            hub.addCell(std::make_unique<HubByPointCell>(&doc(), point.getId()));
            return hub.getId();
        });
    };
    struct Case {
        const char* where;
        XYZ place;
        PickKind kind;
        int end;
    };
    for (const Case& c : {Case{"inside the top face", {4, 3, top}, PickKind::Surface, -1},
                          Case{"inside an edge", {4, 0, top}, PickKind::Linear, -1},
                          Case{"on a corner", {0, 0, top}, PickKind::Linear, 0}}) {
        SCOPED_TRACE(c.where);
        const Owner<Pick> pick = project.get<Hub>(hubAt(c.place)).getPickToHostOn(&project.get(slab));
        ASSERT_NE(pick, nullptr);
        EXPECT_EQ(pick->getElementId(), slab);
        EXPECT_EQ(pick->getKind(), c.kind);
        // Which edge is picked on a corner, and so which end it names, is left open: the test asks
        // only that some end is named. Elsewhere the pick must name none.
        if (c.kind == PickKind::Linear && c.end >= 0) {
            EXPECT_NE(pick->last().getEnd(), -1);
        } else {
            EXPECT_EQ(pick->last().getEnd(), -1);
        }
    }
    // Half a unit above the top there is nothing to host on.
    EXPECT_EQ(project.get<Hub>(hubAt({4, 3, top + 0.5})).getPickToHostOn(&project.get(slab)), nullptr);

    // Hosted on the face, it goes where the face goes.
    const ElementId hubId = hubAt({4, 3, top});
    const Owner<Pick> onFace = project.get<Hub>(hubId).getPickToHostOn(&project.get(slab));
    ASSERT_NE(onFace, nullptr);
    project.edit("Host", [&] { doc().get<Hub>(hubId)->setHost(&doc(), onFace.get(), nullptr); });
    EXPECT_TRUE(project.get<Hub>(hubId).isHostedExplicitly());
    project.move(slab, {3, 2, 0});
    // The place (4, 3) moved by (3, 2) gives (7, 5). Only the slab was moved, so the hub got there
    // through its host.
    EXPECT_TRUE(isNear(project.get<Hub>(hubId).getOrigin(), {7, 5, top}));
}

TEST_F(HubCells, AHubFindsACurveOfAnInstanceWhereTheInstanceShowsIt) {
    const ElementId type = addRectangularType(project, MemberKind::Column, 2, 2);
    const ElementId family = familyOf(project, type);
    FamilyGeometry geometry = project.get<Family>(family).getGeometry();
    // The curve is added to what the family already has, and before the column is placed, so that
    // the column shows it.
    geometry.curves.push_back({{0, 0, 0}, {4, 0, 0}});
    setFamilyGeometry(project, family, geometry);
    const ElementId post = placeColumn(project, type, {10, 5, 0}, 10);
    const auto pickAt = [&](const XYZ& place) {
        const ElementId hubId = project.edit("Hub", [&] {
            ReferencePoint& point = doc().addElement(ReferencePoint::createAnalyticalNode(doc(), place));
            Hub& hub = Hub::create(&doc(), std::make_unique<PickyIdentity>(post, true));
            hub.addCell(std::make_unique<HubByPointCell>(&doc(), point.getId()));
            return hub.getId();
        });
        return project.get<Hub>(hubId).getPickToHostOn(&project.get(post));
    };
    // The curve runs from (10, 5, 0) to (14, 5, 0) where the column stands, not where its family draws it.
    const Owner<Pick> onCurve = pickAt({12, 5, 0});
    ASSERT_NE(onCurve, nullptr);
    EXPECT_EQ(onCurve->getElementId(), post);
    EXPECT_EQ(onCurve->getKind(), PickKind::Linear);
    // This is the middle of the curve in the family's own coordinates, where nothing of the placed
    // column is found.
    EXPECT_EQ(pickAt({2, 0, 0}), nullptr);
}

TEST_F(HubCells, AKindThatOnlyNamesItselfMovesFreelyAndChecksItsArguments) {
    const ElementId hubId = project.edit("Hub", [&] {
        ReferencePoint& point = doc().addElement(ReferencePoint::createAnalyticalNode(doc(), {1, 2, 3}));
        Hub& hub = Hub::create(&doc(), std::make_unique<PickyIdentity>(ground));
        hub.addCell(std::make_unique<HubByPointCell>(&doc(), point.getId()));
        return hub.getId();
    });
    const Hub& hub = project.get<Hub>(hubId);
    XYZ vector;
    EXPECT_TRUE(hub.canMoveHub());
    EXPECT_TRUE(hub.canHubPointBeGrouped());
    EXPECT_FALSE(hub.needsHost());
    EXPECT_FALSE(hub.getPreferedVector(false, vector));
    EXPECT_FALSE(hub.getPreferredMoveInWorkPlane());

    const auto argumentOf = [](const auto& call) -> AString {
        // Only a null argument is caught here; the name it carries tells which check has thrown.
        try {
            call();
        } catch (const ArgumentNullException& error) {
            return error.getArgumentName();
        }
        return "";
    };
    // The hub hands out its cell as const, but making move controls is not a const call. Both
    // calls below are refused at their arguments, so no controls are made.
    auto& identity = const_cast<HubIdentityCell&>(*hub.getIdentityCell());
    EXPECT_EQ(argumentOf([&] { identity.createMoveControlsForPoint(nullptr, hub.getPointId(), false, nullptr); }),
              "doc");
    // With the document in place the next missing argument is the one named, which shows the order
    // of the checks.
    EXPECT_EQ(argumentOf([&] { identity.createMoveControlsForPoint(&doc(), hub.getPointId(), false, nullptr); }),
              "controlIds");
    EXPECT_EQ(argumentOf([&] { hub.getAppearanceParents(nullptr); }), "atoms");
    EXPECT_EQ(argumentOf([&] { HubByPointCell(nullptr, hub.getPointId()); }), "pADoc");
    EXPECT_EQ(argumentOf([&] { hub.filterListedParams(nullptr); }), "paramIds");
    const PickPredicate all = [](const Pick&) { return true; };
    // Both predicates accept every pick, so only the missing document can be the reason here.
    EXPECT_EQ(argumentOf([&] { hub.canHubDeletePick(Pick(hubId), all, all, nullptr, nullptr, nullptr); }), "doc");
    // Nothing is connected, so all that is connected goes along.
    EXPECT_TRUE(hub.canHubDeletePick(Pick(hubId), all, all, &doc(), nullptr, nullptr));
}

TEST_F(HubCells, ANodePointIsDraggedAsItsKindPrefers) {
    switchOn(&StructuralSettings::setShowAnalyticalNodes);
    const DBView& plan = project.get<DBView>(addPlan(project, ground));
    struct Case {
        const char* what;
        XYZ preferred;
        bool inViewPlane;
        XYZ moved;
    };
    // Each drag is by (1, 1, 1). Along (0, 0, 2) only the direction counts and not the length,
    // which leaves (0, 0, 1); the plan drops the height and leaves (1, 1, 0); without a preference
    // all of it is kept.
    for (const Case& c :
         {Case{"along its direction", {0, 0, 2}, false, {0, 0, 1}},
          Case{"in the plane of the view", {}, true, {1, 1, 0}}, Case{"freely", {}, false, {1, 1, 1}}}) {
        SCOPED_TRACE(c.what);
        const ElementId pointId = project.edit("Hub", [&] {
            ReferencePoint& point = doc().addElement(ReferencePoint::createAnalyticalNode(doc(), {1, 2, 3}));
            Hub& hub = Hub::create(&doc(), std::make_unique<PickyIdentity>(ground, false, c.preferred, c.inViewPlane));
            hub.addCell(std::make_unique<HubByPointCell>(&doc(), point.getId()));
            // The link has to run both ways: the hub knows its point by one cell, and this one
            // leads the point back to its hub, whose kind then decides on the drag.
            point.addCell(std::make_unique<HubOwnedPointCell>(hub.getId()));
            return point.getId();
        });
        // The view is passed because a move in the view plane depends on it.
        project.edit("Drag", [&] { dragPick(doc(), Pick(pointId), {1, 1, 1}, &plan); });
        EXPECT_TRUE(isNear(project.get<PointElement>(pointId).getPosition(), XYZ{1, 2, 3} + c.moved));
    }
}

TEST_F(HubCells, TheKindOfANodeIsAskedBeforeItsPointMoves) {
    switchOn(&StructuralSettings::setShowAnalyticalNodes);
    const DBView& plan = project.get<DBView>(addPlan(project, ground));
    const ElementId pointId = project.edit("Hub", [&] {
        ReferencePoint& point = doc().addElement(ReferencePoint::createAnalyticalNode(doc(), {1, 2, 3}));
        Hub& hub = Hub::create(&doc(), std::make_unique<PickyIdentity>(ground, false, XYZ{}, false, true));
        hub.addCell(std::make_unique<HubByPointCell>(&doc(), point.getId()));
        point.addCell(std::make_unique<HubOwnedPointCell>(hub.getId()));
        return point.getId();
    });
    // Looks the point up on each call, so it shows the state after the latest command.
    const auto position = [&] { return project.get<PointElement>(pointId).getPosition(); };

    project.move(pointId, {1, 0, 0});
    EXPECT_TRUE(isNear(position(), {2, 2, 3}));
    // The 1 in height spoils the whole move: the allowed sideways part is not made either, as the
    // position check below shows.
    EXPECT_THROW(project.move(pointId, {1, 0, 1}), ArgumentException);
    EXPECT_THROW(project.edit("Drag", [&] { dragPick(doc(), Pick(pointId), {0, 0, 1}); }), ArgumentException);
    EXPECT_TRUE(isNear(position(), {2, 2, 3}));
    // A drag in the plan keeps the node level, and so it may go.
    project.edit("Drag", [&] { dragPick(doc(), Pick(pointId), {0, 1, 0}, &plan); });
    EXPECT_TRUE(isNear(position(), {2, 3, 3}));
}

TEST_F(HubCells, ANodePointTakesPartInTheEditOfAGroupWhereItsKindLetsIt) {
    const auto nodePoint = [&](bool editedWithGroups, const XYZ& at) {
        return project.edit("Hub", [&] {
            ReferencePoint& point = doc().addElement(ReferencePoint::createAnalyticalNode(doc(), at));
            Hub& hub = Hub::create(
                &doc(), std::make_unique<PickyIdentity>(ground, false, XYZ{}, false, false, editedWithGroups));
            hub.addCell(std::make_unique<HubByPointCell>(&doc(), point.getId()));
            point.addCell(std::make_unique<HubOwnedPointCell>(hub.getId()));
            return point.getId();
        });
    };
    const ElementId editable = nodePoint(true, {1, 2, 3});
    const ElementId kept = nodePoint(false, {4, 5, 6});
    // Has an owner as the nodes do, but its cell is the plain one, so there is no kind to ask.
    const ElementId plain = project.edit("Point", [&] {
        ReferencePoint& point = doc().addElement(ReferencePoint::createAnalyticalNode(doc(), {7, 8, 9}));
        point.addCell(std::make_unique<OwnedPointCell>(ground));
        return point.getId();
    });
    // A node of its own goes into the group, so that the three points tried below are all outside
    // it.
    const ElementId grouped = group(project, {nodePoint(false, {0, 0, 0})});

    editGroup(project, grouped);
    // All three are asked for while the group is being edited, and only the node whose kind allows
    // it gets selected.
    select(project, {editable, kept, plain});
    EXPECT_EQ(selection(project), IdSet{editable});
    finishGroupEdit(project);
}

TEST_F(HubCells, OpeningRemovesAPointWhoseOwnerIsGoneUnlessTheOwnerDecides) {
    struct Made {
        ElementId hubId, pointId;
    };
    // An invalid owner asks for a new hub to own the point. The flag chooses between the cell of a
    // node and the plain one, so the three points differ only in owner and cell.
    const auto pointOf = [&](bool nodeCell, ElementId owner) {
        return project.edit("Point", [&] {
            ReferencePoint& point = doc().addElement(ReferencePoint::createAnalyticalNode(doc(), {1, 2, 3}));
            if (!owner.isValid()) {
                Hub& hub = Hub::create(&doc(), std::make_unique<PickyIdentity>(ground));
                hub.addCell(std::make_unique<HubByPointCell>(&doc(), point.getId()));
                owner = hub.getId();
            }
            if (nodeCell) {
                point.addCell(std::make_unique<HubOwnedPointCell>(owner));
            } else {
                point.addCell(std::make_unique<OwnedPointCell>(owner));
            }
            return Made{owner, point.getId()};
        });
    };
    const Made node = pointOf(true, {});
    const Made orphan = pointOf(false, {});
    const Made owned = pointOf(false, ground);
    // All three are valid while their owners exist, so what is lost later is due to the opening.
    for (const Made& made : {node, orphan, owned}) {
        EXPECT_TRUE(project.get(made.pointId).isValidInDocument());
    }

    StoredDocument file(doc());
    // Takes away the owners of the first two points, while the ground, which owns the third,
    // stays.
    file.removeElement(node.hubId).removeElement(orphan.hubId);
    // The opened node point asks for its hub.
    expectDebugWarning("No Hub");
    const Owner<ADocument> opened = file.open();
    // The node's cell says that its point is valid; a plain owned point needs its owner.
    EXPECT_TRUE(opened->isElementValid(node.pointId));
    EXPECT_FALSE(opened->isElementValid(orphan.pointId));
    EXPECT_TRUE(opened->isElementValid(owned.pointId));
}

TEST_F(HubCells, ANodePointTakesTheValuesOfItsKindButNotWhatItCannotGive) {
    const ElementId pointId = project.edit("Hub", [&] {
        ReferencePoint& point = doc().addElement(ReferencePoint::createAnalyticalNode(doc(), {1, 2, 3}));
        Hub& hub = Hub::create(&doc(), std::make_unique<PickyIdentity>(ground));
        hub.addCell(std::make_unique<HubByPointCell>(&doc(), point.getId()));
        point.addCell(std::make_unique<HubOwnedPointCell>(hub.getId()));
        return point.getId();
    });
    // Asked for as the plain cell, which the node's cell also answers to, so the values come
    // through the common interface.
    const OwnedPointCell& cell = *project.get(pointId).getCell<OwnedPointCell>();
    EXPECT_EQ(cell.getParameterValue(PickyIdentity::kKnownParam).asInteger(), 5);
    // The kind has no mark, and so the point's cell gives its own answer: it has none either.
    EXPECT_EQ(cell.getParameterValue(ParamId::mark).getErr(), Err::NotMine);
    // The kind answers NotMine for this parameter, so the 0 comes from the point's own cell.
    EXPECT_EQ(cell.getParameterValue(ParamId::analyticalMark).asInteger(), 0);
}

}  // namespace
}  // namespace trabeon
