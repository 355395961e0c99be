// Custom connections: built from clips in their edit mode, kept as a template in their type, and placed again.

#include <utility>

#include "addins/steel_model/SteelModel.h"
#include "app/CustomConnections.h"
#include "app/Selecting.h"
#include "app/SteelConnections.h"
#include "app/SteelProxies.h"
#include "connections/StructuralConnectionBreak.h"
#include "connections/StructuralConnectionHandler.h"
#include "connections/StructuralConnectionHandlerType.h"
#include "connections/StructuralConnectionTypesLoader.h"
#include "connections/StructuralConnectionUtil.h"
#include "database/Cell.h"
#include "database/Transaction.h"
#include "database/events/DocumentEvents.h"
#include "database/helpers/MoveHelper.h"
#include "database/helpers/SubelementHelper.h"
#include "database/modules/DLLAccess_Trabeon.h"
#include "database/moving/ElemTrfRegenStep.h"
#include "database/steel/SteelElementCellBase.h"
#include "database/transactions/UndoMgr.h"
#include "essentials/steel/ISteelElement.h"
#include "essentials/steel/SteelModelManager.h"
#include "essentials/steel/SteelSubelementFactory.h"
#include "foundation/Events.h"
#include "geometry/curves/GLine.h"
#include "module/TrabeonFailures.h"
#include "src/steel/SteelTest.h"
#include "steel/CustomConnectionTypeCell.h"
#include "steel/CustomConnectionUtils.h"
#include "steel/SteelConnectionSubelementUtil.h"
#include "steel/SteelConnectionUtil.h"
#include "steel/SteelProxyElement.h"
#include "steel/SteelSubElementUtl.h"
#include "steel/StructuralConnectionCustomEditModeMgr.h"
#include "support/DetailedConnections.h"

namespace trabeon {
namespace {

using namespace steel_model;

/// The fabrication model, which can be told to answer a template request in ways that it never does of its own.
class TemplateModel : public SteelModel {
public:
    /// Each position of a member comes twice, with two that lie outside the list.
    bool repeatPositions = false;
    /// The template comes without bytes, which no type can keep.
    bool withoutBytes = false;
    /// The positions of the last template, as the model gave them.
    Arr<int> givenPositions;

    // Lets the real model answer first and alters only what it returned, so every other effect of
    // the request is genuine. A refusal passes straight through as false, and givenPositions then
    // keeps what the last successful request gave.
    bool createUserConnectionTemplate(ADocument& doc, ElementId connectionId, const OwnerArr<Pick>& components,
                                      const OwnerArr<Pick>& removed, bool creating, std::uint8_t*& buffer, int& size,
                                      AString& hash, GUIDvalue& uniqueId, Arr<int>& inputPositions) override {
        if (!SteelModel::createUserConnectionTemplate(doc, connectionId, components, removed, creating, buffer, size,
                                                      hash, uniqueId, inputPositions)) {
            return false;
        }
        // Copied before any change below, so that a test can compare the model's own answer with
        // what the caller was handed.
        givenPositions = inputPositions;
        if (repeatPositions) {
            // The range inserted is the copy, because a list's own iterators may not be used to
            // insert into that same list. With six components and the position 4, the caller
            // receives 4, 4, 6, -1: the 6 is the first index past the end and the -1 lies before
            // the start.
            inputPositions.insert(inputPositions.begin(), givenPositions.begin(), givenPositions.end());
            inputPositions.push_back(static_cast<int>(components.size()));
            inputPositions.push_back(-1);
        }
        if (withoutBytes) {
            // The exchange clears the caller's pointer before the bytes are freed, so the caller
            // is left with null and a size of zero and cannot free or read them again. The method
            // still returns true: the request succeeds and the failure shows only when the
            // template is to be stored.
            freeBuffer(std::exchange(buffer, nullptr));
            size = 0;
        }
        return true;
    }
};

// Fixture of all the tests below: a model that can be made to misbehave, a switch that makes
// commits fail, and two clips that share the member c. Its members are initialised in the order
// they are declared, and the clips depend on those above them.
class CustomConnection : public ProviderFirst, public SteelTest {
protected:
    // Loads the clip type on the first call and keeps its id for later ones, so all clips of a
    // test share one type. The loading is an edit of its own, done before the connection is
    // placed.
    ElementId clip(const Arr<ElementId>& members) {
        if (!clipType.isValid()) {
            clipType = project.edit(
                "Load type", [&] { return StructuralConnectionTypesLoader(doc()).loadType(ConnectionTypeIds::clip); });
        }
        return placeConnection(project, members, clipType);
    }
    // Looks the connection up by id on every call. Tests that undo, redo or finish between two
    // questions should ask again here instead of holding on to a reference.
    const StructuralConnectionHandler& connection(ElementId id) { return project.get<StructuralConnectionHandler>(id); }
    const StructuralConnectionHandlerType& typeOf(ElementId id) {
        return project.get<StructuralConnectionHandlerType>(connection(id).getTypeId());
    }
    const StructuralConnectionCustomEditModeMgr* mode() {
        return StructuralConnectionCustomEditModeMgr::getStructConnectionCustomEditModeMgr(&doc());
    }
    // There may be no manager for the document at all, and that counts as not editing; the test
    // for null has to come first.
    bool editing() { return mode() && mode()->inConnectionEditMode(); }
    /// The keys of the parts of the element's object in the model, and their kinds.
    Map<int, GeomObjectType> partsOf(ElementId id) {
        Map<int, GeomObjectType> parts;
        const Owner<ISteelElement> object =
            SteelModelManager::getInstance().getObject(doc(), model.getObjectIdOfElement(doc(), id));
        // An element without an object in the model gives an empty map, the same as one whose
        // object has no parts. Tests that go on to use a part therefore check first that the map
        // is not empty.
        if (!object) {
            return parts;
        }
        Arr<GUIDvalue> ids;
        Arr<int> keys;
        Arr<GUIDvalue> parents;
        // The lists run in parallel: ids[i] and keys[i] describe the same part. The parents are
        // filled in as well but not used, so a part nested in another counts here like any other.
        object->getSubelementsIds(ids, keys, parents);
        for (std::size_t i = 0; i < keys.size(); ++i) {
            parts[keys[i]] = model.findObject(doc(), ids[i])->m_type;
        }
        return parts;
    }
    AString templateOf(const StructuralConnectionHandlerType& type) {
        // The size is asked first and the buffer made exactly that long. If the copy fails, the
        // expectation records it and the zero-filled text is still returned, so the test carries
        // on to its comparison.
        AString bytes(static_cast<std::size_t>(type.getCustomConnectionTemplateDataSize()), '\0');
        EXPECT_TRUE(type.getCustomConnectionTemplateData(bytes.data(), static_cast<int>(bytes.size())));
        return bytes;
    }
    /// The custom connections of the document.
    Arr<ElementId> customConnections() {
        // The result follows the order in which the document lists its elements. Tests that take
        // the first entry rely on there being just one custom connection.
        Arr<ElementId> found;
        for (const ElementId id : doc().getAllElementIds()) {
            // The lookup gives null for an element of another kind, so the test for null must
            // stand before isCustom.
            if (const auto* handler = doc().get<StructuralConnectionHandler>(id); handler && handler->isCustom()) {
                found.push_back(id);
            }
        }
        return found;
    }
    /// Sketches an object of the kind on the members, at the top of the column, as the closed polygon of the corners.
    Pick sketchPolygon(GeomObjectType type, const Arr<ElementId>& hostIds, const Arr<XYZ>& corners) {
        // The work plane lies at a height of 10, so the corners must have z = 10 too. An empty
        // list of hosts makes a loose object, while a host makes the object a part of that
        // element.
        return sketchSteelObject(project, type, hostIds, Plane(kZAxis, {0, 0, 10}), [&](SketchEditor& sketch) {
            for (std::size_t i = 0; i < corners.size(); ++i) {
                // The remainder closes the outline: with four corners, the last pass at i = 3
                // draws from corner 3 to corner (3 + 1) % 4 = 0.
                sketch.addCurve(GLine(corners[i], corners[(i + 1) % corners.size()]));
            }
        });
    }
    /// A hole across B1, five from the column.
    Pick sketchHoleInB1() {
        // A square of 0.2 by 0.2, from x = 5 to 5.2 and centred on y = 0. With b1 as its host, the
        // pick that comes back names b1 and the hole within it, not an element of its own.
        return sketchPolygon(GeomObjectType::holes, {b1},
                             {{5, -0.1, 10}, {5.2, -0.1, 10}, {5.2, 0.1, 10}, {5, 0.1, 10}});
    }
    /// A loose plate beside the corner.
    ElementId sketchPlate() {
        // Its smallest x is 1, and a later test finds the plate again by that value after it has
        // become part of a knee; moving the plate here means changing that test as well.
        return sketchPolygon(GeomObjectType::plate, {}, {{1, 1, 10}, {2, 1, 10}, {2, 2, 10}, {1, 2, 10}})
            .getElementId();
    }
    // Builds a knee by a whole start and finish, which uses up both clips: k1 and k2 are gone
    // afterwards. Call it while the document holds no other custom connection, since it returns
    // the first one found; at() throws if the finish left none.
    ElementId knee() {
        EXPECT_EQ(startCustomConnection(project, {k1, k2}, "Knee"), Err::Ok);
        EXPECT_EQ(finishCustomConnection(project), Err::Ok);
        return customConnections().at(0);
    }

