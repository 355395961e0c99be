#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <functional>

#include "addins/steel_model/SteelModel.h"
#include "analysis/AnalyticalModel.h"
#include "analytical/hubs/Hub.h"
#include "analytical/hubs/HubsTracker.h"
#include "analytical/octree/AnalyticalOctreeTracker.h"
#include "analytical/reactions/StructuralElemSetTracking.h"
#include "analytical/tracking/AnalyticalSetTracker.h"
#include "analytical/tracking/AnalyticalTrackUtil.h"
#include "app/Analysis.h"
#include "app/AnalyticalChecks.h"
#include "app/BeamSystems.h"
#include "app/Building.h"
#include "app/ColumnSchedules.h"
#include "app/CopyMonitor.h"
#include "app/Datums.h"
#include "app/Families.h"
#include "app/Selecting.h"
#include "app/Settings.h"
#include "app/Splitting.h"
#include "app/SteelConnections.h"
#include "app/Supports.h"
#include "app/Trusses.h"
#include "app/Views.h"
#include "app/Worksharing.h"
#include "column_schedule/DBViewGraphSchedColumn.h"
#include "connections/StructuralConnectionHandler.h"
#include "connections/StructuralConnectionHandlerTypeTracking.h"
#include "connections/StructuralConnectionStyleInfo.h"
#include "copy_monitor/CopyWatchModeMgr.h"
#include "database/events/DocumentEvents.h"
#include "database/failures/HostFailures.h"
#include "database/files/FileSystem.h"
#include "database/files/StoredDocument.h"
#include "database/ids/CategoryId.h"
#include "database/ids/ParamId.h"
#include "database/index/ElementTable.h"
#include "database/records/CentralModelInfo.h"
#include "database/records/SteelModelInfo.h"
#include "database/records/Worksharing.h"
#include "database/regeneration/Regenerator.h"
#include "database/regeneration/engine/DependencyIndex.h"
#include "database/transactions/UndoMgr.h"
#include "essentials/connectors/Connector.h"
#include "essentials/copywatch/CopyWatchProperties.h"
#include "essentials/links/BlmLink.h"
#include "essentials/steel/ISteelElement.h"
#include "essentials/views/DBViewPlan.h"
#include "essentials/views/GView.h"
#include "families/definition/StockFamilies.h"
#include "families/instances/FamilyInstance.h"
#include "foundation/Cloning.h"
#include "foundation/Events.h"
#include "foundation/FaultInjection.h"
#include "framing/BeamAnnotationsInfo.h"
#include "geometry/curves/GLine.h"
#include "grids/tracker/GCSTracker.h"
#include "module/TrabeonFailures.h"
#include "steel/SteelElementCell.h"
#include "support/DetailedConnections.h"
#include "support/DocumentSnapshot.h"
#include "support/FailingSteps.h"
#include "support/ModelTest.h"
#include "support/SteelFrame.h"
#include "support/TestCentral.h"

namespace trabeon {
namespace {

/// The elements that the two projects do not hold alike, by id and class.
Arr<AString> differences(const Project& a, const Project& b) {
    const ElementStates ours = getElementStates(a.document());
    const ElementStates theirs = getElementStates(b.document());
    Arr<AString> found;
    const auto differs = [&](const Project& project, ElementId id) {
        found.push_back(std::to_string(id.value()) + " " + project.get(id).getRuntimeClass().name());
    };
    for (const auto& [id, state] : ours) {
        if (const auto other = theirs.find(id); other == theirs.end() || other->second != state) {
            differs(a, id);
        }
    }
    for (const auto& [id, state] : theirs) {
        if (!ours.contains(id)) {
            differs(b, id);
        }
    }
    return found;
}

/// The connections that only one side holds, as "owner:connector -> owner:connector".
Arr<AString> connectionsNotReturned(const ADocument& doc) {
    Arr<AString> found;
    for (const ElementId id : doc.getAllElementIds()) {
        const ConnectorManager* connectors = doc.require(id).getConnectorManager();
        for (int index = 0; connectors && index < connectors->numConnectors(); ++index) {
            const Connector& connector = *connectors->getConnector(index);
            for (const ConnectorRef& partner : connector.getConnections()) {
                const Connector* other = ConnectorManager::find(doc, partner);
                const Arr<ConnectorRef> back = other ? other->getConnections() : Arr<ConnectorRef>{};
                if (std::ranges::find(back, connector.getRef()) == back.end()) {
                    found.push_back(
                        formatString("%d:%d -> %d:%d", id.value(), index, partner.ownerId.value(), partner.index));
                }
            }
        }
    }
    return found;
}

// The steel frame of one column and one beam, shared through a central model, and two users who each work in a local
// copy of their own.
class CentralModelTest : public ModelTest, protected SteelFrame {
protected:
    CentralModelTest() : SteelFrame(project, 10) { waive(Check::undoAndRedo, "synchronising clears the undo list"); }

    static void expectAlike(const Project& a, const Project& b) { EXPECT_EQ(differences(a, b), Arr<AString>{}); }
    /// The beam of the project whose middle is there.
    static ElementId beamAround(const Project& project, double x, double y) {
        for (const ElementId id : project.document().getIdsOfCategory(CategoryId::structuralFraming)) {
            const XYZ middle = project.get(id).getBoundingBox().center();
            if (project.get(id).getTypeId().isValid() && std::abs(middle.x - x) < 0.1 && std::abs(middle.y - y) < 0.1) {
                return id;
            }
        }
        return kInvalidId;
    }
    /// A column that both copies know, and its analytical model.
    std::pair<ElementId, ElementId> sharedColumnAndModel() {
        const ElementId placed = placeColumn(first, columnType, {40, 32, 0}, 12);
        synchroniseBoth();
        const ElementId model = first.get(placed).getAnalyticalModelId();
        EXPECT_TRUE(model.isValid());
        return {placed, model};
    }
    static bool inOctree(const Project& copy, ElementId model) {
        const AnalyticalOctreeTracker* octree = AnalyticalTrackUtil::getAnalyticalOctreeTracker(copy.document());
        EXPECT_NE(octree, nullptr) << "the copy keeps no octree";
        return octree && octree->isElementInOctree(model);
    }
    /// The model is neither in the copy nor in its octree.
    static void expectGone(const Project& copy, ElementId model) {
        EXPECT_FALSE(copy.contains(model));
        EXPECT_FALSE(inOctree(copy, model));
    }
    /// Each copy takes in what the other did.
    void synchroniseBoth() {
        synchronise(first);
        synchronise(second);
        synchronise(first);
    }
    /// Synchronises the first copy with its first regeneration step failing, then its second, and so on, until it
    /// meets no more steps than the one set to fail and goes through; `afterFailure` checks each failed one.
    void synchroniseFailingEachStep(const std::function<void(int failing)>& afterFailure) {
        failEachRegenerationStepInTurn<InternalException>([&] { synchronise(first); },
                                                          [&](int failing, bool wentThrough) {
                                                              if (!wentThrough) {
                                                                  afterFailure(failing);
                                                              }
                                                          });
    }
    /// The central gives the id of a view that the first user adds to a beam of the second user, who also moves the
    /// frame's beam, so that the controls of the first user's selection are computed again in the merge. The view is
    /// active and the frame's beam selected in the first copy; answers the view.
    ElementId activeViewWhoseIdTheCentralGivesAway() {
        placeBeam(second, beamType, {0, 5, 10}, {10, 5, 10});
        checkOut(second, {beam});
        second.move(beam, {0, 1, 0});
        synchronise(second);
        const ElementId plan = addPlan(first, top);
        EXPECT_TRUE(second.contains(plan));
        activateView(first, plan);
        select(first, beam);
        return plan;
    }

    /// A truss of the stock family in the project along y = 40 on "Top", whose top chord the user has deleted;
    /// `placed` runs between placing it and deleting the chord.
    ElementId placeTrussWithoutTopChord(Project& in, const std::function<void()>& placed = {}) const {
        const ElementId chords = addRectangularType(in, MemberKind::Framing, 0.5, 1);
        const ElementId webs = addRectangularType(in, MemberKind::Framing, 0.5, 0.5);
        const ElementId trussType = addType(in, postTrussFamily(), "Standard",
                                            {{"Top Chord Framing Type", chords},
                                             {"Bottom Chord Framing Type", chords},
                                             {"Vertical Web Framing Type", webs},
                                             {"Diagonal Web Framing Type", webs}});
        const ElementId truss = placeTruss(in, trussType, top, {0, 40, 10}, {20, 40, 10});
        if (placed) {
            placed();
        }
        const Arr<ElementId> members = getTrussMembers(in, truss);
        const auto topChord = std::ranges::find_if(
            members, [&](ElementId member) { return getTrussMemberInfo(in, member).kind == ElementTypeKey::TopChord; });
        EXPECT_NE(topChord, members.end());
        if (topChord != members.end()) {
            in.remove(*topChord);
        }
        EXPECT_EQ(getTrussMembers(in, truss).size(), members.size() - 1);
        return truss;
    }

