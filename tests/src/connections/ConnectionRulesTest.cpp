/*
 * Checks the rules by which a connection accepts members, picks its end, chooses and stores its
 * type, answers errors and follows changes of its members. The tests share the column, beam and
 * levels of the base fixture, change the document inside project.edit, and read the outcome back
 * afterwards, since some effects appear only once the edit has ended. Errors enter through
 * handleError, which may post a failure: failsWith checks that the failure stops an edit, while
 * editResolving lets its resolution run. Dependencies are checked as lists of atoms, which
 * ConnectedMemberGeometry appends to an array passed in.
 */
#include "app/Building.h"
#include "app/Datums.h"
#include "app/Families.h"
#include "connections/ConnectedMemberGeometry.h"
#include "connections/ConnectionResolutions.h"
#include "connections/StructuralConnectionUtil.h"
#include "database/failures/AsyncWarnings.h"
#include "database/failures/FailureMessage.h"
#include "database/ids/CategoryId.h"
#include "database/ids/ParamId.h"
#include "database/records/SymbolIdMgr.h"
#include "database/regeneration/Atom.h"
#include "database/transactions/UndoMgr.h"
#include "essentials/options/ElementGroup.h"
#include "families/instances/FamilyInstance.h"
#include "families/types/FamilySymbol.h"
#include "foundation/DebugModes.h"
#include "framing/StructuralFramingUtils.h"
#include "module/TrabeonFailures.h"
#include "src/connections/ConnectionTest.h"

