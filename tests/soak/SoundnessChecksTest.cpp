// The checks that random editing runs after every commit find what they look for.
#include "addins/steel_model/SteelModel.h"
#include "analytical/autofix/AnalyticalAutofixTracker.h"
#include "analytical/cells/AnalyticalColumnCell.h"
#include "analytical/cells/AnalyticalFramingCell.h"
#include "analytical/chains/AnalyticalChain.h"
#include "analytical/hubs/Hub.h"
#include "analytical/tracking/AnalyticalTrackUtil.h"
#include "app/Analysis.h"
#include "app/Building.h"
#include "app/Datums.h"
#include "app/Families.h"
#include "app/Members.h"
#include "app/Settings.h"
#include "database/Transaction.h"
#include "database/ids/ParamId.h"
#include "families/instances/FamilyInstance.h"
#include "soak/SoundnessChecks.h"
#include "steel/SteelElementCell.h"
#include "support/DetailedConnections.h"
#include "support/ModelTest.h"
#include "support/SteelFrame.h"

namespace trabeon {
namespace {

/// A temporary element that names two others and goes with neither: one by a field that a file would hold, one by a
/// field that only undo and copies keep.
class NamingMark : public Element {
public:
    static const PersistentClass<NamingMark, Element> kClass;

    NamingMark() = default;
    NamingMark(ADocument& doc, ElementId named, ElementId kept) : Element(doc), m_named(named), m_kept(kept) {}

    bool isSaved() const override { return false; }

private:
    ElementId m_named;
    ElementId m_kept;
};

const PersistentClass<NamingMark, Element> NamingMark::kClass{
    "SoakNamingMark", {field("m_named", &NamingMark::m_named), unsavedField(&NamingMark::m_kept)}};

TEST(StoredIdCheck, FindsWhatATemporaryElementNamesThatIsGoneByEitherField) {
    ADocument doc;
    const auto add = [&] {
        Transaction transaction(doc, "Add");
        const ElementId id = doc.addElement(std::make_unique<Element>()).getId();
        transaction.commit();
        return id;
    };
    const ElementId named = add();
    const ElementId kept = add();
    const ElementId markId = doc.addTemporaryElement(std::make_unique<NamingMark>(doc, named, kept)).getId();
    StoredIdCheck check;
    EXPECT_TRUE(check.danglingIds(doc).empty());

    for (const ElementId gone : {named, kept}) {
        Transaction transaction(doc, "Delete");
        doc.deleteElementAndChildren(gone);
        transaction.commit();
    }
    ASSERT_TRUE(doc.isElementValid(markId));
    const Map<ElementId, AString> formerClasses{{named, "Element"}, {kept, "Element"}};
    const Arr<AString> found = check.danglingIds(doc, formerClasses);
    const AString mark = formatString("the temporary SoakNamingMark %d", markId.value());
    EXPECT_EQ(found, (Arr<AString>{formatString("%s.m_named names %d, which is gone (Element)", mark, named.value()),
                                   formatString("%s holds %d, which is gone (Element)", mark, kept.value())}));
}

/// With the steel fabrication model installed, and the beam fabricated.
class SteelLinkCheck : public ProviderFirst, public ModelTest {
protected:
    SteelLinkCheck() {
        model.install();
        project.set(frame.beam, ParamId::structuralMaterial, addMaterial(project, "M"));
        Arr<ElementId> ids{frame.beam};
        project.edit("Fabricate", [&] { SteelElementCell::addFabricationInformationForBrelmElements(&doc(), ids); });
    }