    const TestCentral central{project, "Tower"};
    Project first = createLocalCopy(central);
    Project second = createLocalCopy(central);
};

TEST_F(CentralModelTest, TheCentralTakesTheWorkOfACopyAsTheCopyWorkedItOut) {
    // The nodes of the new beam have followed it once, in the copy. Taken in by the central, which knows nothing new
    // of its own, the beam and its nodes are not worked out a second time: the nodes have not followed a move again,
    // and nothing comes back into the copy.
    placeBeam(first, beamType, {20, 0, 10}, {20, 20, 10});
    const DocumentSnapshot worked(first.document());
    synchronise(first);
    EXPECT_TRUE(worked.matches(first.document()));
    EXPECT_TRUE(worked.matches(createLocalCopy(central).document()));
}

TEST_F(CentralModelTest, AChordThatTheUserDeletedInATrussOfHisOwnStaysDeletedInTheCentralAndTheOtherCopy) {
    // A truss made since the last synchronisation is new to the central and to the other copy. Its top chord, deleted
    // by the user, is still wanted by the truss; worked out as a new truss it would be made again.
    const ElementId truss = placeTrussWithoutTopChord(first);
    const Arr<ElementId> members = getTrussMembers(first, truss);
    synchronise(first);
    EXPECT_EQ(getTrussMembers(first, truss), members);
    EXPECT_EQ(getTrussMembers(createLocalCopy(central), truss), members);
    // The other user has placed a beam meanwhile, so that the trackers of his copy stay with his changes and hear of
    // all that comes.
    placeBeam(second, beamType, {20, 0, 10}, {20, 20, 10});
    synchronise(second);
    EXPECT_EQ(getTrussMembers(second, truss), members);
    // The first user, who has changed nothing since, takes in the central as it stands.
    synchronise(first);
    EXPECT_TRUE(DocumentSnapshot(first.document()).matches(second.document()));
}

TEST_F(CentralModelTest, AChordThatTheUserDeletesInASharedTrussStaysDeletedWhenTheWorkOfAnotherComesIn) {
    // The truss that the copy changed is worked out with what comes in only where it depends on that: its chord step,
    // run again, would make the deleted chord anew.
    const ElementId truss = placeTrussWithoutTopChord(first, [&] { synchronise(first); });
    const Arr<ElementId> members = getTrussMembers(first, truss);
    placeBeam(second, beamType, {20, 0, 10}, {20, 20, 10});
    synchronise(second);
    synchronise(first);
    EXPECT_EQ(getTrussMembers(first, truss), members);
    synchronise(second);
    EXPECT_EQ(getTrussMembers(second, truss), members);
}

TEST_F(CentralModelTest, WhatACopyChangedFollowsWhatAnotherChangedUnderIt) {
    // The first user swings the beam's far end about, which he has checked out; the second raises the level that the
    // beam and the column's top stand on. The beam that the first copy keeps is worked out again with the level that
    // comes in.
    checkOut(first, {beam});
    moveEnd(first, beam, 1, {20, 5, 10});
    second.set(top, ParamId::levelElevation, 12.0);
    synchronise(second);
    synchronise(first);
    synchronise(second);
    for (const Project* project : {&first, &second}) {
        const auto [start, end] = project->get<FamilyInstance>(beam).getEnds();
        EXPECT_TRUE(vecAlmostEqual(start, {0, 0, 12}));
        EXPECT_TRUE(vecAlmostEqual(end, {20, 5, 12}));
    }
    expectAlike(first, second);
}

// A copy that has changed something of its own takes in what another made as that one worked it out: each new
// element depends on what it depended on where it was made, so that it follows what changes around it later.
TEST_F(CentralModelTest, WhatArrivesInACopyDependsOnWhatItDependedOnWhereItWasMade) {
    const Arr<ElementId> before = first.document().getAllElementIds();
    placeBeam(first, beamType, {20, 0, 10}, {20, 20, 10});
    placeTrussWithoutTopChord(first);
    synchronise(first);
    placeBeam(second, beamType, {40, 0, 10}, {40, 20, 10});
    synchronise(second);
    const DependencyIndex::Contents made = first.document().getRegenerator().getDependencyIndex().getContents();
    const DependencyIndex::Contents arrived = second.document().getRegenerator().getDependencyIndex().getContents();
    int compared = 0;
    for (const ElementId id : first.document().getAllElementIds()) {
        if (std::ranges::find(before, id) != before.end() || ElementTable::isTemporaryId(id) ||
            !made.records.contains(id)) {
            continue;
        }
        ++compared;
        ASSERT_TRUE(arrived.records.contains(id)) << id.value();
        EXPECT_TRUE(arrived.records.at(id) == made.records.at(id)) << id.value();
    }
    EXPECT_GT(compared, 0);
}

// The schedule that the first user changes watches all columns. The column that the second user places comes to the
// first as the second worked it out, and the schedule kept with the first user's change still takes it in.
TEST_F(CentralModelTest, AScheduleThatACopyChangedTakesInAColumnThatAnotherPlaced) {
    addGrid(first, "1", {0, -10, 0}, {0, 40, 0});
    addGrid(first, "2", {20, -10, 0}, {20, 40, 0});
    addGrid(first, "A", {-10, 0, 0}, {30, 0, 0});
    const ElementId schedule = addColumnSchedule(first);
    synchronise(first);
    synchronise(second);
    checkOut(first, {schedule});
    setScheduleHiddenLevels(first, schedule, IdSet{ground});
    const ElementId placed = placeColumn(second, columnType, {20, 0, 0}, 10);
    synchronise(second);
    synchronise(first);
    const auto shows = [&](Project& copy, ElementId id) {
        Trf trf;
        return copy.get<DBViewGraphSchedColumn>(schedule).getElementSpecificTrf(id, trf) == Err::Ok;
    };
    EXPECT_TRUE(shows(first, column));
    EXPECT_TRUE(shows(first, placed));
    EXPECT_EQ(first.parameter(schedule, ParamId::scheduleSquareCount).asInteger(), 2);
    EXPECT_EQ(first.get<DBViewGraphSchedColumn>(schedule).getHiddenLevelIds(), IdSet{ground});
}

// The schedule watches all levels, as a class. Kept with the first user's change of it, it still hears of a level that
// the second user adds and of one that he moves, as it would of the same edit in the first copy.
TEST_F(CentralModelTest, AScheduleThatACopyChangedHearsOfTheLevelsThatAnotherAddsOrMoves) {
    const ElementId schedule = addColumnSchedule(first);
    synchronise(first);
    synchronise(second);
    const auto levelsShown = [&](const Project& copy) {
        return copy.get<DBViewGraphSchedColumn>(schedule).getVisLevelIds();
    };
    ASSERT_EQ(levelsShown(first), (Arr<ElementId>{ground, top}));
    ElementId mezzanine;
    struct Case {
        const char* what;
        std::function<void()> change;
        std::function<Arr<ElementId>()> shown;
    };
    const Case cases[] = {
        {"added", [&] { mezzanine = addLevel(second, "Mezzanine", 5); },
         [&] {
             return Arr<ElementId>{ground, mezzanine, top};
         }},
        {"moved", [&] { second.set(mezzanine, ParamId::levelElevation, 15.0); },
         [&] {
             return Arr<ElementId>{ground, top, mezzanine};
         }},
    };
    int perRow = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        checkOut(first, {schedule});
        first.set(schedule, ParamId::scheduleColumnsPerRow, ++perRow);
        c.change();
        synchronise(second);
        synchronise(first);
        EXPECT_EQ(levelsShown(first), c.shown());
        EXPECT_EQ(levelsShown(createLocalCopy(central)), c.shown());
        synchronise(second);
        expectAlike(first, second);
    }
}

TEST_F(CentralModelTest, TheBeamsOfASystemThatACopyDroppedStayInTheCentralWithTheirModels) {
    // The first user drops a beam system that the central has; its beams stay, no longer the system's. The central
    // deletes the system as the copy has the beams, not as it had them itself: the beams and their analytical models
    // stay there too, as they are in the copy.
    OwnerArr<GCurve> sides;
    const XYZ corners[] = {{30, 0, 10}, {50, 0, 10}, {50, 12, 10}, {30, 12, 10}};
    Arr<const GCurve*> profile;
    for (std::size_t i = 0; i < 4; ++i) {
        sides.push_back(std::make_unique<GLine>(corners[i], corners[(i + 1) % 4]));
        profile.push_back(sides.back().get());
    }
    addPlan(first, top);
    const ElementId system = createBeamSystem(first, top, profile, XYZ{0, 1, 0});
    synchronise(first);
    dropBeamSystem(first, system);
    const DocumentSnapshot dropped(first.document());
    synchronise(first);
    EXPECT_TRUE(dropped.matches(first.document()));
    EXPECT_TRUE(dropped.matches(createLocalCopy(central).document()));
}

TEST_F(CentralModelTest, ASynchronisationThatFailsAnywhereLeavesBothAsTheyWere) {
    // A failure at any step, callback or observer of the synchronisation, in the copy or in the central, leaves the
    // central's file and the copy untouched, and the synchronisation that goes through gives the central the copy's
    // new wall on its foundation and beam, with their models, and nothing else.
    // The central that was read is closed as the synchronisation ends, whether it fails or not, and its closing cannot
    // be stopped: an observer that fails then is reported, and the synchronisation stands.
    allowDebugWarning("The observer ");
    placeBeam(first, beamType, {20, 0, 10}, {20, 20, 10});
    const ElementId wall = placeWall(first, addWallType(first, "Concrete", 1), {40, 0, 0}, {40, 20, 0}, 10);
    placeWallFoundation(first, addWallFoundationType(first, "Strip", 3, 1.5), wall);
    // The other user's work comes in with it.
    second.move(column, {1, 0, 0});
    synchronise(second);
    const AString centralBytes = readFile(central);
    const DocumentSnapshot before(first.document());
    const Arr<AString> steps = first.document().getUndoMgr().getUndoTexts();
    int failures = 0;
    for (int failing = 1; readFile(central) == centralBytes; ++failing) {
        int met = 0;
        const FaultHandler previous =
            setFaultHandler([&](FaultSite site) { return site != FaultSite::fileSystemCall && ++met == failing; });
        bool threw = false;
        try {
            synchronise(first);
        } catch (const InternalException&) {
            threw = true;
        }
        setFaultHandler(previous);
        if (threw) {
            ++failures;
            ASSERT_EQ(readFile(central), centralBytes) << "a failure at " << failing;
            ASSERT_TRUE(before.matches(first.document())) << "a failure at " << failing;
            ASSERT_EQ(first.document().getUndoMgr().getUndoTexts(), steps) << failing;
        }
    }
    EXPECT_GT(failures, 0);
    EXPECT_TRUE(DocumentSnapshot(createLocalCopy(central).document()).matches(first.document()));
}

TEST_F(CentralModelTest, TheWorkOfTwoCopiesMeetsInTheCentral) {
    EXPECT_NE(first.document().getGuid(), second.document().getGuid());
    EXPECT_EQ(BlmLinkSymbol::getCentralPath(first.document()).getModelName(), "Tower" + std::to_string(getpid()));

    const ElementId alongY = placeBeam(first, beamType, {0, 0, 10}, {0, 20, 10});
    first.move(beam, {0, 5, 0});
    synchronise(first);
    // The second copy adds a beam under the ids that the first has given to its own.
    const ElementId alongMinusX = placeBeam(second, beamType, {0, 0, 10}, {-20, 0, 10});
    ASSERT_EQ(alongMinusX, alongY);
    synchronise(second);

    EXPECT_NEAR(second.get(beam).getBoundingBox().center().y, 5, 1e-9);
    EXPECT_EQ(beamAround(second, 0, 10), alongY);
    const ElementId moved = beamAround(second, -10, 0);
    // It comes after all that either copy had made.
    EXPECT_GT(moved.value(), alongY.value());
    EXPECT_NE(moved, alongMinusX);

    synchronise(first);
    expectAlike(first, second);
    EXPECT_EQ(beamAround(first, -10, 0), moved);
    // The analytical model has all three beams on the column.
    for (const ElementId id : {beam, alongY, moved}) {
        EXPECT_TRUE(isSupported(first, id)) << id;
    }

    // The central is what both copies hold, and a copy made now starts from it.
    expectAlike(createLocalCopy(central), first);
    EXPECT_FALSE(first.canUndo());

    // A copy saved and opened again is still a copy of its central.
    const std::filesystem::path saved = central.path().string() + ".local";
    first.save(saved);
    continueWith(app.open(saved));
    std::filesystem::remove(saved);
    project.move(alongY, {1, 0, 0});
    synchronise(project);
    synchronise(second);
    EXPECT_NEAR(second.get(alongY).getBoundingBox().center().x, 1, 1e-9);
}

TEST_F(CentralModelTest, WhereBothChangedAnElementTheCopyThatCheckedItOutKeepsItsVersion) {
    struct Case {
        bool firstChecksOut;
        bool secondChecksOut;
        double expectedY;
    };
    // The first copy moves the beam by 5, the second by -3, and the first synchronises first.
    for (const Case& c : {Case{false, false, 5}, Case{true, false, 5}, Case{false, true, -3}}) {
        SCOPED_TRACE(testing::Message() << c.firstChecksOut << c.secondChecksOut);
        Project one = createLocalCopy(central);
        Project two = createLocalCopy(central);
        if (c.firstChecksOut) {
            checkOut(one, {beam});
        }
        if (c.secondChecksOut) {
            checkOut(two, {beam});
        }
        one.move(beam, {0, 5, 0});
        two.move(beam, {0, -3, 0});
        synchronise(one);
        synchronise(two);
        synchronise(one);
        EXPECT_NEAR(one.get(beam).getBoundingBox().center().y, c.expectedY, 1e-9);
        EXPECT_NEAR(two.get(beam).getBoundingBox().center().y, c.expectedY, 1e-9);
        // Back to where all started, for the next case.
        one.move(beam, {0, -c.expectedY, 0});
        synchronise(one);
    }
}

/// The ids of the elements of which the messages say that the copy's work on them gave way to another user's, by the
/// kind of message.
Map<AString, IdSet> overruled(const Arr<FailureMessage>& messages) {
    const Map<const FailureDefinition*, AString> kinds{
        {&WorksharingFailures::ChangedByOtherUser, "changed by both"},
        {&WorksharingFailures::DeletedByOtherUser, "deleted there"},
        {&WorksharingFailures::DeletedHereChangedByOtherUser, "deleted here"},
        {&WorksharingFailures::CheckedOutByOtherUser, "held there"},
    };
    Map<AString, IdSet> found;
    for (const FailureMessage& message : messages) {
        if (const auto kind = kinds.find(&message.getDefinition()); kind != kinds.end()) {
            EXPECT_TRUE(message.isWarning());
            found[kind->second].insert(ElementId(std::stoi(message.getMessageStrings().at(0))));
        }
    }
    return found;
}

/// The text of the message of that kind about the element; empty when there is none.
AString textAbout(const Arr<FailureMessage>& messages, const FailureDefinition& definition, ElementId id) {
    for (const FailureMessage& message : messages) {
        if (message.getDefinition() == definition && message.getMessageStrings().at(0) == std::to_string(id.value())) {
            return message.getText();
        }
    }
    return {};
}

// A copy may change what it has not checked out. When another user's change of the element reaches the central first,
// the central's version wins at the copy's next synchronisation; the user is told of each element whose change here
// was lost, and of none other.
TEST_F(CentralModelTest, ASynchronisationTellsOfEachChangeHereThatGaveWayToAnotherUsers) {
    checkOut(second, {beam});
    second.move(beam, {0, -3, 0});
    EXPECT_EQ(overruled(synchronise(second)), (Map<AString, IdSet>{}));
    first.move(beam, {0, 5, 0});
    first.move(column, {1, 0, 0});
    const Arr<FailureMessage> warnings = synchronise(first);

    EXPECT_NEAR(first.get(beam).getBoundingBox().center().y, -3, 1e-9);
    EXPECT_NEAR(first.get(column).getBoundingBox().center().x, 1, 1e-9);
    const Map<AString, IdSet> told = overruled(warnings);
    ASSERT_TRUE(told.contains("changed by both"));
    EXPECT_TRUE(told.at("changed by both").contains(beam));
    for (const auto& [kind, ids] : told) {
        EXPECT_FALSE(ids.contains(column)) << kind;
    }
    EXPECT_EQ(textAbout(warnings, WorksharingFailures::ChangedByOtherUser, beam),
              formatString("Element %d was changed here and by another user; the other user's change was kept.",
                           beam.value()));
    // The warnings are the synchronisation's, as those of any command.
    EXPECT_EQ(overruled(first.messages()), told);
    // Once the copy holds the central's version, nothing is lost any more.
    EXPECT_EQ(overruled(synchronise(first)), (Map<AString, IdSet>{}));
    synchronise(second);
    expectAlike(first, second);
}

// The element that the first user changes or deletes without having it checked out, and what the second user does to
// it and whether he still has it checked out when the first synchronises.
TEST_F(CentralModelTest, WhatACopyDidToAnElementThatGivesWayToAnotherUsersWorkIsReported) {
    struct Case {
        const char* name;
        bool firstDeletes;
        bool secondDeletes;
        bool secondStillHoldsIt;
        const char* told;
        const FailureDefinition* definition;
        const char* text;
    };
    for (const Case& c : {
             Case{"changed here, deleted there", false, true, false, "deleted there",
                  &WorksharingFailures::DeletedByOtherUser,
                  "Element %d was changed here and deleted by another user; the deletion was kept."},
             Case{"deleted here, changed there", true, false, false, "deleted here",
                  &WorksharingFailures::DeletedHereChangedByOtherUser,
                  "Element %d was deleted here and changed by another user; the other user's change was kept."},
             Case{"changed here, checked out there", false, false, true, "held there",
                  &WorksharingFailures::CheckedOutByOtherUser,
                  "Element %d is checked out by another user; what was done to it here was not kept."},
             Case{"deleted here, checked out there", true, false, true, "held there",
                  &WorksharingFailures::CheckedOutByOtherUser,
                  "Element %d is checked out by another user; what was done to it here was not kept."},
         }) {
        SCOPED_TRACE(c.name);
        Project one = createLocalCopy(central);
        Project two = createLocalCopy(central);
        const ElementId target = placeBeam(one, beamType, {40, 0, 10}, {40, 20, 10});
        synchronise(one);
        synchronise(two);
        checkOut(two, {target});
        if (c.secondDeletes) {
            two.remove(target);
        } else if (!c.secondStillHoldsIt) {
            two.move(target, {0, -3, 0});
        }
        if (!c.secondStillHoldsIt) {
            synchronise(two);
        }
        if (c.firstDeletes) {
            one.remove(target);
        } else {
            one.move(target, {0, 5, 0});
        }
        const Arr<FailureMessage> warnings = synchronise(one);

        const Map<AString, IdSet> told = overruled(warnings);
        ASSERT_TRUE(told.contains(c.told));
        EXPECT_TRUE(told.at(c.told).contains(target));
        EXPECT_EQ(textAbout(warnings, *c.definition, target), formatString(c.text, target.value()));
        // The copy holds the central's version: the element that the other deleted is gone, and the one that the
        // other changed or holds is back as he left it.
        EXPECT_EQ(one.contains(target), !c.secondDeletes);
        if (!c.secondDeletes) {
            EXPECT_NEAR(one.get(target).getBoundingBox().center().y, c.secondStillHoldsIt ? 10 : 7, 1e-9);
        }
        synchronise(two);
        synchronise(one);
        expectAlike(one, two);
        // Nothing left for the next case.
        if (one.contains(target)) {
            one.remove(target);
            synchronise(one);
        }
    }
}

// The first user turns the column's analytical model off, which deletes the model, while the second user moves the
// model: the model comes back to the first copy as the second left it, but the column stays without one, and the
// model that no member names any more goes. Kept, it would stay in the octree with the box of the whole column after
// a split had halved the column.
TEST_F(CentralModelTest, AnAnalyticalModelThatComesBackToAMemberThatTurnedItsModelOffGoes) {
    const auto [placed, model] = sharedColumnAndModel();
    checkOut(second, {model});
    setAnalyticalOffset(second, model, {0, 0, 1});
    synchronise(second);
    setAnalyticalModelEnabled(first, placed, false);
    ASSERT_FALSE(first.contains(model));

    synchronise(first);
    EXPECT_FALSE(first.get(placed).getAnalyticalModelId().isValid());
    expectGone(first, model);
    splitMember(first, placed, {40, 32, 6});
    expectGone(first, model);
    synchronise(first);
    synchronise(second);
    expectAlike(first, second);
}

// As above, but the first user turns the column's model on again, which gives it a new model: the old one, which comes
// back as the second user moved it, goes, and the new one stays in the octree.
TEST_F(CentralModelTest, AnAnalyticalModelThatComesBackToAMemberThatHasANewOneGoes) {
    const auto [placed, model] = sharedColumnAndModel();
    checkOut(second, {model});
    setAnalyticalOffset(second, model, {0, 0, 1});
    synchronise(second);
    setAnalyticalModelEnabled(first, placed, false);
    setAnalyticalModelEnabled(first, placed, true);
    const ElementId renewed = first.get(placed).getAnalyticalModelId();
    ASSERT_TRUE(renewed.isValid());
    ASSERT_NE(renewed, model);

    synchronise(first);
    EXPECT_EQ(first.get(placed).getAnalyticalModelId(), renewed);
    expectGone(first, model);
    EXPECT_TRUE(inOctree(first, renewed));
    synchronise(second);
    expectAlike(first, second);
}

// The first user deletes the column while the second moves its analytical model: the model comes back to the first
// copy as the second left it, and the column stays deleted. A model whose member is gone is the model of nothing, and
// goes too, in both copies.
TEST_F(CentralModelTest, AnAnalyticalModelThatComesBackToAMemberDeletedHereGoes) {
    const auto [placed, model] = sharedColumnAndModel();
    checkOut(second, {model});
    setAnalyticalOffset(second, model, {0, 0, 1});
    synchronise(second);
    first.remove(placed);

    synchronise(first);
    EXPECT_FALSE(first.contains(placed));
    expectGone(first, model);
    synchronise(second);
    EXPECT_FALSE(second.contains(model));
    expectAlike(first, second);
}

// The first user holds the column's analytical model and moves it, while the second deletes the column: the model that
// the first holds comes back to the second copy, but the column stays deleted, and the model goes with it. The first
// copy then takes in the deletion of the column, and the model that it moved goes too.
TEST_F(CentralModelTest, AnAnalyticalModelHeldHereWhoseMemberAnotherUserDeletedGoes) {
    const auto [placed, model] = sharedColumnAndModel();
    checkOut(first, {model});
    setAnalyticalOffset(first, model, {0, 0, 1});
    second.remove(placed);

    synchronise(second);
    EXPECT_FALSE(second.contains(placed));
    EXPECT_FALSE(second.contains(model));
    synchronise(first);
    EXPECT_FALSE(first.contains(placed));
    expectGone(first, model);
    synchronise(second);
    expectAlike(first, second);
}

// The first user holds the column's analytical model and moves it, while the second turns the column's model off: the
// model that the first holds comes back to the second copy, to a column that names none, and goes. The first copy then
// takes in the column as the second left it, and keeps the model that it holds, which no member names, and which goes
// too.
TEST_F(CentralModelTest, AnAnalyticalModelHeldHereWhoseMemberAnotherUserTurnedItsModelOffGoes) {
    const auto [placed, model] = sharedColumnAndModel();
    checkOut(first, {model});
    setAnalyticalOffset(first, model, {0, 0, 1});
    setAnalyticalModelEnabled(second, placed, false);

    synchronise(second);
    EXPECT_FALSE(second.contains(model));
    synchronise(first);
    EXPECT_FALSE(first.get(placed).getAnalyticalModelId().isValid());
    expectGone(first, model);
    splitMember(first, placed, {40, 32, 6});
    synchronise(first);
    synchronise(second);
    expectAlike(first, second);
}

// The first user sets the beam's justification without having it checked out and moves the column that the beam
// stands on, while the second, who holds the beam, turns it. The second user's beam comes back, and the column moved
// here makes it otherwise again: the justification set here is lost all the same, and the first user is told.
TEST_F(CentralModelTest, AChangeHereThatGaveWayIsToldAlsoWhereTheCopysOtherWorkMakesTheElementOtherwiseAgain) {
    const ParameterValue justification = first.parameter(beam, ParamId::zJustification);
    ASSERT_NE(justification, ParameterValue(3));
    checkOut(second, {beam});
    second.set(beam, ParamId::crossSectionRotation, 0.25);
    synchronise(second);
    first.set(beam, ParamId::zJustification, 3);
    first.move(column, {1, 0, 0});
    const Arr<FailureMessage> warnings = synchronise(first);

    EXPECT_EQ(first.parameter(beam, ParamId::zJustification), justification);
    EXPECT_EQ(first.parameter(beam, ParamId::crossSectionRotation), ParameterValue(0.25));
    EXPECT_NEAR(first.get(column).getBoundingBox().center().x, 1, 1e-9);
    const Map<AString, IdSet> told = overruled(warnings);
    ASSERT_TRUE(told.contains("changed by both"));
    EXPECT_TRUE(told.at("changed by both").contains(beam));
    EXPECT_FALSE(told.at("changed by both").contains(column));
    synchronise(second);
    expectAlike(first, second);
}

// Both users add beams that meet at the top of the column, where the node joins them all: each copy's regeneration
// made the node otherwise, and neither user changed it himself, so the node is not warned of. The first user also sets
// the justification of the frame's beam, which the second user holds and turns: that change of his is lost, and he is
// told, of the beam alone.
TEST_F(CentralModelTest, ASynchronisationWarnsOfWhatTheUserChangedNotOfWhatOnlyRegenerationChanged) {
    checkOut(second, {beam});
    second.set(beam, ParamId::crossSectionRotation, 0.25);
    placeBeam(second, beamType, {0, 0, 10}, {-20, 0, 10});
    placeBeam(second, beamType, {0, 0, 10}, {0, -20, 10});
    synchronise(second);
    placeBeam(first, beamType, {0, 0, 10}, {0, 20, 10});
    first.set(beam, ParamId::zJustification, 3);
    const auto hubs = first.document().getAll<Hub>();
    ASSERT_EQ(hubs.size(), 1U);
    const ElementId node = hubs.front()->getId();

    const Map<AString, IdSet> told = overruled(synchronise(first));
    EXPECT_EQ(told, (Map<AString, IdSet>{{"changed by both", {beam}}}));
    // The node joins the column and the four beams, as both users' work together makes it.
    Arr<ElementId> joined;
    first.get(node).getConnectorManager()->getConnectedObjects(kAllConnectorTypes, joined);
    EXPECT_EQ(joined.size(), 5U);
    synchronise(second);
    expectAlike(first, second);
}

// A copy opened again has lost its undo list, which told what the user changed himself: a change of his that another
// user's work overrules is still warned of.
TEST_F(CentralModelTest, ACopyOpenedAgainStillWarnsOfWhatTheUserChanged) {
    checkOut(second, {beam});
    second.set(beam, ParamId::crossSectionRotation, 0.25);
    synchronise(second);
    first.set(beam, ParamId::zJustification, 3);
    const std::filesystem::path saved = central.path().string() + ".local";
    first.save(saved);
    continueWith(app.open(saved));
    std::filesystem::remove(saved);
    ASSERT_FALSE(project.canUndo());

    const Map<AString, IdSet> told = overruled(synchronise(project));
    ASSERT_TRUE(told.contains("changed by both"));
    EXPECT_TRUE(told.at("changed by both").contains(beam));
}

// The user sets the justification of the frame's beam, which the other user turns, and then loses the undo list that
// told so: he opens the copy again, or clears the list. A later command's regeneration changes the beam once more, so
// that a step of the new list holds it, but not as a change of the command: the user's change is still warned of.
TEST_F(CentralModelTest, AChangeThatTheUndoListNoLongerHoldsIsWarnedOfThoughRegenerationChangedTheElementSince) {
    for (const bool openedAgain : {true, false}) {
        SCOPED_TRACE(openedAgain ? "opened again" : "undo list cleared");
        const ElementId turned = placeBeam(second, beamType, {0, 30, 10}, {20, 30, 10});
        synchronise(second);
        synchronise(first);
        checkOut(second, {turned});
        second.set(turned, ParamId::crossSectionRotation, 0.25);
        synchronise(second);
        first.set(turned, ParamId::zJustification, 3);
        if (openedAgain) {
            const std::filesystem::path saved = central.path().string() + ".local";
            first.save(saved);
            first = app.open(saved);
            std::filesystem::remove(saved);
        } else {
            first.clearUndoHistory();
        }
        ASSERT_FALSE(first.canUndo());
        // Moving the beam's end moves the other one's, which regeneration joins to it.
        const ElementId joined = placeBeam(first, beamType, {20, 30, 10}, {20, 50, 10});
        first.move(joined, {1, 0, 0});
        const UndoMgr& undo = first.document().getUndoMgr();
        ASSERT_GT(undo.getElemLastTransactionNumber(turned), 0);
        ASSERT_FALSE(undo.getElementsChangedByCommands().contains(turned));

        const Map<AString, IdSet> told = overruled(synchronise(first));
        ASSERT_TRUE(told.contains("changed by both"));
        EXPECT_TRUE(told.at("changed by both").contains(turned));
    }
}

TEST_F(CentralModelTest, WhatAnotherUserHasCheckedOutIsHisUntilHeSynchronises) {
    const auto statusIn = [&](const Project& copy, ElementId id) {
        return WorksharingUtils::getCheckoutStatus(copy.document(), id);
    };
    checkOut(first, {beam});
    EXPECT_EQ(statusIn(first, beam), CheckoutStatus::ownedByCurrentUser);
    // The second copy hears of it when it checks out or synchronises, and not before.
    EXPECT_EQ(statusIn(second, beam), CheckoutStatus::notOwned);
    EXPECT_TRUE(refuses<InvalidOperationException>([&] { checkOut(second, {column, beam}); }, "another user"));
    EXPECT_EQ(statusIn(second, column), CheckoutStatus::notOwned);
    second.move(beam, {0, -3, 0});
    second.move(column, {1, 0, 0});
    synchronise(second);
    EXPECT_EQ(statusIn(second, beam), CheckoutStatus::ownedByOtherUser);
    EXPECT_FALSE(EditabilityUtil::establishEditability(second.document(), beam));
    EXPECT_TRUE(EditabilityUtil::establishEditability(second.document(), column));
    // The beam is the first user's: the second's move of it is undone, that of the column goes to the central.
    EXPECT_NEAR(second.get(beam).getBoundingBox().center().y, 0, 1e-9);
    EXPECT_NEAR(createLocalCopy(central).get(column).getBoundingBox().center().x, 1, 1e-9);

    // The first user's synchronisation takes his move to the central and hands the beam back.
    first.move(beam, {0, 5, 0});
    synchronise(first);
    EXPECT_EQ(statusIn(first, beam), CheckoutStatus::notOwned);
    EXPECT_EQ(statusIn(second, beam), CheckoutStatus::ownedByOtherUser);
    synchronise(second);
    EXPECT_EQ(statusIn(second, beam), CheckoutStatus::notOwned);
    EXPECT_NEAR(second.get(beam).getBoundingBox().center().y, 5, 1e-9);
    checkOut(second, {beam});
    EXPECT_TRUE(refuses<InvalidOperationException>([&] { checkOut(first, {beam}); }, "another user"));
    // An element that a copy added is its own to check out before the central has it.
    const ElementId added = placeBeam(first, beamType, {0, 0, 10}, {0, 20, 10});
    checkOut(first, {added});
    EXPECT_EQ(statusIn(first, added), CheckoutStatus::ownedByCurrentUser);
}

// A copy that checked out an element that another user changed since it last synchronised would keep its version of
// it at its next synchronisation, and the other's change would be lost. It must take that change in first.
TEST_F(CentralModelTest, AnElementThatAnotherUserChangedIsCheckedOutOnlyOnceTheCopyHasTakenTheChangeIn) {
    const ElementId spare = placeBeam(second, beamType, {0, 0, 10}, {0, 20, 10});
    synchronise(second);
    synchronise(first);
    second.move(beam, {0, 5, 0});
    second.remove(spare);
    synchronise(second);

    const AString centralBytes = readFile(central);
    const DocumentSnapshot before(first.document());
    const Arr<AString> steps = first.document().getUndoMgr().getUndoTexts();
    const AString changed = formatString("Element %d was changed by another user", beam.value());
    const AString deleted = formatString("Element %d was deleted by another user", spare.value());
    EXPECT_TRUE(throws<InvalidOperationException>([&] { checkOut(first, {beam}); }, changed));
    EXPECT_TRUE(throws<InvalidOperationException>([&] { checkOut(first, {column, beam}); }, "Synchronise first"));
    EXPECT_TRUE(throws<InvalidOperationException>([&] { checkOut(first, {spare}); }, deleted));
    EXPECT_EQ(readFile(central), centralBytes);
    EXPECT_TRUE(before.matches(first.document()));
    EXPECT_EQ(first.document().getUndoMgr().getUndoTexts(), steps);
    EXPECT_EQ(WorksharingUtils::getCheckoutStatus(first.document(), column), CheckoutStatus::notOwned);
    // What the copy added itself, and what nobody changed, it checks out as before.
    const ElementId added = placeBeam(first, beamType, {20, 0, 10}, {20, 20, 10});
    checkOut(first, {added, column});

    synchronise(first);
    checkOut(first, {beam});
    first.set(beam, ParamId::crossSectionRotation, 0.5);
    const ElementId placed = placeBeam(second, beamType, {0, 0, 10}, {-20, 0, 10});
    synchronise(second);
    synchronise(first);
    synchronise(second);
    // The first user's turn of the beam goes to the central with the second user's move of it and the beam he placed.
    for (const Project* copy : {&first, &second}) {
        EXPECT_NEAR(copy->get(beam).getBoundingBox().center().y, 5, 1e-9);
        EXPECT_NEAR(copy->get<FamilyInstance>(beam).getDoubleParam(ParamId::crossSectionRotation).value(), 0.5, 1e-9);
        EXPECT_FALSE(copy->contains(spare));
        EXPECT_TRUE(copy->contains(placed));
        EXPECT_TRUE(copy->contains(added));
    }
    expectAlike(first, second);
}

// A change that another user took back leaves the element in the central as this copy knows it: its version, made
// from that, loses nothing of his. A move there and back is no such change: the beam's symbol and its end hubs are
// made anew, under other ids, which the copy's version would not name.
TEST_F(CentralModelTest, AnElementThatAnotherUserChangedBackIsCheckedOutWithoutSynchronising) {
    second.set(beam, ParamId::crossSectionRotation, 0.25);
    synchronise(second);
    second.set(beam, ParamId::crossSectionRotation, 0.0);
    synchronise(second);
    checkOut(first, {beam});
    EXPECT_EQ(WorksharingUtils::getCheckoutStatus(first.document(), beam), CheckoutStatus::ownedByCurrentUser);
    first.set(beam, ParamId::crossSectionRotation, 0.5);
    synchronise(first);
    synchronise(second);

    second.move(beam, {0, 5, 0});
    synchronise(second);
    second.move(beam, {0, -5, 0});
    synchronise(second);
    EXPECT_TRUE(throws<InvalidOperationException>([&] { checkOut(first, {beam}); }, "Synchronise first"));
    synchronise(first);
    for (const Project* copy : {&first, &second}) {
        EXPECT_NEAR(copy->get(beam).getBoundingBox().center().y, 0, 1e-9);
        EXPECT_NEAR(copy->get<FamilyInstance>(beam).getDoubleParam(ParamId::crossSectionRotation).value(), 0.5, 1e-9);
    }
    expectAlike(first, second);
}

// A check out whose own step in the copy fails, at a step, callback or observer of its transaction or where its commit
// is refused, says so and leaves the central's record and the copy, its undo and redo lists too, as they were: no
// other user is refused an element that this copy does not show as its own. The check out that then goes through
// holds in both.
TEST_F(CentralModelTest, ACheckOutThatFailsInTheCopyLeavesTheCopyAndTheCentralAsTheyWere) {
    allowDebugWarning("The observer ");
    first.move(column, {1, 0, 0});
    first.move(column, {0, 1, 0});
    first.undo();
    const AString centralBytes = readFile(central);
    const DocumentSnapshot before(first.document());
    const Arr<AString> steps = first.document().getUndoMgr().getUndoTexts();
    const Arr<AString> undone = first.document().getUndoMgr().getRedoTexts();
    ASSERT_EQ(undone.size(), 1U);
    const auto asItWas = [&]() -> testing::AssertionResult {
        if (readFile(central) != centralBytes) {
            return testing::AssertionFailure() << "the central was written";
        }
        if (first.document().getUndoMgr().getUndoTexts() != steps ||
            first.document().getUndoMgr().getRedoTexts() != undone) {
            return testing::AssertionFailure() << "the undo or redo list changed";
        }
        return before.matches(first.document());
    };
    {
        const EventObserver<EndOfTransactionEnterLeave> refuser{
            "RefuseTheCopysCommit", [&](EndOfTransactionEnterLeave& event) {
                if (&event.doc == &first.document() && event.entering && event.outermost) {
                    event.error = Err::Failed;
                }
            }};
        EXPECT_TRUE(
            throws<InvalidOperationException>([&] { checkOut(first, {beam}); }, "The elements cannot be checked out."));
        EXPECT_TRUE(asItWas());
    }
    int failures = 0;
    for (int failing = 1;; ++failing) {
        int met = 0;
        const FaultHandler previous =
            setFaultHandler([&](FaultSite site) { return site != FaultSite::fileSystemCall && ++met == failing; });
        bool threw = false;
        try {
            checkOut(first, {beam});
        } catch (const InternalException&) {
            threw = true;
        }
        setFaultHandler(previous);
        if (!threw) {
            break;
        }
        ++failures;
        ASSERT_TRUE(asItWas()) << "a failure at " << failing;
    }
    EXPECT_GT(failures, 0);
    EXPECT_EQ(WorksharingUtils::getCheckoutStatus(first.document(), beam), CheckoutStatus::ownedByCurrentUser);
    Arr<AString> checkedOut = steps;
    checkedOut.push_back("Check Out");
    EXPECT_EQ(first.document().getUndoMgr().getUndoTexts(), checkedOut);
    EXPECT_TRUE(refuses<InvalidOperationException>([&] { checkOut(second, {beam}); }, "another user"));
}

// A check out is recorded in the central at once, where no rollback of the copy reaches. Inside a transaction or a
// transaction group, either of which may yet be rolled back, it is refused and writes nothing: the copy could not keep
// it, and the other users would be refused an element that nobody holds.
TEST_F(CentralModelTest, ACheckOutInsideATransactionOrATransactionGroupIsRefusedAndWritesNothing) {
    const AString centralBytes = readFile(central);
    EXPECT_TRUE(throws<InvalidOperationException>([&] { first.edit("Inside", [&] { checkOut(first, {beam}); }); },
                                                  "Elements cannot be checked out inside a transaction."));
    {
        const TransactionGroup group(first.document(), "Several edits");
        first.move(column, {1, 0, 0});
        EXPECT_TRUE(throws<InvalidOperationException>([&] { checkOut(first, {beam}); },
                                                      "Elements cannot be checked out inside a transaction group."));
    }
    EXPECT_TRUE(readFile(central) == centralBytes);
    EXPECT_EQ(WorksharingUtils::getCheckoutStatus(first.document(), beam), CheckoutStatus::notOwned);
    checkOut(second, {beam});
    EXPECT_EQ(WorksharingUtils::getCheckoutStatus(second.document(), beam), CheckoutStatus::ownedByCurrentUser);

    Project plain = app.newProject();
    EXPECT_TRUE(throws<InvalidOperationException>(
        [&] { plain.edit("Inside", [&] { makeCentral(plain, central.path().string() + ".plain"); }); },
        "A project cannot be shared inside a transaction."));
}

// Undoing a check out takes it back from what the copy shows, but the central goes on recording it, and refusing the
// element to the other users, until the copy synchronises: what the copy then did to it stays, also where another
// user's regeneration changed it meanwhile, as that of a beam whose column he moved. Redoing the check out shows it
// again.
TEST_F(CentralModelTest, AnUndoneCheckOutHoldsInTheCentralUntilTheCopySynchronises) {
    checkOut(first, {beam});
    first.undo();
    EXPECT_EQ(WorksharingUtils::getCheckoutStatus(first.document(), beam), CheckoutStatus::notOwned);
    EXPECT_TRUE(refuses<InvalidOperationException>([&] { checkOut(second, {beam}); }, "another user"));
    first.redo();
    EXPECT_EQ(WorksharingUtils::getCheckoutStatus(first.document(), beam), CheckoutStatus::ownedByCurrentUser);
    first.undo();

    first.set(beam, ParamId::crossSectionRotation, 0.5);
    const ElementStates beamBefore = getElementStates(second.document());
    second.move(column, {1, 0, 0});
    ASSERT_NE(getElementStates(second.document()).at(beam), beamBefore.at(beam));
    synchronise(second);
    EXPECT_EQ(overruled(synchronise(first)), (Map<AString, IdSet>{}));
    synchronise(second);
    for (const Project* copy : {&first, &second}) {
        EXPECT_NEAR(copy->get<FamilyInstance>(beam).getDoubleParam(ParamId::crossSectionRotation).value(), 0.5, 1e-9);
        EXPECT_NEAR(copy->get(column).getBoundingBox().center().x, 1, 1e-9);
    }
    expectAlike(first, second);
    // The synchronisation handed the beam back.
    checkOut(second, {beam});
}

// A copy opened again from a file that it saved before it last synchronised, as where its process ended before it was
// saved again, knows the central as it was then, though the central records what it checked out since as its own. Its
// versions of those elements were not made from what the central held when they were checked out: another user's
// change that the copy had taken in before it checked the beam out stays, the user hears that what he did here gave
// way, and the beam is handed back.
TEST_F(CentralModelTest, ACopyOpenedFromAFileOlderThanItsCheckOutKeepsNoVersionThatMissesAnotherUsersChange) {
    const std::filesystem::path saved = central.path().string() + ".local";
    first.save(saved);
    second.set(beam, ParamId::crossSectionRotation, 0.25);
    synchronise(second);
    synchronise(first);
    checkOut(first, {beam});
    Project reopened = app.open(saved);
    std::filesystem::remove(saved);
    ASSERT_EQ(reopened.document().getGuid(), first.document().getGuid());
    reopened.set(beam, ParamId::zJustification, 3);

    const Map<AString, IdSet> told = overruled(synchronise(reopened));
    ASSERT_TRUE(told.contains("changed by both"));
    EXPECT_TRUE(told.at("changed by both").contains(beam));
    EXPECT_NEAR(reopened.get<FamilyInstance>(beam).getDoubleParam(ParamId::crossSectionRotation).value(), 0.25, 1e-9);
    synchronise(second);
    expectAlike(reopened, second);
    checkOut(second, {beam});
}

TEST_F(CentralModelTest, WhatACopyAddedIsItsOwnToCheckOutWhoeverHoldsTheCentralsElementOfTheSameId) {
    const ElementId ours = placeBeam(first, beamType, {0, 0, 10}, {0, 20, 10});
    const ElementId theirs = placeBeam(second, beamType, {0, 0, 10}, {-20, 0, 10});
    ASSERT_EQ(ours, theirs);
    synchronise(second);
    checkOut(second, {theirs});
    // The first copy's own beam is its own to check out and edit, whoever holds the central's under its id.
    checkOut(first, {ours});
    EXPECT_EQ(WorksharingUtils::getCheckoutStatus(first.document(), ours), CheckoutStatus::ownedByCurrentUser);
    EXPECT_TRUE(EditabilityUtil::establishEditability(first.document(), ours));

    // The beam of the second user stays his, and his move of it reaches the central.
    second.move(theirs, {0, 5, 0});
    synchronise(second);
    EXPECT_NEAR(createLocalCopy(central).get(theirs).getBoundingBox().center().y, 5, 1e-9);
    // The first user's beam moves to another id and loses nothing: nothing is warned of, neither a beam nor the node
    // at which both beams meet the column, which only regeneration changed in each copy.
    EXPECT_EQ(overruled(synchronise(first)), (Map<AString, IdSet>{}));
    EXPECT_NEAR(first.get(theirs).getBoundingBox().center().y, 5, 1e-9);
    EXPECT_NE(beamAround(first, 0, 10), theirs);
    EXPECT_NE(beamAround(first, 0, 10), kInvalidId);
}

// The central gave the id of the beam that the first user adds to a beam of the second user, which he then deleted:
// the first user's beam keeps the id, with nothing lost.
TEST_F(CentralModelTest, WhatACopyAddedUnderTheIdOfAnElementThatAnotherUserDeletedStaysWhole) {
    const ElementId ours = placeBeam(first, beamType, {0, 0, 10}, {0, 20, 10});
    const ElementId theirs = placeBeam(second, beamType, {0, 0, 10}, {-20, 0, 10});
    ASSERT_EQ(ours, theirs);
    synchronise(second);
    second.remove(theirs);
    synchronise(second);
    first.move(ours, {0, 0, 1});
    EXPECT_EQ(overruled(synchronise(first)), (Map<AString, IdSet>{}));
    EXPECT_EQ(beamAround(first, 0, 10), ours);
    EXPECT_TRUE(vecAlmostEqual(first.get<FamilyInstance>(ours).getEnds()[0], {0, 0, 11}));
    synchronise(second);
    EXPECT_EQ(beamAround(second, 0, 10), ours);
    expectAlike(first, second);
}

TEST_F(CentralModelTest, OneUserAtATimeChangesTheCentral) {
    placeBeam(first, beamType, {0, 0, 10}, {0, 20, 10});
    const AString before = readFile(central);
    const ElementStates copyBefore = getElementStates(first.document());
    {
        // Another user's synchronisation, in a program of his own.
        const FileLock theirs(central, "held");
        EXPECT_TRUE(refuses<InvalidOperationException>([&] { synchronise(first); }, "another user"));
        EXPECT_TRUE(refuses<InvalidOperationException>([&] { checkOut(first, {beam}); }, "another user"));
        EXPECT_THROW(FileLock(central, "held"), InvalidOperationException);
    }
    EXPECT_EQ(readFile(central), before);
    EXPECT_EQ(getElementStates(first.document()), copyBefore);
    EXPECT_EQ(WorksharingUtils::getCheckoutStatus(first.document(), beam), CheckoutStatus::notOwned);

    // A program that ends while it holds the lock, as one that crashes in a synchronisation, lets go of it: the lock
    // file stays and the next user goes on.
    const AString lockPath = central.lockPath().string();
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t holder = ::fork();
    ASSERT_GE(holder, 0);
    if (holder == 0) {
        const int file = ::open(lockPath.c_str(), O_RDWR | O_CREAT, 0666);
        const char held = file >= 0 && ::flock(file, LOCK_EX) == 0 ? 'y' : 'n';
        [[maybe_unused]] const ssize_t told = ::write(ready[1], &held, 1);
        ::pause();
        ::_exit(0);
    }
    char held = 0;
    EXPECT_EQ(::read(ready[0], &held, 1), 1);
    EXPECT_EQ(held, 'y');
    EXPECT_TRUE(refuses<InvalidOperationException>([&] { synchronise(first); }, "another user"));
    ::kill(holder, SIGKILL);
    ::waitpid(holder, nullptr, 0);
    ::close(ready[0]);
    ::close(ready[1]);
    EXPECT_EQ(readFile(central), before);
    EXPECT_TRUE(std::filesystem::exists(lockPath));

    synchronise(first);
    EXPECT_NE(readFile(central), before);
    std::filesystem::remove(central.lockPath());
}

TEST_F(CentralModelTest, ACopyOfAnEarlierVersionKeepsItsWorkAtItsFirstSynchronisation) {
    // An earlier version digested each element's own archive, and recorded no checkouts in the central.
    StoredDocument stored(first.document());
    stored.record<CentralModelInfo>()
        .setVersion(2)
        .remove("m_statesDigest")
        .set("m_centralStates", StoredValue(getElementStates(first.document(), StateDigest::former)));
    continueWith(stored.open());
    project.move(beam, {0, 5, 0});
    const ElementId spare = addLevel(second, "Spare", 30);
    synchronise(second);
    synchronise(project);
    EXPECT_NEAR(project.get(beam).getBoundingBox().center().y, 5, 1e-9);
    EXPECT_TRUE(project.contains(spare));
    EXPECT_EQ(project.document().getAppInfo<CentralModelInfo>()->getCentralStatesDigest(), StateDigest::current);
    project.move(beam, {0, -5, 0});
    synchronise(project);
    synchronise(second);
    EXPECT_NEAR(second.get(beam).getBoundingBox().center().y, 0, 1e-9);
    synchronise(project);
    expectAlike(createLocalCopy(central), project);
}

TEST_F(CentralModelTest, ASynchronisationWhoseCentralCannotBeSavedLeavesBothAsTheyWere) {
    checkOut(first, {column});
    second.move(column, {0, 3, 0});
    second.move(beam, {0, -2, 0});
    synchronise(second);
    first.move(column, {1, 0, 0});
    // A step undone before can still be redone afterwards.
    addLevel(first, "Spare", 30);
    first.undo();
    const AString centralBytes = readFile(central);
    const ElementStates before = getElementStates(first.document());
    const Arr<AString> steps = first.document().getUndoMgr().getUndoTexts();
    const Arr<AString> undone = first.document().getUndoMgr().getRedoTexts();
    ASSERT_EQ(undone.size(), 1U);
    {
        const FaultHandler previous = setFaultHandler([](FaultSite site) { return site == FaultSite::fileSystemCall; });
        EXPECT_THROW(synchronise(first), FileException);
        setFaultHandler(previous);
    }
    EXPECT_EQ(readFile(central), centralBytes);
    EXPECT_EQ(getElementStates(first.document()), before);
    EXPECT_EQ(first.document().getUndoMgr().getUndoTexts(), steps);
    EXPECT_EQ(first.document().getUndoMgr().getRedoTexts(), undone);
    EXPECT_EQ(WorksharingUtils::getCheckoutStatus(first.document(), column), CheckoutStatus::ownedByCurrentUser);

    // Once the central can be written, the same synchronisation goes through: the column is the first user's, the
    // beam the second's.
    synchronise(first);
    EXPECT_NEAR(first.get(column).getBoundingBox().center().x, 1, 1e-9);
    EXPECT_NEAR(first.get(column).getBoundingBox().center().y, 0, 1e-9);
    EXPECT_NEAR(first.get(beam).getBoundingBox().center().y, -2, 1e-9);
    EXPECT_EQ(WorksharingUtils::getCheckoutStatus(first.document(), column), CheckoutStatus::notOwned);
    expectAlike(createLocalCopy(central), first);
}

TEST_F(CentralModelTest, AProjectWhoseCentralCannotBeWrittenIsSharedByNobody) {
    // Making the central fails at each of its system calls in turn: the project is not shared, and as it was, until
    // making the central goes through.
    Project plain = app.newProject();
    addLevel(plain, "Ground", 0);
    addLevel(plain, "Spare", 30);
    plain.undo();
    const ElementStates before = getElementStates(plain.document());
    const Arr<AString> steps = plain.document().getUndoMgr().getUndoTexts();
    const Arr<AString> undone = plain.document().getUndoMgr().getRedoTexts();
    const std::filesystem::path path = central.path().string() + ".plain";
    int failures = 0;
    for (int failing = 1;; ++failing) {
        int met = 0;
        const FaultHandler previous =
            setFaultHandler([&](FaultSite site) { return site == FaultSite::fileSystemCall && ++met == failing; });
        bool threw = false;
        try {
            makeCentral(plain, path);
        } catch (const FileException&) {
            threw = true;
        }
        setFaultHandler(previous);
        if (!threw) {
            break;
        }
        ++failures;
        ASSERT_FALSE(plain.document().isWorksharingEnabled()) << "a failure at " << failing;
        ASSERT_EQ(getElementStates(plain.document()), before) << "a failure at " << failing;
        ASSERT_EQ(plain.document().getUndoMgr().getUndoTexts(), steps) << "a failure at " << failing;
        ASSERT_EQ(plain.document().getUndoMgr().getRedoTexts(), undone) << "a failure at " << failing;
    }
    EXPECT_GT(failures, 2);
    EXPECT_TRUE(plain.document().isWorksharingEnabled());
    EXPECT_EQ(getElementStates(createLocalCopy(path).document()), before);
    std::filesystem::remove(path);
    std::filesystem::remove(path.string() + ".lock");
}

TEST_F(CentralModelTest, ASynchronisationThatFailsAtAnyStepLeavesTheElementsThatItRenumberedAsTheyWere) {
    // The central gives the id of the first user's new view to an element of the second user.
    placeBeam(second, beamType, {0, 5, 10}, {10, 5, 10});
    synchronise(second);
    const ElementId plan = addPlan(first, ground);
    ASSERT_TRUE(second.contains(plan));
    const ElementStates before = getElementStates(first.document());
    synchroniseFailingEachStep([&](int failing) {
        ASSERT_EQ(getElementStates(first.document()), before) << "a failure at step " << failing;
        ASSERT_NE(dynamic_cast<const DBViewPlan*>(&first.get(plan)), nullptr) << failing;
    });
    // The view went to a new id, and both copies have both.
    EXPECT_FALSE(first.document().getAll<DBViewPlan>().empty());
    expectAlike(createLocalCopy(central), first);
}

TEST_F(CentralModelTest, TheActiveViewTheSelectionAndItsControlsFollowAViewThatTheCentralGaveAnotherId) {
    const ElementId plan = activeViewWhoseIdTheCentralGivesAway();
    ASSERT_FALSE(controlsOfClass<ViewControl>(first).empty());
    GView& window = *GView::getActive(first.document());
    window.zoomTo({3, 4, 10}, 42);

    synchronise(first);
    const ElementId moved = first.document().getActiveViewId();
    ASSERT_NE(moved, plan);
    EXPECT_NE(first.document().get<DBViewPlan>(moved), nullptr);
    // Its window is the one that was open, zoomed as it was.
    EXPECT_EQ(GView::getActive(first.document()), &window);
    EXPECT_EQ(window.getDBViewId(), moved);
    EXPECT_EQ(window.getPixelScale(), 42);
    EXPECT_EQ(selection(first), IdSet{beam});
    const Arr<const ViewControl*> shown = controlsOfClass<ViewControl>(first);
    EXPECT_FALSE(shown.empty());
    for (const ViewControl* control : shown) {
        EXPECT_EQ(control->getTargetId(), beam);
        EXPECT_TRUE(control->getDBViewId() == moved || !control->getDBViewId().isValid());
    }
}

// A copy that has changed nothing takes in the central as it stands, where the other user deleted the beam that this
// user has selected: the selection and its controls let go of it all the same.
TEST_F(CentralModelTest, TheSelectionOfACopyThatChangedNothingLetsGoOfWhatAnotherDeleted) {
    const ElementId plan = addPlan(first, top);
    synchronise(first);
    activateView(first, plan);
    select(first, IdSet{beam, column});
    ASSERT_FALSE(controlsOfClass<ViewControl>(first).empty());
    second.remove(beam);
    synchronise(second);
    synchronise(first);
    EXPECT_FALSE(first.contains(beam));
    EXPECT_EQ(selection(first), IdSet{column});
    for (const ElementId id : first.document().getTemporaryElementIds()) {
        remapIds(*cloneObject(first.document().require(id)), [&](ElementId held) {
            EXPECT_NE(held, beam) << id.value();
            return held;
        });
    }
}

TEST_F(CentralModelTest, ASynchronisationThatFailsAtAnyStepLeavesTheActiveViewAndTheSelectionAsTheyWere) {
    const ElementId plan = activeViewWhoseIdTheCentralGivesAway();
    GView& window = *GView::getActive(first.document());
    window.zoomTo({3, 4, 10}, 42);
    synchroniseFailingEachStep([&](int failing) {
        ASSERT_EQ(first.document().getActiveViewId(), plan) << "a failure at step " << failing;
        ASSERT_EQ(GView::getActive(first.document()), &window) << failing;
        ASSERT_EQ(window.getDBViewId(), plan) << failing;
        ASSERT_EQ(window.getPixelScale(), 42) << failing;
        ASSERT_EQ(selection(first), IdSet{beam}) << failing;
        for (const ViewControl* control : controlsOfClass<ViewControl>(first)) {
            ASSERT_TRUE(control->getDBViewId() == plan || !control->getDBViewId().isValid()) << failing;
        }
    });
    EXPECT_NE(first.document().get<DBViewPlan>(first.document().getActiveViewId()), nullptr);
    EXPECT_EQ(GView::getActive(first.document()), &window);
    EXPECT_EQ(window.getPixelScale(), 42);
}

TEST_F(CentralModelTest, BeamsThatEachCopyJoinsAtTheSameNodeAreAllJoinedThereOnceBothHaveSynchronised) {
    // Both copies join beams at the top of the column. The node there comes whole from the second copy, which knows
    // nothing of the first copy's beam.
    placeBeam(first, beamType, {0, 0, 10}, {0, 20, 10});
    placeBeam(second, beamType, {0, 0, 10}, {-20, 0, 10});
    placeBeam(second, beamType, {0, 0, 10}, {0, -20, 10});
    synchronise(second);
    synchronise(first);
    synchronise(second);
    for (const Project* copy : {&first, &second}) {
        EXPECT_EQ(connectionsNotReturned(copy->document()), Arr<AString>{});
        const auto hubs = copy->document().getAll<Hub>();
        ASSERT_EQ(hubs.size(), 1U);
        Arr<ElementId> joined;
        hubs.front()->getConnectorManager()->getConnectedObjects(kAllConnectorTypes, joined);
        // The column and the four beams.
        EXPECT_EQ(joined.size(), 5U);
    }
    expectAlike(createLocalCopy(central), second);
}

TEST_F(CentralModelTest, TheEndsOfANodeThatAnotherUserDeletedMeetAtANodeInEveryCopy) {
    // The second user deletes the node where the beam meets the top of the column; the first user, who has work of his
    // own or none, takes that in. The two ends still meet, and so at a node.
    for (const bool workHere : {false, true}) {
        SCOPED_TRACE(workHere ? "with work in the first copy" : "without work in the first copy");
        synchroniseBoth();
        const Arr<Hub*> before = second.document().getAll<Hub>();
        ASSERT_EQ(before.size(), 1U);
        second.remove(before.front()->getId());
        synchronise(second);
        if (workHere) {
            addLevel(first, "Roof", 20);
        }
        synchronise(first);
        for (const Project* copy : {&first, &second}) {
            const auto hubs = copy->document().getAll<Hub>();
            ASSERT_EQ(hubs.size(), 1U);
            EXPECT_TRUE(isNear(hubs.front()->getOrigin(), {0, 0, 10}));
            Arr<ElementId> joined = hubs.front()->getConnectedObjects();
            std::ranges::sort(joined);
            EXPECT_EQ(joined, (Arr<ElementId>{copy->get(column).getAnalyticalModelId(),
                                              copy->get(beam).getAnalyticalModelId()}));
            EXPECT_EQ(connectionsNotReturned(copy->document()), Arr<AString>{});
        }
        expectAlike(createLocalCopy(central), first);
    }
}

TEST_F(CentralModelTest, AMergeTracksForAnAnalysisOnlyWhatTheCopyHolds) {
    // The other version tracks a beam that this one neither holds nor keeps a version of.
    const ElementId placed = placeBeam(second, beamType, {0, 0, 10}, {0, 20, 10});
    ASSERT_FALSE(first.contains(placed));
    const auto* theirs = second.document().getAppInfo<StructuralElemSetTracking>();
    ASSERT_TRUE(theirs->isTracked(placed));
    auto& ours = *first.document().getAppInfo<StructuralElemSetTracking>();
    first.edit("Merge", [&] { ours.mergeIntoSelf({}, theirs, {}); });
    EXPECT_FALSE(ours.isTracked(placed));
}

TEST_F(CentralModelTest, WhatOneCopyDeletesGoesFromTheOther) {
    const ElementId spare = addLevel(first, "Spare", 30);
    // Each copy has its own record of beam annotations: a merge takes none of the other's values, and only drops what
    // the other deleted.
    const auto nameAsBase = [&](Project& copy) {
        copy.edit("Spot elevations", [&] {
            copy.document().getAppInfo<BeamAnnotationsInfo>()->setSpotElevData({kInvalidId, spare});
        });
    };
    nameAsBase(first);
    const ElementId load = placeLoad(first);
    synchronise(first);
    synchronise(second);
    const auto& tracking = *second.document().getAppInfo<StructuralElemSetTracking>();
    // The second copy heard of neither the beam nor the load being added: the merge tells it.
    EXPECT_TRUE(tracking.isTracked(beam));
    EXPECT_TRUE(tracking.getLoadIds().contains(load));
    EXPECT_EQ(second.document().getAppInfo<BeamAnnotationsInfo>()->getSpotElevData().elevBaseId, kInvalidId);
    nameAsBase(second);

    first.remove(IdSet{spare, load, beam});
    synchroniseBoth();
    EXPECT_FALSE(second.contains(beam));
    EXPECT_FALSE(second.contains(spare));
    EXPECT_FALSE(tracking.isTracked(beam));
    EXPECT_FALSE(tracking.getLoadIds().contains(load));
    EXPECT_EQ(first.document().getAppInfo<BeamAnnotationsInfo>()->getSpotElevData().elevBaseId, kInvalidId);
    EXPECT_EQ(second.document().getAppInfo<BeamAnnotationsInfo>()->getSpotElevData().elevBaseId, kInvalidId);
    expectAlike(first, second);
}

TEST_F(CentralModelTest, WhatTheCentralHasOnAnElementThatTheCopyDeletedComesOverWithoutIt) {
    // The first copy frames a new beam into the column, which the second deletes: the beam comes over and lets go of
    // the column, as it would have done had it been there when the column went.
    const ElementId framed = placeBeam(first, beamType, {0, 0, 10}, {0, 20, 10});
    synchronise(first);
    second.remove(column);
    synchronise(second);
    ASSERT_TRUE(second.contains(framed));
    bool namesColumn = false;
    forEachId(second.get(framed), [&](ElementId named) { namesColumn = namesColumn || named == column; });
    EXPECT_FALSE(namesColumn);
    synchronise(first);
    EXPECT_FALSE(first.contains(column));
    EXPECT_TRUE(first.contains(framed));
    synchronise(second);
    // The tracker's work that the first copy's merge left for its next run is the only other difference, and the
    // first takes the central's in its next synchronisation.
    synchronise(first);
    expectAlike(first, second);

    // A new beam of a type that the second copy deletes cannot live without it, and goes from both.
    const ElementId typed = placeBeam(first, beamType, {0, 0, 10}, {0, -20, 10});
    synchronise(first);
    second.remove(beamType);
    synchronise(second);
    synchronise(first);
    for (const Project* copy : {&first, &second}) {
        EXPECT_FALSE(copy->contains(beamType));
        EXPECT_FALSE(copy->contains(typed));
        EXPECT_FALSE(copy->contains(framed));
    }
}

TEST_F(CentralModelTest, SteelLinksMaterialsAndWarningsComeOverWithTheirElements) {
    expectDebugWarning("We do not post async warnings for other type of elements yet.");
    const FailureDefinitionId warning = StructuralConnectionFailures::StructuralConnectionTooFarRefs.getId();
    const GUIDvalue guid{"00000000-0000-0000-0000-0000000000A1"};
    const ElementId material = addMaterial(first, "S355");
    first.edit("Fabricate", [&] {
        SteelElementCell::addToElement(&first.document().require(beam), guid, false);
        SteelElementCell::registerMaterial(&first.document(), material, "s355-key");
        SteelElementCell::postWarning(&first.document(), beam, warning);
    });
    synchronise(first);
    synchronise(second);
    ADocument* doc = &second.document();
    EXPECT_EQ(SteelElementCell::getExternalId(doc, beam), guid);
    EXPECT_EQ(SteelElementCell::getBrelmId(doc, guid), beam);
    EXPECT_EQ(SteelElementCell::getExternalMaterial(doc, material), "s355-key");
    EXPECT_EQ(SteelElementCell::countOfAsyncWarnings(doc, beam), 1);

    // Without a steel model a deletion leaves the links to the model; a merge takes those of what has gone away.
    first.remove(IdSet{beam, material});
    EXPECT_EQ(SteelElementCell::getBrelmId(&first.document(), guid), beam);
    synchronise(first);
    synchronise(second);
    EXPECT_EQ(SteelElementCell::getBrelmId(doc, guid), kInvalidId);
    EXPECT_EQ(SteelElementCell::getExternalId(doc, beam), GUIDvalue());
    EXPECT_EQ(SteelElementCell::getExternalMaterial(doc, material), "");
    EXPECT_EQ(SteelElementCell::countOfAsyncWarnings(doc, beam), 0);
}

TEST_F(CentralModelTest, SteelLinksFollowTheElementsThatAMergeRenumbers) {
    expectDebugWarning("Could not get external callback.");
    const GUIDvalue firstGuid{"00000000-0000-0000-0000-0000000000B1"};
    const GUIDvalue secondGuid{"00000000-0000-0000-0000-0000000000B2"};
    for (Project* copy : {&first, &second}) {
        copy->edit("Fabrication model",
                   [&] { copy->document().addAppInfo(std::make_unique<SteelModelInfo>()).setExtModelId("Model 1"); });
    }
    const ElementId firstBeam = placeBeam(first, beamType, {0, 0, 10}, {0, 20, 10});
    const ElementId secondBeam = placeBeam(second, beamType, {0, 0, 10}, {0, -20, 10});
    ASSERT_EQ(firstBeam, secondBeam);
    first.edit("Fabricate",
               [&] { SteelElementCell::addToElement(&first.document().require(firstBeam), firstGuid, false); });
    second.edit("Fabricate",
                [&] { SteelElementCell::addToElement(&second.document().require(secondBeam), secondGuid, false); });
    synchronise(first);
    synchronise(second);

    const ElementId renumbered = beamAround(second, 0, -10);
    ASSERT_NE(renumbered, secondBeam);
    ADocument* doc = &second.document();
    EXPECT_EQ(SteelElementCell::getBrelmId(doc, secondGuid), renumbered);
    EXPECT_EQ(SteelElementCell::getExternalId(doc, renumbered), secondGuid);
    EXPECT_EQ(SteelElementCell::getBrelmId(doc, firstGuid), firstBeam);
    EXPECT_EQ(SteelElementCell::getExternalId(doc, firstBeam), firstGuid);
}

TEST_F(CentralModelTest, TheWarningsPostedInTheCentralComeOverWithTheirElements) {
    // A beam that stands on nothing: the check of the first copy warns of it, and the second's regeneration would
    // not, for nothing of its own changed.
    const ElementId lone = placeBeam(first, beamType, {50, 50, 10}, {70, 50, 10});
    checkMemberSupports(first);
    const StandingWarning loneWarning{WarningType::mayNotBeSupported, {first.get(lone).getAnalyticalModelId()}};
    ASSERT_TRUE(std::ranges::count(warningsOf(first), loneWarning));
    synchronise(first);
    synchronise(second);
    EXPECT_EQ(warningsOf(second), warningsOf(first));

    // The first copy stands the beam on two columns, and its check no longer warns of it: the second hears of that.
    placeColumn(first, columnType, {50, 50, 0}, 10);
    placeColumn(first, columnType, {70, 50, 0}, 10);
    checkMemberSupports(first);
    ASSERT_FALSE(std::ranges::count(warningsOf(first), loneWarning));
    synchronise(first);
    synchronise(second);
    EXPECT_EQ(warningsOf(second), warningsOf(first));
    EXPECT_EQ(warningsOf(createLocalCopy(central)), warningsOf(first));
}

TEST_F(CentralModelTest, CopySettingsOfLinksComeOverAndLinksAddedInBothCopiesKeepTheirOwn) {
    Project other = app.newProject();
    const ElementId firstLink = linkModel(first, other, Trf::translation({100, 0, 0}));
    const ElementId firstSettings = copySettingsOf(first, firstLink);
    startCopyMonitor(first, kInvalidId);
    finishCopyMonitor(first);
    const ElementId inDocument = copySettingsOf(first, kInvalidId);
    ASSERT_TRUE(inDocument.isValid());
    synchronise(first);

    // The second copy links the same model under the ids that the first used.
    const ElementId secondLink = linkModel(second, other, Trf::translation({0, 100, 0}));
    EXPECT_EQ(secondLink, firstLink);
    synchronise(second);
    EXPECT_EQ(copySettingsOf(second, firstLink), firstSettings);
    EXPECT_EQ(copySettingsOf(second, kInvalidId), inDocument);
    ElementId renumbered;
    for (const BlmLinkInstance* link : second.document().getAll<BlmLinkInstance>()) {
        if (link->getId() != firstLink) {
            renumbered = link->getId();
        }
    }
    EXPECT_NE(renumbered, firstLink);
    EXPECT_TRUE(isNear(second.get<BlmLinkInstance>(renumbered).getTotalTrf().origin, {0, 100, 0}));
    const ElementId secondSettings = copySettingsOf(second, renumbered);
    EXPECT_EQ(second.get<CopyWatchProperties>(secondSettings).getLinkId(), renumbered);

    synchronise(first);
    EXPECT_EQ(copySettingsOf(first, renumbered), secondSettings);

    // A link deleted in one copy takes its entry from the other.
    first.remove(firstLink);
    synchroniseBoth();
    EXPECT_EQ(copySettingsOf(second, firstLink), kInvalidId);
    EXPECT_EQ(copySettingsOf(second, renumbered), secondSettings);
    expectAlike(first, second);
}

TEST_F(CentralModelTest, AProjectFindsTheWatchesItKeepsOnAnyCopyOfTheCentralItLinks) {
    Project structure = app.newProject();
    const ElementId link = linkModel(structure, first, Trf::translation({0, 0, 0}));
    EXPECT_EQ(structure.get<BlmLinkSymbol>(structure.get(link).getTypeId()).getDocumentName(),
              "Tower" + std::to_string(getpid()));
    startCopyMonitor(structure, link);
    const Arr<ElementId> watches = copyFromLink(structure, {top});
    finishCopyMonitor(structure);
    ASSERT_EQ(watches.size(), 1U);

    // From the second copy, which the link does not name, the watches are found by the central's name.
    Arr<ElementId> found;
    EXPECT_EQ(getWatchElemsFromADoc(structure.document(), &second.document(), found), 1);
    EXPECT_EQ(found, watches);
    // The link shows the second copy once the first is closed.
    first = Project(std::make_unique<ADocument>());
    EXPECT_EQ(structure.get<BlmLinkInstance>(link).getSourceADoc(), &second.document());
}

TEST_F(CentralModelTest, WhatIsNoLocalCopyOrNoCentralIsRefused) {
    EXPECT_TRUE(refuses<InvalidOperationException>([&] { synchronise(project); }, "local copy"));
    EXPECT_TRUE(refuses<InvalidOperationException>([&] { makeCentral(project, central); }, "already"));
    EXPECT_THROW(first.edit("Inside", [&] { synchronise(first); }), InvalidOperationException);
    {
        // The group must end as one undo step, which a synchronisation would clear: the central stays as it was.
        placeBeam(first, beamType, {0, 0, 10}, {0, 20, 10});
        const AString centralBytes = readFile(central);
        const TransactionGroup group(first.document(), "Several edits");
        EXPECT_TRUE(refuses<InvalidOperationException>([&] { synchronise(first); }, "group"));
        EXPECT_EQ(readFile(central), centralBytes);
    }
    Project plain = app.newProject();
    const std::filesystem::path file = central.path().string() + ".plain";
    plain.save(file);
    EXPECT_THROW(createLocalCopy(file), InvalidOperationException);
    std::filesystem::remove(file);
    EXPECT_THROW(createLocalCopy(file), FileException);

    // A copy whose central has gone stays as it was.
    placeBeam(first, beamType, {0, 0, 10}, {0, 20, 10});
    std::filesystem::remove(central);
    const ElementStates before = getElementStates(first.document());
    EXPECT_THROW(synchronise(first), FileException);
    EXPECT_EQ(getElementStates(first.document()), before);
}

// With the provider of connection types, whose types the copies load.
class SharedConnectionTypes : protected ProviderFirst, public CentralModelTest {};

TEST_F(SharedConnectionTypes, ConnectionTypesAndConnectionsComeOverTracked) {
    const ElementId clip = loadConnectionTypes(first, {steel_model::ConnectionTypeIds::clip}).at(0);
    const ElementId placed = placeGenericConnection(first, {beam, column});
    synchronise(first);
    synchronise(second);
    const auto& types = *second.document().getAppInfo<StructuralConnectionHandlerTypeTracking>();
    EXPECT_TRUE(types.isTracked(clip));
    EXPECT_TRUE(types.isTracked(second.get(placed).getTypeId()));
    const StructuralConnectionStyleInfo* style =
        StructuralConnectionHandlerTypeTracking::getConnectionStyleInfo(clip, second.document());
    ASSERT_NE(style, nullptr);
    EXPECT_EQ(style->getName(), first.get(clip).getName());

    first.remove(IdSet{placed, clip});
    synchroniseBoth();
    EXPECT_FALSE(second.contains(placed));
    EXPECT_FALSE(types.isTracked(clip));
    expectAlike(first, second);
}

// With the steel fabrication model too, which builds the detailed connections of the copies.
class SharedSteelModel : public SharedConnectionTypes {
protected:
    SharedSteelModel() { model.install(); }