    /// While set, every commit fails as it enters its end.
    bool refusing = false;
    // Sets the error while the end of the transaction is being entered, which turns the commit
    // into a rollback. Only the outermost end is refused, so nested ones pass and the whole step
    // fails at once. The flag is read at each event, so a test can switch it on and off between
    // steps.
    const EventObserver<EndOfTransactionEnterLeave> refuser{"RefuseTheCommit",
                                                            [this](EndOfTransactionEnterLeave& event) {
                                                                if (refusing && event.entering && event.outermost) {
                                                                    event.error = Err::Failed;
                                                                }
                                                            }};
    TemplateModel model;
    /// Before the clips, which the model builds as they are placed.
    const bool modelInstalled = (model.install(), true);
    // Must stand above k1 and k2, as their initialisers call clip(), which reads and sets it. The
    // one for k1 finds it invalid and loads the type; the one for k2 finds it valid and reuses it.
    ElementId clipType;
    const ElementId k1 = clip({c, b1});
    const ElementId k2 = clip({c, b2});
};

// The baseline for the counts in the other tests: a clip has three parts, so a knee of two clips
// has six, and seven once a plate or a hole joins it.
TEST_F(CustomConnection, TheClipsAreDetailedAndBuiltByTheModel) {
    EXPECT_TRUE(connection(k1).isDetailed());
    // The -1 stands for the member as a whole. Where a single part of an element is meant, its key
    // takes that place, as with a hole of b1 further down.
    EXPECT_EQ(connection(k1).getInputMemberIds(), (Arr<InputMemberId>{{c, -1}, {b1, -1}}));
    EXPECT_EQ(partsOf(k1),
              (Map<int, GeomObjectType>{
                  {3, GeomObjectType::plate}, {7, GeomObjectType::bolts}, {9, GeomObjectType::joiningPart}}));
}

TEST_F(CustomConnection, AKneeOfTwoClipsTakesTheirMembersAndTheirPartsIntoItsType) {
    // Taken before the start, so that the cancel below has to remove the new connection, its type
    // and every other trace of the edit to match it again.
    const DocumentSnapshot before(doc());
    ASSERT_EQ(startCustomConnection(project, {k1, k2}, "Knee"), Err::Ok);
    EXPECT_TRUE(editing());
    EXPECT_TRUE(StructuralConnectionCustomEditModeMgr::isInCreationMode(&doc()));
    EXPECT_EQ(mode()->getComponents(), (Arr<InputMemberId>{{k1, -1}, {k2, -1}}));
    // Empty because the connection is being created and had no components before. When an existing
    // knee is edited, this list starts out equal to the current components instead.
    EXPECT_TRUE(mode()->getOldComponents().empty());
    // Commands that would change what the mode works on are off; the clips offer nothing to pick.
    EXPECT_TRUE(DLLAccess_Trabeon::getInstance().isCustomConnEditModeDisabledCommand(doc(), CoreId(1075)));
    EXPECT_TRUE(DLLAccess_Trabeon::getInstance().isCustomConnEditModeDisabledCommand(doc(), CoreId(1100)));
    EXPECT_FALSE(DLLAccess_Trabeon::getInstance().isCustomConnEditModeDisabledCommand(doc(), CoreId(1101)));
    // The constructor itself throws, so a command that is turned off cannot even open its
    // transaction, let alone change anything.
    EXPECT_THROW(Transaction(doc(), "Disabled", CoreId(1075)), InvalidOperationException);
    select(project, IdSet{k1, k2});
    EXPECT_TRUE(selection(project).empty());
    clearSelection(project);

    // Neither the new connection nor its components can be broken meanwhile.
    EXPECT_FALSE(StructuralConnectionUtil::isConnectionBreakable(&connection(k1)));
    EXPECT_FALSE(StructuralConnectionUtil::isConnectionBreakable(&connection(mode()->getEditedElemId())));

    // The first round ends in a cancel and the second in a finish, with the same input. That the
    // second start succeeds also shows that the cancel left no mode or group behind.
    ASSERT_EQ(cancelCustomConnection(project), Err::Ok);
    EXPECT_FALSE(editing());
    EXPECT_TRUE(before.matches(doc()));
    EXPECT_TRUE(StructuralConnectionUtil::isConnectionBreakable(&connection(k1)));
    EXPECT_FALSE(DLLAccess_Trabeon::getInstance().isCustomConnEditModeDisabledCommand(doc(), CoreId(1075)));

    ASSERT_EQ(startCustomConnection(project, {k1, k2}, "Knee"), Err::Ok);
    ASSERT_EQ(finishCustomConnection(project), Err::Ok);
    EXPECT_FALSE(editing());
    EXPECT_FALSE(StructuralConnectionCustomEditModeMgr::isInCreationMode(&doc()));
    EXPECT_FALSE(project.contains(k1));
    EXPECT_FALSE(project.contains(k2));
    const Arr<ElementId> customs = customConnections();
    ASSERT_EQ(customs.size(), 1u);
    const ElementId kneeId = customs[0];
    // The clips name four members between them, {c, b1} and {c, b2}. The shared c is taken once,
    // and the rest follow in the order in which they are met: c, b1, b2.
    EXPECT_EQ(connection(kneeId).getInputMemberIds(), (Arr<InputMemberId>{{c, -1}, {b1, -1}, {b2, -1}}));
    const StructuralConnectionHandlerType& type = typeOf(kneeId);
    EXPECT_TRUE(type.isCustom());
    EXPECT_EQ(type.getName(), "Knee");
    EXPECT_EQ(type.getFamilyName(), "Knee");
    EXPECT_EQ(StructuralConnectionUtil::getCustomConnectionTypeInputElementsNumber(doc(), type.getId()), 3);
    // The type holds what the model built, and the model builds the knee from it.
    const SteelObject* body = model.findObject(doc(), model.getObjectIdOfElement(doc(), kneeId));
    ASSERT_NE(body, nullptr);
    EXPECT_GT(type.getCustomConnectionTemplateDataSize(), 0);
    // Compares the bytes kept in the type with those that the model holds for the body of the
    // knee, so both must come from the same build.
    EXPECT_EQ(templateOf(type), body->m_template);
    AString hash;
    EXPECT_TRUE(type.getCustomConnectionTemplateDataHash(&hash));
    EXPECT_FALSE(hash.empty());
    const Map<int, GeomObjectType> kneeParts = partsOf(kneeId);
    EXPECT_EQ(kneeParts.size(), 6u) << "the plate, bolts and weld of each clip";

    // A single undo takes back the start and the finish together: the clips return with their
    // three parts each, and the connection and its type both go.
    project.undo();
    EXPECT_TRUE(project.contains(k1));
    EXPECT_TRUE(project.contains(k2));
    EXPECT_FALSE(project.contains(kneeId));
    EXPECT_FALSE(project.contains(type.getId()));
    EXPECT_EQ(partsOf(k1).size(), 3u);
    EXPECT_EQ(partsOf(k2).size(), 3u);

    project.redo();
    // Read from the connection again after the redo, which brought both back under the ids they
    // had before.
    const ElementId kneeType = connection(kneeId).getTypeId();
    // A second frame of the same shape, 30 further along x. The members are given in the order of
    // the first knee, column and then the two beams, so that each takes the same place in the
    // template.
    const ElementId c2 = placeColumn(project, columnType, {30, 0, 0}, 10);
    const ElementId b3 = placeBeam(project, beamType, {30, 0, 10}, {50, 0, 10});
    const ElementId b4 = placeBeam(project, beamType, {30, 0, 10}, {30, 20, 10});
    const ElementId second = placeConnection(project, {c2, b3, b4}, kneeType);
    EXPECT_TRUE(connection(second).isCustom());
    // The keys are compared as well as the kinds: a part of the second knee has the same key as
    // its counterpart in the first.
    EXPECT_EQ(partsOf(second), kneeParts);
}

TEST_F(CustomConnection, AFinishThatFindsNoComponentsKeepsTheModeOnAndTheGenericConnection) {
    // A generic connection brings members but no parts, so the start accepts it and the lack of
    // components only comes to light at the finish.
    const ElementId generic = placeGenericConnection(project, {c, b1});
    ASSERT_EQ(startCustomConnection(project, {generic}, "Empty"), Err::Ok);
    EXPECT_EQ(finishCustomConnection(project), Err::Failed);
    EXPECT_FALSE(reported(StructuralCustomConnectionFailures::StructuralCustomConnectionEmpty).empty());
    EXPECT_TRUE(editing());
    EXPECT_TRUE(project.contains(generic));
    // A failed finish does not leave the mode, so it takes a cancel to close it and its
    // transaction group.
    EXPECT_EQ(cancelCustomConnection(project), Err::Ok);
}

TEST_F(CustomConnection, AFinishThatTheModelRefusesKeepsTheModeOn) {
    ASSERT_EQ(startCustomConnection(project, {k1}, "Refused"), Err::Ok);
    model.setRefusing(true);
    EXPECT_EQ(finishCustomConnection(project), Err::Failed);
    // A different failure from the one for an empty connection: here the components were there and
    // it was the model that gave no template.
    EXPECT_FALSE(reported(StructuralCustomConnectionFailures::StructuralCannotCreateCustomConnection).empty());
    EXPECT_TRUE(editing());
    EXPECT_TRUE(project.contains(k1));
    model.setRefusing(false);
    EXPECT_EQ(cancelCustomConnection(project), Err::Ok);
    EXPECT_TRUE(project.contains(k1));
}

/// A finish whose commit fails is rolled back whole: the mode is on again, and the clips are there with their parts.
TEST_F(CustomConnection, AFinishWhoseCommitFailsKeepsTheModeOnAndTheClips) {
    ASSERT_EQ(startCustomConnection(project, {k1, k2}, "Knee"), Err::Ok);
    const Map<int, GeomObjectType> clipParts = partsOf(k1);
    ASSERT_FALSE(clipParts.empty());
    // Raised only after the start has succeeded, since the start makes the new connection in the
    // document and its own commit would be refused as well.
    refusing = true;
    EXPECT_EQ(finishCustomConnection(project), Err::Failed);
    EXPECT_TRUE(editing());
    EXPECT_TRUE(project.contains(k1));
    EXPECT_TRUE(project.contains(k2));
    EXPECT_EQ(partsOf(k1), clipParts);

    refusing = false;
    // The same finish again, with nothing set up anew: the failed one must have left the
    // components and the mode complete enough to carry on from.
    EXPECT_EQ(finishCustomConnection(project), Err::Ok);
    EXPECT_FALSE(editing());
    EXPECT_FALSE(project.contains(k1));
    EXPECT_FALSE(project.contains(k2));
    EXPECT_EQ(customConnections().size(), 1u);
}

/// A cancel whose clean-up is rolled back has undone nothing: the mode is on with its group, and a second cancel takes
/// the whole edit back.
TEST_F(CustomConnection, ACancelWhoseCleanUpIsRolledBackKeepsTheModeOnUntilItIsCancelledAgain) {
    const DocumentSnapshot before(doc());
    // The names of the undo steps are compared besides the document, because a document with its
    // old content could still have a leftover step in its undo list.
    const Arr<AString> undoBefore = doc().getUndoMgr().getUndoTexts();
    ASSERT_EQ(startCustomConnection(project, {k1, k2}, "Knee"), Err::Ok);
    // Kept now, because after the refused cancel the test must check that this very connection is
    // still in the document.
    const ElementId newConnection = mode()->getEditedElemId();
    refusing = true;
    EXPECT_EQ(cancelCustomConnection(project), Err::Failed);
    EXPECT_TRUE(editing());
    EXPECT_TRUE(mode()->isPersistentTransactionGroupOpen());
    EXPECT_TRUE(project.contains(newConnection));

    refusing = false;
    EXPECT_EQ(cancelCustomConnection(project), Err::Ok);
    EXPECT_FALSE(editing());
    EXPECT_TRUE(before.matches(doc()));
    EXPECT_EQ(doc().getUndoMgr().getUndoTexts(), undoBefore);
}

/// A member taken into a knee stays, as the model names its position; a position named twice, or outside the list of
/// components, takes away nothing else: the plate added after the member is still deleted as a loose element.
TEST_F(CustomConnection, AFinishKeepsEachMemberThatTheModelNamesOnceAndIgnoresPositionsOutsideTheList) {
    const ElementId kneeId = knee();
    // Gives b1 a part of its own before it is offered to the knee as a component.
    sketchHoleInB1();
    const ElementId plate = sketchPlate();
    ASSERT_TRUE(project.contains(plate));
    // Counted after the hole is made, which belongs to b1 at this point and so is not among these
    // parts.
    const std::size_t kneeParts = partsOf(kneeId).size();
    ASSERT_EQ(editCustomConnection(project, kneeId), Err::Ok);
    const Arr<InputMemberId> components = mode()->getComponents();
    ASSERT_TRUE(mode()->canAddComponentToCustomConnection(&connection(kneeId), {b1, -1}, false));
    // The order matters: b1 goes in before the plate. With four components there already, b1 is at
    // position 4 and the plate at 5. If a finish struck position 4 off its list once for each
    // mention, the second time would hit the plate, which has moved up to 4, and leave it behind
    // as a loose element.
    addCustomConnectionComponents(project, {{b1, -1}, {plate, -1}});
    model.repeatPositions = true;
    ASSERT_EQ(finishCustomConnection(project), Err::Ok);
    // This is the model's answer before the repeats were added, so it shows that the model itself
    // names the beam once and the plate not at all.
    EXPECT_EQ(model.givenPositions, (Arr<int>{static_cast<int>(components.size())})) << "the beam, before the plate";
    EXPECT_TRUE(project.contains(b1));
    EXPECT_EQ(connection(kneeId).getInputMemberIds(), (Arr<InputMemberId>{{c, -1}, {b1, -1}, {b2, -1}}));
    EXPECT_FALSE(project.contains(plate)) << "the plate is a part of the knee now, not a loose element";
    EXPECT_TRUE(doc().getAll<SteelProxyElement>().empty());
    EXPECT_GT(partsOf(kneeId).size(), kneeParts) << "every part that was a component stays, and the plate joins";
}

/// A type that cannot keep the template would lose the parts that the finish deletes: the finish stops, and the
/// components are left as they were.
TEST_F(CustomConnection, AFinishWhoseTemplateTheTypeCannotKeepDeletesNothingAndKeepsTheModeOn) {
    ASSERT_EQ(startCustomConnection(project, {k1, k2}, "Knee"), Err::Ok);
    model.withoutBytes = true;
    expectDebugWarning("Could not store the custom connection template.");
    EXPECT_EQ(finishCustomConnection(project), Err::Failed);
    EXPECT_TRUE(editing());
    EXPECT_TRUE(project.contains(k1));
    EXPECT_TRUE(project.contains(k2));
    // The type exists as soon as the mode starts, but holds no template until a finish has stored
    // one, and this finish stored nothing.
    EXPECT_EQ(typeOf(mode()->getEditedElemId()).getCustomConnectionTemplateDataSize(), 0);
    model.withoutBytes = false;
    EXPECT_EQ(finishCustomConnection(project), Err::Ok);
    EXPECT_FALSE(project.contains(k1));
}

/// Parts leave a custom type only from its own connection, and never all of them.
TEST_F(CustomConnection, ATypeGivesUpPartsOfItsOwnConnectionButNotAllOfThem) {
    const ElementId kneeId = knee();
    auto& handler = doc().require<StructuralConnectionHandler>(kneeId);
    const Arr<InputMemberId> components = CustomConnectionUtils::getCustomConnectionComponents(&handler);
    // Two are needed for the last step, which takes one away and must leave at least one.
    ASSERT_GE(components.size(), 2u);
    // The common end of the messages. The call that takes picks opens with "All the input
    // references" and the one that takes members with "All the input Subelements".
    const AString removalRule =
        " must belong to input StructuralConnectionHandler. After modification of StructuralConnectionHandlerType "
        "there must remain at least one subelement of structural connections category in StructuralConnectionHandler.";
    // Makes a new set of picks on every call, because each array owns its picks and none is shared
    // between the calls below.
    const auto picksOf = [&](const Arr<InputMemberId>& members) {
        OwnerArr<Pick> picks;
        for (const InputMemberId& member : members) {
            picks.push_back(member.toReference(doc()));
        }
        return picks;
    };
    // The refused calls are made outside an edit: the arguments are checked, and the exception
    // thrown, before anything in the document is to change.
    EXPECT_TRUE(throws<ArgumentException>(
        [&] { StructuralConnectionHandlerType::updateCustomConnectionType(handler, {}, picksOf(components)); },
        "All the input references" + removalRule));
    EXPECT_TRUE(throws<ArgumentException>(
        [&] {
            StructuralConnectionHandlerType::updateCustomConnectionType(handler, {}, picksOf({{b1, -1}}));
        },
        "All the input references" + removalRule))
        << "a member is no part of the connection";
    EXPECT_TRUE(throws<ArgumentException>(
        [&] { StructuralConnectionHandlerType::removeMainSubelementsFromCustomConnection(handler, components); },
        "All the input Subelements" + removalRule));

    AString before;
    typeOf(kneeId).getCustomConnectionTemplateDataHash(&before);
    project.edit("Remove a part", [&] {
        // One part out of at least two is allowed, since another remains. This call does change
        // the type, so it runs inside an edit, unlike the refused ones.
        StructuralConnectionHandlerType::updateCustomConnectionType(handler, {}, picksOf({components.front()}));
    });
    AString after;
    typeOf(kneeId).getCustomConnectionTemplateDataHash(&after);
    EXPECT_NE(after, before) << "the model built the template without the part";
}

TEST_F(CustomConnection, AStartOnWhatIsNoConnectionLeavesNoGroupOpen) {
    const DocumentSnapshot before(doc());
    // The element exists but is no connection. A start that fails like this has to close any group
    // it opened, or later steps would be gathered into it.
    EXPECT_EQ(editCustomConnection(project, b1), Err::Failed);
    EXPECT_FALSE(doc().getUndoMgr().inGroup());
    EXPECT_FALSE(editing());
    EXPECT_TRUE(before.matches(doc()));
    // A start that is given elements as well as a connection, or neither, starts nothing.
    expectDebugWarning("Invalid parameters.");
    // The empty set is the case of neither elements nor a connection. The name alone is not enough
    // to start on.
    EXPECT_EQ(StructuralConnectionCustomEditModeMgr::startEditing(&doc(), IdSet{}, "Knee"), Err::Failed);
    EXPECT_FALSE(doc().getUndoMgr().inGroup());
}

// Undo inside the mode takes back its edits, never its start, which made the connection: that would leave the mode off
// with its group open, gathering every later step, and no connection could be edited again. A cancel after an undo
// takes the whole edit back, and once finished one undo does.
TEST_F(CustomConnection, UndoInsideTheModeStopsAtItsStart) {
    // Made before the snapshot, so the plate belongs to the state that the cancel and the undo
    // must restore.
    const ElementId plate = sketchPlate();
    const DocumentSnapshot withPlate(doc());
    const Arr<AString> undoWithPlate = doc().getUndoMgr().getUndoTexts();
    ASSERT_EQ(startCustomConnection(project, {k1, k2}, "Knee"), Err::Ok);
    const Arr<InputMemberId> components = mode()->getComponents();
    addCustomConnectionComponents(project, {{plate, -1}});
    project.undo();
    EXPECT_EQ(mode()->getComponents(), components);
    // The edit inside the mode has been taken back, and the start is not offered as a step.
    // Undoing regardless throws instead of quietly doing nothing.
    EXPECT_FALSE(project.canUndo());
    EXPECT_THROW(project.undo(), InvalidOperationException);
    EXPECT_TRUE(editing());
    EXPECT_TRUE(mode()->isPersistentTransactionGroupOpen());
    EXPECT_EQ(customConnections().size(), 1u);
    EXPECT_EQ(cancelCustomConnection(project), Err::Ok);
    EXPECT_FALSE(editing());
    EXPECT_FALSE(doc().getUndoMgr().inGroup());
    EXPECT_TRUE(withPlate.matches(doc()));
    EXPECT_EQ(doc().getUndoMgr().getUndoTexts(), undoWithPlate);

    ASSERT_EQ(startCustomConnection(project, {k1, k2}, "Knee"), Err::Ok);
    addCustomConnectionComponents(project, {{plate, -1}});
    // Undo and redo cancel each other out, so the plate is a component again, one more than at the
    // start, and the finish takes it into the knee.
    project.undo();
    project.redo();
    EXPECT_EQ(mode()->getComponents().size(), components.size() + 1);
    EXPECT_EQ(finishCustomConnection(project), Err::Ok);
    // After the finish, the start, the added plate and the finish form a single step, and this one
    // undo leads back to the state with the loose plate and both clips.
    project.undo();
    EXPECT_FALSE(editing());
    EXPECT_FALSE(doc().getUndoMgr().inGroup());
    EXPECT_TRUE(withPlate.matches(doc()));
    EXPECT_EQ(doc().getUndoMgr().getUndoTexts(), undoWithPlate);
    // Starting once more proves that the undo left neither a mode nor a group open that would
    // block the next edit.
    ASSERT_EQ(startCustomConnection(project, {k1, k2}, "Knee"), Err::Ok);
    EXPECT_EQ(cancelCustomConnection(project), Err::Ok);
}

TEST_F(CustomConnection, AStartWhileEditingFails) {
    ASSERT_EQ(startCustomConnection(project, {k1, k2}, "Knee"), Err::Ok);
    // The refused start must not disturb the edit that is under way: the cancel after it still
    // succeeds and removes the connection of the first start.
    EXPECT_EQ(startCustomConnection(project, {k1}, "Other"), Err::Failed);
    EXPECT_EQ(cancelCustomConnection(project), Err::Ok);
    EXPECT_TRUE(customConnections().empty());
}

TEST_F(CustomConnection, EditingAKneeThatAnotherSharesAsksBeforeItsTemplateChanges) {
    const ElementId first = knee();
    const ElementId kneeType = connection(first).getTypeId();
    const ElementId c2 = placeColumn(project, columnType, {30, 0, 0}, 10);
    const ElementId b3 = placeBeam(project, beamType, {30, 0, 10}, {50, 0, 10});
    const ElementId b4 = placeBeam(project, beamType, {30, 0, 10}, {30, 20, 10});
    // From here on two connections use the type, so a changed template would alter both. That is
    // why the finish has to ask.
    placeConnection(project, {c2, b3, b4}, kneeType);
    const AString before = templateOf(typeOf(first));

    ASSERT_EQ(editCustomConnection(project, first), Err::Ok);
    EXPECT_FALSE(StructuralConnectionCustomEditModeMgr::isInCreationMode(&doc()));
    // The components lie directly in the connection: the plates and welds, not the bolts in the plates.
    EXPECT_EQ(mode()->getComponents().size(), 4u);
    // An existing knee begins with the same list on both sides. What is added or taken out during
    // the edit then shows as the difference between the two.
    EXPECT_EQ(mode()->getOldComponents(), mode()->getComponents());
    AString asked;
    EXPECT_EQ(finishCustomConnection(project,
                                     [&](const AString& name) {
                                         // The name is noted before the answer is no. It stays
                                         // empty if the question is never put, so the comparison
                                         // below also proves that it was asked.
                                         asked = name;
                                         return false;
                                     }),
              Err::Failed);
    EXPECT_EQ(asked, "Knee");
    EXPECT_TRUE(editing());
    EXPECT_EQ(templateOf(typeOf(first)), before);
    EXPECT_EQ(cancelCustomConnection(project), Err::Ok);
}

TEST_F(CustomConnection, APlateTakenIntoAKneeBecomesItsPartAndALoosePlateAgainWhenTakenOut) {
    const ElementId kneeId = knee();
    const ElementId plate = sketchPlate();
    ASSERT_TRUE(project.contains(plate));

    ASSERT_EQ(editCustomConnection(project, kneeId), Err::Ok);
    addCustomConnectionComponents(project, {{plate, -1}});
    ASSERT_EQ(finishCustomConnection(project), Err::Ok);
    EXPECT_FALSE(project.contains(plate));
    EXPECT_TRUE(doc().getAll<SteelProxyElement>().empty());
    const Map<int, GeomObjectType> parts = partsOf(kneeId);
    // Two clips of three parts each give six, and the plate makes seven.
    EXPECT_EQ(parts.size(), 7u) << "the clips' six parts and the plate";
    // One plate from each clip and the one taken in.
    EXPECT_EQ(std::ranges::count(parts | std::views::values, GeomObjectType::plate), 3);

    // Taken out again, the plate is a loose one where it was.
    ASSERT_EQ(editCustomConnection(project, kneeId), Err::Ok);
    const Arr<InputMemberId> components = mode()->getComponents();
    const auto added = std::ranges::find_if(components, [&](const InputMemberId& component) {
        // The component is recognised by its place, as the loose element it came from is gone: the
        // plate was sketched from x = 1 to 2, so its box starts at 1. An object without an outline
        // has an empty box, which must be ruled out before its corner is read.
        const Outline box = SteelSubElementUtl::getKXObjectOutline(doc(), component.toFabricationUniqueId(doc()));
        return !box.isEmpty() && std::abs(box.getMinimumPoint().x - 1) < 1e-6;
    });
    ASSERT_NE(added, components.end());
    removeCustomConnectionComponents(project, {*added});
    ASSERT_EQ(finishCustomConnection(project), Err::Ok);
    const Arr<SteelProxyElement*> loose = doc().getAll<SteelProxyElement>();
    // The plate comes back as a steel element of the document in its own right. It is looked up by
    // kind, as nothing here relies on its having its former id.
    ASSERT_EQ(loose.size(), 1u);
    EXPECT_EQ(loose[0]->getCategoryId(), CategoryId::steelPlates);
    EXPECT_EQ(partsOf(kneeId).size(), 6u);
}

TEST_F(CustomConnection, AHoleOfAMemberAddedToAKneeGoesFromTheMemberIntoTheKnee) {
    const ElementId kneeId = knee();
    const Pick hole = sketchHoleInB1();
    // The pick names the beam and, within it, the hole. That is what lets the call below take the
    // hole without taking the beam.
    ASSERT_EQ(hole.getElementId(), b1);
    EXPECT_EQ(partsOf(b1).size(), 1u);
    auto& handler = doc().require<StructuralConnectionHandler>(kneeId);
    AString before;
    typeOf(kneeId).getCustomConnectionTemplateDataHash(&before);

    OwnerArr<Pick> references;
    references.push_back(std::make_unique<Pick>(hole));
    // This way needs no edit mode: the type is changed directly, inside one ordinary edit, and the
    // template is built again at once.
    project.edit("Add the hole",
                 [&] { StructuralConnectionHandlerType::addElementsToCustomConnection(handler, references); });
    // Only the part left the beam, which is still there and still a member.
    EXPECT_TRUE(project.contains(b1));
    EXPECT_EQ(connection(kneeId).getInputMemberIds(), (Arr<InputMemberId>{{c, -1}, {b1, -1}, {b2, -1}}));
    EXPECT_TRUE(partsOf(b1).empty());
    AString after;
    typeOf(kneeId).getCustomConnectionTemplateDataHash(&after);
    EXPECT_NE(after, before);
    // The six parts of the two clips and the hole.
    EXPECT_EQ(partsOf(kneeId).size(), 7u);

    // A generic connection is refused whatever it is given, and a custom one given nothing keeps its template.
    const ElementId generic = placeGenericConnection(project, {c, b1});
    EXPECT_TRUE(throws<ArgumentException>(
        [&] {
            // The list is empty here too, yet the call throws, so the kind of the connection is
            // checked before an empty list is let through.
            StructuralConnectionHandlerType::addElementsToCustomConnection(
                doc().require<StructuralConnectionHandler>(generic), {});
        },
        "Input StructuralConnectionHandler must have custom type."));
    project.edit("Add nothing", [&] { StructuralConnectionHandlerType::addElementsToCustomConnection(handler, {}); });
    AString unchanged;
    typeOf(kneeId).getCustomConnectionTemplateDataHash(&unchanged);
    EXPECT_EQ(unchanged, after);
}

/// A hole of a member, taken into a knee in its edit mode, leaves the member and becomes a part of the knee.
TEST_F(CustomConnection, AHoleOfAMemberTakenIntoAKneeInItsEditModeLeavesTheMember) {
    const ElementId kneeId = knee();
    const Pick hole = sketchHoleInB1();
    // The key together with b1 names the hole as a component. It is read while the hole still
    // belongs to the beam.
    const int holeKey = SubelementHelper::createHelper(doc().require(b1))->getSubelementKey(hole);
    // With -1 the pair below would mean the whole beam and the test would check something else, so
    // it stops here.
    ASSERT_NE(holeKey, -1);
    const std::size_t kneeParts = partsOf(kneeId).size();

    ASSERT_EQ(editCustomConnection(project, kneeId), Err::Ok);
    ASSERT_TRUE(mode()->canAddComponentToCustomConnection(&connection(kneeId), {b1, holeKey}, false));
    addCustomConnectionComponents(project, {{b1, holeKey}});
    ASSERT_EQ(finishCustomConnection(project), Err::Ok);
    EXPECT_TRUE(project.contains(b1));
    EXPECT_TRUE(partsOf(b1).empty());
    EXPECT_EQ(partsOf(kneeId).size(), kneeParts + 1);
    EXPECT_EQ(connection(kneeId).getInputMemberIds(), (Arr<InputMemberId>{{c, -1}, {b1, -1}, {b2, -1}}));

    // One undo moves the hole back: b1 has its single part again and the knee is down to the count
    // it had before the edit.
    project.undo();
    EXPECT_EQ(partsOf(b1).size(), 1u);
    EXPECT_EQ(partsOf(kneeId).size(), kneeParts);
}

TEST_F(CustomConnection, ACustomConnectionMadeOfConnectionsAndAMemberKeepsThatMember) {
    // The third beam is given as a part, but it is a member of the new connection through the generic one, so it stays.
    const ElementId b3 = placeBeam(project, beamType, {0, 0, 10}, {-20, 0, 10});
    // Its one member is b3, so b3 reaches the new connection twice: as a member of this connection
    // and as a part named directly.
    const ElementId generic = placeGenericConnection(project, {b3});
    const ElementId made = project.edit("Knee", [&] {
        StructuralConnectionHandler* created =
            StructuralConnectionHandler::create(doc(), Arr<ElementId>{k1, generic, b3}, "Tee");
        // The creation returns null when it is refused; the invalid id carries that out of the
        // edit, as no pointer to the new connection is needed afterwards.
        return created ? created->getId() : kInvalidId;
    });
    ASSERT_TRUE(made.isValid());
    EXPECT_TRUE(project.contains(b3));
    EXPECT_FALSE(project.contains(k1));
    EXPECT_FALSE(project.contains(generic));
    // From k1 come c and b1, from the generic connection b3. That b3 was also given as a part does
    // not list it a second time.
    EXPECT_EQ(connection(made).getInputMemberIds(), (Arr<InputMemberId>{{c, -1}, {b1, -1}, {b3, -1}}));
    EXPECT_EQ(typeOf(made).getName(), "Tee");
    // All three come from the clip k1: neither the generic connection nor the beam adds a part.
    EXPECT_EQ(partsOf(made).size(), 3u);

    // Refused by the model, the creation leaves neither connection nor type behind.
    const ElementId onB2 = placeGenericConnection(project, {b2});
    // Set only after the generic connection on b2 is placed, so that the creation is what meets
    // the refusal. The clip k2 is still free for it, as the first creation used only k1.
    model.setRefusing(true);
    // The set is collected before the attempt by a lambda that is called on the spot, so it can be
    // const. Comparing whole sets would reveal a type left behind under whatever name.
    const IdSet typesBefore = [&] {
        IdSet ids;
        StructuralConnectionHandlerType::getAllConnectionHandlerTypes(doc(), ids);
        return ids;
    }();
    const ElementId refused = project.edit("Refused", [&] {
        StructuralConnectionHandler* created =
            StructuralConnectionHandler::create(doc(), Arr<ElementId>{k2, onB2}, "Refused");
        return created ? created->getId() : kInvalidId;
    });
    EXPECT_FALSE(refused.isValid());
    EXPECT_TRUE(project.contains(k2));
    EXPECT_TRUE(project.contains(onB2));
    EXPECT_EQ(customConnections(), (Arr<ElementId>{made}));
    IdSet typesAfter;
    StructuralConnectionHandlerType::getAllConnectionHandlerTypes(doc(), typesAfter);
    EXPECT_EQ(typesAfter, typesBefore);
    model.setRefusing(false);
}

TEST_F(CustomConnection, AKneeOfAClipAndALoosePlateIsOfferedToAnotherConnectionOfTwoMembers) {
    const ElementId plate =
        sketchSteelObject(project, GeomObjectType::plate, {}, Plane(kZAxis, {0, 0, 10}), [&](SketchEditor& sketch) {
            // Three lines, each starting where the last one ended and the third returning to (1,
            // 1), close the outline to a triangle.
            sketch.addCurve(GLine({1, 1, 10}, {2, 1, 10}));
            sketch.addCurve(GLine({2, 1, 10}, {2, 2, 10}));
            sketch.addCurve(GLine({2, 2, 10}, {1, 1, 10}));
        }).getElementId();
    const ElementId made = project.edit("Knee", [&] {
        StructuralConnectionHandler* created =
            StructuralConnectionHandler::create(doc(), Arr<ElementId>{k1, plate}, "Knee");
        return created ? created->getId() : kInvalidId;
    });
    ASSERT_TRUE(made.isValid());
    EXPECT_EQ(customConnections(), Arr<ElementId>{made});
    // The loose plate has no members to bring, so the new type asks for two, those of the clip.
    EXPECT_EQ(connection(made).getInputMemberIds(), (Arr<InputMemberId>{{c, -1}, {b1, -1}}));
    EXPECT_EQ(typeOf(made).getName(), "Knee");

    // The same frame again, 30 along y: its connection of two members may become a knee, one of three may not.
    const ElementId column2 = placeColumn(project, columnType, {0, 30, 0}, 10);
    const ElementId beam2 = placeBeam(project, beamType, {0, 30, 10}, {20, 30, 10});
    const ElementId onSecond = placeGenericConnection(project, {column2, beam2});
    // What decides between these two is the number of members: the type was made for two, and the
    // connection on the second frame has two while the next one has three.
    EXPECT_TRUE(offeredConnectionTypes(project, {onSecond}).contains(typeOf(made).getId()));
    const ElementId ofThree = placeGenericConnection(project, {c, b1, b2});
    EXPECT_FALSE(offeredConnectionTypes(project, {ofThree}).contains(typeOf(made).getId()));
}

TEST_F(CustomConnection, OnlyTheKneeBeingEditedMovesItsPartsAndKnowsItsComponents) {
    // A clip on a beam of its own, which knee() does not use up. It remains beside the knee as a
    // detailed connection that is not being edited.
    const ElementId other = clip({c, placeBeam(project, beamType, {0, 0, 10}, {-20, 0, 10})});
    const ElementId kneeId = knee();
    const ElementId plate =
        sketchPolygon(GeomObjectType::plate, {}, {{1, 1, 10}, {2, 1, 10}, {2, 2, 10}}).getElementId();
    ASSERT_FALSE(partsOf(kneeId).empty());
    ASSERT_FALSE(partsOf(other).empty());
    // The map is sorted by key, so this is the part with the lowest key. The checks above make
    // sure that there is one.
    const Owner<Pick> kneePart =
        SubelementHelper::createHelper(doc().require(kneeId))->getSubelementPick(partsOf(kneeId).begin()->first);
    const Owner<Pick> otherPart =
        SubelementHelper::createHelper(doc().require(other))->getSubelementPick(partsOf(other).begin()->first);
    ASSERT_TRUE(kneePart && otherPart);
    // A null step means that the move helper will not move what was picked. A null pick asks about
    // the element as a whole.
    const auto movesWith = [&](ElementId id, const Pick* pick) {
        return project.get(id).getMoveHelper()->getElemTrfRegenStep(pick) != nullptr;
    };

    ElementId edited;
    EXPECT_FALSE(SteelConnectionUtil::isCustomConnectionInEditMode(doc(), &edited));
    // The id is written even when the answer is no, so a caller never reads one left over from an
    // earlier question.
    EXPECT_EQ(edited, kInvalidId);
    EXPECT_TRUE(movesWith(kneeId, nullptr)) << "the whole connection always moves";
    EXPECT_FALSE(movesWith(kneeId, kneePart.get()));

    ASSERT_EQ(editCustomConnection(project, kneeId), Err::Ok);
    EXPECT_TRUE(SteelConnectionUtil::isCustomConnectionInEditMode(doc(), &edited));
    EXPECT_EQ(edited, kneeId);
    // The id is optional: a caller that needs only the yes or no may pass null.
    EXPECT_TRUE(SteelConnectionUtil::isCustomConnectionInEditMode(doc(), nullptr));
    EXPECT_TRUE(movesWith(kneeId, kneePart.get()));
    EXPECT_FALSE(movesWith(other, otherPart.get())) << "a part of a connection that is not being edited";
    EXPECT_FALSE(SteelConnectionUtil::isComponentOfEditedCustomConnection(doc(), plate));
    addCustomConnectionComponents(project, {{plate, -1}});
    EXPECT_TRUE(SteelConnectionUtil::isComponentOfEditedCustomConnection(doc(), plate));
    EXPECT_FALSE(SteelConnectionUtil::isComponentOfEditedCustomConnection(doc(), other));

    ASSERT_EQ(cancelCustomConnection(project), Err::Ok);
    // The permission to move a part ends with the mode, and so does the plate's place among the
    // components, since the cancel took back its addition.
    EXPECT_FALSE(movesWith(kneeId, kneePart.get()));
    EXPECT_FALSE(SteelConnectionUtil::isComponentOfEditedCustomConnection(doc(), plate));
}
TEST_F(CustomConnection, AComponentIsFoundByItsPickAtItsPlaceAmongThePicksOfTheComponents) {
    const ElementId kneeId = knee();
    // From here on the name knee means this pointer and hides the fixture's method, which is why
    // the method is called on the line before.
    const StructuralConnectionHandler* knee = &connection(kneeId);
    const OwnerArr<Pick> picks = CustomConnectionUtils::getCustomConnectionComponentPicks(knee);
    ASSERT_GE(picks.size(), 2u);
    for (std::size_t i = 0; i < picks.size(); ++i) {
        // A copy is handed over, so the match must rest on what the pick refers to and not on its
        // address, and the original stays in the list for the last check.
        EXPECT_EQ(CustomConnectionUtils::getCustomConnectionMemberPickPos(knee, std::make_unique<Pick>(*picks[i])),
                  static_cast<int>(i));
    }
    const ElementId apart = placeBeam(project, beamType, {30, 0, 10}, {50, 0, 10});
    // Each miss gives -1: an element that is no component, a pick of nothing, no pick, and no
    // connection. Callers can tell them all from position 0, which is a real one.
    EXPECT_EQ(CustomConnectionUtils::getCustomConnectionMemberPickPos(knee, std::make_unique<Pick>(apart)), -1);
    EXPECT_EQ(CustomConnectionUtils::getCustomConnectionMemberPickPos(knee, std::make_unique<Pick>()), -1);
    EXPECT_EQ(CustomConnectionUtils::getCustomConnectionMemberPickPos(knee, nullptr), -1);
    EXPECT_EQ(CustomConnectionUtils::getCustomConnectionMemberPickPos(nullptr, std::make_unique<Pick>(*picks[0])), -1);
}

// While a knee is edited only its components can be picked, besides the knee itself; while components are being
// added, only what may become one.
TEST_F(CustomConnection, WhileAKneeIsEditedOnlyItsComponentsOrWhileAddingOnlyItsCandidatesCanBePicked) {
    const ElementId kneeId = knee();
    const ElementId component = sketchPlate();
    const ElementId candidate =
        sketchPolygon(GeomObjectType::plate, {}, {{3, 3, 10}, {4, 3, 10}, {4, 4, 10}, {3, 4, 10}}).getElementId();
    const ElementId apart = placeBeam(project, beamType, {30, 0, 10}, {50, 0, 10});
    const ElementId generic = placeGenericConnection(project, {apart});
    ASSERT_EQ(editCustomConnection(project, kneeId), Err::Ok);
    addCustomConnectionComponents(project, {{component, -1}});
    // Selects and then reads back what was kept, since an element that may not be picked is left
    // out of the selection rather than reported as an error.
    const auto picked = [&](ElementId id) {
        select(project, id);
        return selection(project).contains(id);
    };

    EXPECT_TRUE(picked(kneeId));
    EXPECT_TRUE(picked(component));
    // The knee's members and a connection that is no detailed one take no part; nor, while no component is being
    // added, what is no component.
    for (const ElementId id : {c, b1, generic, candidate, apart}) {
        EXPECT_FALSE(picked(id)) << id;
    }

    // The helper mode() hands out a const manager. Changing the editor type takes the one for
    // writing.
    StructuralConnectionCustomEditModeMgr& editing =
        *StructuralConnectionCustomEditModeMgr::getStructConnectionCustomEditModeMgrForWrite(&doc());
    // The roles now swap: the loose plate and the separate beam can be picked because they may
    // become components, while the plate that already is one cannot. The member b1 is refused in
    // both states.
    editing.setEditorType(StructuralConnectionCustomEditModeMgr::EditorType::adding);
    EXPECT_TRUE(picked(candidate));
    EXPECT_TRUE(picked(apart));
    EXPECT_FALSE(picked(component));
    EXPECT_FALSE(picked(b1));
    // Set back before the cancel, so the mode is left in the state in which it was entered.
    editing.setEditorType(StructuralConnectionCustomEditModeMgr::EditorType::none);
    ASSERT_EQ(cancelCustomConnection(project), Err::Ok);
}

TEST_F(CustomConnection, WhileAKneeIsEditedNoConnectionOffersItsPartsAndOnlyTheKneesOwnPartsCanBePickedAsParts) {
    const ElementId other = clip({c, placeBeam(project, beamType, {0, 0, 10}, {-20, 0, 10})});
    const ElementId kneeId = knee();
    // Asks the helper of an element whether its parts can be picked one by one; a new helper is
    // made each time, so the answer reflects the mode at that moment.
    const auto offersParts = [&](ElementId id) {
        return SubelementHelper::createHelper(doc().require(id))->areSubelementsEnabled();
    };
    // A click on the drawn knee names, in its last reference, the instance, the knee and the part.
    const int part = partsOf(kneeId).begin()->first;
    const auto clickOn = [&](ElementId id, int key) {
        Pick pick(id);
        // The order of the tags matters, as they are pushed from the outside in and the part's key
        // has to come last.
        for (const int tag :
             {SteelConnectionSubelementUtil::kInstanceTag, SteelConnectionSubelementUtil::kRootKey, key}) {
            pick.pushTag(tag);
        }
        return pick;
    };
    // The pick is passed by address because accepting it rewrites it into a pick of the part. Each
    // question below that needs an untouched click therefore starts from a new one.
    const auto accepts = [&](ElementId id, Pick& pick) {
        return SteelSubelementFactory::getFactory()->acceptCustomConnectionPick(
            SteelElementCellBase::find(doc().require(id)), &pick);
    };
    Pick before = clickOn(kneeId, part);
    EXPECT_FALSE(accepts(kneeId, before)) << "outside the edit mode";
    EXPECT_TRUE(offersParts(kneeId));

    ASSERT_EQ(editCustomConnection(project, kneeId), Err::Ok);
    // Parts are switched off for every connection checked here, even the knee being edited. Its
    // own parts are reached through the accepted click instead.
    EXPECT_FALSE(offersParts(kneeId));
    EXPECT_FALSE(offersParts(other));
    Pick click = clickOn(kneeId, part);
    EXPECT_TRUE(accepts(kneeId, click));
    EXPECT_TRUE(click.isSubelement());
    // The same pick again: the first acceptance turned it into a pick of a part, and such a pick
    // is not taken twice.
    EXPECT_FALSE(accepts(kneeId, click)) << "a pick of a part already";
    // Built like a proper click, but its last tag is not the key of a part of the knee, so there
    // is nothing to accept.
    Pick nothing = clickOn(kneeId, 4711);
    EXPECT_FALSE(accepts(kneeId, nothing));

    ASSERT_EQ(cancelCustomConnection(project), Err::Ok);
    EXPECT_TRUE(offersParts(kneeId));
}
}  // namespace
}  // namespace trabeon
