#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <regex>
#include <string>

#include "addins/steel_model/SteelModel.h"
#include "app/CommandFailed.h"
#include "app/Members.h"
#include "app/Settings.h"
#include "app/SteelConnections.h"
#include "app/Views.h"
#include "app/Worksharing.h"
#include "connections/ConnectionInputPoint.h"
#include "connections/StructuralConnectionHandler.h"
#include "connections/StructuralConnectionHandlerType.h"
#include "database/categories/MaterialElem.h"
#include "database/events/DocumentEvents.h"
#include "database/files/DocumentFile.h"
#include "database/files/StoredDocument.h"
#include "database/helpers/SubelementHelper.h"
#include "database/ids/CategoryId.h"
#include "database/ids/ParamId.h"
#include "database/modules/DLLAccess_Trabeon.h"
#include "database/records/SteelModelInfo.h"
#include "database/records/Worksharing.h"
#include "database/transactions/UndoMgr.h"
#include "essentials/options/ElementGroup.h"
#include "essentials/steel/ISteelElement.h"
#include "families/instances/FamInstUserData.h"
#include "families/instances/FamilyInstance.h"
#include "foundation/Exceptions.h"
#include "foundation/FaultInjection.h"
#include "graphics/GOutliner.h"
#include "graphics/Pick.h"
#include "module/TrabeonFailures.h"
#include "src/steel/SteelTest.h"
#include "steel/SteelProxyElement.h"
#include "support/DetailedConnections.h"
#include "support/TestCentral.h"

namespace trabeon {
namespace {

/// The fabrication model, which can be told to name an object as a part of any element.
class NamingModel final : public steel_model::SteelModel {
public:
    bool getSubelementInfo(ADocument& doc, const GUIDvalue& guid, ElementId& elementId, int& key) override {
        if (guid == namedPart) {
            elementId = namedOwner;
            key = 3;
            return true;
        }
        return SteelModel::getSubelementInfo(doc, guid, elementId, key);
    }

    GUIDvalue namedPart;
    ElementId namedOwner;
};

/// With the steel fabrication model installed, and the beams of the material M.
class SteelModelLink : public ProviderFirst, public SteelTest {
protected:
    SteelModelLink() {
        model.install();
        project.set(b1, ParamId::structuralMaterial, m);
        project.set(b2, ParamId::structuralMaterial, m);
    }

    GUIDvalue fabricate(ElementId id) {
        fabricateIn(project, id);
        return SteelElementCell::getExternalId(&doc(), id);
    }
    static void fabricateIn(Project& copy, ElementId id) {
        Arr<ElementId> ids{id};
        copy.edit("Fabricate",
                  [&] { SteelElementCell::addFabricationInformationForBrelmElements(&copy.document(), ids); });
    }
    ParameterValue objectValue(const GUIDvalue& guid, ElementId paramId) {
        ISteelElement* object = model.getObject(doc(), guid);
        return object ? object->getParameterValue(paramId).value_or(Err::NotFound) : Err::NotFound;
    }
    /// The other user, in a copy made before this one's last synchronisation, holds b1 checked out, as an earlier
    /// version of the program let him, moves its end and synchronises: his version of b1, with no object, stays.
    Project changeB1InAnOldCopy(const Project& unsynchronised) {
        StoredDocument stored(unsynchronised.document());
        stored.record<Worksharing>().set(
            "m_statuses", brelm::StoredValue(Map<ElementId, CheckoutStatus>{{b1, CheckoutStatus::ownedByCurrentUser}}));
        Project other(stored.open());
        moveEnd(other, b1, 1, {25, 0, 10});
        synchronise(other);
        return other;
    }

    /// A clip on the members, which the model builds in the regeneration that follows.
    ElementId connect(const Arr<ElementId>& members) {
        return project.edit("Connect", [&] {
            return createDetailedConnection(doc(), members, steel_model::ConnectionTypeIds::clip).getId();
        });
    }