    steel_model::SteelModel model;
    const SteelFrame frame{project, 10};
};

// The object names only the beam, which names it back: what is wrong is seen from the column that carries it too.
TEST_F(SteelLinkCheck, FindsAnElementThatCarriesTheObjectOfAnother) {
    EXPECT_EQ(steelObjectDifferences(doc()), Arr<AString>{});
    const GUIDvalue guid = SteelElementCell::getExternalId(&doc(), frame.beam);
    ASSERT_TRUE(guid.isValid());
    expectDebugWarning("Incorrect association between Blm - KX elements");
    project.edit("Link", [&] { SteelElementCell::addToElement(&doc().require(frame.column), guid, false); });
    EXPECT_EQ(steelObjectDifferences(doc()),
              Arr<AString>{formatString("element %d, a FamilyInstance, is linked to the steel object %s, which shows "
                                        "element %d",
                                        frame.column.value(), guid.asAString(), frame.beam.value())});
}

using AnalyticalMemberCheck = ModelTest;

// The beam is made to name the column's model: the beam's own model is then the model of nothing, and the column's
// model has a second member that it does not name. It is looked at before the regeneration, which would mend it, and
// then rolled back.
TEST_F(AnalyticalMemberCheck, FindsAModelThatItsMemberDoesNotNameAndAMemberNamingAnotherModel) {
    const SteelFrame frame{project, 10};
    const ElementId beamModel = project.get(frame.beam).getAnalyticalModelId();
    const ElementId columnModel = project.get(frame.column).getAnalyticalModelId();
    ASSERT_TRUE(beamModel.isValid() && columnModel.isValid());
    EXPECT_EQ(analyticalMemberDifferences(doc()), Arr<AString>{});

    Transaction transaction(doc(), "Name another model");
    doc().require<FamilyInstance>(frame.beam).getFamInstUserDataForWrite()->setAnalyticalModelId(columnModel);
    EXPECT_EQ(
        analyticalMemberDifferences(doc()),
        (Arr<AString>{formatString("the analytical model %d names the member FamilyInstance %d, whose model is %d",
                                   beamModel.value(), frame.beam.value(), columnModel.value()),
                      formatString("FamilyInstance %d names as its analytical model %d, whose member is %d",
                                   frame.beam.value(), columnModel.value(), frame.column.value())}));
}

using NodelessEndCheck = ModelTest;

// Two beams that meet at a node, and then at none: the node lets go of them by hand in a transaction of its own, which
// leaves the beams as they are and so does not join them again.
TEST_F(NodelessEndCheck, FindsEndsThatMeetAtNoNode) {
    addLevel(project, "Floor", 12);
    const ElementId type = addRectangularType(project, MemberKind::Framing, 1, 1);
    const ElementId first = placeBeam(project, type, {0, 0, 12}, {10, 0, 12});
    const ElementId second = placeBeam(project, type, {10, 0.004, 12}, {10, 10, 12});
    EXPECT_EQ(nodelessEndDifferences(doc()), Arr<AString>{});
    const Arr<Hub*> hubs = doc().getAll<Hub>();
    ASSERT_EQ(hubs.size(), 1u);
    {
        Transaction transaction(doc(), "Let go of the ends");
        const ConnectorManager& ports = *hubs[0]->getConnectorManager();
        for (int index = 0; index < ports.numConnectors(); ++index) {
            for (const ConnectorRef& end : ports.getConnector(index)->getConnections()) {
                ConnectorManager::disconnect(doc(), ports.getConnector(index)->getRef(), end);
            }
        }
        transaction.commit();
    }
    const ElementId firstModel = project.get(first).getAnalyticalModelId();
    const ElementId secondModel = project.get(second).getAnalyticalModelId();
    EXPECT_EQ(nodelessEndDifferences(doc()),
              Arr<AString>{formatString("end 1 of %d and end 0 of %d stand 0.004 apart and neither is at a node",
                                        firstModel.value(), secondModel.value())});
}

// A beam under a deck, which it follows in height; the tracker's records of the two name each other.
class LeaderRecordCheck : public ModelTest {
protected:
    LeaderRecordCheck() { setAutofix(project, girder, true); }

    /// Edits the tracker's records by hand, in a transaction of its own.
    void editRecords(const std::function<void()>& editing) {
        Transaction transaction(doc(), "Forget");
        AnalyticalTrackUtil::getAnalyticalAutofixTracker(doc())->getAutofixMapFW(true);
        editing();
        transaction.commit();
    }
    AnalyticalLeaderData& recordFW(ElementId id) {
        return *AnalyticalTrackUtil::getAnalyticalAutofixTracker(doc())->getAnalyticalLeaderDataFW(id);
    }