namespace trabeon {
namespace {

using ConnectionRules = ConnectionTest;
using StructuralConnectionUtil::handleError;
using enum StructuralConnectionErrorType;

TEST_F(ConnectionRules, OnlyStructuralMembersAndConnectionPartsMayBeMembers) {
    const ElementId wall = placeWall(project, addWallType(project, "W", 1), {0, 5, 0}, {10, 5, 0}, 10);
    const ElementId slab =
        placeFloor(project, addFloorType(project, "Mat", 2, FloorKind::FoundationSlab), XYZ{30, 0, 0}, XYZ{40, 10, 0});
    const ElementId footing = placeFooting(project, addFootingType(project, 2, 2, 1), {50, 0, 0});
    // Each of these kinds passes on its own. The id is streamed so that a failure tells which of
    // the five was refused.
    for (const ElementId id : {beam, column, wall, slab, footing}) {
        EXPECT_TRUE(StructuralConnectionUtil::isElementApplicableForConnection(doc(), {}, project.get(id))) << id;
    }
    // A level is an element of the document too, but no structural member.
    EXPECT_FALSE(StructuralConnectionUtil::isElementApplicableForConnection(doc(), {}, project.get(ground)));
    EXPECT_TRUE(StructuralConnectionUtil::isCategoryApplicableForConnection(CategoryId::steelPlates));
    // Plates may be members and bolts may not, so being a steel part is not enough.
    EXPECT_FALSE(StructuralConnectionUtil::isCategoryApplicableForConnection(CategoryId::steelBolts));
}

TEST_F(ConnectionRules, AConnectionOfADesignOptionServesOnlyWhereThatOptionCanBeReferred) {
    const ElementId first = addDesignOption(project, "First");
    const ElementId second = addDesignOption(project, "Second");
    moveToDesignOption(project, {beam}, first);
    // The active option is not an argument: the call finds it in the document, so the same
    // question gets another answer after each setActiveDesignOption.
    const auto applicable = [&](ElementId option) {
        return StructuralConnectionUtil::isConnectionApplicable(doc(), option);
    };
    // In the main model every connection serves, and one of no option serves everywhere.
    EXPECT_TRUE(applicable(first));
    setActiveDesignOption(project, second);
    EXPECT_TRUE(StructuralConnectionUtil::isDesignOptionActive(doc()));
    // Another option is active now, so a connection of the first one can't be referred to from
    // here.
    EXPECT_FALSE(applicable(first));
    EXPECT_TRUE(applicable(kInvalidId));
    setActiveDesignOption(project, first);
    EXPECT_TRUE(applicable(first));
    // An invalid id makes the main model active again.
    setActiveDesignOption(project, kInvalidId);
    EXPECT_FALSE(StructuralConnectionUtil::isDesignOptionActive(doc()));

    // A beam of a secondary option is no member of a connection of the main model, but of one of its own option.
    EXPECT_FALSE(StructuralConnectionUtil::isElementApplicableForConnection(doc(), kInvalidId, project.get(beam)));
    EXPECT_TRUE(StructuralConnectionUtil::isElementApplicableForConnection(doc(), first, project.get(beam)));
    // The column lies in the main model and still serves a connection of the option. Reference
    // goes from an option to the main model, not the other way.
    EXPECT_TRUE(StructuralConnectionUtil::isElementApplicableForConnection(doc(), first, project.get(column)));
}

TEST_F(ConnectionRules, ASingleMemberConnectionSitsAtTheEndNearerItsFirstPoint) {
    // The beam runs from (0,0,10) to (20,0,10); a tie goes to end 0.
    const struct {
        // One entry is a point, and two are a point of a plane and its normal. For (15,0,10) alone
        // the ends are 15 and 5 away, so end 1 wins. With the normal (0,1,0) both ends lie in the
        // plane already, the distances stay 15 and 5, and end 1 wins again. With the normal
        // (1,0,0) both ends fall on (15,0,10), which is a tie and gives end 0.
        Arr<XYZ> points;
        // 0 or 1 for an end of the beam, -1 when there is no point to decide by.
        int end;
    } cases[] = {
        {{}, -1},
        {{{10, 0, 10}}, 0},
        {{{15, 0, 10}}, 1},
        {{{2, 5, 3}}, 0},
        // Two entries are a plane: across x = 15 both ends project onto the same point.
        {{{15, 0, 10}, {1, 0, 0}}, 0},
        {{{15, 0, 10}, {0, 1, 0}}, 1},
        // Three points are taken as they stand.
        {{{15, 0, 10}, {1, 0, 0}, {0, 0, 0}}, 1},
    };
    for (const auto& c : cases) {
        // The count of points is streamed to help find the failing row.
        EXPECT_EQ(StructuralConnectionUtil::determineEndForSingleElementBasedConnection(project.get(beam), c.points),
                  c.end)
            << c.points.size();
    }
    // A level has no ends to choose between, so the answer is -1 even though a point is given.
    EXPECT_EQ(StructuralConnectionUtil::determineEndForSingleElementBasedConnection(project.get(ground), {{0, 0, 0}}),
              -1);
}

TEST_F(ConnectionRules, AModifierConnectionTypeIsNeitherCopiedNorRenamedNorTheDefault) {
    // Only borrowed: the document owns the type, and the pointer is used after the edit that made
    // it.
    StructuralConnectionHandlerType* generic = nullptr;
    project.edit("Add types", [&] {
        generic = StructuralConnectionHandlerType::createGeneric(doc());
        auto modifier = std::make_unique<StructuralConnectionHandlerType>(doc(), GUIDvalue{},
                                                                          CategoryId::modifierConnections, false);
        // This is the very name the search proposes next, so the checks below show whether types
        // of the other category count as taken names.
        modifier->setName("Generic Connection 1");
        doc().addElement(std::move(modifier));
    });
    // The set is ordered by id and the modifier was added last, so the last entry is the modifier.
    const auto& modifier = project.get<StructuralConnectionHandlerType>(*std::prev(connectionTypes().end()));
    EXPECT_FALSE(modifier.canBeCopied());
    EXPECT_FALSE(modifier.canBeRenamed());
    EXPECT_TRUE(generic->canBeCopied());
    // The name search knows the structural connection category alone.
    EXPECT_EQ(StructuralConnectionHandlerType::getUniqueNameForConnectionType(doc(), "Generic Connection"),
              "Generic Connection 1");
    // The modifier bears this name already, yet it counts as free among structural connection
    // types.
    EXPECT_TRUE(StructuralConnectionHandlerType::isConnectionTypeUnique(doc(), "Generic Connection 1"));
    EXPECT_THROW(
        SymbolIdMgr::setDefaultElementTypeId(doc(), StructuralConnectionHandlerType::kTypeGroup, modifier.getId()),
        ArgumentException);
    // A choice among connection types offers those of one category.
    const auto connections = StructuralConnectionHandlerType::getConnectionHandlerSymbolPredicate(false);
    // The flag chooses the category: false accepts structural connection types, true accepts
    // modifier types. Neither predicate accepts both.
    const auto modifiers = StructuralConnectionHandlerType::getConnectionHandlerSymbolPredicate(true);
    EXPECT_TRUE(connections(*generic));
    EXPECT_FALSE(connections(modifier));
    EXPECT_TRUE(modifiers(modifier));
    EXPECT_FALSE(modifiers(*generic));
    // The predicate is also asked about types that are no connection types at all and has to
    // refuse them.
    EXPECT_FALSE(connections(project.get(beamType)));
}

TEST_F(ConnectionRules, PlacingAConnectionLikeAnotherTakesItsTypeOfTheConnectionCategoryOnly) {
    const ElementId first = placeGenericConnection(project, {beam});
    const ElementId second =
        project.edit("Second type", [&] { return StructuralConnectionHandlerType::createGeneric(doc())->getId(); });
    // Added directly, since createGeneric makes types of the structural connection category.
    const ElementId modifier = project.edit("Modifier type", [&] {
        return doc()
            .addElement(std::make_unique<StructuralConnectionHandlerType>(doc(), GUIDvalue{},
                                                                          CategoryId::modifierConnections, false))
            .getId();
    });
    // Reads the default afresh at each call, as createSimilar changes it on the way.
    const auto defaultType = [&] {
        return SymbolIdMgr::getDefaultElementTypeId(doc(), StructuralConnectionHandlerType::kTypeGroup);
    };
    const ElementId firstType = connection(first).getTypeId();
    // The later checks need a known start: placing the first connection has left its type as the
    // default.
    ASSERT_EQ(defaultType(), firstType);

    // The call does two things: it returns the command to start and makes the given type the
    // default, so that the command places that type.
    EXPECT_EQ(createSimilar(project, second), CoreId::PlaceConnection);
    EXPECT_EQ(defaultType(), second);
    EXPECT_EQ(createSimilar(project, first), CoreId::PlaceConnection) << "the instance asks its type";
    EXPECT_EQ(defaultType(), firstType);
    // A modifier type starts no command, and the default stays what the call before it had set.
    EXPECT_EQ(createSimilar(project, modifier), CoreId::None);
    EXPECT_EQ(defaultType(), firstType);
}

TEST_F(ConnectionRules, ATypeStoresItsBytesOnlyWhenTheyChange) {
    const ElementId id = placeGenericConnection(project, {beam});
    const ElementId typeId = connection(id).getTypeId();
    const unsigned char bytes[] = {1, 2, 3};
    // Writes the same three bytes at each call, so only the first call has something to change.
    const auto store = [&] {
        project.edit("Store", [&] {
            doc().require<StructuralConnectionHandlerType>(typeId).setDetailedParameters(bytes, 3, true);
        });
    };
    store();
    // Counted after the first store. An edit that changes nothing leaves no undo step, so an equal
    // count proves that the second store didn't touch the type.
    const std::size_t steps = project.document().getUndoMgr().getUndoTexts().size();
    store();
    EXPECT_EQ(project.document().getUndoMgr().getUndoTexts().size(), steps) << "the second store changed nothing";
    const auto& type = project.get<StructuralConnectionHandlerType>(typeId);
    // Two bytes can't hold the three that are stored, so the getter returns 0 and not a part of
    // them.
    unsigned char small[2] = {};
    // Filled with 9 so that the 0 expected in the fourth place can only come from the getter,
    // which clears what lies beyond the stored bytes. The result is 4, the size of the buffer, and
    // not 3, the size of the data.
    unsigned char large[4] = {9, 9, 9, 9};
    EXPECT_EQ(type.getDetailedParameters(small, 2), 0);
    EXPECT_EQ(type.getDetailedParameters(large, 4), 4);
    EXPECT_EQ((Arr<unsigned char>(large, large + 4)), (Arr<unsigned char>{1, 2, 3, 0}));
    // Must come before the call that warns. A buffer of length 0 is refused with this warning and
    // the result 0.
    expectDebugWarning("Invalid input!");
    EXPECT_EQ(type.getRangesOfApplicabilityBuffer(large, 0), 0);
    // No ranges were ever stored, so the 7s are overwritten with zeros and the result is again the
    // size of the buffer.
    unsigned char none[2] = {7, 7};
    EXPECT_EQ(type.getRangesOfApplicabilityBuffer(none, 2), 2);
    EXPECT_EQ((Arr<unsigned char>(none, none + 2)), (Arr<unsigned char>{0, 0}));
    // A null buffer throws, unlike one that is too small, which only gives 0.
    EXPECT_THROW(type.getDetailedParameters(nullptr, 3), ArgumentNullException);
}

TEST_F(ConnectionRules, ErrorsPostTheirFailuresWithTheWayOutTheyOffer) {
    const ElementId id = placeGenericConnection(project, {beam, column});
    EXPECT_TRUE(failsWith(StructuralConnectionFailures::StructuralConnectionTooFarRefs,
                          [&] { project.edit("Check", [&] { handleError(doc(), TooFarRefs, id); }); }));
    // No list of far members was passed, so there is nothing to drop and the failure offers no
    // resolution.
    EXPECT_EQ(reported(StructuralConnectionFailures::StructuralConnectionTooFarRefs).at(0).getResolution(), nullptr);

    project.edit("Check", [&] {
        // These four values post nothing. The single message counted below comes from
        // TypeChangedToGeneric alone.
        for (const auto type :
             {WrongCustomType, SectionHasIncompleteDefinition, CustomConnectionComponentsRelationship, NoError}) {
            handleError(doc(), type, id);
        }
        handleError(doc(), TypeChangedToGeneric, id);
    });
    // Ends the test if the count is wrong, since messages()[0] is read next.
    ASSERT_EQ(project.messages().size(), 1u);
    EXPECT_TRUE(project.messages()[0].shouldIgnoreAtoms());
    // One value below the accepted range and one above it. The braces turn a plain int into the
    // enum without needing an enumerator for it.
    for (const int outside : {-1, 17}) {
        EXPECT_TRUE(throws<ArgumentOutOfRangeException>(
            [&] { handleError(doc(), StructuralConnectionErrorType{outside}, id); }, "StructuralConnectionErrorType"));
    }
}

TEST_F(ConnectionRules, FarMembersAreDroppedAndAWrongTypeGivesWayToANewGenericOne) {
    const ElementId id = placeGenericConnection(project, {beam, column});
    project.editResolving("Check", [&] {
        // With this list the same error has a way out: the resolution removes the listed members
        // and leaves the others.
        const Arr<ElementId> far{beam};
        handleError(doc(), TooFarRefs, id, &far);
    });
    EXPECT_EQ(members(id), Arr<InputMemberId>{whole(column)});

    // A connection of the wrong type takes the document's generic type.
    const ElementId genericType = connection(id).getTypeId();
    // The type in use was recorded just before, so the check can tell a return to it from staying
    // on this second generic type.
    const ElementId other =
        project.edit("Type", [&] { return StructuralConnectionHandlerType::createGeneric(doc())->getId(); });
    project.changeType(id, other);
    project.editResolving("Check", [&] { handleError(doc(), WrongType, id); });
    // The id equals the one recorded before the change, so the generic type already in the
    // document is used again.
    EXPECT_EQ(connection(id).getTypeId(), genericType);

    const ElementId oldType = connection(id).getTypeId();
    // The connection depends on its type as a child does, so deleting the type takes the
    // connection along.
    project.edit("Drop the type", [&] { doc().deleteElementAndChildren(oldType); });
    EXPECT_FALSE(project.contains(id)) << "a connection goes with its type";
}

TEST_F(ConnectionRules, TheCallbackGivesTheFirstGenericTypeAndTheResolutionMakesOneWhenItKnowsNone) {
    const ElementId id = placeGenericConnection(project, {beam});
    const ElementId first = connection(id).getTypeId();
    project.edit("Retype", [&] {
        const ElementId other = StructuralConnectionHandlerType::createGeneric(doc())->getId();
        doc().require<StructuralConnectionHandler>(id).changeTypeIdInternal(other);
        // Only schedules the change. Inside the edit the connection still has the other type, as
        // the next line checks, and the first generic type is in place once the edit has ended.
        StructuralConnectionUtil::changeTypeToGenericAfterExecution(doc(), id);
        EXPECT_EQ(doc().require<StructuralConnectionHandler>(id).getTypeId(), other);
    });
    EXPECT_EQ(connection(id).getTypeId(), first);

    // Taken before the resolution runs, to tell a newly made type from one that was there.
    const IdSet before = connectionTypes();
    project.edit("Resolve",
                 [&] { EXPECT_EQ(ChangeStructuralConnectionTypeToGeneric(id, kInvalidId).execute(doc()), Err::Ok); });
    // With an invalid type id the resolution has no type to give, so it creates one: one type
    // more, and the connection's type is not in the earlier set.
    EXPECT_EQ(connectionTypes().size(), before.size() + 1);
    EXPECT_FALSE(before.contains(connection(id).getTypeId()));
    EXPECT_TRUE(connection(id).isGeneric());
    // The beam is no connection, so the resolution fails although the type it was given exists.
    EXPECT_EQ(ChangeStructuralConnectionTypeToGeneric(beam, first).execute(doc()), Err::Failed);
}

TEST_F(ConnectionRules, AGroupedElementLeavesTheGroupThatItIsInWithItsAnalyticalModel) {
    // The second beam stays in the group, so the check can show that only the named element
    // leaves.
    const ElementId other = placeBeam(project, beamType, {0, 0, 10}, {0, 20, 10});
    const ElementId groupId = group(project, {beam, other});
    // No group id is given: the resolution finds the group through the element itself.
    project.edit("Ungroup",
                 [&] { EXPECT_EQ(StructuralConnectionElementUngroup(beam, kInvalidId).execute(doc()), Err::Ok); });
    EXPECT_EQ(project.get<ElementGroup>(groupId).getMemberIds(), IdSet{other});
    EXPECT_FALSE(project.get(beam).isGatherixMember());
    // No element has this id. There is nothing to take out of a group, and that counts as success.
    EXPECT_EQ(StructuralConnectionElementUngroup(ElementId{9999}, groupId).execute(doc()), Err::Ok);
}

TEST_F(ConnectionRules, AMemberIsFollowedThroughItsCurveEndsAndType) {
    const auto& member = project.get<FamilyInstance>(beam);
    // The section perimeter is followed on the primary type, not on the symbol computed for this
    // one beam.
    const ElementId primaryType = member.getComputedSymbol().getPrimarySymbolId();
    Arr<Atom> detailed;
    // The flag true asks for the parents of a detailed connection. No origin is passed, so both
    // ends of the curve take part.
    ConnectedMemberGeometry(member, InputMemberId::kWholeElement).getParents(detailed, true);
    Arr<Atom> expected{{AtomKind::placement, beam},      Atom::parameter(beam, ParamId::structuralMaterial),
                       {AtomKind::insertionCurve, beam}, {AtomKind::curveEnd, beam, 0},
                       {AtomKind::curveEnd, beam, 1},    Atom::parameter(primaryType, ParamId::sectionPerimeter)};
    // Arrays are compared, so the order of the atoms counts as well as their presence.
    EXPECT_EQ(detailed, expected);

    Arr<Atom> generic;
    ConnectedMemberGeometry(member, InputMemberId::kWholeElement).getParents(generic, false);
    // A generic connection follows the origin of the member too, and it must be listed just once.
    EXPECT_TRUE(std::ranges::count(generic, Atom{AtomKind::origin, beam}) == 1);
    EXPECT_GT(generic.size(), detailed.size());

    expectDebugWarning("Structural Connection expected.");
    Arr<Atom> part;
    // The index 3 names a part instead of the whole element. The call warns and falls back to a
    // single atom for the whole beam.
    ConnectedMemberGeometry(member, 3).getParents(part, true);
    EXPECT_EQ(part, Arr<Atom>{Atom::element(beam)});
}

TEST_F(ConnectionRules, OnlyTheEndsOfAMemberNearTheOriginArePartOfItsParents) {
    // The beam runs from (0,0,10) to (20,0,10). An end counts alone when it is less than a fifth as far from the
    // origin as the other end.
    const auto& member = project.get<FamilyInstance>(beam);
    // Keeps only the atoms that belong to one end, in the order in which getParents gave them, so
    // the expected lists stay short.
    const auto endAtoms = [&](const XYZ& origin, bool detailed) {
        Arr<Atom> atoms;
        ConnectedMemberGeometry(member, InputMemberId::kWholeElement).getParents(atoms, detailed, origin);
        Arr<Atom> ends;
        for (const Atom& atom : atoms) {
            // These parameters carry their end in their name and not in an index, so each has to
            // be listed here.
            const bool extension = atom == Atom::parameter(beam, ParamId::startExtension) ||
                                   atom == Atom::parameter(beam, ParamId::endExtension) ||
                                   atom == Atom::parameter(beam, ParamId::startJoinCutback) ||
                                   atom == Atom::parameter(beam, ParamId::endJoinCutback);
            if (atom.getKind() == AtomKind::curveEnd || extension) {
                ends.push_back(atom);
            }
        }
        return ends;
    };
    const Atom end0{AtomKind::curveEnd, beam, 0};
    const Atom end1{AtomKind::curveEnd, beam, 1};
    // The distances are 0 and 20, and 0 / 20 is below a fifth, so end 0 stands alone. The next
    // check is its mirror image.
    EXPECT_EQ(endAtoms({0, 0, 10}, true), Arr<Atom>{end0});
    EXPECT_EQ(endAtoms({20, 0, 10}, true), Arr<Atom>{end1});
    // 3 from end 0 and 17 from end 1: 3 / 17 is below a fifth. 4 and 16 is a fourth: both ends.
    EXPECT_EQ(endAtoms({3, 0, 10}, true), Arr<Atom>{end0});
    EXPECT_EQ(endAtoms({4, 0, 10}, true), (Arr<Atom>{end0, end1}));
    EXPECT_EQ(endAtoms({10, 0, 10}, true), (Arr<Atom>{end0, end1}));
    // A generic connection also follows the extension and cut-back of the ends that take part, and only theirs.
    EXPECT_EQ(endAtoms({20, 0, 10}, false), (Arr<Atom>{end1, Atom::parameter(beam, ParamId::endExtension),
                                                       Atom::parameter(beam, ParamId::endJoinCutback)}));
    // Six is both ends with three atoms each: the curve end, the extension and the cut-back.
    EXPECT_EQ(endAtoms({10, 0, 10}, false).size(), 6u);
}

TEST_F(ConnectionRules, AFloorIsFollowedAsAWholeAndALevelOnlyByAGenericConnection) {
    const ElementId floor = placeFloor(project, addFloorType(project, "F", 1), XYZ{0, 0, 10}, XYZ{10, 10, 10});
    // Runs both kinds of connection. The floor gives the same single atom for each, and only the
    // level tells them apart.
    for (const bool detailed : {true, false}) {
        Arr<Atom> atoms;
        ConnectedMemberGeometry(project.get(floor), InputMemberId::kWholeElement).getParents(atoms, detailed);
        EXPECT_EQ(atoms, Arr<Atom>{Atom::element(floor)});
        Arr<Atom> level;
        ConnectedMemberGeometry(project.get(ground), InputMemberId::kWholeElement).getParents(level, detailed);
        // The detailed case must leave the array empty, not hold an atom that is ignored later.
        EXPECT_EQ(level, detailed ? Arr<Atom>{} : Arr<Atom>{Atom::element(ground)});
    }
}

TEST_F(ConnectionRules, TheConnectionsOfAMemberDrawItsEndSymbolsOnlyUnderTheSwitch) {
    const ElementId id = placeGenericConnection(project, {column, beam});
    const auto& member = project.get<FamilyInstance>(column);
    Arr<Atom> off;
    // The column does have a connection, so the empty list is due to the switch being off.
    StructuralConnectionUtil::addAppearanceParents(member, off);
    EXPECT_TRUE(off.empty());
    // Kept in a named object so that the switch stays on until the end of the test. A temporary
    // would be gone before the next line.
    const ScopedDebugMode symbols(DebugModes::EnableStructuralConnectionHandlerSymbol, true);
    Arr<Atom> on;
    StructuralConnectionUtil::addAppearanceParents(member, on);
    // Both atoms belong to the connection and not to the column: the member is redrawn when the
    // connection's symbol setting or appearance changes.
    EXPECT_EQ(on, (Arr<Atom>{Atom::parameter(id, ParamId::connectionSymbol), {AtomKind::appearance, id}}));
}

TEST_F(ConnectionRules, AFlipTurnsTheEndOfAConnectionAtOneEnd) {
    // The 1 places the connection at the far end of the beam, (20,0,10).
    const ElementId id = project.edit("Place", [&] {
        return StructuralConnectionHandler::create(doc(), Arr<ElementId>{beam}, 1, kInvalidId)->getId();
    });
    EXPECT_EQ(connection(id).getSingleElementEndIndex(), 1);
    // The flip swaps the numbers of the ends. The connection has to change its index from 1 to 0
    // to stay at the same place in the model.
    project.edit("Flip", [&] { StructuralFramingUtils::flipEnds(&doc().require<FamilyInstance>(beam)); });
    EXPECT_EQ(connection(id).getSingleElementEndIndex(), 0);
}

TEST_F(ConnectionRules, AnInputPointOfAnotherIdChangesNothing) {
    const ConnectionInputPoint point({4, 3, 12});
    const ElementId id = project.edit("Place", [&] {
        return StructuralConnectionHandler::create(doc(), {whole(beam)}, -1, kInvalidId, {}, {point}, false, false)
            ->getId();
    });
    // A point made without an id gets one of its own. That is why the point at (1,1,1) below
    // matches none of the connection's points.
    EXPECT_NE(ConnectionInputPoint{}.getId(), ConnectionInputPoint{}.getId());
    const auto before = project.document().getUndoMgr().getUndoTexts().size();
    project.edit("Move another point", [&] {
        doc().require<StructuralConnectionHandler>(id).updateInputPoint(ConnectionInputPoint({1, 1, 1}));
    });
    // An unknown id leaves no undo step, so the connection was not even marked as changed.
    EXPECT_EQ(project.document().getUndoMgr().getUndoTexts().size(), before);

    project.edit("Move the point", [&] {
        doc().require<StructuralConnectionHandler>(id).updateInputPoint(
            ConnectionInputPoint({5, 2, 13}, point.getId()));
    });
    // The caller owns the returned point. For an id that the connection doesn't have, the result
    // is empty, as checked below.
    const Owner<ConnectionInputPoint> copy = connection(id).getInputPoint(point.getId());
    ASSERT_TRUE(copy);
    EXPECT_TRUE(isNear(copy->getPoint(), {5, 2, 13}));
    EXPECT_FALSE(connection(id).getInputPoint(GUIDvalue::generate()));

    const GUIDvalue renamed = GUIDvalue::generate();
    // The map leads from old ids to new ones. Its second pair names no point of this connection
    // and is passed over.
    project.edit("Rename", [&] {
        doc().require<StructuralConnectionHandler>(id).updateInputPointsIdsAfterPaste(
            {{point.getId(), renamed}, {GUIDvalue::generate(), GUIDvalue::generate()}});
    });
    EXPECT_EQ(connection(id).getInputPoints().at(0).getId(), renamed);
}

TEST_F(ConnectionRules, AConnectionHasFailedWhileTheModelHoldsWarningsForIt) {
    const ElementId id = placeGenericConnection(project, {beam, column});
    EXPECT_FALSE(connection(id).getFailed());
    EXPECT_TRUE(StructuralConnectionHandler::canCustomizeConnections(doc(), {id}));
    // Sets up the store of warnings before anything is posted to it.
    AsyncWarnings::init(doc());
    AsyncWarnings::updateWarnings(
        doc(), id, {FailureMessage(StructuralConnectionFailures::StructuralConnectionCannotGenerate, id)});
    // The state is read from the warnings held for this id, so it changes without any edit of the
    // connection.
    EXPECT_TRUE(connection(id).getFailed());
    // A failed connection can't be customized, although the same call allowed it before the
    // warning.
    EXPECT_FALSE(StructuralConnectionHandler::canCustomizeConnections(doc(), {id}));
    // Clears the warnings for this id again.
    AsyncWarnings::updateWarnings(doc(), id, {});
}

TEST_F(ConnectionRules, OnlyACustomConnectionTakesParts) {
    const ElementId id = placeGenericConnection(project, {beam, column});
    OwnerArr<Pick> parts;
    // The beam is a member of the connection already, but the expected message shows that the
    // refusal is about the connection's type.
    parts.push_back(std::make_unique<Pick>(beam));
    // The whole edit runs inside the check, so the exception has to leave the edit as well.
    EXPECT_TRUE(refuses<ArgumentException>(
        [&] {
            project.edit("Add", [&] {
                StructuralConnectionHandlerType::addElementsToCustomConnection(
                    doc().require<StructuralConnectionHandler>(id), parts);
            });
        },
        "must have custom type"));
    // The refused call must not have used up the picked element.
    EXPECT_TRUE(project.contains(beam));
}

}  // namespace
}  // namespace trabeon