    NamingModel model;
    const ElementId m = addMaterial(project, "M");
};

TEST_F(SteelModelLink, AFabricatedBeamAndItsObjectFindEachOtherAndTheObjectFollowsTheBeam) {
    const GUIDvalue guid = fabricate(b1);
    ASSERT_TRUE(guid.isValid());
    EXPECT_EQ(SteelElementCell::getBrelmId(&doc(), guid), b1);
    EXPECT_EQ(SteelElementCell::getExternalMaterial(&doc(), m), project.get<MaterialElem>(m).getUniqueId());
    EXPECT_TRUE(project.get<FamilyInstance>(b1).getFamInstUserData()->isFabricated());
    EXPECT_TRUE(DLLAccess_Trabeon::getInstance().containsSteelElements(&doc(), {b1}));
    EXPECT_TRUE(project.get<FamilyInstance>(b1).hasParameter(ParamId::steelMemberFinish));
    EXPECT_EQ(project.parameter(b1, ParamId::cutLength), objectValue(guid, ParamId::cutLength));

    moveEnd(project, b1, 1, {25, 0, 10});
    EXPECT_EQ(objectValue(guid, ParamId::cutLength), ParameterValue(25.0));
    EXPECT_EQ(project.parameter(b1, ParamId::cutLength), ParameterValue(25.0));
    // The beam is drawn and measured by the model's solid, which reaches the new end.
    ASSERT_TRUE(cellOf(b1)->getHasGraphics());
    ASSERT_TRUE(cellOf(b1)->getViewIndependentGraphics());
    EXPECT_NEAR(GOutliner::computeOutline(*cellOf(b1)->getViewIndependentGraphics()).max.x, 25, 1e-9);
    EXPECT_NEAR(project.get(b1).getBoundingBox().max.x, 25, 1e-9);

    project.undo();
    project.undo();
    EXPECT_EQ(cellOf(b1), nullptr);
    EXPECT_EQ(model.openObject(doc(), guid), nullptr);
    EXPECT_EQ(SteelElementCell::getBrelmId(&doc(), guid), kInvalidId);
    project.redo();
    project.redo();
    reopen();
    EXPECT_EQ(SteelElementCell::getBrelmId(&doc(), guid), b1);
    EXPECT_EQ(SteelElementCell::getExternalMaterial(&doc(), m), project.get<MaterialElem>(m).getUniqueId());

    expectDebugWarning("We should not replace cells on Brelm elements");
    link(b1, g2);
    EXPECT_EQ(SteelElementCell::getBrelmId(&doc(), guid), kInvalidId);
    EXPECT_EQ(SteelElementCell::getAllExternalIds(&doc()), Arr<GUIDvalue>{g2});
}

// The model's graphics of a member take the style of the member's category, while the family's geometry of a beam
// takes the sub-category of its usage: two beams of one usage are drawn with different pens where the model draws
// one of them. Structural Framing draws with weight 2, Other Framing with 4 and Girders with 6, that is 0.25, 0.5 and
// 1 mm.
TEST_F(SteelModelLink, AFabricatedBeamIsDrawnWithThePenOfFramingAndAnotherWithThePenOfItsUsage) {
    const ElementId other = placeBeam(project, beamType, {30, 0, 10}, {50, 0, 10});
    const ElementId south = addSection(project, "South", {0, -10, 0}, kYAxis);
    setDetailLevel(project, south, DetailLevel::Medium);
    fabricate(b1);
    ASSERT_TRUE(cellOf(b1)->getHasGraphics());
    const auto pensOf = [&](ElementId id) {
        const AString svg = drawSvg(project, south);
        const std::regex group("<g data-name=\"[^\"]* : id " + std::to_string(id.value()) + "\">([^]*?)</g>");
        const std::regex width("stroke-width=\"([0-9.]+)\"");
        Set<AString> pens;
        std::smatch found;
        if (std::regex_search(svg, found, group)) {
            const AString drawn = found[1];
            for (auto it = std::sregex_iterator(drawn.begin(), drawn.end(), width); it != std::sregex_iterator();
                 ++it) {
                pens.insert((*it)[1]);
            }
        }
        return pens;
    };
    EXPECT_EQ(pensOf(b1), Set<AString>{"0.25"});
    EXPECT_EQ(project.get<FamilyInstance>(other).getStructUsage(), StructuralInstanceUsage::Other);
    EXPECT_EQ(pensOf(other), Set<AString>{"0.5"});
    project.set(other, ParamId::structuralUsage, static_cast<int>(StructuralInstanceUsage::Girder));
    EXPECT_EQ(pensOf(other), Set<AString>{"1"});
}

TEST_F(SteelModelLink, TheObjectKeepsTheParametersThatItOwns) {
    const GUIDvalue guid = fabricate(b1);
    EXPECT_FALSE(project.parameter(b1, ParamId::steelMemberFinish).hasValue());
    project.set(b1, ParamId::steelMemberFinish, "Galvanized");
    EXPECT_EQ(objectValue(guid, ParamId::steelMemberFinish), ParameterValue("Galvanized"));
    EXPECT_EQ(project.parameter(b1, ParamId::steelMemberFinish), ParameterValue("Galvanized"));
    EXPECT_FALSE(project.get<FamilyInstance>(b1).isParameterModifiable(ParamId::cutLength));
    project.undo();
    EXPECT_FALSE(objectValue(guid, ParamId::steelMemberFinish).hasValue());
}

TEST_F(SteelModelLink, AMaterialKeyThatIsNotTheUniqueIdIsReportedAndKept) {
    const AString other = "Key of " + project.get<MaterialElem>(m).getUniqueId();
    project.edit("Name", [&] { SteelElementCell::registerMaterial(&doc(), m, other); });
    expectDebugWarning("Incorrect material name stored for KX elements");
    fabricate(b1);
    EXPECT_EQ(SteelElementCell::getExternalMaterial(&doc(), m), other);
}

TEST_F(SteelModelLink, AMaterialKeepsItsKeyInEveryCopyOfASharedProject) {
    waive(Check::undoAndRedo, "the project goes on as a local copy of its central");
    fabricate(b1);
    const TestCentral central(project, "Keys");
    Project other = createLocalCopy(central);
    continueWith(createLocalCopy(central));
    // The key that the project gave the material before it was shared is the material's own in each copy.
    for (Project* copy : {&project, &other}) {
        EXPECT_EQ(SteelElementCell::getExternalMaterial(&copy->document(), m),
                  copy->get<MaterialElem>(m).getUniqueId());
    }
    // So it stays once the copy is saved and opened again.
    reopen();
    moveEnd(project, b1, 1, {25, 0, 10});

    // A material that the other user adds, keyed in that copy, comes over with a key that holds here too.
    const ElementId n = addMaterial(other, "N");
    other.set(b2, ParamId::structuralMaterial, n);
    fabricateIn(other, b2);
    ASSERT_FALSE(SteelElementCell::getExternalMaterial(&other.document(), n).empty());
    synchronise(other);
    synchronise(project);
    EXPECT_EQ(SteelElementCell::getExternalMaterial(&doc(), n), project.get<MaterialElem>(n).getUniqueId());
    moveEnd(project, b2, 1, {0, 25, 10});
    synchronise(project);
    synchronise(other);
}

TEST_F(SteelModelLink, AMaterialThatASynchronisationRenumbersKeepsAKeyOfItsOwn) {
    waive(Check::undoAndRedo, "the project goes on as a local copy of its central");
    const TestCentral central(project, "Renumbered");
    Project other = createLocalCopy(central);
    continueWith(createLocalCopy(central));
    // Each user adds a material under the same id and keys it; the one that reaches the central second moves.
    const auto keyed = [&](Project& copy, ElementId member, const AString& name) {
        const ElementId material = addMaterial(copy, name);
        copy.set(member, ParamId::structuralMaterial, material);
        fabricateIn(copy, member);
        return material;
    };
    const ElementId theirs = keyed(other, b1, "N");
    const ElementId ours = keyed(project, b2, "P");
    ASSERT_EQ(ours, theirs);
    synchronise(other);
    synchronise(project);
    const ElementId moved = project.get(b2).getParameterValue(ParamId::structuralMaterial).asElementId();
    ASSERT_NE(moved, ours);
    for (const ElementId material : {theirs, moved}) {
        EXPECT_EQ(SteelElementCell::getExternalMaterial(&doc(), material),
                  project.get<MaterialElem>(material).getUniqueId());
        EXPECT_EQ(SteelElementCell::getBrelmMaterialId(&doc(), project.get<MaterialElem>(material).getUniqueId()),
                  material);
    }
    moveEnd(project, b1, 1, {25, 0, 10});
    moveEnd(project, b2, 1, {0, 25, 10});
    synchronise(project);
    synchronise(other);
}

/// A copy that has never had a fabricated element takes in the central's fabrication with its first synchronisation:
/// the objects of the elements that come over, and none of an element that it keeps as it has it.
TEST_F(SteelModelLink, ACopyWithNoFabricationTakesInTheObjectsOfWhatComesOverOnly) {
    waive(Check::undoAndRedo, "the project goes on as a local copy of its central");
    const TestCentral central(project, "FirstFabrication");
    const Project unsynchronised = createLocalCopy(central);
    continueWith(createLocalCopy(central));
    fabricate(b1);
    const GUIDvalue b2Object = fabricate(b2);
    synchronise(project);
    // The other user, who has seen neither, changes b1, which he holds checked out: that version stays, unfabricated.
    // A copy checks out only what it holds as the central has it, but one that an earlier version of the program saved
    // may hold what the central changed since.
    Project other = changeB1InAnOldCopy(unsynchronised);
    const auto expectLinkedBothWays = [&](Project& copy) {
        EXPECT_FALSE(SteelElementCell::getExternalId(&copy.document(), b1).isValid());
        EXPECT_FALSE(model.getObjectIdOfElement(copy.document(), b1).isValid());
        EXPECT_EQ(SteelElementCell::getExternalId(&copy.document(), b2), b2Object);
        EXPECT_EQ(model.getObjectIdOfElement(copy.document(), b2), b2Object);
    };
    expectLinkedBothWays(other);
    // So the central has it, and this copy once it takes it in.
    moveEnd(project, b1, 1, {22, 0, 10});
    synchronise(project);
    expectLinkedBothWays(project);
    Project opened = app.open(central.path());
    expectLinkedBothWays(opened);
}

TEST_F(SteelModelLink, ADeletedConnectionTakesItsObjectAlongAndUndoBringsBothBack) {
    const ElementId clip = connect({c, b1});
    const GUIDvalue connection = SteelElementCell::getExternalId(&doc(), clip);
    ASSERT_TRUE(connection.isValid());
    const GUIDvalue column = SteelElementCell::getExternalId(&doc(), c);

    project.remove(clip);
    EXPECT_EQ(SteelElementCell::getBrelmId(&doc(), connection), kInvalidId);
    EXPECT_EQ(model.openObject(doc(), connection), nullptr);
    EXPECT_EQ(SteelElementCell::getBrelmId(&doc(), column), c);

    project.undo();
    EXPECT_EQ(SteelElementCell::getBrelmId(&doc(), connection), clip);
    EXPECT_NE(model.openObject(doc(), connection), nullptr);
    EXPECT_NE(model.findPart(doc(), connection, 3), nullptr);
}

/// A connection whose member has lost its object can no longer be built, and lets go of its own.
TEST_F(SteelModelLink, AConnectionWhoseMemberLostItsObjectLosesItsLinkUnlessItWasDisconnectedOnPurpose) {
    const ElementId k1 = connect({c, b1});
    const ElementId k2 = connect({c, b2});
    const GUIDvalue k2Object = SteelElementCell::getExternalId(&doc(), k2);
    ASSERT_TRUE(SteelElementCell::getExternalId(&doc(), k1).isValid());
    ASSERT_TRUE(k2Object.isValid());
    project.edit("On purpose",
                 [&] { doc().require<StructuralConnectionHandler>(k2).setIsDisconnectedIntentionally(true); });

    const auto loseAndChangeHard = [&](ElementId member, ElementId connection) {
        project.edit("Lose", [&] {
            model.loseObject(doc(), SteelElementCell::getExternalId(&doc(), member));
            SteelElementCell::getSteelElementProperties(&doc().require(connection))
                ->setChanged(SteelElementRegenChangeType::Hard);
        });
    };
    // The commit ends: the model refuses to build the connection again on a member that is linked to nothing.
    const GUIDvalue k1Object = SteelElementCell::getExternalId(&doc(), k1);
    loseAndChangeHard(b1, k1);
    EXPECT_EQ(cellOf(k1), nullptr);
    EXPECT_FALSE(SteelElementCell::getExternalId(&doc(), k1).isValid());
    EXPECT_NE(cellOf(b1), nullptr) << "the member keeps its link";
    // Nor does the model keep an object for the connection, which would name an element not linked to it.
    EXPECT_FALSE(model.getObjectIdOfElement(doc(), k1).isValid());
    EXPECT_EQ(model.findObject(doc(), k1Object), nullptr);

    loseAndChangeHard(b2, k2);
    EXPECT_NE(cellOf(k2), nullptr);
    EXPECT_EQ(SteelElementCell::getExternalId(&doc(), k2), k2Object);
    EXPECT_EQ(model.getObjectIdOfElement(doc(), k2), k2Object);

    project.undo();
    project.undo();
    EXPECT_EQ(SteelElementCell::getExternalId(&doc(), k1), k1Object);
    EXPECT_EQ(model.getObjectIdOfElement(doc(), k1), k1Object);
}

TEST_F(SteelModelLink, AFabricatedBeamThatChangesHardInAGroupIsRefused) {
    fabricate(b2);
    Arr<FailureMessage> messages;
    try {
        project.edit("Group and change", [&] {
            ElementGroup::create(doc(), "G", {b2});
            SteelElementCell::getSteelElementProperties(&doc().require(b2))
                ->setChanged(SteelElementRegenChangeType::Hard);
        });
        ADD_FAILURE() << "the change was kept";
    } catch (const CommandFailed& failed) {
        messages = failed.getMessages();
    }
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(&messages[0].getDefinition(), &StructuralConnectionFailures::StructuralConnectionForbiddenElementInGroup);
    EXPECT_EQ(doc().require(b2).getGroupId(), kInvalidId);
}

TEST_F(SteelModelLink, APartIsFoundByItsGuidThroughTheHelperOfItsElement) {
    const ElementId clip = connect({c, b1});
    const GUIDvalue connection = SteelElementCell::getExternalId(&doc(), clip);
    const steel_model::SteelObject* plate = model.findPart(doc(), connection, 3);
    ASSERT_NE(plate, nullptr);
    ElementId owner;
    int key = -1;
    ASSERT_TRUE(model.getSubelementInfo(doc(), plate->m_guid, owner, key));
    EXPECT_EQ(owner, clip);
    EXPECT_EQ(key, 3);
    const Owner<Pick> reference = SteelElementCell::getReference(&doc(), plate->m_guid);
    ASSERT_TRUE(reference);
    EXPECT_EQ(*reference, *SubelementHelper::createHelper(doc().require(clip))->getSubelementPick(3));
    EXPECT_EQ(SteelElementCell::getFabricationUniqueID(&doc(), reference.get()), plate->m_guid);
    EXPECT_EQ(SteelElementCell::getBrelmBuiltInCategory(&doc(), clip, 3), CategoryId::steelPlates);
    EXPECT_EQ(SteelElementCell::getBrelmBuiltInCategory(&doc(), clip, 4), kInvalidId);

    // An element that keeps no parts cannot be picked for one.
    model.namedPart = plate->m_guid;
    model.namedOwner = b2;
    ASSERT_EQ(SubelementHelper::createHelper(doc().require(b2)), nullptr);
    EXPECT_EQ(SteelElementCell::getReference(&doc(), plate->m_guid), nullptr);
    model.namedOwner = clip;
    EXPECT_TRUE(SteelElementCell::getReference(&doc(), plate->m_guid));
}

/// Each element that carries a steel object carries one of its own, linked both ways, which shows that element; the
/// parts of each object are there, held by it, and show no element.
void expectLinkedOnce(Project& version, steel_model::SteelModel& model) {
    ADocument& document = version.document();
    Map<GUIDvalue, ElementId> carriers;
    for (const ElementId id : document.getAllElementIds()) {
        const SteelElementCell* cell = SteelElementCell::getSteelElementProperties(&document.require(id));
        if (!cell) {
            continue;
        }
        const GUIDvalue guid = cell->getExtId();
        EXPECT_TRUE(carriers.emplace(guid, id).second) << id.value() << " and " << carriers[guid].value();
        EXPECT_EQ(SteelElementCell::getExternalId(&document, id), guid) << id.value();
        EXPECT_EQ(SteelElementCell::getBrelmId(&document, guid), id) << id.value();
        const steel_model::SteelObject* object = model.findObject(document, guid);
        ASSERT_NE(object, nullptr) << id.value();
        EXPECT_EQ(object->m_elementId, id);
        // A part is held by the object or by another of its parts, as a bolt by its plate.
        Set<GUIDvalue> holders{guid};
        for (const auto& [key, part] : object->m_parts) {
            holders.insert(part);
        }
        for (const auto& [key, part] : object->m_parts) {
            const steel_model::SteelObject* held = model.findObject(document, part);
            ASSERT_NE(held, nullptr) << id.value();
            EXPECT_TRUE(holders.contains(held->m_ownerId)) << id.value();
            EXPECT_FALSE(held->m_elementId.isValid()) << id.value();
        }
    }
}

/// The GUID that each element is linked to.
Map<ElementId, GUIDvalue> linksOf(Project& version) {
    Map<ElementId, GUIDvalue> links;
    for (const ElementId id : version.document().getAllElementIds()) {
        if (const GUIDvalue guid = SteelElementCell::getExternalId(&version.document(), id); guid.isValid()) {
            links.emplace(id, guid);
        }
    }
    return links;
}

/// Named to come just before the steel model's observer of restores, so that the next observer to be told is that one:
/// it makes it fail to hear of a restore as often as it is told to, at its first go and at those after it.
struct SteelModelMissingRestores {
    static inline int failures = 0;
    const EventObserver<DocumentRestored> arming{"SteelModelFollowsUnd", [](DocumentRestored&) {
                                                     if (failures > 0) {
                                                         setFaultHandler([](FaultSite site) {
                                                             if (site != FaultSite::eventObserver || failures == 0) {
                                                                 return false;
                                                             }
                                                             --failures;
                                                             return true;
                                                         });
                                                     }
                                                 }};
    ~SteelModelMissingRestores() { setFaultHandler({}); }
};

/// A command finishes a fabricated beam and fabricates another, and fails: the steel model fails to hear of the
/// rollback, once or also at its second go as the rollback ends, at the end of a transaction or of a sub-transaction
/// in a command that then goes on. What it kept changed in memory is read again before anything is kept, so that the
/// next commit writes nothing of what was rolled back into the record, and each link still names both ways an element
/// that shows its object.
TEST_F(SteelModelLink, AModelThatFailsToHearOfARollbackKeepsNothingOfItAtTheNextCommit) {
    const GUIDvalue finished = fabricate(b1);
    const SteelModelMissingRestores missing;
    // Where it fails at its second go too.
    expectDebugWarning(
        "The observer SteelModelFollowsUndo failed to hear of a rollback, which goes on; it hears of it "
        "before the document changes again.");
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("SteelModelMissingRestores." + std::to_string(getpid()) + ".brelm");
    const auto failingCommand = [&](GUIDvalue& made) {
        EXPECT_THROW(project.edit("Finish and fabricate",
                                  [&] {
                                      project.set(b1, ParamId::steelMemberFinish, "Galvanized");
                                      made = fabricate(b2);
                                      throw InvalidOperationException("Not now.");
                                  }),
                     InvalidOperationException);
        setFaultHandler({});
    };
    double end = 24;
    for (const bool inside : {false, true}) {
        for (const int failures : {1, 2}) {
            const AString what =
                AString(inside ? "a sub-transaction, " : "a transaction, ") + std::to_string(failures) + " failures";
            const ParameterValue cutBefore = objectValue(finished, ParamId::cutLength);
            ++end;
            GUIDvalue made;
            SteelModelMissingRestores::failures = failures;
            if (inside) {
                project.edit("Try, then go on", [&] {
                    failingCommand(made);
                    EXPECT_EQ(doc().getUndoMgr().hasLeftBehind(), failures == 2) << what;
                    moveEnd(project, b1, 1, {end, 0, 10});
                });
            } else {
                failingCommand(made);
                EXPECT_EQ(doc().getUndoMgr().hasLeftBehind(), failures == 2) << what;
                if (failures == 2) {
                    EXPECT_THROW(project.save(file), InvalidOperationException) << what;
                    EXPECT_FALSE(std::filesystem::exists(file)) << what;
                }
                moveEnd(project, b1, 1, {end, 0, 10});
            }
            ASSERT_TRUE(made.isValid()) << what;
            EXPECT_EQ(SteelModelMissingRestores::failures, 0) << what;
            EXPECT_FALSE(doc().getUndoMgr().hasLeftBehind()) << what;
            // The move is kept, the finish and the second beam's object are not, in memory nor in the record.
            EXPECT_EQ(objectValue(finished, ParamId::cutLength), ParameterValue(end)) << what;
            const auto expectRolledBack = [&](const char* where) {
                EXPECT_FALSE(objectValue(finished, ParamId::steelMemberFinish).hasValue()) << what << where;
                EXPECT_EQ(model.findObject(doc(), made), nullptr) << what << where;
                EXPECT_FALSE(SteelElementCell::getExternalId(&doc(), b2).isValid()) << what << where;
                EXPECT_EQ(SteelElementCell::getBrelmId(&doc(), made), kInvalidId) << what << where;
                EXPECT_EQ(doc().getSteelModelInfo()->getObjectIds(), Arr<GUIDvalue>{finished}) << what << where;
                expectLinkedOnce(project, model);
            };
            expectRolledBack("");
            project.undo();
            EXPECT_EQ(objectValue(finished, ParamId::cutLength), cutBefore) << what;
            project.redo();
            reopen();
            expectRolledBack(", reopened");
        }
    }
}

/// The GUIDs of the parts of the object.
Set<GUIDvalue> partsOf(steel_model::SteelModel& model, ADocument& document, const GUIDvalue& guid) {
    Set<GUIDvalue> parts;
    if (const steel_model::SteelObject* object = model.findObject(document, guid)) {
        for (const auto& [key, part] : object->m_parts) {
            parts.insert(part);
        }
    }
    return parts;
}

/// The clip is there as another user changed it, with its object of that GUID, which holds those parts.
void expectChangedClip(Project& version, steel_model::SteelModel& model, ElementId clip, const GUIDvalue& body,
                       const Set<GUIDvalue>& parts) {
    ASSERT_TRUE(version.contains(clip));
    EXPECT_EQ(version.parameter(clip, ParamId::connectionCodeCheckingStatus), ParameterValue(1));
    EXPECT_EQ(SteelElementCell::getExternalId(&version.document(), clip), body);
    EXPECT_NE(model.findObject(version.document(), body), nullptr);
    EXPECT_EQ(partsOf(model, version.document(), body), parts);
}

/// A clip on C and B1 in a project that a central model shares: the project goes on as a local copy of it, and another
/// user works in a second one.
class SharedClip : public SteelModelLink {
protected:
    SharedClip() {
        waive(Check::undoAndRedo, "the project goes on as a local copy of its central");
        continueWith(createLocalCopy(central));
    }