    const ElementId ground = addLevel(project, "Ground", 0);
    const ElementId deck = placeFloor(project, addFloorType(project, "Slab", 1), {0, 0, 10.3}, {10, 10, 10.3});
    const ElementId girder =
        placeBeam(project, addRectangularType(project, MemberKind::Framing, 1, 1), {2, 5, 10}, {8, 5, 10});
    const ElementId deckModel = project.get(deck).getAnalyticalModelId();
    const ElementId girderModel = project.get(girder).getAnalyticalModelId();
};

// Taken by hand out of the deck's followers, and then instead the deck out of the beam's leaders, the side that still
// names the other is found.
TEST_F(LeaderRecordCheck, FindsRecordsThatDoNotNameEachOther) {
    ASSERT_EQ(AnalyticalFramingCell::getFramingCell(&project.get(girder))->getLeaderZ(), deckModel);
    EXPECT_EQ(leaderRecordDifferences(doc()), Arr<AString>{});
    editRecords([&] { recordFW(deckModel).removeFollower(false, girderModel); });
    EXPECT_EQ(leaderRecordDifferences(doc()),
              Arr<AString>{formatString("%d follows %d in height, which does not name it among its followers",
                                        girderModel.value(), deckModel.value())});
    editRecords([&] {
        recordFW(deckModel).addFollower(false, girderModel);
        recordFW(girderModel).removeLeader(false, deckModel);
    });
    EXPECT_EQ(leaderRecordDifferences(doc()),
              Arr<AString>{formatString("%d leads %d in height, which does not name it among its leaders",
                                        deckModel.value(), girderModel.value())});
}

// With the deck taken by hand out of its leaders and the beam out of the deck's followers, the beam still follows the
// deck.
TEST_F(LeaderRecordCheck, FindsALeaderFollowedThatTheTrackerDoesNotGive) {
    ASSERT_EQ(AnalyticalFramingCell::getFramingCell(&project.get(girder))->getLeaderZ(), deckModel);
    EXPECT_EQ(followedLeaderDifferences(doc()), Arr<AString>{});
    editRecords([&] {
        recordFW(deckModel).removeFollower(false, girderModel);
        recordFW(girderModel).removeLeader(false, deckModel);
    });
    EXPECT_EQ(leaderRecordDifferences(doc()), Arr<AString>{});
    EXPECT_EQ(followedLeaderDifferences(doc()),
              Arr<AString>{formatString("%d follows %d in height, which is not among its leaders in the tracker",
                                        girderModel.value(), deckModel.value())});
}

// A column under a beam follows it at its top. Moved into an option that is not primary, the column is out of every
// update: the beam's next update no longer finds it and takes it out of the records, but the column's own autofix does
// not run, and its cell keeps the beam until the column is back.
class FollowedLeaderCheck : public ModelTest {};

TEST_F(FollowedLeaderCheck, PassesOverAMemberInAnOptionThatIsNotPrimary) {
    addLevel(project, "Ground", 0);
    const ElementId girder =
        placeBeam(project, addRectangularType(project, MemberKind::Framing, 1, 1), {0, 0, 10}, {20, 0, 10});
    const ElementId post = placeColumn(project, addRectangularType(project, MemberKind::Column, 1, 1), {10, 0, 0}, 10);
    const ElementId girderModel = project.get(girder).getAnalyticalModelId();
    const ElementId postModel = project.get(post).getAnalyticalModelId();
    const auto topLeader = [&] {
        return dynamic_cast<const AnalyticalColumnCell&>(*AnalyticalCell::getCell(&project.get(post))).getTopLeader();
    };
    const auto recordedLeaders = [&] {
        const AnalyticalLeaderData* record =
            AnalyticalTrackUtil::getAnalyticalAutofixTracker(doc())->getAnalyticalLeaderData(postModel);
        return record ? IdSet(record->getLeaders(false).begin(), record->getLeaders(false).end()) : IdSet{};
    };
    ASSERT_EQ(topLeader(), girderModel);
    ASSERT_EQ(recordedLeaders(), IdSet{girderModel});

    project.edit("Design option", [&] { moveToDesignOption(project, {post}, addDesignOption(project, "Other")); });
    project.move(girder, {0, 0, 0.1});
    ASSERT_EQ(topLeader(), girderModel);
    ASSERT_EQ(recordedLeaders(), IdSet{});
    EXPECT_EQ(followedLeaderDifferences(doc()), Arr<AString>{});

    // Back in the main model, the column is found again by the update.
    moveToDesignOption(project, {post}, ElementId());
    EXPECT_EQ(topLeader(), girderModel);
    EXPECT_EQ(recordedLeaders(), IdSet{girderModel});
    EXPECT_EQ(followedLeaderDifferences(doc()), Arr<AString>{});

    // There, the same disagreement is found.
    Transaction transaction(doc(), "Forget");
    AnalyticalAutofixTracker& tracker = *AnalyticalTrackUtil::getAnalyticalAutofixTracker(doc());
    tracker.getAutofixMapFW(true);
    tracker.getAnalyticalLeaderDataFW(postModel)->removeLeader(false, girderModel);
    tracker.getAnalyticalLeaderDataFW(girderModel)->removeFollower(false, postModel);
    transaction.commit();
    EXPECT_EQ(followedLeaderDifferences(doc()),
              Arr<AString>{formatString("%d follows %d in height, which is not among its leaders in the tracker",
                                        postModel.value(), girderModel.value())});
}

// Two columns stacked a little apart chain behind the lower one, which both record as the chain's leader. Taken by hand
// out of the map of each member's chain, the upper one is found twice over: its record and the chain name a chain
// that the map does not file it under.
class ChainRecordCheck : public ModelTest {};

TEST_F(ChainRecordCheck, FindsAMemberThatTheMapDoesNotFileUnderItsChain) {
    const ElementId columnType = addRectangularType(project, MemberKind::Column, 1, 1);
    placeColumn(project, columnType, {0, 0, 0}, 10);
    const ElementId upper = placeColumn(project, columnType, {0.3, 0, 10}, 20);
    const ElementId upperModel = project.get(upper).getAnalyticalModelId();
    AnalyticalAutofixTracker& tracker = *AnalyticalTrackUtil::getAnalyticalAutofixTracker(doc());
    const int chainId = tracker.getChainId(upperModel);
    ASSERT_NE(chainId, -1);
    ASSERT_EQ(tracker.getChain(chainId)->getMemberIds().size(), 2u);
    EXPECT_EQ(chainRecordDifferences(doc()), Arr<AString>{});
    {
        Transaction transaction(doc(), "Forget");
        tracker.removeElementFromChainIdMap(upperModel);
        transaction.commit();
    }
    EXPECT_EQ(
        chainRecordDifferences(doc()),
        (Arr<AString>{
            formatString("%d records chain %d, which the tracker does not hold it in", upperModel.value(), chainId),
            formatString("%d is a member of chain %d, which the map files under -1", upperModel.value(), chainId)}));
}

// The lower column goes into a secondary option, and the upper one moves away: the stack is gone, but the column, out
// of every update, keeps its record of it. That is no fault while it is in the option, nor once it is back, where it
// lets go of the record. A record that the map does not hold in the main model is still found (above).
TEST_F(ChainRecordCheck, LeavesAMemberInASecondaryOptionItsRecordUntilItComesBack) {
    // A column's cell sees its chain change on an ordinary rerun too, and says so.
    allowDebugWarning("Chain has changed, but chain status reflects NO CHANGE");
    const ElementId columnType = addRectangularType(project, MemberKind::Column, 1, 1);
    const ElementId lower = placeColumn(project, columnType, {0, 0, 0}, 10);
    const ElementId upper = placeColumn(project, columnType, {0.3, 0, 10}, 20);
    const ElementId lowerModel = project.get(lower).getAnalyticalModelId();
    const AnalyticalAutofixTracker& tracker = *AnalyticalTrackUtil::getAnalyticalAutofixTracker(doc());
    ASSERT_NE(tracker.getChainId(lowerModel), -1);
    project.edit("Design option", [&] { moveToDesignOption(project, {lower}, addDesignOption(project, "Other")); });
    project.move(upper, {20, 0, 0});
    ASSERT_EQ(tracker.getChainId(lowerModel), -1);
    ASSERT_NE(AnalyticalCell::getCell(&project.get(lowerModel))->getChainRef(), nullptr);
    EXPECT_EQ(chainRecordDifferences(doc()), Arr<AString>{});
    moveToDesignOption(project, {lower}, kInvalidId);
    EXPECT_EQ(AnalyticalCell::getCell(&project.get(lowerModel))->getChainRef(), nullptr);
    EXPECT_EQ(chainRecordDifferences(doc()), Arr<AString>{});
}

}  // namespace
}  // namespace trabeon
