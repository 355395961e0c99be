// Breaking a connection into its parts: the fabrication model makes loose objects of them, and what referred to a
// part moves onto the element that now shows it.

#include "addins/steel_model/SteelModel.h"
#include "app/Annotations.h"
#include "app/CommandFailed.h"
#include "app/Datums.h"
#include "app/SteelConnections.h"
#include "app/Views.h"
#include "connections/StructuralConnectionBreak.h"
#include "connections/StructuralConnectionTypesLoader.h"
#include "database/helpers/SubelementHelper.h"
#include "database/ids/CategoryId.h"
#include "database/ids/ParamId.h"
#include "database/regeneration/RegenObserver.h"
#include "database/regeneration/RegenStep.h"
#include "essentials/annotation/Dimension.h"
#include "essentials/annotation/IndependentTag.h"
#include "graphics/GRep.h"
#include "module/TrabeonFailures.h"
#include "src/connections/ConnectionTest.h"
#include "steel/SteelElementCell.h"
#include "steel/SteelProxyElement.h"
#include "support/DetailedConnections.h"

namespace trabeon {
namespace {

namespace Types = steel_model::ConnectionTypeIds;

constexpr int kPlate = 3;

/// A Clip on the beam and the column; its plate carries a tag, a dimension to a grid and a generic connection to the
/// beam.
class ConnectionBreak : public ProviderFirst, public ConnectionTest {
protected:
    ConnectionBreak() {
        model.install();
        const ElementId clipType =
            project.edit("Load type", [&] { return StructuralConnectionTypesLoader(doc()).loadType(Types::clip); });
        project.changeType(clip, clipType);
        plateGuid = SteelElementCell::getExternalId(&doc(), clip);
        project.edit("Refer to the plate", [&] {
            plateGuid = InputMemberId(clip, kPlate).toFabricationUniqueId(doc());
            onPlate = StructuralConnectionHandler::create(doc(), {whole(beam), InputMemberId(clip, kPlate)}, -1,
                                                          kInvalidId, {}, {}, false, false)
                          ->getId();
        });
        tag = addTag(project, plan, TaggedRef(clip, kPlate), XYZ{1, 1, 10},
                     addTagType(project, CategoryId::steelPlates, "Plate tag"));
        dimension = addDimension(project, plan, {GeomRef(grid), GeomRef(beam)}, {0, -3, 10});
        project.edit("Measure to the plate", [&] {
            GeomRef toPlate(clip, 1);
            toPlate.setIntermediateTags({65534, 65535, kPlate});
            doc().require<Dimension>(dimension).setWitnessGeomRef(1, toPlate);
        });
    }

    ElementId plateElement() const {
        return SteelElementCell::getBrelmId(&const_cast<ADocument&>(project.document()), plateGuid);
    }
    const IndependentTag& tagged() const { return project.get<IndependentTag>(tag); }
    const Dimension& measured() const { return project.get<Dimension>(dimension); }