    /// Both copies and the central hold the same links, each element's to an object of its own.
    void expectAllLinkedAlike() {
        Project opened = app.open(central.path());
        for (Project* version : {&project, &other, &opened}) {
            expectLinkedOnce(*version, model);
            EXPECT_EQ(linksOf(*version), linksOf(project));
        }
    }

    /// One user holds the clip checked out and changes it while the other breaks it; the one who broke it
    /// synchronises, then the holder, then the first again. Both copies have the clip, changed, with its three parts,
    /// beside the three loose parts.
    void breakWhileHeld(Project& holder, Project& breaker) {
        checkOut(holder, {clip});
        holder.set(clip, ParamId::connectionCodeCheckingStatus, 1);
        ASSERT_TRUE(breakConnections(breaker, {clip}));
        synchronise(breaker);
        synchronise(holder);
        synchronise(breaker);
        for (Project* version : {&project, &other}) {
            ASSERT_TRUE(version->contains(clip));
            EXPECT_EQ(version->parameter(clip, ParamId::connectionCodeCheckingStatus), ParameterValue(1));
            const GUIDvalue body = SteelElementCell::getExternalId(&version->document(), clip);
            const steel_model::SteelObject* connection = model.findObject(version->document(), body);
            ASSERT_NE(connection, nullptr);
            EXPECT_EQ(connection->m_parts.size(), 3U);
            EXPECT_EQ(version->document().getAll<SteelProxyElement>().size(), 3U);
        }
        expectAllLinkedAlike();
    }

