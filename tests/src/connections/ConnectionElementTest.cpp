/*
 * Checks how a structural connection keeps its list of members: how placing, adding, ordering,
 * replacing, removing and deleting change it, which types it can take, and which calls are
 * refused. The tests build on the beam and column of the shared fixture, change the project
 * through project.edit or a placing helper, and read the result back through members(id) and
 * connection(id). Tests of stored data write fields into a StoredDocument and go on in the
 * reopened document through continueWith. A debug warning that a call will raise is announced with
 * expectDebugWarning before that call, and refusals are told apart by a piece of their message.
 */
#include "app/Building.h"
#include "app/Datums.h"
#include "app/Views.h"
#include "connections/ConnectionResolutions.h"
#include "connections/StructuralConnectionUtil.h"
#include "database/failures/FailureMessage.h"
#include "database/failures/HostFailures.h"
#include "database/files/StoredDocument.h"
#include "database/helpers/PatternHelper.h"
#include "database/ids/CategoryId.h"
#include "database/ids/ParamId.h"
#include "database/records/SymbolIdMgr.h"
#include "foundation/DebugModes.h"
#include "module/TrabeonFailures.h"
#include "src/connections/ConnectionTest.h"

namespace trabeon {
namespace {

using ConnectionElement = ConnectionTest;

TEST_F(ConnectionElement, PickedMembersStandWithTheSupportFirstUnderANewGenericDefaultType) {
    // The project must hold no connection type yet; otherwise the single type found after placing
    // would not prove that the placing created it.
    ASSERT_TRUE(connectionTypes().empty());
    const ElementId id = placeConnection(project, {beam, column});

    // The beam was picked first, yet the column leads: placeConnection sorts the members. The
    // parameter text below follows the same sorted order, "C1, B1".
    EXPECT_EQ(members(id), (Arr<InputMemberId>{whole(column), whole(beam)}));
    ASSERT_EQ(connectionTypes(), IdSet{connection(id).getTypeId()});
    EXPECT_TRUE(connection(id).isGeneric());
    EXPECT_FALSE(connection(id).isDetailed());
    EXPECT_EQ(SymbolIdMgr::getDefaultElementTypeId(doc(), StructuralConnectionHandlerType::kTypeGroup),
              connection(id).getTypeId());
    EXPECT_EQ(project.parameter(id, ParamId::connectionInputElements).asString(), "C1, B1");

    // placeGenericConnection keeps the order it is given, beam before column, and takes the
    // default type that the first placing left behind instead of making another one.
    const ElementId second = placeGenericConnection(project, {beam, column});
    EXPECT_EQ(connection(second).getTypeId(), connection(id).getTypeId());
    EXPECT_EQ(members(second), (Arr<InputMemberId>{whole(beam), whole(column)}));
}

TEST_F(ConnectionElement, AConnectionPlacedWhereTheActiveViewHidesConnectionsIsWarnedAbout) {
    const ElementId plan = addPlan(project, addLevel(project, "Floor", 10));
    // The warning concerns the active view, so the plan has to be active before anything is
    // placed.
    activateView(project, plan);
    // Collects one set of failing elements for each message of this kind. A message is recognised
    // by the address of its definition, so other messages in the project do not count.
    const auto invisibleWarnings = [&] {
        Arr<IdSet> failing;
        for (const FailureMessage& message : project.messages()) {
            if (&message.getDefinition() == &EditingFailures::AllInvisibleInPlanViewWarn) {
                failing.push_back(message.getFailingElements());
            }
        }
        return failing;
    };
    // The same placing with the category still visible is the control case: it must raise nothing.
    placeConnection(project, {beam, column});
    EXPECT_TRUE(invisibleWarnings().empty());

    setCategoryHidden(project, plan, CategoryId::structuralConnections, true);
    const ElementId hidden = placeConnection(project, {beam, column});
    // Exactly one warning with exactly one element: the connection placed before the category was
    // hidden is not named.
    EXPECT_EQ(invisibleWarnings(), Arr<IdSet>{IdSet{hidden}});
}

TEST_F(ConnectionElement, ANewConnectionStartsEmptyHanded) {
    const auto& made = connection(placeGenericConnection(project, {beam}));
    EXPECT_TRUE(made.getInputPoints().empty());
    EXPECT_EQ(made.getApprovalTypeId(), kInvalidId);
    EXPECT_EQ(made.getConnectionSymbolId(), kInvalidId);
    EXPECT_EQ(made.getCodeCheckingStatus(), StructuralConnectionCodeCheckingStatus::NotCalculated);
    // No end is chosen yet. The value -1 exists only as this initial state;
    // setSingleElementEndIndex refuses it.
    EXPECT_EQ(made.getSingleElementEndIndex(), -1);
    EXPECT_FALSE(made.getOverrideTypeParams());
    EXPECT_FALSE(made.getIsDisconnectedIntentionally());
    EXPECT_FALSE(made.getFailed());
    EXPECT_TRUE(made.getPatternHelper());
}

TEST_F(ConnectionElement, GenericTypesTakeTheFirstFreeName) {
    Arr<AString> names;
    // All three types are created inside one edit, so each name has to take account of the types
    // made just before it, not only of committed ones. The first gets the bare name, the next ones
    // the suffixes 1 and 2.
    project.edit("Add types", [&] {
        for (int i = 0; i < 3; ++i) {
            names.push_back(StructuralConnectionHandlerType::createGeneric(doc())->getName());
        }
    });
    EXPECT_EQ(names, (Arr<AString>{"Generic Connection", "Generic Connection 1", "Generic Connection 2"}));
    EXPECT_EQ(project.get<StructuralConnectionHandlerType>(*connectionTypes().begin()).getFamilyName(),
              "Generic Connection");
}

// A project keeps one generic type at least; any other type may go.
TEST_F(ConnectionElement, TheLastGenericTypeCannotBeDeleted) {
    const ElementId generic = connection(placeGenericConnection(project, {beam})).getTypeId();
    // At this point the default type made by the placing is the only generic one, so its removal
    // is refused.
    EXPECT_TRUE(refuses<ArgumentException>([&] { project.remove(generic); }, "cannot be deleted"));

    // With a second generic type present the first may go, although a connection was placed with
    // it. The second is then the last one and is protected in its turn.
    const ElementId other =
        project.edit("Add type", [&] { return StructuralConnectionHandlerType::createGeneric(doc())->getId(); });
    project.remove(generic);
    EXPECT_FALSE(project.contains(generic));
    EXPECT_TRUE(refuses<ArgumentException>([&] { project.remove(other); }, "cannot be deleted"));
}

// What a user sees listed of a generic connection and of its type, after what every element or type lists.
TEST_F(ConnectionElement, AGenericConnectionListsItsOwnParametersLastAndNoVolume) {
    const ElementId id = placeGenericConnection(project, {beam});
    const Arr<ElementId> own{ParamId::connectionApprovalStatus, ParamId::connectionCodeCheckingStatus,
                             ParamId::connectionOverridesTypeParams, ParamId::connectionDetailedParameters,
                             ParamId::connectionInputElements};
    // The size is compared first because listed.end() - last.size() would point before the
    // beginning of a shorter list.
    const auto endsWith = [](const Arr<ElementId>& listed, const Arr<ElementId>& last) {
        return listed.size() >= last.size() && std::equal(last.begin(), last.end(), listed.end() - last.size());
    };
    // The connection's symbol is listed only while the debug mode is on. It then appears once, and
    // before the five parameters of the connection's own, since these must still end the list in
    // both passes.
    for (const bool symbols : {false, true}) {
        SCOPED_TRACE(symbols);
        const ScopedDebugMode mode(DebugModes::EnableStructuralConnectionHandlerSymbol, symbols);
        // Read again in each pass, because the list depends on the debug mode set just above.
        const Arr<ElementId> listed = project.get(id).getParameterIds();
        EXPECT_TRUE(endsWith(listed, own));
        EXPECT_EQ(std::ranges::count(listed, ParamId::volume), 0);
        EXPECT_EQ(std::ranges::count(listed, ParamId::connectionSymbol), symbols ? 1 : 0);
    }
    EXPECT_TRUE(endsWith(project.get(connection(id).getTypeId()).getParameterIds(),
                         {ParamId::connectionTypeDetailedParameters, ParamId::connectionTypeRanges}));
}

TEST_F(ConnectionElement, AConnectionNeedsMembersThatExist) {
    // An empty list and an unknown id fail in different ways: the first with an ArgumentException
    // about the count, the second with an InternalException about the category after a debug
    // warning.
    EXPECT_TRUE(refuses<ArgumentException>([&] { placeGenericConnection(project, {}); }, "at least one element"));
    // The members are refused by the connection, not by the caller of the creation.
    expectDebugWarning("Where's the element ?");
    EXPECT_TRUE(
        refuses<InternalException>([&] { placeGenericConnection(project, {ElementId{9999}}); }, "applicable category"));
}

// Another module makes a connection of a type: the members must be given, the type must be a connection type, and a
// detailed type one whose provider is there.
TEST_F(ConnectionElement, AConnectionOfATypeNeedsMembersAConnectionTypeAndAProviderForIt) {
    const ElementId generic = connection(placeGenericConnection(project, {column})).getTypeId();
    // A type of a provider that this program lacks, as a file from elsewhere brings it.
    const ElementId unsupported =
        project.edit("Type", [&] { return StructuralConnectionHandlerType::createGeneric(doc())->getId(); });
    StoredDocument file(doc());
    // Only the stored GUID changes, so the element remains a connection type but no longer counts
    // as a generic one.
    file.element(unsupported).set("m_connectionGuid", GUIDvalue{"6A0C2E44-1B7D-4F0A-9E35-0D8C7B2F4A11"});
    // From here on doc() is the reopened document. The ids taken before stay usable in it, and the
    // lambdas below call doc() only when they run.
    continueWith(file.open());
    // Without this the "Missing detailed" refusal below would have nothing to act on, as a generic
    // type needs no provider.
    ASSERT_FALSE(StructuralConnectionUtil::isGenericConnectionType(doc(), unsupported));
    using Create = std::function<StructuralConnectionHandler*(const Arr<ElementId>&, ElementId)>;
    // Both overloads of create go through the same checks; wrapping them in one signature lets the
    // loop run identical cases on each.
    const std::pair<const char*, Create> forms[] = {
        {"with a type", [&](const Arr<ElementId>& ids,
                            ElementId type) { return StructuralConnectionHandler::create(doc(), ids, type); }},
        {"with a type and a text",
         [&](const Arr<ElementId>& ids, ElementId type) {
             return StructuralConnectionHandler::create(doc(), ids, type, AString("as given"));
         }},
    };
    for (const auto& [form, create] : forms) {
        SCOPED_TRACE(form);
        const auto connect = [&](const Arr<ElementId>& ids, ElementId type) {
            return project.edit("Connect", [&] { return create(ids, type)->getId(); });
        };
        EXPECT_TRUE(refuses<ArgumentException>([&] { connect({}, generic); }, "at least one element id"));
        // The beam exists but is not a connection type, so this shows that the kind of the element
        // is checked and not just its existence.
        EXPECT_TRUE(refuses<ArgumentException>([&] { connect({beam}, beam); }, "is not a valid"));
        EXPECT_TRUE(refuses<ArgumentException>([&] { connect({beam}, unsupported); }, "Missing detailed"));
        // The same call with members and a usable type goes through, so the refusals above came
        // from their arguments and not from the way the connection is made.
        const ElementId made = connect({beam}, generic);
        EXPECT_EQ(members(made), Arr<InputMemberId>{whole(beam)});
        EXPECT_EQ(connection(made).getTypeId(), generic);
    }
}

TEST_F(ConnectionElement, PlacingAndAddingTakeOnlyWhatTheActiveOptionMayReferTo) {
    const ElementId secondary = addDesignOption(project, "Longer beam");
    const ElementId other = placeBeam(project, beamType, {0, 0, 10}, {0, 20, 10});
    // After this the beam belongs to the secondary option, while the column and the fixture's beam
    // stay in the main model.
    moveToDesignOption(project, {other}, secondary);
    // From the main model a secondary option cannot be referred to.
    EXPECT_TRUE(refuses<ArgumentException>([&] { placeConnection(project, {column, other}); }, "not permitted"));
    // A connection of main model members alone is accepted. It serves to show that adding a member
    // later is held to the same rule as placing.
    const ElementId id = placeConnection(project, {column, beam});
    EXPECT_TRUE(refuses<ArgumentException>([&] { addConnectionMembers(project, id, {other}); }, "not permitted"));
    // From within the option both can.
    setActiveDesignOption(project, secondary);
    // The same two members that were refused from the main model are accepted now; only the active
    // option has changed.
    const ElementId inOption = placeConnection(project, {column, other});
    EXPECT_EQ(members(inOption), (Arr<InputMemberId>{whole(column), whole(other)}));
}

TEST_F(ConnectionElement, MembersAreAddedOnceAndRemovedWithAllTheirParts) {
    const ElementId id = placeGenericConnection(project, {beam});
    // Adding a member that is there already is an error and not a silent no-op, so callers have to
    // filter duplicates themselves.
    EXPECT_TRUE(refuses<ArgumentException>([&] { addConnectionMembers(project, id, {beam}); }, "duplicated"));
    addConnectionMembers(project, id, {column});
    EXPECT_EQ(members(id), (Arr<InputMemberId>{whole(beam), whole(column)}));

    // The parts of another connection, such as its plates, can be members.
    const ElementId carrier = placeGenericConnection(project, {column});
    // Adds part 2 of the carrier and the carrier as a whole. The two are different members,
    // although they share one element id.
    project.edit("Add a part", [&] {
        doc().require<StructuralConnectionHandler>(id).setInputMemberIds({whole(beam), {carrier, 2}, whole(carrier)});
    });
    // Duplicates are judged by element and part together: part 3 is new although part 2 and the
    // whole are members. A plain ElementId stands for the whole element, which is a member
    // already, so the next check fails.
    EXPECT_TRUE(connection(id).canAddElementsToConnection(Arr<InputMemberId>{{carrier, 3}}));
    EXPECT_FALSE(connection(id).canAddElementsToConnection(Arr<ElementId>{carrier}));
    // Removal goes by element alone, so this one call drops both part 2 and the whole carrier. A
    // second removal then finds nothing of it and is refused.
    removeConnectionMembers(project, id, {carrier});
    EXPECT_EQ(members(id), Arr<InputMemberId>{whole(beam)});
    EXPECT_TRUE(refuses<ArgumentException>([&] { removeConnectionMembers(project, id, {carrier}); }, "members of"));
}

TEST_F(ConnectionElement, AnExplicitOrderPutsTheNamedMembersFirst) {
    const ElementId other = placeBeam(project, beamType, {0, 0, 10}, {0, 20, 10});
    const ElementId id = placeGenericConnection(project, {beam, column, other});
    // The list holds indices into the present order: index 1, the column, comes first, then index
    // 0, the beam. Index 2 is not named and follows after them.
    orderConnectionMembers(project, id, {1, 0});
    EXPECT_EQ(members(id), (Arr<InputMemberId>{whole(column), whole(beam), whole(other)}));

    // With three members the valid indices are 0 to 2, so 3 is the first one past the end and -1
    // the first one before the start.
    for (const auto& [order, warning] : Arr<std::pair<Arr<int>, AString>>{
             {{0, 0}, "Wrong sort order, duplicated index"},
             {{3}, "Wrong sort order, index out of the range"},
             {{-1}, "Wrong sort order, index out of the range"},
         }) {
        expectDebugWarning(warning);
        EXPECT_TRUE(refuses<ArgumentException>([&] { orderConnectionMembers(project, id, order); }));
    }
    // An empty order names nobody and {0, 1, 2} names everybody in place. Both change nothing, and
    // both still count as success and not as a refusal.
    for (const Arr<int>& identity : {Arr<int>{}, Arr<int>{0, 1, 2}}) {
        EXPECT_TRUE(connection(id).getInputMemberIds().size() == 3 && project.edit("Keep", [&] {
            return doc().require<StructuralConnectionHandler>(id).sortConnectedElements(identity);
        }));
    }
}

TEST_F(ConnectionElement, TheDefaultOrderPutsPartsAndSupportsFirst) {
    const ElementId id = placeGenericConnection(project, {beam});
    const ElementId carrier = placeGenericConnection(project, {column});
    project.edit("Set members", [&] {
        auto& made = doc().require<StructuralConnectionHandler>(id);
        // The given order is deliberately wrong: the part stands before its whole and the beam
        // before the column that supports it. Only the beam ends up where it started, in second
        // place.
        made.setInputMemberIds({{carrier, 3}, whole(beam), whole(column), whole(carrier)});
        made.setDefaultElementOrder();
    });
    // The column supports the beam; a connection is neither a plate nor a profile, and of its members the whole
    // comes before the part.
    EXPECT_EQ(members(id), (Arr<InputMemberId>{whole(column), whole(beam), whole(carrier), {carrier, 3}}));
}

TEST_F(ConnectionElement, ReplacingAMemberReplacesItsFirstWholeElementOnly) {
    const ElementId carrier = placeGenericConnection(project, {column});
    const ElementId other = placeBeam(project, beamType, {0, 0, 10}, {0, 20, 10});
    const ElementId id = placeGenericConnection(project, {beam});
    project.edit("Replace", [&] {
        auto& made = doc().require<StructuralConnectionHandler>(id);
        // The carrier is a member twice, once by its part 3 and once as a whole, so that a
        // replacement has to choose between them.
        made.setInputMemberIds({{carrier, 3}, whole(carrier)});
        // False means that nothing was replaced: here the old and the new element are the same,
        // and in the next line the column is not a member at all.
        EXPECT_FALSE(made.replaceElementId(carrier, carrier));
        EXPECT_FALSE(made.replaceElementId(column, other));
        // Only the whole carrier gives way to the other beam; the entry for part 3 keeps pointing
        // to the carrier.
        EXPECT_TRUE(made.replaceElementId(carrier, other));
        // One id for two members is not taken, whereas two ids for two members are taken further
        // down.
        EXPECT_FALSE(made.replaceElementIds(Arr<ElementId>{column}));
        // This is the list exactly as the replacement above has left it, so there is nothing to
        // change and the answer is false.
        EXPECT_FALSE(made.replaceElementIds(Arr<InputMemberId>{{carrier, 3}, whole(other)}, false));
    });
    // Read after the commit: the calls that returned false have left no trace in the list.
    EXPECT_EQ(members(id), (Arr<InputMemberId>{{carrier, 3}, whole(other)}));
    project.edit("Replace all", [&] {
        EXPECT_TRUE(doc().require<StructuralConnectionHandler>(id).replaceElementIds(Arr<ElementId>{column, beam}));
    });
    EXPECT_EQ(members(id), (Arr<InputMemberId>{whole(column), whole(beam)}));
}

TEST_F(ConnectionElement, DeletingMembersTellsTheUserAndTheLastOneTakesTheConnection) {
    const ElementId id = placeGenericConnection(project, {column, beam});
    project.remove(beam);
    // Losing one of several members is allowed, but it is reported once and the connection lives
    // on with the rest.
    EXPECT_EQ(reported(StructuralConnectionFailures::StructuralConnectionSetOfRefsChanged).size(), 1u);
    EXPECT_EQ(members(id), Arr<InputMemberId>{whole(column)});
    EXPECT_EQ(connection(id).getOrigin(), (XYZ{0, 0, 0})) << "a column alone stands at its base";

    // The column is now the last member, so removing it raises a failure instead of quietly
    // leaving an empty connection.
    EXPECT_TRUE(
        failsWith(StructuralConnectionFailures::StructuralConnectionNoSingleRef, [&] { project.remove(column); }));
    // When the failure is resolved, the deletion goes through and the connection is deleted
    // together with its last member.
    project.editResolving("Delete the column", [&] { doc().deleteElementAndChildren(column); });
    EXPECT_FALSE(project.contains(id));
    EXPECT_FALSE(project.contains(column));
}

TEST_F(ConnectionElement, AConnectionKnowsItselfAmongItsMembersChildren) {
    const ElementId first = placeGenericConnection(project, {column, beam});
    const ElementId second = placeGenericConnection(project, {beam});
    Arr<ElementId> ids;
    // The ids come in the order in which the connections were made. The array is optional: the
    // last call passes null and asks only for the yes or no.
    EXPECT_TRUE(StructuralConnectionHandler::isElementAnInputElementOfConnection(project.get(beam), &ids));
    EXPECT_EQ(ids, (Arr<ElementId>{first, second}));
    const ElementId loose = placeBeam(project, beamType, {0, 0, 10}, {0, 20, 10});
    EXPECT_FALSE(StructuralConnectionHandler::isElementAnInputElementOfConnection(project.get(loose), nullptr));
}

TEST_F(ConnectionElement, TheEndOfASingleMemberIsZeroOrOne) {
    const ElementId id = placeGenericConnection(project, {beam});
    project.edit("Set end", [&] { doc().require<StructuralConnectionHandler>(id).setSingleElementEndIndex(1); });
    EXPECT_EQ(connection(id).getSingleElementEndIndex(), 1);
    // The two values next to the valid range of 0 and 1. The value -1 is refused although a new
    // connection reports it, so a chosen end cannot be cleared through this setter.
    for (const int end : {-1, 2}) {
        EXPECT_TRUE(refuses<ArgumentException>(
            [&] {
                project.edit("Set end",
                             [&] { doc().require<StructuralConnectionHandler>(id).setSingleElementEndIndex(end); });
            },
            "not a valid end index"));
    }
}

TEST_F(ConnectionElement, AnOldFileKeepsItsMembersByElement) {
    const ElementId id = placeGenericConnection(project, {column});
    StoredDocument file(doc());
    // Replaces the list of members by the list of plain element ids. The beam is in that list
    // only, as the connection was made with the column alone, so finding it shows that the ids
    // were read; each becomes a whole member.
    file.element(id).remove("m_inputMemberIds").set("m_elemIds", Arr<ElementId>{beam, column});
    continueWith(file.open());
    EXPECT_EQ(members(id), (Arr<InputMemberId>{whole(beam), whole(column)}));
}

TEST_F(ConnectionElement, TheDumpListsTheMembers) {
    const ElementId carrier = placeGenericConnection(project, {beam});
    const ElementId id = placeGenericConnection(project, {column});
    project.edit("Add a part", [&] {
        // One whole member and one part. The dump marks the part with "(subpart)" after the id of
        // its element and does not print the part number 3.
        doc().require<StructuralConnectionHandler>(id).setInputMemberIds({whole(column), {carrier, 3}});
    });
    std::ostringstream out;
    connection(id).dumpElem(out);
    // Only the end of the text is compared, so the list of members has to stay the last thing
    // dumped.
    EXPECT_TRUE(out.str().ends_with("\tConnected Elements:\n\t\tid[0] : " + std::to_string(column.value()) +
                                    "\n\t\tid[1] : " + std::to_string(carrier.value()) + " (subpart)\n"));
}

TEST_F(ConnectionElement, OnlyConnectionsOfFewFramingAndColumnMembersMayBecomeOneCustomConnection) {
    const ElementId wall = placeWall(project, addWallType(project, "W", 1), {0, 5, 0}, {10, 5, 0}, 10);
    const ElementId first = placeGenericConnection(project, {beam, column});
    const ElementId second = placeGenericConnection(project, {column});
    const ElementId onWall = placeGenericConnection(project, {wall});
    // A single generic connection of a beam and a column qualifies. The cases that follow each
    // spoil one condition: two generic connections, a wall as member, an empty list, and an
    // element that is no connection.
    EXPECT_TRUE(StructuralConnectionHandler::canCustomizeConnections(doc(), {first}));
    EXPECT_FALSE(StructuralConnectionHandler::canCustomizeConnections(doc(), {first, second})) << "two generic ones";
    EXPECT_FALSE(StructuralConnectionHandler::canCustomizeConnections(doc(), {onWall}));
    EXPECT_FALSE(StructuralConnectionHandler::canCustomizeConnections(doc(), {}));
    EXPECT_FALSE(StructuralConnectionHandler::canCustomizeConnections(doc(), {beam}));
    // This check is the wider one: it accepts the two generic connections that
    // canCustomizeConnections has just refused together. It still refuses a list in which one
    // element is not a connection.
    EXPECT_TRUE(StructuralConnectionHandler::areElementsValidForCustomConnection(doc(), {first, second}));
    EXPECT_FALSE(StructuralConnectionHandler::areElementsValidForCustomConnection(doc(), {first, beam}));
}

TEST_F(ConnectionElement, AConnectionWithoutItsTypeCountsAsDetailed) {
    const ElementId id = placeGenericConnection(project, {beam});
    StoredDocument file(doc());
    // Stores a missing type and a failed flag. The flag is ignored on reading, hence getFailed is
    // false below.
    file.element(id).set("m_typeId", kInvalidId).set("m_failed", true);
    continueWith(file.open());
    EXPECT_TRUE(connection(id).isDetailed());
    EXPECT_FALSE(connection(id).getFailed()) << "only the model's warnings tell";
    // Only isCustom is expected to warn about the missing type; isDetailed above answers without a
    // warning.
    expectDebugWarning("Could not get StructuralConnectionHandlerType.");
    EXPECT_FALSE(connection(id).isCustom());
    EXPECT_EQ(connection(id).getCategoryId(), CategoryId::structuralConnections);

    // A type that names nothing leaves it in the category too, without a word.
    StoredDocument again(doc());
    // Unlike the invalid id before, this is an id that looks valid but has no element behind it.
    again.element(id).set("m_typeId", ElementId{99999});
    continueWith(again.open());
    EXPECT_EQ(connection(id).getCategoryId(), CategoryId::structuralConnections);
}

TEST_F(ConnectionElement, OnlyItsOwnPartsHaveAReferenceInTheConnection) {
    const ElementId id = placeGenericConnection(project, {beam});
    // The pair names part 3 of the beam, while the beam is only a whole member. The connection
    // answers with an empty reference and a debug warning, not with an exception.
    expectDebugWarning("Invalid info passed.");
    EXPECT_FALSE(connection(id).getReferenceOfInputElement({beam, 3}));
    // For its real members the connection does give references: one for the single whole beam.
    const OwnerArr<Pick> picks = connection(id).getInputReferences();
    ASSERT_EQ(picks.size(), 1u);
    EXPECT_EQ(picks[0]->getElementId(), beam);
}

TEST_F(ConnectionElement, ATextLeavesTheMembersInTheirGivenOrder) {
    const ElementId id = project.edit("Place", [&] {
        // The beam is given before the column and stays there, whereas the placing in the first
        // test moves the column to the front.
        return StructuralConnectionHandler::create(doc(), {whole(beam), whole(column)}, -1, kInvalidId, "as given", {},
                                                   false, true)
            ->getId();
    });
    EXPECT_EQ(members(id), (Arr<InputMemberId>{whole(beam), whole(column)}));
    EXPECT_TRUE(connection(id).isGeneric()) << "a negative type asks for the default";
}

}  // namespace
}  // namespace trabeon