    steel_model::SteelModel model;
    const ElementId clip = placeGenericConnection(project, {beam, column});
    const ElementId plan = addPlan(project, addLevel(project, "Ten", 10));
    const ElementId grid = addGrid(project, "A", {-5, -2, 0}, {25, -2, 0});
    GUIDvalue plateGuid;
    ElementId onPlate;
    ElementId tag;
    ElementId dimension;
};

TEST_F(ConnectionBreak, ThePlatesNewElementTakesOverItsTagDimensionAndConnection) {
    ASSERT_TRUE(plateGuid.isValid());
    EXPECT_TRUE(canBreakConnections(project, {clip}));
    EXPECT_FALSE(canBreakConnections(project, {onPlate}));
    EXPECT_FALSE(canBreakConnections(project, {}));
    EXPECT_FALSE(canBreakConnections(project, {clip, onPlate}));
    EXPECT_FALSE(canBreakConnections(project, {clip, beam}));

    EXPECT_TRUE(breakConnections(project, {clip}));
    EXPECT_FALSE(project.contains(clip));
    const ElementId plate = plateElement();
    ASSERT_TRUE(project.contains(plate));
    EXPECT_EQ(project.get(plate).getCategoryId(), CategoryId::steelPlates);
    EXPECT_EQ(project.get<SteelProxyElement>(plate).getHostIds_(), (Arr<InputMemberId>{whole(column), whole(beam)}));

    EXPECT_EQ(members(onPlate), (Arr<InputMemberId>{whole(beam), whole(plate)}));
    EXPECT_EQ(tagged().getReferenceIdKeys().size(), 1u);
    EXPECT_EQ(tagged().getReferenceIdKeys().at(0), TaggedRef(plate));
    EXPECT_FALSE(tagged().isDummy());
    ASSERT_EQ(measured().countWitnessRefs(), 2);
    EXPECT_EQ(measured().getWitnessRef(0)->getGeomRef(), GeomRef(grid));
    EXPECT_EQ(measured().getWitnessRef(1)->getElementId(), plate);
    EXPECT_EQ(measured().getWitnessRef(1)->getGeomRef().getIntermediateTags(), (Arr<int>{65534, 65535}));

    project.undo();
    EXPECT_TRUE(project.contains(clip));
    EXPECT_EQ(members(onPlate), (Arr<InputMemberId>{whole(beam), InputMemberId(clip, kPlate)}));
}

/// A loose part stays on the member that is left when the other is deleted, and is on both again once that is undone.
TEST_F(ConnectionBreak, ALoosePartLetsGoOfADeletedMember) {
    const GUIDvalue onColumn = SteelElementCell::getExternalId(&doc(), column);
    const GUIDvalue onBeam = SteelElementCell::getExternalId(&doc(), beam);
    ASSERT_TRUE(breakConnections(project, {clip}));
    const auto inputs = [&] { return model.findObject(doc(), plateGuid)->m_inputs; };
    EXPECT_EQ(inputs(), (Arr<GUIDvalue>{onColumn, onBeam}));

    project.remove(beam);
    ASSERT_TRUE(project.contains(plateElement()));
    EXPECT_EQ(inputs(), Arr<GUIDvalue>{onColumn});
    project.undo();
    EXPECT_EQ(inputs(), (Arr<GUIDvalue>{onColumn, onBeam}));
}

/// A tag of a part stands by default in the middle of the part, not of the connection, and its leader points at the
/// part.
TEST_F(ConnectionBreak, ATagOfAPartStandsByThePartAndPointsAtIt) {
    const Owner<Outline> part = SubelementHelper::createHelper(project.get(clip))->getBoundingBox(kPlate);
    ASSERT_TRUE(part && !part->isEmpty());
    const Outline whole = project.get(clip).getBoundingBox();
    ASSERT_FALSE(vecAlmostEqual(part->center(), whole.center()));

    const ElementId byDefault =
        addTag(project, plan, TaggedRef(clip, kPlate), std::nullopt, project.get(tag).getTypeId());
    EXPECT_TRUE(vecAlmostEqual(project.get<IndependentTag>(byDefault).getHeadPos(), part->center()));

    project.set(tag, ParamId::tagHasLeader, ParameterValue(1));
    const std::optional<XYZ> end = tagged().getLeaderEnd(TaggedRef(clip, kPlate));
    ASSERT_TRUE(end);
    // From the head at (1, 1, 10) the nearest point of the part's box.
    const XYZ expected{part->span(0).clamp(1), part->span(1).clamp(1), part->span(2).clamp(10)};
    EXPECT_TRUE(vecAlmostEqual(*end, expected));
    EXPECT_TRUE(part->contains(*end));
}

/// The steel parts that a search of the document's boxes does not find where they are, after any step of
/// regeneration: joins and matching search so while the model regenerates.
class PartFiling final : public RegenObserver {
public:
    explicit PartFiling(const ADocument& doc) : RegenObserver(doc), m_doc(doc) {}