    /// The clip's object and its parts, as this copy had them before it broke the clip.
    struct Broken {
        GUIDvalue body;
        Set<GUIDvalue> parts;
    };
    /// The other user changes the clip, which he holds checked out, and synchronises; then this copy, which has taken
    /// nothing in since, breaks the clip into its three parts.
    Broken breakWhatTheOtherChanged() {
        checkOut(other, {clip});
        other.set(clip, ParamId::connectionCodeCheckingStatus, 1);
        synchronise(other);
        Broken broken{SteelElementCell::getExternalId(&doc(), clip), {}};
        broken.parts = partsOf(model, doc(), broken.body);
        EXPECT_EQ(broken.parts.size(), 3U);
        EXPECT_TRUE(breakConnections(project, {clip}));
        return broken;
    }

    const ElementId clip = connect({c, b1});
    const TestCentral central{project, "SharedClip"};
    Project other = createLocalCopy(central);
};

/// This copy breaks a clip that another user changed meanwhile. The clip comes back with its parts under their GUIDs,
/// and the loose parts that the break made stay beside it, under GUIDs of their own, in the copy and in the central.
/// A synchronisation that fails gives the loose parts their GUIDs back.
TEST_F(SharedClip, ALooseObjectKeepsItsElementWhenTheConnectionThatItCameFromComesBack) {
    const auto [body, parts] = breakWhatTheOtherChanged();
    Map<ElementId, GUIDvalue> loose;
    for (const SteelProxyElement* proxy : doc().getAll<SteelProxyElement>()) {
        loose.emplace(proxy->getId(), SteelElementCell::getExternalId(&doc(), proxy->getId()));
    }
    ASSERT_EQ(loose.size(), 3U);

    // Each proxy and its object name each other in the model and in the host, and the clip holds its parts.
    const auto expectSound = [&](Project& version) {
        ADocument& document = version.document();
        expectChangedClip(version, model, clip, body, parts);
        const steel_model::SteelObject* connection = model.findObject(document, body);
        ASSERT_NE(connection, nullptr);
        EXPECT_EQ(connection->m_elementId, clip);
        for (const GUIDvalue& part : parts) {
            const steel_model::SteelObject* object = model.findObject(document, part);
            ASSERT_NE(object, nullptr);
            EXPECT_FALSE(object->standsAlone());
            EXPECT_FALSE(object->m_elementId.isValid());
        }
        const auto proxies = document.getAll<SteelProxyElement>();
        EXPECT_EQ(proxies.size(), loose.size());
        for (const SteelProxyElement* proxy : proxies) {
            const GUIDvalue guid = SteelElementCell::getExternalId(&document, proxy->getId());
            EXPECT_FALSE(parts.contains(guid)) << proxy->getId().value();
            EXPECT_EQ(model.getObjectIdOfElement(document, proxy->getId()), guid) << proxy->getId().value();
            EXPECT_EQ(SteelElementCell::getBrelmId(&document, guid), proxy->getId());
            const steel_model::SteelObject* object = model.findObject(document, guid);
            ASSERT_NE(object, nullptr);
            EXPECT_TRUE(object->standsAlone());
        }
    };

    // The central cannot be saved: the copy is as it was, its loose parts under the GUIDs that the break kept.
    {
        const FaultHandler previous = setFaultHandler([](FaultSite site) { return site == FaultSite::fileSystemCall; });
        EXPECT_THROW(synchronise(project), FileException);
        setFaultHandler(previous);
    }
    EXPECT_FALSE(project.contains(clip));
    for (const auto& [proxy, guid] : loose) {
        EXPECT_EQ(SteelElementCell::getExternalId(&doc(), proxy), guid);
        EXPECT_EQ(SteelElementCell::getBrelmId(&doc(), guid), proxy);
        EXPECT_EQ(model.getObjectIdOfElement(doc(), proxy), guid);
        EXPECT_TRUE(parts.contains(guid));
    }

    synchronise(project);
    expectSound(project);
    synchronise(other);
    expectSound(other);
    Project opened = app.open(central.path());
    expectSound(opened);
    // Deleting the clip's member takes the clip and its parts along, and leaves the loose parts with their objects.
    project.remove(b1);
    for (const SteelProxyElement* proxy : doc().getAll<SteelProxyElement>()) {
        const GUIDvalue guid = SteelElementCell::getExternalId(&doc(), proxy->getId());
        EXPECT_NE(model.findObject(doc(), guid), nullptr) << proxy->getId().value();
    }
}

/// Both users break the same clip. Each break keeps the parts' GUIDs, so the loose parts of each meet under them: the
/// copy that synchronises second moves its own to new GUIDs, and both keep both sets, each loose part with an object
/// of its own.
TEST_F(SharedClip, TwoUsersWhoBreakTheSameConnectionKeepTheLoosePartsOfBoth) {
    ASSERT_TRUE(breakConnections(other, {clip}));
    synchronise(other);
    ASSERT_TRUE(breakConnections(project, {clip}));
    ASSERT_EQ(doc().getAll<SteelProxyElement>().size(), 3U);
    // A synchronisation that cannot save the central gives the loose parts back their ids and GUIDs.
    const Map<ElementId, GUIDvalue> broken = linksOf(project);
    {
        const FaultHandler previous = setFaultHandler([](FaultSite site) { return site == FaultSite::fileSystemCall; });
        EXPECT_THROW(synchronise(project), FileException);
        setFaultHandler(previous);
    }
    EXPECT_EQ(linksOf(project), broken);
    expectLinkedOnce(project, model);
    // The break is still this copy's last step, to take back and again.
    project.undo();
    EXPECT_TRUE(project.contains(clip));
    EXPECT_TRUE(doc().getAll<SteelProxyElement>().empty());
    expectLinkedOnce(project, model);
    project.redo();
    EXPECT_EQ(linksOf(project), broken);

    synchronise(project);
    synchronise(other);
    for (Project* version : {&project, &other}) {
        EXPECT_FALSE(version->contains(clip));
        EXPECT_EQ(version->document().getAll<SteelProxyElement>().size(), 6U);
    }
    expectAllLinkedAlike();
}

/// Another user breaks a clip that this copy holds checked out: the clip comes back to him as the central has it,
/// beside the loose parts of his break, which take new GUIDs.
TEST_F(SharedClip, AConnectionThatStaysKeepsItsPartsBesideTheLoosePartsThatAnotherUserBrokeItInto) {
    breakWhileHeld(project, other);
}

/// This copy breaks a clip that another user holds checked out: the clip stays as the central has it, and comes back
/// beside the loose parts of the break. When he synchronises his change of it, the loose parts stay his too.
TEST_F(SharedClip, ABrokenConnectionThatAnotherUserHoldsComesBackBesideItsLooseParts) {
    breakWhileHeld(other, project);
}

/// This copy breaks a clip one of whose members another user deletes: the clip, which he changed so, comes back, and
/// the loose parts of the break stay beside it.
TEST_F(SharedClip, ABrokenConnectionWhoseMemberAnotherUserDeletedComesBackBesideItsLooseParts) {
    ASSERT_TRUE(breakConnections(project, {clip}));
    const std::size_t looseHere = doc().getAll<SteelProxyElement>().size();
    other.remove(b1);
    synchronise(other);
    synchronise(project);
    synchronise(other);
    for (Project* version : {&project, &other}) {
        EXPECT_TRUE(version->contains(clip));
        EXPECT_FALSE(version->contains(b1));
        EXPECT_EQ(version->document().getAll<SteelProxyElement>().size(), looseHere);
    }
    expectAllLinkedAlike();
}

/// A connection on the plate of a clip that this copy breaks goes on with the plate's loose part, also once the clip,
/// which another user changed, comes back with its plate, and the loose part takes a new GUID.
TEST_F(SharedClip, AConnectionOnAPartOfABrokenConnectionStaysOnTheLoosePartWhenTheConnectionComesBack) {
    const GUIDvalue body = SteelElementCell::getExternalId(&doc(), clip);
    const int plateKey = model.findObject(doc(), body)->m_parts.begin()->first;
    const ElementId onPlate = project.edit("Connect to the plate", [&] {
        return StructuralConnectionHandler::create(doc(), {InputMemberId(b2, -1), InputMemberId(clip, plateKey)}, -1,
                                                   kInvalidId, {}, {}, false, false)
            ->getId();
    });
    checkOut(other, {clip});
    other.set(clip, ParamId::connectionCodeCheckingStatus, 1);
    synchronise(other);
    ASSERT_TRUE(breakConnections(project, {clip}));
    const Arr<InputMemberId> members = project.get<StructuralConnectionHandler>(onPlate).getInputMemberIds();
    ASSERT_EQ(members.size(), 2U);
    const ElementId plate = members[1].getElementId();
    ASSERT_NE(doc().get<SteelProxyElement>(plate), nullptr);

    synchronise(project);
    synchronise(other);
    for (Project* version : {&project, &other}) {
        ADocument& document = version->document();
        EXPECT_EQ(version->get<StructuralConnectionHandler>(onPlate).getInputMemberIds(), members);
        EXPECT_NE(SteelElementCell::getExternalId(&document, plate),
                  model.findObject(document, body)->m_parts.at(plateKey));
    }
    expectAllLinkedAlike();
}

/// This copy breaks a clip that another user changed, and places a clip on one of the loose plates. The clip that comes
/// back keeps its parts' GUIDs, and the new clip names the plate under the GUID that the plate moved to.
TEST_F(SharedClip, AConnectionOnALoosePartFollowsItToItsNewGuid) {
    checkOut(other, {clip});
    other.set(clip, ParamId::connectionCodeCheckingStatus, 1);
    synchronise(other);
    ASSERT_TRUE(breakConnections(project, {clip}));
    const ElementId plate = doc().getAll<SteelProxyElement>().front()->getId();
    const GUIDvalue broken = SteelElementCell::getExternalId(&doc(), plate);
    const ElementId onPlate = project.edit("Connect", [&] {
        return createDetailedConnection(doc(), {plate, b2}, steel_model::ConnectionTypeIds::clip).getId();
    });
    const GUIDvalue beam = SteelElementCell::getExternalId(&doc(), b2);
    ASSERT_EQ(model.findObject(doc(), SteelElementCell::getExternalId(&doc(), onPlate))->m_inputs,
              (Arr<GUIDvalue>{broken, beam}));

    synchronise(project);
    synchronise(other);
    const GUIDvalue moved = SteelElementCell::getExternalId(&doc(), plate);
    EXPECT_NE(moved, broken);
    for (Project* version : {&project, &other}) {
        ADocument& document = version->document();
        const steel_model::SteelObject* connection =
            model.findObject(document, SteelElementCell::getExternalId(&document, onPlate));
        ASSERT_NE(connection, nullptr);
        EXPECT_EQ(connection->m_inputs, (Arr<GUIDvalue>{moved, beam}));
    }
    expectAllLinkedAlike();
}

/// This copy connects a beam and breaks the connection, while another user moves the beam, which his version has with
/// no object. The beam comes over so, and the loose parts stay on it: on the object that it has here again.
TEST_F(SharedClip, ALoosePartStaysOnAMemberThatComesOverWithoutItsObject) {
    const ElementId onBeam = connect({c, b2});
    ASSERT_TRUE(breakConnections(project, {onBeam}));
    const double moved = project.get(b2).getBoundingBox().center().y + 1;
    other.move(b2, {0, 1, 0});
    synchronise(other);

    synchronise(project);
    synchronise(other);
    for (Project* version : {&project, &other}) {
        ADocument& document = version->document();
        EXPECT_NEAR(version->get(b2).getBoundingBox().center().y, moved, 1e-9);
        const GUIDvalue beam = SteelElementCell::getExternalId(&document, b2);
        ASSERT_TRUE(beam.isValid());
        const auto proxies = document.getAll<SteelProxyElement>();
        EXPECT_FALSE(proxies.empty());
        for (const SteelProxyElement* proxy : proxies) {
            const steel_model::SteelObject* loose =
                model.findObject(document, SteelElementCell::getExternalId(&document, proxy->getId()));
            ASSERT_NE(loose, nullptr);
            EXPECT_EQ(loose->m_inputs, (Arr<GUIDvalue>{SteelElementCell::getExternalId(&document, c), beam}));
        }
    }
    expectAllLinkedAlike();
}

/// Each user places a stiffener, on a beam of his own, whose input point has the same GUID, as a point handed on by
/// another program may. The one that comes over brings its point's object under that GUID: this copy's own point
/// moves to a new GUID, which its connection element names too, and each stiffener stands on a point of its own, in
/// both copies and in the central.
TEST_F(SharedClip, AnInputPointOfAConnectionHereMovesOffTheGuidOfOneThatComesOver) {
    const GUIDvalue pointId{"0A000000-0000-0000-0000-00000000A001"};
    const auto stiffen = [&](Project& version, ElementId beam, const XYZ& point) {
        return version.edit("Stiffen", [&] {
            return createDetailedConnection(version.document(), {beam}, steel_model::ConnectionTypeIds::stiffener,
                                            {ConnectionInputPoint(point, pointId)})
                .getId();
        });
    };
    stiffen(other, b1, {4, 0, 10});
    synchronise(other);
    const ElementId made = stiffen(project, b2, {0, 4, 10});
    ASSERT_EQ(model.findObject(doc(), SteelElementCell::getExternalId(&doc(), made))->m_pointIds,
              Arr<GUIDvalue>{pointId});

    synchronise(project);
    synchronise(other);
    Project opened = app.open(central.path());
    for (Project* version : {&project, &other, &opened}) {
        ADocument& document = version->document();
        // Both were made under the same id, so the stiffener made here may have moved to another: each is known by its
        // beam.
        const auto stiffenerOn = [&](ElementId beam) {
            for (const StructuralConnectionHandler* connection : document.getAll<StructuralConnectionHandler>()) {
                if (connection->getInputMemberIds() == Arr<InputMemberId>{{beam, -1}}) {
                    return connection->getId();
                }
            }
            return kInvalidId;
        };
        const ElementId theirs = stiffenerOn(b1);
        const ElementId ours = stiffenerOn(b2);
        ASSERT_TRUE(theirs.isValid());
        ASSERT_TRUE(ours.isValid());
        const steel_model::SteelObject* their =
            model.findObject(document, SteelElementCell::getExternalId(&document, theirs));
        const steel_model::SteelObject* our =
            model.findObject(document, SteelElementCell::getExternalId(&document, ours));
        ASSERT_NE(their, nullptr);
        ASSERT_NE(our, nullptr);
        EXPECT_EQ(their->m_pointIds, Arr<GUIDvalue>{pointId});
        ASSERT_EQ(our->m_pointIds.size(), 1U);
        const GUIDvalue moved = our->m_pointIds[0];
        EXPECT_NE(moved, pointId);
        // Each point's object is there, where its connection puts it, and the connection element names it.
        const steel_model::SteelObject* theirPoint = model.findObject(document, pointId);
        const steel_model::SteelObject* ourPoint = model.findObject(document, moved);
        ASSERT_NE(theirPoint, nullptr);
        ASSERT_NE(ourPoint, nullptr);
        EXPECT_EQ(theirPoint->m_points, (Arr<XYZ>{{4, 0, 10}}));
        EXPECT_EQ(ourPoint->m_points, (Arr<XYZ>{{0, 4, 10}}));
        const auto pointIdsOf = [&](ElementId connection) {
            Arr<GUIDvalue> ids;
            for (const ConnectionInputPoint& point :
                 version->get<StructuralConnectionHandler>(connection).getInputPoints()) {
                ids.push_back(point.getId());
            }
            return ids;
        };
        EXPECT_EQ(pointIdsOf(theirs), Arr<GUIDvalue>{pointId});
        EXPECT_EQ(pointIdsOf(ours), Arr<GUIDvalue>{moved});
        EXPECT_EQ(our->m_parts.size(), their->m_parts.size());
        EXPECT_FALSE(our->m_parts.empty());
    }
    expectAllLinkedAlike();
}

/// This copy breaks a clip that another user changed meanwhile, and takes one of the loose parts into a knee with a
/// clip of its own. The clip comes back with its parts under their GUIDs; the knee keeps parts of its own, under
/// GUIDs of their own, and the loose parts that stay move off the clip's, in both copies and in the central.
TEST_F(SharedClip, ALoosePartTakenIntoACustomConnectionLeavesTheGuidsOfTheConnectionThatComesBack) {
    checkOut(other, {clip});
    other.set(clip, ParamId::connectionCodeCheckingStatus, 1);
    synchronise(other);
    const GUIDvalue body = SteelElementCell::getExternalId(&doc(), clip);
    const Set<GUIDvalue> parts = partsOf(model, doc(), body);
    ASSERT_EQ(parts.size(), 3U);
    const ElementId second = connect({c, b2});
    ASSERT_TRUE(breakConnections(project, {clip}));
    const Arr<SteelProxyElement*> loose = doc().getAll<SteelProxyElement>();
    ASSERT_EQ(loose.size(), 3U);
    const auto plate = std::ranges::find_if(
        loose, [](const SteelProxyElement* proxy) { return proxy->getCategoryId() == CategoryId::steelPlates; });
    ASSERT_NE(plate, loose.end());
    const ElementId taken = (*plate)->getId();
    const ElementId knee = project.edit("Knee", [&] {
        StructuralConnectionHandler* made =
            StructuralConnectionHandler::create(doc(), Arr<ElementId>{second, taken}, "Knee");
        return made ? made->getId() : kInvalidId;
    });
    ASSERT_TRUE(knee.isValid());
    ASSERT_FALSE(project.contains(taken));
    const std::size_t looseLeft = doc().getAll<SteelProxyElement>().size();

    synchronise(project);
    synchronise(other);
    Project opened = app.open(central.path());
    for (Project* version : {&project, &other, &opened}) {
        ADocument& document = version->document();
        expectChangedClip(*version, model, clip, body, parts);
        ASSERT_TRUE(version->contains(knee));
        EXPECT_TRUE(version->get<StructuralConnectionHandler>(knee).isCustom());
        const steel_model::SteelObject* custom =
            model.findObject(document, SteelElementCell::getExternalId(&document, knee));
        ASSERT_NE(custom, nullptr);
        EXPECT_EQ(custom->m_parts.size(), 4U) << "the plate, bolts and weld of the clip, and the plate taken in";
        for (const auto& [key, part] : custom->m_parts) {
            EXPECT_FALSE(parts.contains(part));
        }
        // The type holds the template that the knee is built from.
        const auto& type =
            version->get<StructuralConnectionHandlerType>(version->get<StructuralConnectionHandler>(knee).getTypeId());
        AString bytes(static_cast<std::size_t>(type.getCustomConnectionTemplateDataSize()), '\0');
        EXPECT_TRUE(type.getCustomConnectionTemplateData(bytes.data(), static_cast<int>(bytes.size())));
        EXPECT_EQ(bytes, custom->m_template);
        const auto proxies = document.getAll<SteelProxyElement>();
        EXPECT_EQ(proxies.size(), looseLeft);
        for (const SteelProxyElement* proxy : proxies) {
            EXPECT_FALSE(parts.contains(SteelElementCell::getExternalId(&document, proxy->getId())));
        }
    }
    expectAllLinkedAlike();
}

/// A copy that has never had a fabricated element takes in the central's record whole, with a clip, and keeps of it
/// only the objects of what came over. It then breaks the clip while another user changes it: the clip comes back with
/// its parts under their GUIDs, and the loose parts of the break move to GUIDs of their own, in each copy and in the
/// central.
TEST_F(SteelModelLink, ALoosePartOfACopyThatTookInTheWholeRecordMovesOffTheGuidOfAPartThatComesBack) {
    waive(Check::undoAndRedo, "the project goes on as a local copy of its central");
    const TestCentral central(project, "WholeRecord");
    const Project unsynchronised = createLocalCopy(central);
    continueWith(createLocalCopy(central));
    fabricate(b1);
    const ElementId clip = connect({c, b2});
    synchronise(project);
    // The other user, who has seen none of it, changes b1, which he holds checked out as an earlier version of the
    // program let him, so that it stays unfabricated; he takes in the whole record, and lets go of the object of b1.
    Project other = changeB1InAnOldCopy(unsynchronised);
    ASSERT_FALSE(SteelElementCell::getExternalId(&other.document(), b1).isValid());
    const GUIDvalue body = SteelElementCell::getExternalId(&other.document(), clip);
    const Set<GUIDvalue> parts = partsOf(model, other.document(), body);
    ASSERT_EQ(parts.size(), 3U);

    checkOut(project, {clip});
    project.set(clip, ParamId::connectionCodeCheckingStatus, 1);
    synchronise(project);
    ASSERT_TRUE(breakConnections(other, {clip}));
    synchronise(other);
    synchronise(project);

    Project opened = app.open(central.path());
    for (Project* version : {&project, &other, &opened}) {
        ADocument& document = version->document();
        expectChangedClip(*version, model, clip, body, parts);
        const auto proxies = document.getAll<SteelProxyElement>();
        EXPECT_EQ(proxies.size(), 3U);
        for (const SteelProxyElement* proxy : proxies) {
            const GUIDvalue guid = SteelElementCell::getExternalId(&document, proxy->getId());
            EXPECT_FALSE(parts.contains(guid)) << proxy->getId().value();
            EXPECT_EQ(model.getObjectIdOfElement(document, proxy->getId()), guid) << proxy->getId().value();
        }
        EXPECT_FALSE(SteelElementCell::getExternalId(&document, b1).isValid());
        expectLinkedOnce(*version, model);
        EXPECT_EQ(linksOf(*version), linksOf(project));
    }
}

/// This copy breaks a clip that another user changed meanwhile, and a command that takes a loose part away and makes
/// a part of its own fails, while the steel model fails to hear of the rollback, also at its second go. The
/// synchronisation that follows begins with the model in line: the clip comes back with its three parts, the three
/// loose parts stay beside it, each with an object of its own, and nothing of the failed command reaches the central.
TEST_F(SharedClip, AModelThatMissedARollbackIsInLineBeforeASynchronisationMerges) {
    const auto [body, parts] = breakWhatTheOtherChanged();
    const Map<ElementId, GUIDvalue> broken = linksOf(project);
    ASSERT_EQ(doc().getAll<SteelProxyElement>().size(), 3U);
    const ElementId taken = doc().getAll<SteelProxyElement>().front()->getId();

    const SteelModelMissingRestores missing;
    expectDebugWarning("The observer SteelModelFollowsUndo failed to hear of a rollback");
    SteelModelMissingRestores::failures = 2;
    GUIDvalue made;
    EXPECT_THROW(project.edit("Take a part and fabricate",
                              [&] {
                                  project.remove(taken);
                                  made = fabricate(b2);
                                  throw InvalidOperationException("Not now.");
                              }),
                 InvalidOperationException);
    setFaultHandler({});
    ASSERT_TRUE(made.isValid());
    EXPECT_TRUE(doc().getUndoMgr().hasLeftBehind());

    synchronise(project);
    synchronise(other);
    EXPECT_FALSE(doc().getUndoMgr().hasLeftBehind());
    Project opened = app.open(central.path());
    for (Project* version : {&project, &other, &opened}) {
        ADocument& document = version->document();
        expectChangedClip(*version, model, clip, body, parts);
        // The GUID of the part that the failed command made is free again, and may have been given to another.
        EXPECT_FALSE(model.getObjectIdOfElement(document, b2).isValid());
        EXPECT_FALSE(SteelElementCell::getExternalId(&document, b2).isValid());
        const auto proxies = document.getAll<SteelProxyElement>();
        ASSERT_EQ(proxies.size(), 3U);
        for (const SteelProxyElement* proxy : proxies) {
            ASSERT_TRUE(broken.contains(proxy->getId()));
            const steel_model::SteelObject* object =
                model.findObject(document, SteelElementCell::getExternalId(&document, proxy->getId()));
            ASSERT_NE(object, nullptr) << proxy->getId().value();
            EXPECT_TRUE(object->standsAlone());
        }
    }
    expectAllLinkedAlike();
}

/// The GUIDs of the objects that the version keeps.
Set<GUIDvalue> objectGuidsOf(const Project& version) {
    const SteelModelInfo* record = version.document().getSteelModelInfo();
    Set<GUIDvalue> guids;
    for (const GUIDvalue& guid : record ? record->getObjectIds() : Arr<GUIDvalue>{}) {
        guids.insert(guid);
    }
    return guids;
}

/// A clip on the members, made in the version.
ElementId connectIn(Project& version, const Arr<ElementId>& members) {
    return version.edit("Connect", [&] {
        return createDetailedConnection(version.document(), members, steel_model::ConnectionTypeIds::clip).getId();
    });
}

/// A copy that has no fabrication takes in the central's record whole and counts on from nothing, but under GUIDs that
/// are its own: every copy names its objects after itself, and so does the central. Two users fabricate, connect,
/// break, delete and synchronise in turn; the central is opened and a new copy is made, and both copies are saved and
/// opened again. What each of them then makes has GUIDs that no version ever had, also those of objects let go of.
TEST_F(SteelModelLink, ObjectsMadeAfterACopyTookInTheWholeRecordHaveGuidsThatNoVersionHad) {
    waive(Check::undoAndRedo, "the project goes on as a local copy of its central");
    const TestCentral central(project, "GuidsApart");
    Project other = createLocalCopy(central);
    continueWith(createLocalCopy(central));
    Set<GUIDvalue> given;
    const auto takeIn = [&](Project& version) {
        synchronise(version);
        const Set<GUIDvalue> held = objectGuidsOf(version);
        given.insert(held.begin(), held.end());
    };
    // What the command makes in the version has GUIDs that no version had.
    const auto expectFresh = [&](Project& version, const std::string& what, const std::function<void()>& command) {
        const Set<GUIDvalue> before = objectGuidsOf(version);
        command();
        std::size_t made = 0;
        for (const GUIDvalue& guid : objectGuidsOf(version)) {
            if (!before.contains(guid)) {
                ++made;
                EXPECT_TRUE(given.insert(guid).second) << what;
            }
        }
        EXPECT_GT(made, 0U) << what;
        expectLinkedOnce(version, model);
    };

    expectFresh(project, "first fabrication", [&] { fabricate(b1); });
    ElementId clip;
    expectFresh(project, "first clip", [&] { clip = connect({c, b2}); });
    takeIn(project);
    // The other user, who had no fabrication, takes in the central's record whole.
    ASSERT_EQ(objectGuidsOf(other), Set<GUIDvalue>{});
    takeIn(other);
    EXPECT_EQ(objectGuidsOf(other), objectGuidsOf(project));

    // This user breaks the clip and deletes b1, letting go of their objects.
    ASSERT_TRUE(breakConnections(project, {clip}));
    project.remove(b1);
    takeIn(project);
    // The other user takes that in, and connects and breaks a clip of his own.
    takeIn(other);
    ElementId otherClip;
    expectFresh(other, "the other user's clip", [&] { otherClip = connectIn(other, {c, b2}); });
    ASSERT_TRUE(breakConnections(other, {otherClip}));
    takeIn(other);
    takeIn(project);
    expectFresh(project, "a clip after both synchronised", [&] { connectIn(project, {c, b2}); });
    takeIn(project);
    takeIn(other);

    Project opened = app.open(central.path());
    expectFresh(opened, "the central opened", [&] { connectIn(opened, {c, b2}); });
    Project third = createLocalCopy(central);
    expectFresh(third, "a new copy", [&] { connectIn(third, {c, b2}); });
    Project otherReopened(openDocumentFromBytes(saveDocumentToBytes(other.document())));
    ASSERT_EQ(otherReopened.document().getGuid(), other.document().getGuid());
    expectFresh(otherReopened, "the other user's copy opened again", [&] { connectIn(otherReopened, {c, b2}); });
    reopen();
    expectFresh(project, "this copy opened again", [&] { connectIn(project, {c, b2}); });
    // The copies that synchronise last hand what they made to the central, which takes each object in once.
    takeIn(otherReopened);
    takeIn(project);
    takeIn(otherReopened);
    for (Project* version : {&project, &otherReopened}) {
        expectLinkedOnce(*version, model);
        EXPECT_EQ(linksOf(*version), linksOf(project));
    }
}

/// A copy saved before it fabricated, and opened again after it did, is the same copy as far as its GUIDs go, and
/// counts on from where it was saved. What it then makes, before it synchronises, meets under one GUID the objects that
/// the copy made meanwhile and handed to the central: the synchronisation moves the new ones off those GUIDs, and
/// leaves each version with each element's object once, and the central's objects under their GUIDs.
TEST_F(SteelModelLink, ACopyOpenedAgainFromBeforeItFabricatedMovesWhatItMakesOffTheGuidsThatItGaveMeanwhile) {
    waive(Check::undoAndRedo, "the project goes on as a local copy of its central");
    const TestCentral central(project, "SavedEarlier");
    Project other = createLocalCopy(central);
    continueWith(createLocalCopy(central));
    const AString savedEarlier = saveDocumentToBytes(other.document());
    const ElementId clip = connectIn(other, {c, b2});
    const GUIDvalue body = SteelElementCell::getExternalId(&other.document(), clip);
    const Set<GUIDvalue> parts = partsOf(model, other.document(), body);
    const Set<GUIDvalue> handedOver = objectGuidsOf(other);
    const Map<ElementId, GUIDvalue> linked = linksOf(other);
    synchronise(other);
    synchronise(project);

    Project again(openDocumentFromBytes(savedEarlier));
    connectIn(again, {c, b1});
    ASSERT_EQ(objectGuidsOf(again), handedOver) << "counted on from where it was saved";
    synchronise(again);
    synchronise(other);
    synchronise(project);
    Project opened = app.open(central.path());
    for (Project* version : {&project, &other, &again, &opened}) {
        ADocument& document = version->document();
        EXPECT_EQ(partsOf(model, document, body), parts);
        // The clip and its members keep their objects; the new clip and b1 have objects under GUIDs of their own.
        std::size_t others = 0;
        for (const auto& [id, guid] : linksOf(*version)) {
            if (const auto found = linked.find(id); found != linked.end()) {
                EXPECT_EQ(guid, found->second) << id.value();
            } else {
                ++others;
                EXPECT_FALSE(handedOver.contains(guid)) << id.value();
                for (const GUIDvalue& part : partsOf(model, document, guid)) {
                    EXPECT_FALSE(handedOver.contains(part)) << id.value();
                }
            }
        }
        EXPECT_EQ(others, 2U);
        expectLinkedOnce(*version, model);
        EXPECT_EQ(linksOf(*version), linksOf(project));
    }
}

/// A copy opened again from before it fabricated takes in the central's record whole, in which the objects of a clip
/// that it made meanwhile and broke are gone, and may name a clip of its own after them again. Another user who still
/// has the broken clip lets go of it and takes in the new one under that GUID: each version names each object once.
TEST_F(SteelModelLink, AGuidThatACopyOpenedAgainNamesAgainReplacesTheObjectThatAnotherUserLetsGoOf) {
    waive(Check::undoAndRedo, "the project goes on as a local copy of its central");
    const TestCentral central(project, "NamedAgain");
    Project other = createLocalCopy(central);
    continueWith(createLocalCopy(central));
    const AString savedEarlier = saveDocumentToBytes(other.document());
    const ElementId clip = connectIn(other, {c, b2});
    const GUIDvalue body = SteelElementCell::getExternalId(&other.document(), clip);
    synchronise(other);
    synchronise(project);
    ASSERT_TRUE(breakConnections(other, {clip}));
    synchronise(other);
    const Map<ElementId, GUIDvalue> broken = linksOf(other);

    Project again(openDocumentFromBytes(savedEarlier));
    synchronise(again);
    connectIn(again, {c, b1});
    ASSERT_TRUE(objectGuidsOf(again).contains(body)) << "the copy counts on from where it was saved";
    synchronise(again);
    // This user, who has taken in neither the break nor the new clip, does now.
    ASSERT_EQ(SteelElementCell::getExternalId(&doc(), clip), body);
    synchronise(project);
    synchronise(other);
    Project opened = app.open(central.path());
    for (Project* version : {&project, &other, &again, &opened}) {
        ADocument& document = version->document();
        EXPECT_EQ(document.getAll<SteelProxyElement>().size(), 3U);
        std::size_t named = 0;
        for (const auto& [id, guid] : linksOf(*version)) {
            if (const auto found = broken.find(id); found != broken.end()) {
                EXPECT_EQ(guid, found->second) << id.value();
            }
            named += guid == body ? 1 : 0;
        }
        EXPECT_EQ(named, 1U);
        expectLinkedOnce(*version, model);
        EXPECT_EQ(linksOf(*version), linksOf(again));
    }
}

}  // namespace
}  // namespace trabeon
