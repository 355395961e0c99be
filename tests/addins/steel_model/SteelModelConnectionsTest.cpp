/*
 * Drives a steel model through placing, moving, copying, retyping and undoing connections, and
 * checks the parts it builds. Apart from the two hole tests, each test starts from one clip
 * between c and b1. Elements belong to the document and steel objects to the model, with a GUID
 * link between them: objectOf leads from an element to its object, and part from a connection and
 * a key to one of its parts. Changes go through project calls, and outlines are read afterwards.
 * Expected coordinates follow from the column's face at 0.5 and a plate 0.0625 thick.
 */
#include "SteelModelTest.h"
#include "addins/steel_model/SteelTemplate.h"
#include "database/ids/ParamId.h"
#include "database/records/SteelModelInfo.h"
#include "graphics/Pick.h"
#include "module/TrabeonFailures.h"

namespace trabeon {
namespace {

// The clip is a member of the fixture, so it is already connected when a test body starts. The
// fixture is constructed anew for each test, so every test gets a clip of its own.
class SteelModelConnections : public SteelModelTest {
protected:
    const ElementId clip = connect({c, b1}, ConnectionTypeIds::clip);
};

TEST_F(SteelModelConnections, AClipBuildsAPlateWithBoltsAndAWeldWhereItsMembersMeet) {
    EXPECT_EQ(object(objectOf(clip)).getObjectType(), GeomObjectType::connectionBody);
    EXPECT_TRUE(objectOf(c).isValid());
    EXPECT_TRUE(objectOf(b1).isValid());
    Arr<GUIDvalue> ids;
    Arr<int> keys;
    Arr<GUIDvalue> parents;
    object(objectOf(clip)).getSubelementsIds(ids, keys, parents);
    // Keys name a clip's parts: 3 the plate, 7 the bolts, 9 the weld. They aren't consecutive, and
    // the other tests ask for parts by these numbers.
    EXPECT_EQ(keys, (Arr<int>{3, 7, 9}));
    EXPECT_EQ(part(clip, 3).m_type, GeomObjectType::plate);
    EXPECT_EQ(part(clip, 7).m_type, GeomObjectType::bolts);
    EXPECT_EQ(part(clip, 9).m_type, GeomObjectType::joiningPart);
    // The bolts hang from the plate, ids[0], while the plate and the weld belong directly to the
    // connection's body.
    EXPECT_EQ(parents, (Arr<GUIDvalue>{objectOf(clip), ids[0], objectOf(clip)}));

    // On the column's face at x 0.5, as high as the beam and a quarter wider.
    EXPECT_TRUE(vecAlmostEqual(outlineOfPart(clip, 3).getMinimumPoint(), {0.5, -0.375, 9.5}));
    EXPECT_TRUE(vecAlmostEqual(outlineOfPart(clip, 3).getMaximumPoint(), {0.5625, 0.375, 10.5}));

    // A shift of 5 takes the plate's near side from 0.5 to 5.5. The bolts begin 0.05 before it, at
    // 5.45, since they reach into the column.
    project.move({c, b1}, {5, 0, 0});
    EXPECT_TRUE(vecAlmostEqual(outlineOfPart(clip, 3).getMinimumPoint(), {5.5, -0.375, 9.5}));
    EXPECT_DOUBLE_EQ(drawnOutline(part(clip, 7).m_guid).getMinimumPoint().x, 5.45);
    project.undo();
    EXPECT_DOUBLE_EQ(outlineOfPart(clip, 3).getMinimumPoint().x, 0.5);
}

TEST_F(SteelModelConnections, ADeletedPartStaysDeletedWhenItsConnectionIsBuiltAgain) {
    const GUIDvalue bolts = part(clip, 7).m_guid;
    project.edit("Delete part", [&] { model.elementsDeleted(doc(), {}, {bolts}); });
    // Two causes of building again are tried, a forced change of the object and a move of a
    // member. Neither may bring key 7 back, while the plate and the weld must stay.
    project.edit("Rebuild", [&] { object(objectOf(clip)).elementHardChanged(); });
    project.move(b1, {0, 0, 1});
    EXPECT_EQ(model.findPart(doc(), objectOf(clip), 7), nullptr);
    EXPECT_NE(model.findPart(doc(), objectOf(clip), 3), nullptr);
    EXPECT_NE(model.findPart(doc(), objectOf(clip), 9), nullptr);
    // Building again changed nothing that is kept, so it left no undo step.
    project.undo();
    project.undo();
    EXPECT_EQ(part(clip, 7).m_guid, bolts);
}

TEST_F(SteelModelConnections, ThePlateThicknessComesFromTheTypeUnlessTheConnectionOverridesIt) {
    EXPECT_EQ(model.getCodeCheckStatus(doc(), clip), 1);
    project.edit("Thin", [&] { object(objectOf(clip)).setParameterValue(ParamId::steelThickness, 0.03); });
    EXPECT_EQ(model.getCodeCheckStatus(doc(), clip), 2);

    // Made again with the type's bytes, the connection takes its thickness from them.
    const AString typeBytes = encodeDetailedParameters(0.1);
    project.edit("Type", [&] {
        EXPECT_TRUE(model.placeConnection(doc(), clip, {ConnectionTypeIds::clip, {c, b1}, typeBytes, false}, {}, {}));
    });
    // The plate starts on the column's face, so the type's 0.1 ends it at 0.5 + 0.1 = 0.6. The
    // 0.03 set before is gone, and the status is back at 1.
    EXPECT_DOUBLE_EQ(outlineOfPart(clip, 3).getMaximumPoint().x, 0.6);
    EXPECT_EQ(model.getCodeCheckStatus(doc(), clip), 1);
    std::uint8_t* buffer = nullptr;
    // The model hands out the buffer and gets it back through freeBuffer once the bytes have been
    // read. The decoded value is compared exactly, so the encoding must not round it.
    const int size = model.getDetailedParametersBuffer(doc(), clip, buffer);
    EXPECT_EQ(decodeDetailedParameters(AString(reinterpret_cast<const char*>(buffer), static_cast<std::size_t>(size))),
              0.1);
    model.freeBuffer(buffer);

    // With the last flag true the same bytes have no effect, and the plate ends at 0.5 + 0.0625 =
    // 0.5625, which is neither the type's 0.1 nor the earlier 0.03.
    project.edit("Override", [&] {
        EXPECT_TRUE(model.placeConnection(doc(), clip, {ConnectionTypeIds::clip, {c, b1}, typeBytes, true}, {}, {}));
    });
    EXPECT_DOUBLE_EQ(outlineOfPart(clip, 3).getMaximumPoint().x, 0.5625);
}

TEST_F(SteelModelConnections, AConnectionThatHasBecomeGenericIsUnlinked) {
    // Given the generic type, the connection tells the model of its change of type, and the model lets it go.
    const GUIDvalue body = objectOf(clip);
    const GUIDvalue plate = part(clip, 3).m_guid;
    project.edit("Retype", [&] {
        ElementId generic = StructuralConnectionHandlerType::findGenericConnectionType(doc());
        if (!generic.isValid()) {
            generic = StructuralConnectionHandlerType::createGeneric(doc())->getId();
        }
        doc().require(clip).changeTypeId(generic);
    });
    EXPECT_TRUE(doc().require<StructuralConnectionHandler>(clip).isGeneric());
    EXPECT_FALSE(objectOf(clip).isValid());
    EXPECT_EQ(model.findObject(doc(), body), nullptr);
    EXPECT_EQ(model.findObject(doc(), plate), nullptr);
    EXPECT_EQ(SteelElementCell::getSteelElementProperties(&doc().require(clip)), nullptr);
    // The member b1 keeps its own object while the body and the plate go. Undo brings these back
    // under the same ids, link included.
    EXPECT_TRUE(objectOf(b1).isValid());
    project.undo();
    EXPECT_EQ(objectOf(clip), body);
    EXPECT_EQ(part(clip, 3).m_guid, plate);
}

TEST_F(SteelModelConnections, OtherTypesBuildOnlyAModifierAPlateUnderAColumnOrAPlateAtAPoint) {
    const ElementId b2 = placeBeam(project, beamType, {0, 0, 10}, {0, 20, 10});
    const ElementId notch = connect({c, b2}, ConnectionTypeIds::notch);
    // A notch yields a cope, which counts as a modifier, so the connection has no other kind of
    // part. The clip, with its plate, does.
    EXPECT_EQ(part(notch, 1).m_type, GeomObjectType::cope);
    EXPECT_TRUE(object(part(notch, 1).m_guid).isModifierCreatedByConn());
    EXPECT_FALSE(object(objectOf(notch)).hasNonModifierSubelements());
    EXPECT_TRUE(object(objectOf(clip)).hasNonModifierSubelements());

    const ElementId base = connect({c}, ConnectionTypeIds::basePlate);
    // The plate is 1.5 square around the column's axis, a quarter beyond the faces at 0.5, and
    // lies under the column's foot: its top is at 0 and its underside at -0.0625.
    EXPECT_TRUE(vecAlmostEqual(outlineOfPart(base, 1).getMinimumPoint(), {-0.75, -0.75, -0.0625}));
    EXPECT_TRUE(vecAlmostEqual(outlineOfPart(base, 1).getMaximumPoint(), {0.75, 0.75, 0}));

    const GUIDvalue pointId{"0A000000-0000-0000-0000-000000000001"};
    // The point joins the beam as an input under the id given here. It lies off the beam's line,
    // and the plate is centred on its y: 4 - 0.0625 / 2 = 3.96875. Dragged to y 5, the plate
    // starts at 4.96875.
    const ElementId stiffener = connect({b2}, ConnectionTypeIds::stiffener, {{3, 4, 12}}, {pointId});
    EXPECT_EQ(object(objectOf(stiffener)).getConnectionInputIds(), (Arr<GUIDvalue>{objectOf(b2), pointId}));
    EXPECT_NEAR(outlineOfPart(stiffener, 1).getMinimumPoint().y, 4 - 0.0625 / 2, 1e-9);
    project.edit("Drag", [&] { object(pointId).setUserDefinedPointPosition({0, 5, 10}); });
    EXPECT_NEAR(outlineOfPart(stiffener, 1).getMinimumPoint().y, 5 - 0.0625 / 2, 1e-9);
}

TEST_F(SteelModelConnections, AConnectionWithTooFewMembersOrALostMemberIsRefused) {
    const ElementId single = connect({b1}, ConnectionTypeIds::clip);
    EXPECT_FALSE(objectOf(single).isValid());
    // A Clip needs two members: with one, the connection is told so, and after the edit it is generic.
    EXPECT_EQ(reported(StructuralConnectionFailures::StructuralConnectionTypeChangedToGeneric).size(), 1u);
    EXPECT_TRUE(project.get<StructuralConnectionHandler>(single).isGeneric());

    // A member whose object the model lost keeps its link, so it cannot be linked again, and its connection is no
    // longer valid.
    const GUIDvalue lost = objectOf(b1);
    // The object goes from the model, but b1's cell still names the lost id. That leftover link
    // blocks a new one, so another clip on b1 gets no object and addFabricationData returns
    // nothing.
    project.edit("Lose", [&] { model.loseObject(doc(), lost); });
    EXPECT_EQ(SteelElementCell::getSteelElementProperties(&doc().require(b1))->getUniqueID(), lost);
    EXPECT_FALSE(object(objectOf(clip)).isValid());
    const ElementId onLost = connect({c, b1}, ConnectionTypeIds::clip);
    EXPECT_FALSE(objectOf(onLost).isValid());
    EXPECT_TRUE(project.edit("Again", [&] { return model.addFabricationData(doc(), {b1}, false); }).empty());
}

TEST_F(SteelModelConnections, WhileBusyTheModelQueuesItsWorkAndKeepsTheOldGeometry) {
    model.setBusy(doc(), true);
    project.move({c, b1}, {5, 0, 0});
    EXPECT_TRUE(model.isAnyTaskInProgress(doc()));
    EXPECT_TRUE(model.isElementCalculating(doc(), clip));
    EXPECT_DOUBLE_EQ(drawnOutline(part(clip, 3).m_guid).getMinimumPoint().x, 0.5);
    EXPECT_FALSE(project.edit("Break", [&] { return model.breakConnection(doc(), clip); }));

    // Draining does the queued work without the busy flag being cleared first, and the plate is
    // then drawn at 0.5 + 5 = 5.5.
    model.drainQueue(doc());
    EXPECT_FALSE(model.isAnyTaskInProgress(doc()));
    EXPECT_FALSE(model.isElementCalculating(doc(), clip));
    EXPECT_DOUBLE_EQ(drawnOutline(part(clip, 3).m_guid).getMinimumPoint().x, 5.5);
}

// What a busy model hands over when the program is idle comes outside every transaction, where nothing that the model
// keeps in the document's record may change: the parts get their new shapes, but a part that the model has lost is
// made again only by the next edit of its connection, which keeps it with the document and its undo.
TEST_F(SteelModelConnections, WhatABusyModelHandsOverWhenIdleChangesNothingThatItKeeps) {
    // The weld is lost first and the count taken without it, so that a weld made again too early
    // would show as one object more.
    project.edit("Lose", [&] { model.loseObject(doc(), part(clip, 9).m_guid); });
    const std::size_t objects = model.countObjects(doc());
    model.setBusy(doc(), true);
    project.move({c, b1}, {5, 0, 0});
    model.setBusy(doc(), false);

    project.idle();
    EXPECT_FALSE(model.isAnyTaskInProgress(doc()));
    EXPECT_DOUBLE_EQ(outlineOfPart(clip, 3).getMinimumPoint().x, 5.5);
    EXPECT_EQ(model.findPart(doc(), objectOf(clip), 9), nullptr);
    EXPECT_EQ(model.countObjects(doc()), objects);

    // This move is an ordinary edit, so the weld is made again as part of it: the plate goes to
    // 5.5 + 1 = 6.5 and the count up by one. Undo therefore takes the weld away, and redo brings
    // it back.
    project.move({c, b1}, {1, 0, 0});
    EXPECT_DOUBLE_EQ(outlineOfPart(clip, 3).getMinimumPoint().x, 6.5);
    EXPECT_NE(model.findPart(doc(), objectOf(clip), 9), nullptr);
    EXPECT_EQ(model.countObjects(doc()), objects + 1);
    project.undo();
    EXPECT_EQ(model.findPart(doc(), objectOf(clip), 9), nullptr);
    EXPECT_EQ(model.countObjects(doc()), objects);
    project.redo();
    EXPECT_NE(model.findPart(doc(), objectOf(clip), 9), nullptr);
}

TEST_F(SteelModelConnections, ARefusingModelMakesAndChangesNothing) {
    const std::size_t objects = model.countObjects(doc());
    const ElementId b2 = placeBeam(project, beamType, {0, 0, 10}, {0, 20, 10});
    model.setRefusing(true);
    project.edit("Try", [&] {
        EXPECT_TRUE(model.addFabricationData(doc(), {b2}, false).empty());
        int key = 0;
        OwnerArr<CurveLoop> loops;
        loops.push_back(
            std::make_unique<CurveLoop>(CurveLoop::polygon({{0, 0, 10}, {2, 0, 10}, {2, 1, 10}, {0, 1, 10}})));
        EXPECT_FALSE(model.createExternalElement(doc(), kInvalidId, GeomObjectType::plate, loops, {}, kZAxis, key));
        EXPECT_FALSE(model.createExternalElement(doc(), clip, GeomObjectType::connection, {}, {}));
        EXPECT_FALSE(makeTemplate(clip, {c, b1}));
        EXPECT_FALSE(model.breakConnection(doc(), clip));
    });
    EXPECT_EQ(model.countObjects(doc()), objects);
    // A connection that the model does not hold is never broken.
    model.setRefusing(false);
    EXPECT_FALSE(project.edit("Break", [&] { return model.breakConnection(doc(), b1); }));
}

TEST_F(SteelModelConnections, ATemplateBuildsTheSamePartsOnOtherMembers) {
    // A custom connection on the clip's members, of a custom type of its own.
    const ElementId custom = project.edit("Custom", [&] {
        const ElementId simple = StructuralConnectionHandler::createGenericConnection(doc(), {c, b1})->getId();
        return StructuralConnectionHandler::createCustom(doc(), IdSet{simple})->getId();
    });
    // The clip is named twice, and its parts go into the template once.
    const std::optional<Template> made = project.edit("Template", [&] {
        return makeTemplate(custom, {c, clip, b1, clip});
    });
    ASSERT_TRUE(made);
    // The positions index the list given: c is at 0 and b1 at 2, while the clip's places 1 and 3
    // aren't among them.
    EXPECT_EQ(made->positions, (Arr<int>{0, 2}));
    EXPECT_TRUE(made->uniqueId.isValid());
    EXPECT_FALSE(made->hash.empty());
    EXPECT_EQ(object(objectOf(custom)).getObjectType(), GeomObjectType::customConnectionBody);
    // The clip's keys 3, 7 and 9 become 1, 2 and 3 here. A part under key 4 would mean that the
    // clip's second mention had been added too. The bolts, now 2, still belong to the plate, now
    // 1.
    EXPECT_EQ(model.findPart(doc(), objectOf(custom), 4), nullptr);
    EXPECT_EQ(part(custom, 2).m_ownerId, part(custom, 1).m_guid);
    for (const int key : {1, 2, 3}) {
        EXPECT_TRUE(vecAlmostEqual(outlineOfPart(custom, key).getMinimumPoint(),
                                   outlineOfPart(clip, Arr<int>{3, 7, 9}[key - 1]).getMinimumPoint()));
    }

    const ElementId c2 = placeColumn(project, columnType, {0, 30, 0}, 10);
    const ElementId b3 = placeBeam(project, beamType, {0, 30, 10}, {20, 30, 10});
    // Kept in the custom type, the template builds a connection of that type on other members.
    const ElementId customType = doc().require(custom).getTypeId();
    const ElementId second = project.edit("Place", [&] {
        auto& type = doc().require<StructuralConnectionHandlerType>(customType);
        EXPECT_TRUE(type.setCustomConnectionTemplateData(made->bytes.data(), static_cast<int>(made->bytes.size()),
                                                         made->hash, made->uniqueId));
        return StructuralConnectionHandler::create(doc(), InputMemberId::wholeElements({c2, b3}), -1, customType, {},
                                                   {}, false, false)
            ->getId();
    });
    EXPECT_TRUE(doc().require<StructuralConnectionHandler>(second).isCustom());
    for (const int key : {1, 2, 3}) {
        EXPECT_TRUE(vecAlmostEqual(outlineOfPart(second, key).getMinimumPoint(),
                                   outlineOfPart(custom, key).getMinimumPoint() + XYZ{0, 30, 0}));
        EXPECT_EQ(part(second, key).m_type, part(custom, key).m_type);
    }
}

TEST_F(SteelModelTest, AHoleIsAPartOfItsMemberAndMovesWithUndo) {
    const GUIDvalue beam = fabricate(b1);
    EXPECT_EQ(cutWebHole(project, model), 1);
    const GUIDvalue hole = model.findPart(doc(), beam, 1)->m_guid;
    EXPECT_EQ(object(beam).getModifiers(false), Arr<GUIDvalue>{hole});
    ElementId element;
    int foundKey = 0;
    EXPECT_TRUE(model.getSubelementInfo(doc(), hole, element, foundKey));
    EXPECT_EQ(element, b1);
    EXPECT_EQ(foundKey, 1);

    project.edit("Move", [&] { object(hole).transformBy(Trf::translation({5, 0, 0})); });
    EXPECT_DOUBLE_EQ(drawnOutline(hole).getMinimumPoint().x, 10);
    project.undo();
    EXPECT_DOUBLE_EQ(drawnOutline(hole).getMinimumPoint().x, 5);
}

TEST_F(SteelModelTest, TheHoleOfACopiedMemberCutsTheCopy) {
    const GUIDvalue beam = fabricate(b1);
    const int key = cutWebHole(project, model);
    // A hole names the object it cuts as its input. In the copy this has to be the copied beam's
    // object; with the old id the hole would still refer to the first beam.
    EXPECT_EQ(model.findPart(doc(), beam, key)->m_inputs, Arr<GUIDvalue>{beam});
    const ElementId copy = project.copy(b1, {0, 40, 0});
    const GUIDvalue copied = objectOf(copy);
    ASSERT_NE(copied, beam);
    const SteelObject* hole = model.findPart(doc(), copied, key);
    ASSERT_NE(hole, nullptr);
    EXPECT_EQ(hole->m_inputs, Arr<GUIDvalue>{copied});
}

TEST_F(SteelModelConnections, MovingAMemberRecomputesButKeepsNothingNew) {
    const SteelModelInfo& record = *doc().getSteelModelInfo();
    Map<GUIDvalue, SteelModelBytes> before;
    for (const GUIDvalue& guid : record.getObjectIds()) {
        before[guid] = *record.getObjectData(guid);
    }
    project.move({c, b1}, {0, 3, 0});
    EXPECT_DOUBLE_EQ(outlineOfPart(clip, 3).getMinimumPoint().y, 2.625);
    Map<GUIDvalue, SteelModelBytes> after;
    for (const GUIDvalue& guid : doc().getSteelModelInfo()->getObjectIds()) {
        after[guid] = *doc().getSteelModelInfo()->getObjectData(guid);
    }
    // The maps match only if no object was added, dropped or changed. The plate did move, from y
    // -0.375 to 2.625, so its place is worked out anew and not kept in the record.
    EXPECT_EQ(after, before);
}

TEST_F(SteelModelConnections, ACopyOfALinkedElementGetsACloneOfItsObject) {
    const ElementId b2 = placeBeam(project, beamType, {0, 0, 10}, {0, 20, 10});
    const GUIDvalue pointId{"0A000000-0000-0000-0000-000000000002"};
    const ElementId stiffener = connect({b1}, ConnectionTypeIds::stiffener, {{4, 0, 10}}, {pointId});
    const Map<ElementId, ElementId> copies = project.copy({c, b1, clip, stiffener}, {0, 40, 0});
    // The stiffener's inputs are its member and its point. Both get counterparts in the copy: the
    // member's object keeps the first place, and the point becomes an object with an id of its
    // own.
    const Arr<GUIDvalue> copiedInputs = object(objectOf(copies.at(stiffener))).getConnectionInputIds();
    ASSERT_EQ(copiedInputs.size(), 2U);
    EXPECT_EQ(copiedInputs[0], objectOf(copies.at(b1)));
    EXPECT_NE(copiedInputs[1], pointId);
    EXPECT_TRUE(model.findObject(doc(), copiedInputs[1]));
    const ElementId copiedClip = copies.at(clip);
    const GUIDvalue clone = objectOf(copiedClip);
    ASSERT_TRUE(clone.isValid());
    EXPECT_NE(clone, objectOf(clip));
    EXPECT_EQ(SteelElementCell::getSteelElementProperties(&doc().require(copiedClip))->getUniqueID(), clone);
    EXPECT_EQ(object(clone).getConnectedElementsUids(),
              (Arr<GUIDvalue>{objectOf(copies.at(c)), objectOf(copies.at(b1))}));
    EXPECT_DOUBLE_EQ(outlineOfPart(copiedClip, 3).getMinimumPoint().y, 39.625);
    EXPECT_NE(part(copiedClip, 3).m_guid, part(clip, 3).m_guid);

    // Told that a pasted connection found other members, the model builds it on them.
    const GUIDvalue onB2 = fabricate(b2);
    project.edit("Replace", [&] { model.onReplaceDummyParents(doc(), clip, true, {{objectOf(b1), onB2}}); });
    EXPECT_EQ(object(objectOf(clip)).getConnectedElementsUids(), (Arr<GUIDvalue>{objectOf(c), onB2}));
    EXPECT_DOUBLE_EQ(outlineOfPart(clip, 3).getMinimumPoint().y, 0.5);
}

TEST_F(SteelModelConnections, APreviewCopiesTheConnectionAndItsMembers) {
    IdSet created;
    EXPECT_TRUE(
        project.edit("Preview", [&] { return model.createPreviewDetailedConnection(doc(), Pick(clip), created); }));
    ASSERT_EQ(created.size(), 3U);
    // The checks rely on the set's order: the two copied members come first, in the order the
    // connection lists them, and the connection last.
    const ElementId copy = *created.rbegin();
    EXPECT_EQ(doc().require<StructuralConnectionHandler>(copy).getConnectedElementIds(),
              (Arr<ElementId>{*created.begin(), *std::next(created.begin())}));
    EXPECT_EQ(object(objectOf(copy)).getObjectType(), GeomObjectType::connectionBody);
    EXPECT_NE(part(copy, 3).m_guid, part(clip, 3).m_guid);
    EXPECT_TRUE(vecAlmostEqual(outlineOfPart(copy, 3).getMinimumPoint(), outlineOfPart(clip, 3).getMinimumPoint()));
}

}  // namespace
}  // namespace trabeon