    void onStepExecuted(const RegenStep& step, bool /*changed*/) override {
        const ElementId id = step.getAtom().getElementId();
        const auto* part = dynamic_cast<const SteelProxyElement*>(m_doc.getElement(id));
        if (const Outline box = part ? part->getBoundingBox() : Outline{};
            !box.isEmpty() && std::ranges::count(m_doc.getIdsIntersecting(box), id) == 0) {
            lost.insert(id);
        }
    }

    IdSet lost;

private:
    const ADocument& m_doc;
};

/// Broken again once the first break is undone and the frame has moved, the parts come to new elements under the
/// GUIDs that they had, and are drawn and found where they are now, not where the first break left them.
TEST_F(ConnectionBreak, APartBrokenOffAgainAfterAnUndoIsFoundWhereItIsNow) {
    ASSERT_TRUE(breakConnections(project, {clip}));
    const ElementId first = plateElement();
    const Outline before = project.get(first).getBoundingBox();
    project.undo();
    project.move(IdSet{column, beam}, {0, 30, 0});

    PartFiling filing(doc());
    ASSERT_TRUE(breakConnections(project, {clip}));
    const ElementId plate = plateElement();
    ASSERT_NE(plate, first);
    EXPECT_EQ(filing.lost, IdSet{});
    const Outline box = project.get(plate).getBoundingBox();
    EXPECT_FALSE(box.intersects(before, kEpsilon));
    EXPECT_EQ(std::ranges::count(doc().getIdsIntersecting(box), plate), 1);
}

/// Once a break is undone, the ids of its parts' elements come to the next elements made. A Clip placed on one such
/// id is drawn as a Clip when the busy model's queue drains, not as the part that the id once held.
TEST_F(ConnectionBreak, AConnectionOnTheIdOfAnUndonePartIsDrawnAsItselfWhenTheQueueDrains) {
    setDetailLevel(project, plan, DetailLevel::Fine);
    ASSERT_TRUE(breakConnections(project, {clip}));
    const Arr<ElementId> parts = doc().getIdsOfClass(ARuntimeClass::of<SteelProxyElement>());
    project.undo();
    project.move(IdSet{column, beam}, {0, 30, 0});
    const ElementId second = placeGenericConnection(project, {beam, column});
    project.changeType(second, project.get(clip).getTypeId());
    ASSERT_EQ(std::ranges::count(parts, second), 1) << "the new Clip takes an id that the break gave to a part";

    model.setBusy(doc(), true);
    project.move(IdSet{column, beam}, {0, 1, 0});
    model.drainQueue(doc());
    model.setBusy(doc(), false);
    // Both Clips join the same beam and column alike, so they are drawn alike.
    const auto drawn = project.get<DBView>(plan).getGRep(second);
    const auto original = project.get<DBView>(plan).getGRep(clip);
    ASSERT_NE(drawn, nullptr);
    ASSERT_NE(original, nullptr);
    EXPECT_TRUE(drawn->getBBox().isAlmostEqual(original->getBBox(), 1e-9))
        << drawn->getBBox() << " against " << original->getBBox();
}

TEST_F(ConnectionBreak, ABusyOrRefusingModelBreaksNothing) {
    const bool relPosValid = tagged().getRelPosValid();
    model.setRefusing(true);
    EXPECT_FALSE(breakConnections(project, {clip}));
    EXPECT_TRUE(project.contains(clip));
    EXPECT_EQ(members(onPlate), (Arr<InputMemberId>{whole(beam), InputMemberId(clip, kPlate)}));
    EXPECT_EQ(tagged().getReferenceIdKeys().at(0), TaggedRef(clip, kPlate));
    EXPECT_FALSE(tagged().isDummy());
    EXPECT_EQ(tagged().getRelPosValid(), relPosValid);
    EXPECT_EQ(measured().getWitnessRef(1)->getElementId(), clip);
    EXPECT_EQ(measured().getWitnessRef(0)->getElementId(), grid);
    model.setRefusing(false);

    model.setBusy(doc(), true);
    try {
        breakConnections(project, {clip});
        ADD_FAILURE() << "a busy model blocks the break";
    } catch (const CommandFailed& failed) {
        EXPECT_TRUE(std::ranges::any_of(failed.getMessages(), [](const FailureMessage& message) {
            return &message.getDefinition() == &SteelElementFailures::SteelElementTaskNotFinished;
        }));
    }
    EXPECT_TRUE(project.contains(clip));
    model.setBusy(doc(), false);
}

TEST_F(ConnectionBreak, AListStopsAtTheFirstIdThatIsNoConnection) {
    const ElementId second = project.edit(
        "Second", [&] { return StructuralConnectionHandler::createGenericConnection(doc(), {beam})->getId(); });
    EXPECT_FALSE(breakConnections(project, {clip, column, second}));
    EXPECT_FALSE(project.contains(clip));
    EXPECT_TRUE(project.contains(second));
    EXPECT_TRUE(breakConnections(project, {}));
    // A generic connection is no part of the model: its break fails, and says so.
    EXPECT_FALSE(breakConnections(project, {second}));
}

// Before any break: a part joins another connection, and leaves it, by its pick.
TEST_F(ConnectionBreak, APartJoinsAndLeavesAConnectionByItsPick) {
    const ElementId other = placeGenericConnection(project, {column});
    const Pick plate = *SubelementHelper::createHelper(doc().require(clip))->getSubelementPick(kPlate);
    addConnectionMembers(project, other, Arr<Pick>{plate});
    EXPECT_EQ(members(other), (Arr<InputMemberId>{whole(column), InputMemberId(clip, kPlate)}));
    EXPECT_TRUE(refuses<ArgumentException>([&] { addConnectionMembers(project, other, Arr<Pick>{plate}); }, "picks"));

    removeConnectionMembers(project, other, Arr<Pick>{plate});
    EXPECT_EQ(members(other), Arr<InputMemberId>{whole(column)});
    EXPECT_TRUE(
        refuses<ArgumentException>([&] { removeConnectionMembers(project, other, Arr<Pick>{plate}); }, "picks"));
    project.undo();
    EXPECT_EQ(members(other), (Arr<InputMemberId>{whole(column), InputMemberId(clip, kPlate)}));
}

// By its element a part goes with every other member of that element; by the member, only the member that is equal.
TEST_F(ConnectionBreak, AConnectionLetsGoOfAPartByItsElementOrByTheMemberAndRefusesWhatIsNoMember) {
    const ElementId other = placeGenericConnection(project, {column, beam});
    const Pick plate = *SubelementHelper::createHelper(doc().require(clip))->getSubelementPick(kPlate);
    addConnectionMembers(project, other, Arr<Pick>{plate});
    const Arr<InputMemberId> all{whole(column), whole(beam), InputMemberId(clip, kPlate)};
    ASSERT_EQ(members(other), all);
    const auto remove = [&](const auto& ids) {
        project.edit("Remove", [&] { doc().require<StructuralConnectionHandler>(other).removeElementIds(ids); });
    };

    EXPECT_TRUE(refuses<ArgumentException>([&] { remove(Arr<InputMemberId>{whole(clip)}); }, "not permitted"));
    remove(Arr<InputMemberId>{InputMemberId(clip, kPlate)});
    EXPECT_EQ(members(other), (Arr<InputMemberId>{whole(column), whole(beam)}));
    project.undo();
    ASSERT_EQ(members(other), all);
    remove(Arr<ElementId>{clip});
    EXPECT_EQ(members(other), (Arr<InputMemberId>{whole(column), whole(beam)}));
    EXPECT_TRUE(refuses<ArgumentException>([&] { remove(Arr<ElementId>{clip}); }, "not permitted"));
}

}  // namespace
}  // namespace trabeon