    /// The object of the element in the copy's model, and whether the copy's links name it.
    GUIDvalue objectOf(Project& copy, ElementId id) {
        const GUIDvalue guid = model.getObjectIdOfElement(copy.document(), id);
        EXPECT_EQ(SteelElementCell::getExternalId(&copy.document(), id), guid) << id;
        return guid;
    }
    ElementId clipOn(Project& copy, ElementId member) {
        const ElementId type = copy.edit(
            "Clip type", [&] { return detailedConnectionType(copy.document(), steel_model::ConnectionTypeIds::clip); });
        return placeConnection(copy, Arr<ElementId>{column, member}, type);
    }

    steel_model::SteelModel model;
};

TEST_F(SharedSteelModel, TheFabricationModelOfEachCopyReachesTheOther) {
    const ElementId clip = clipOn(first, beam);
    const GUIDvalue body = objectOf(first, clip);
    ASSERT_TRUE(body.isValid());
    ASSERT_NE(model.findPart(first.document(), body, 3), nullptr);
    synchronise(first);
    synchronise(second);
    EXPECT_EQ(objectOf(second, clip), body);
    EXPECT_EQ(objectOf(second, beam), objectOf(first, beam));
    EXPECT_EQ(objectOf(second, column), objectOf(first, column));
    EXPECT_NE(model.findPart(second.document(), body, 3), nullptr);
    EXPECT_EQ(model.countObjects(second.document()), model.countObjects(first.document()));

    // Each copy frames a beam of its own into the column under the same ids, and connects it.
    const ElementId alongY = placeBeam(first, beamType, {0, 0, 10}, {0, 20, 10});
    const ElementId alongMinusY = placeBeam(second, beamType, {0, 0, 10}, {0, -20, 10});
    ASSERT_EQ(alongY, alongMinusY);
    const ElementId firstClip = clipOn(first, alongY);
    const ElementId secondClip = clipOn(second, alongMinusY);
    ASSERT_EQ(firstClip, secondClip);
    const GUIDvalue firstBody = objectOf(first, firstClip);
    const GUIDvalue secondBody = objectOf(second, secondClip);
    // Each copy names its objects after itself.
    EXPECT_NE(firstBody, secondBody);
    synchroniseBoth();

    const ElementId renumbered = beamAround(first, 0, -10);
    ASSERT_NE(renumbered, alongMinusY);
    for (Project* copy : {&first, &second}) {
        SCOPED_TRACE(copy == &first ? "first" : "second");
        EXPECT_EQ(objectOf(*copy, firstClip), firstBody);
        ElementId moved;
        int key = 0;
        ASSERT_TRUE(model.getSubelementInfo(copy->document(), secondBody, moved, key));
        EXPECT_NE(moved, secondClip);
        EXPECT_EQ(objectOf(*copy, moved), secondBody);
        EXPECT_TRUE(objectOf(*copy, renumbered).isValid());
        EXPECT_NE(objectOf(*copy, renumbered), objectOf(*copy, alongY));
        EXPECT_NE(model.findPart(copy->document(), secondBody, 3), nullptr);
    }
    EXPECT_EQ(model.countObjects(second.document()), model.countObjects(first.document()));
    Project fresh = createLocalCopy(central);
    EXPECT_EQ(model.countObjects(fresh.document()), model.countObjects(first.document()));

    // What one copy deletes goes from the other's model too.
    second.remove(clip);
    synchroniseBoth();
    EXPECT_EQ(model.openObject(first.document(), body), nullptr);
    EXPECT_EQ(model.countObjects(second.document()), model.countObjects(first.document()));
    expectAlike(first, second);
}

using SharedEmptyProject = ModelTest;

TEST_F(SharedEmptyProject, MembersThatEachCopyAddsUnderIdsOfItsOwnAreAllTracked) {
    waive(Check::undoAndRedo, "synchronising clears the undo list");
    addLevel(project, "Ground", 0);
    const ElementId columnType = addIShapedType(project, MemberKind::Column, "C1", {1, 1, 0.05, 0.05});
    const ElementId beamType = addIShapedType(project, MemberKind::Framing, "B1", {0.5, 1, 0.05, 0.05});
    const TestCentral central(project, "Empty");
    Project first = createLocalCopy(central);
    Project second = createLocalCopy(central);

    // The second copy adds a level first, so that its members get other ids than those of the first.
    placeColumn(first, columnType, {0, 0, 0}, 10);
    const ElementId firstBeam = placeBeam(first, beamType, {0, 0, 10}, {20, 0, 10});
    addLevel(second, "Top", 10);
    placeColumn(second, columnType, {40, 0, 0}, 10);
    placeBeam(second, beamType, {40, 0, 10}, {60, 0, 10});
    synchronise(first);
    synchronise(second);
    synchronise(first);
    // What the first computed of the second's work among its own reaches the second at its next synchronisation.
    synchronise(second);
    EXPECT_EQ(differences(first, second), Arr<AString>{});
    for (const Project* copy : {&first, &second}) {
        EXPECT_EQ(copy->document().getAll<AnalyticalSetTracker>().size(), 1U);
        EXPECT_EQ(copy->document().getAll<HubsTracker>().size(), 1U);
        // The tracker that came over tracks what only this copy had made too.
        const SharedIdSet& tracked = HubsTracker::getHubsTracker(copy->document())->getTrackedElements();
        for (const Element* element : copy->document().getAll<Hub>()) {
            EXPECT_TRUE(tracked.contains(element->getId())) << element->getId();
        }
        for (const Element* element : copy->document().getAll<AnalyticalModel>()) {
            EXPECT_TRUE(tracked.contains(element->getId())) << element->getId();
        }
        int beams = 0;
        for (const ElementId id : copy->document().getIdsOfCategory(CategoryId::structuralFraming)) {
            if (copy->get(id).getTypeId().isValid()) {
                ++beams;
                EXPECT_TRUE(isSupported(*copy, id)) << id;
            }
        }
        EXPECT_EQ(beams, 2);
    }
    EXPECT_TRUE(first.contains(firstBeam));
}

TEST_F(SharedEmptyProject, GridsAndColumnsThatEachCopyAddsAreAllTracked) {
    waive(Check::undoAndRedo, "synchronising clears the undo list");
    addLevel(project, "Ground", 0);
    const ElementId columnType = addIShapedType(project, MemberKind::Column, "C1", {1, 1, 0.05, 0.05});
    const TestCentral central(project, "Grids");
    Project first = createLocalCopy(central);
    Project second = createLocalCopy(central);

    // Each copy crosses two grids of its own and stands a column there; the second's ids collide with the first's.
    addGrid(first, "A", {0, -10, 0}, {0, 10, 0});
    addGrid(first, "1", {-10, 0, 0}, {10, 0, 0});
    placeColumn(first, columnType, {0, 0, 0}, 10);
    addLevel(second, "Top", 10);
    addGrid(second, "B", {40, -10, 0}, {40, 10, 0});
    addGrid(second, "2", {30, 0, 0}, {50, 0, 0});
    placeColumn(second, columnType, {40, 0, 0}, 10);
    synchronise(first);
    synchronise(second);
    synchronise(first);
    for (const Project* copy : {&first, &second}) {
        const GCSTracker& tracker = *GCSTracker::getGCSTracker(copy->document());
        // A crosses 1 at (0, 0) and B crosses 2 at (40, 0); A and 2, B and 1 do not meet.
        EXPECT_EQ(tracker.getGridIntersections().size(), 2U);
        const Arr<const FamilyInstance*> columns = copy->document().getAll<FamilyInstance>();
        ASSERT_EQ(columns.size(), 2U);
        for (const FamilyInstance* column : columns) {
            EXPECT_NE(tracker.getGridsForTrackableElement(column->getId()), nullptr) << column->getId();
        }
    }
    EXPECT_EQ(differences(first, second), Arr<AString>{});
}

TEST_F(SharedEmptyProject, ATrackerThatComesOverLetsGoOfTheGridsThatTheCopyDeleted) {
    waive(Check::undoAndRedo, "synchronising clears the undo list");
    addLevel(project, "Ground", 0);
    const ElementId columnType = addIShapedType(project, MemberKind::Column, "C1", {1, 1, 0.05, 0.05});
    const ElementId crossing = addGrid(project, "A", {0, -10, 0}, {0, 10, 0});
    addGrid(project, "1", {-10, 0, 0}, {10, 0, 0});
    attachToGridsAndColumn(project, placeColumn(project, columnType, {0, 0, 0}, 10));
    const TestCentral central(project, "Deleted");
    Project first = createLocalCopy(central);
    Project second = createLocalCopy(central);

    // The second deletes a grid while the first changes the tracker, whose version then comes to the second.
    second.remove(crossing);
    addGrid(first, "2", {-10, 5, 0}, {10, 5, 0});
    synchronise(first);
    synchronise(second);
    // A crossed 1 and 2, which are parallel: no intersection is left.
    EXPECT_TRUE(GCSTracker::getGCSTracker(second.document())->getGridIntersections().empty());
}

TEST_F(SharedEmptyProject, ATrackerThatStaysWithTheCopysChangesHearsOfAGridThatCameOver) {
    waive(Check::undoAndRedo, "synchronising clears the undo list");
    addLevel(project, "Ground", 0);
    const ElementId moved = addGrid(project, "1", {-8, 48, 0}, {56, 48, 0});
    const TestCentral central(project, "Moved");
    Project first = createLocalCopy(central);
    Project second = createLocalCopy(central);

    // A grid that crosses nothing moves in the second copy, and its tracker stays as it was. The first crosses the grid
    // where it was, which changes its tracker, so that the first keeps its own.
    second.move(moved, {-8, -8, 0});
    synchronise(second);
    const ElementId crossing = addGrid(first, "A", {0, 30, 0}, {0, 60, 0});
    synchronise(first);
    synchronise(second);
    // The grid now runs along y 40, where it crosses A.
    for (const Project* copy : {&first, &second}) {
        const Set<GridIntersection> intersections =
            GCSTracker::getGCSTracker(copy->document())->getGridIntersections().toSet();
        ASSERT_EQ(intersections.size(), 1U) << (copy == &first ? "first" : "second");
        EXPECT_TRUE(isSameGridPair(intersections.begin()->getGridPair(), {moved, crossing}));
        EXPECT_EQ(intersections.begin()->getPoint(), XYZ(0, 40, 0));
    }
}

}  // namespace
}  // namespace trabeon
