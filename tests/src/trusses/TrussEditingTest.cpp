// Editing a truss of chords, a post and two diagonals, as a user does: resizing, the bearing chord, deleting and
// switching off members, unpinning and pinning, a change of type, copying and exploding.

#include "app/Annotations.h"
#include "app/BeamEnds.h"
#include "app/Datums.h"
#include "app/Families.h"
#include "app/Members.h"
#include "app/Selecting.h"
#include "app/Sketching.h"
#include "app/Splitting.h"
#include "app/TrimExtend.h"
#include "app/Trusses.h"
#include "app/Views.h"
#include "database/files/StoredDocument.h"
#include "database/helpers/MoveHelper.h"
#include "database/ids/CategoryId.h"
#include "database/ids/ParamId.h"
#include "database/modules/DLLAccess_Trabeon.h"
#include "database/parameters/ParamTable.h"
#include "essentials/annotation/Dimension.h"
#include "essentials/annotation/IndependentTag.h"
#include "essentials/annotation/TempDimData.h"
#include "essentials/datums/Level.h"
#include "essentials/datums/SketchPlane.h"
#include "essentials/drivers/CDUtil.h"
#include "essentials/drivers/CurveDriver.h"
#include "essentials/views/DBView.h"
#include "families/definition/StockFamilies.h"
#include "families/instances/FamilyInstance.h"
#include "families/positioning/GeomPosUtil.h"
#include "foundation/Exceptions.h"
#include "foundation/Resources.h"
#include "src/trusses/TrussTest.h"
#include "support/FailingSteps.h"
#include "trusses/TrussElement.h"
#include "trusses/TrussEndControl.h"

namespace trabeon {

namespace {

/// On a level at 0, a truss T of the family from (0, 0, 0) to (20, 0, 0): chords, a post at 10 and two diagonals.
class TrussEditing : public TrussTest {
protected:
    const TrussElement& theTruss(ElementId id = {}) const {
        return project.get<TrussElement>(id.isValid() ? id : truss);
    }

    /// The members of the truss, in record order.
    IdSet memberIds(ElementId id = {}) const {
        IdSet ids;
        for (const HeldElement& record : theTruss(id).getHeldElems()) {
            if (project.contains(record.getElemId())) {
                ids.insert(record.getElemId());
            }
        }
        return ids;
    }

    /// The member of the truss whose location curve runs between the points; -1 for none.
    ElementId memberAt(const XYZ& start, const XYZ& end, ElementId id = {}) const {
        for (const ElementId memberId : memberIds(id)) {
            const auto [a, b] = project.get<FamilyInstance>(memberId).getEnds();
            if (vecAlmostEqual(a, start, kPlaced) && vecAlmostEqual(b, end, kPlaced)) {
                return memberId;
            }
        }
        return kInvalidId;
    }

    std::array<XYZ, 2> endsOf(ElementId memberId) const { return project.get<FamilyInstance>(memberId).getEnds(); }

    void dragFarEndTo(const XYZ& point) {
        project.edit("Drag", [&] { CDUtil::setLineEnd(doc().require<TrussElement>(truss), 1, point); });
    }

    ElementId otherChordType = addRectangularType(project, MemberKind::Framing, 0.5, 2);
};

}  // namespace

TEST_F(TrussEditing, ResizingKeepsEveryMemberAndTheBearingChordCarriesTheTruss) {
    const IdSet before = memberIds();
    ASSERT_EQ(before.size(), 5u);
    const ElementId top = memberAt({0, 0, 6}, {20, 0, 6});
    const ElementId bottom = memberAt({0, 0, 0}, {20, 0, 0});
    const ElementId post = memberAt({10, 0, 0}, {10, 0, 6});
    ASSERT_TRUE(top.isValid() && bottom.isValid() && post.isValid());

    dragFarEndTo({30, 0, 0});
    project.set(truss, ParamId::trussHeight, 8.0);
    EXPECT_EQ(memberIds(), before);
    EXPECT_EQ(memberAt({15, 0, 0}, {15, 0, 8}), post);
    EXPECT_DOUBLE_EQ(project.parameter(truss, ParamId::trussSpan).asDouble(), 30);

    reopen();
    project.set(truss, ParamId::trussBearingChord, UseTopBottomChordEnum::Top);
    EXPECT_EQ(memberIds(), before);
    EXPECT_EQ(memberAt({0, 0, 0}, {30, 0, 0}), top);
    EXPECT_EQ(memberAt({0, 0, -8}, {30, 0, -8}), bottom);
}

TEST_F(TrussEditing, DeletingTheTrussTakesItsMembersAndHiddenInstanceAndUndoBringsThemBack) {
    const IdSet members = memberIds();
    const ElementId hidden = theTruss().getLayoutFamilyInstanceId();
    const IdSet gone = project.remove(truss);
    for (const ElementId id : members) {
        EXPECT_TRUE(gone.contains(id));
        EXPECT_FALSE(project.contains(id));
    }
    EXPECT_FALSE(project.contains(hidden));
    project.undo();
    EXPECT_TRUE(project.contains(truss));
    EXPECT_TRUE(project.contains(hidden));
    EXPECT_EQ(memberIds(), members);
}

// A coarse plan draws the truss as the stick of the chord that its justification names: by default the bearing chord.
TEST_F(TrussEditing, TheStickIsTheChordThatTheJustificationNames) {
    const ElementId plan = addPlan(project, ground);
    setDetailLevel(project, plan, DetailLevel::Coarse);
    const auto stickHeights = [&] {
        Arr<double> heights;
        for (const auto& [start, end] : drawnLines(plan)) {
            EXPECT_NEAR(start.z, end.z, kPlaced);
            heights.push_back(start.z);
        }
        return heights;
    };
    EXPECT_EQ(stickHeights(), Arr<double>{0});
    project.set(truss, ParamId::trussStickJustification, TrussStickJustification::TopChord);
    EXPECT_EQ(stickHeights(), Arr<double>{6});

    // Without its bottom chord the truss keeps its other members, and the same stick.
    const ElementId bottom = memberAt({0, 0, 0}, {20, 0, 0});
    ASSERT_TRUE(bottom.isValid());
    project.set(truss, ParamId::trussCreateBottomChord, 0);
    EXPECT_FALSE(project.contains(bottom));
    EXPECT_EQ(memberIds().size(), 4u);
    EXPECT_EQ(stickHeights(), Arr<double>{6});

    // Bearing on its top chord, the truss hangs that chord on its line, and the driving chord is the top one.
    project.set(truss, ParamId::trussBearingChord, UseTopBottomChordEnum::Top);
    project.set(truss, ParamId::trussStickJustification, TrussStickJustification::DrivingChord);
    EXPECT_EQ(stickHeights(), Arr<double>{0});
}

TEST_F(TrussEditing, ADeletedMemberStaysDeletedAndASwitchedOffChordComesBackNew) {
    const ElementId diagonal = memberAt({0, 0, 0}, {10, 0, 6});
    const ElementId top = memberAt({0, 0, 6}, {20, 0, 6});
    project.remove(diagonal);
    EXPECT_EQ(memberIds().size(), 4u);

    project.set(truss, ParamId::trussCreateTopChord, 0);
    EXPECT_EQ(memberIds().size(), 3u);
    EXPECT_FALSE(project.contains(top));

    project.set(truss, ParamId::trussCreateTopChord, 1);
    EXPECT_EQ(memberIds().size(), 4u);
    const ElementId newTop = memberAt({0, 0, 6}, {20, 0, 6});
    EXPECT_TRUE(newTop.isValid());
    EXPECT_NE(newTop, top);
    EXPECT_FALSE(memberAt({0, 0, 0}, {10, 0, 6}).isValid());

    // Moving an unpinned post and lengthening the truss brings the deleted diagonal back neither.
    const ElementId post = memberAt({10, 0, 0}, {10, 0, 6});
    setTrussMemberPinned(project, post, false);
    project.move(post, {1, 0, 0});
    dragFarEndTo({30, 0, 0});
    EXPECT_EQ(memberAt({16, 0, 0}, {16, 0, 6}), post);
    EXPECT_EQ(memberIds().size(), 4u);
    EXPECT_FALSE(memberAt({0, 0, 0}, {15, 0, 6}).isValid());
}

// An unpinned member keeps how far the user moved it from its place in the layout; pinning puts it back.
TEST_F(TrussEditing, AnUnpinnedMemberKeepsItsOffsetThroughAResize) {
    const ElementId post = memberAt({10, 0, 0}, {10, 0, 6});
    setTrussMemberPinned(project, post, false);
    project.move(post, {1, 0, 0});
    dragFarEndTo({30, 0, 0});
    EXPECT_TRUE(vecAlmostEqual(endsOf(post)[0], {16, 0, 0}, kPlaced));
    EXPECT_TRUE(vecAlmostEqual(endsOf(post)[1], {16, 0, 6}, kPlaced));

    setTrussMemberPinned(project, post, true);
    EXPECT_TRUE(vecAlmostEqual(endsOf(post)[0], {15, 0, 0}, kPlaced));
    EXPECT_TRUE(vecAlmostEqual(endsOf(post)[1], {15, 0, 6}, kPlaced));
}

TEST_F(TrussEditing, AMemberKeepsTheKindThatTheTrussGivesIt) {
    const ElementId post = memberAt({10, 0, 0}, {10, 0, 6});
    const ElementId bottom = memberAt({0, 0, 0}, {20, 0, 0});
    EXPECT_TRUE(refuses<ArgumentException>([&] { setFramingKind(project, post, StructType::Beam); }));
    EXPECT_TRUE(refuses<ArgumentException>([&] { setFramingKind(project, bottom, StructType::Brace); }));
}

// The members of a truss exist when it does: they take the phases given to it, an unpinned one too, and none alone.
TEST_F(TrussEditing, ItsMembersTakeItsPhasesAndHaveNoneOfTheirOwn) {
    const ElementId post = memberAt({10, 0, 0}, {10, 0, 6});
    setTrussMemberPinned(project, post, false);
    const ElementId existing = phases(project)[0];
    const ElementId later = addPhase(project, "Later");
    setPhases(project, truss, later);
    for (const FamilyInstance* member : members()) {
        EXPECT_EQ(member->getCreatedPhaseId(), later);
        EXPECT_FALSE(member->getDemolishedPhaseId().isValid());
    }
    EXPECT_TRUE(refuses<ArgumentException>([&] { setPhases(project, post, existing); }));
    EXPECT_EQ(project.get(post).getCreatedPhaseId(), later);
}

TEST_F(TrussEditing, APinnedMemberCannotBeMovedOnItsOwn) {
    const ElementId post = memberAt({10, 0, 0}, {10, 0, 6});
    EXPECT_TRUE(project.get<FamilyInstance>(post).isLocked());
    EXPECT_ANY_THROW(project.move(post, {1, 0, 0}));
    EXPECT_EQ(memberAt({10, 0, 0}, {10, 0, 6}), post);
}

TEST_F(TrussEditing, AnotherTypeChangesTheMembersTypesAndKeepsTheirIds) {
    const IdSet before = memberIds();
    const ElementId top = memberAt({0, 0, 6}, {20, 0, 6});
    const ElementId second = addType(project, familyOf(project, trussType), "Heavy top",
                                     {{"Top Chord Framing Type", otherChordType},
                                      {"Bottom Chord Framing Type", chordType},
                                      {"Vertical Web Framing Type", webType},
                                      {"Diagonal Web Framing Type", webType}});
    EXPECT_TRUE(refuses<ArgumentException>([&] { project.changeType(truss, chordType); }));
    project.changeType(truss, second);
    EXPECT_EQ(project.get(truss).getTypeId(), second);
    EXPECT_EQ(memberIds(), before);
    EXPECT_EQ(project.get<FamilyInstance>(top).getTypeId(), otherChordType);
    for (const ElementId id : before) {
        if (id != top) {
            EXPECT_NE(project.get<FamilyInstance>(id).getTypeId(), otherChordType);
        }
    }
}

// A new chord type in the truss's type leaves the chord type from before it with the truss, for the members that still
// hold it. The next new chord type replaces that; undone, or refused because an observer throws, it leaves the truss
// with the one from the change before.
TEST_F(TrussEditing, AChordTypeChangeUndoneOrRefusedLeavesTheTrussAsItWas) {
    project.set(trussType, ParamId::trussTopChordFramingType, otherChordType);
    const DocumentSnapshot changed(doc());
    const auto changeBack = [&] { project.set(trussType, ParamId::trussTopChordFramingType, chordType); };
    const std::size_t places = placesMet(FaultSite::eventObserver, changeBack);
    ASSERT_GT(places, 0u);
    project.undo();
    EXPECT_TRUE(changed.matches(doc()));
    for (std::size_t place = 1; place <= places; ++place) {
        std::size_t met = 0;
        setFaultHandler([&](FaultSite reached) { return reached == FaultSite::eventObserver && ++met == place; });
        bool refused = false;
        try {
            changeBack();
        } catch (const InternalException&) {
            refused = true;
        }
        setFaultHandler({});
        if (!refused) {
            project.undo();
        }
        EXPECT_TRUE(changed.matches(doc())) << "observer " << place << (refused ? " refused it" : " let it through");
    }
}

// The chord type from before the last change is kept with the truss while no member holds it any more; deleting that
// type lets go of it, and undoing the deletion gives it back.
TEST_F(TrussEditing, DeletingTheChordTypeFromBeforeTheLastChangeIsUndoneWithTheTruss) {
    const ElementId thirdChordType = addRectangularType(project, MemberKind::Framing, 0.5, 3);
    project.set(trussType, ParamId::trussTopChordFramingType, otherChordType);
    project.set(trussType, ParamId::trussTopChordFramingType, thirdChordType);
    ASSERT_EQ(theTruss().getTypeInfo(ElementTypeKey::TopChord)->getOldSymbolId(), otherChordType);
    const DocumentSnapshot changed(doc());
    project.remove(otherChordType);
    EXPECT_FALSE(theTruss().getTypeInfo(ElementTypeKey::TopChord)->getOldSymbolId().isValid());
    project.undo();
    EXPECT_TRUE(changed.matches(doc()));
}

TEST_F(TrussEditing, TheEngineeringTypesOfferedAreThoseOfTrussesOfTheEditedTrussesType) {
    const ElementId second = addType(project, familyOf(project, trussType), "Second", {});
    const ElementId sameType = placeTruss(project, trussType, ground, {0, 10, 0}, {20, 10, 0});
    const ElementId otherType = placeTruss(project, second, ground, {0, 20, 0}, {20, 20, 0});
    project.set(truss, ParamId::trussEngineeringType, "T1");
    project.set(sameType, ParamId::trussEngineeringType, "T3");
    project.set(otherType, ParamId::trussEngineeringType, "T2");
    const auto offered = [&](const Arr<ElementId>& ids) {
        return project.offeredTexts(ids, ParamId::trussEngineeringType);
    };
    EXPECT_EQ(offered({truss}), (Arr<AString>{"T1", "T3"}));
    EXPECT_EQ(offered({truss, sameType}), (Arr<AString>{"T1", "T3"}));
    EXPECT_EQ(offered({otherType}), Arr<AString>{"T2"});
    // Trusses of two types, or something else among them, are offered every truss's text.
    EXPECT_EQ(offered({truss, otherType}), (Arr<AString>{"T1", "T2", "T3"}));
    EXPECT_EQ(offered({truss, ground}), (Arr<AString>{"T1", "T2", "T3"}));
}

TEST_F(TrussEditing, ACopyHasMembersAndAHiddenInstanceOfItsOwn) {
    const ElementId copy = project.copy(truss, {0, 10, 0});
    EXPECT_EQ(memberIds(copy).size(), 5u);
    EXPECT_NE(theTruss(copy).getLayoutFamilyInstanceId(), theTruss().getLayoutFamilyInstanceId());
    for (const ElementId id : memberIds(copy)) {
        EXPECT_FALSE(memberIds().contains(id));
    }
    project.edit("Drag", [&] { CDUtil::setLineEnd(doc().require<TrussElement>(copy), 1, {30, 10, 0}); });
    EXPECT_TRUE(memberAt({15, 10, 0}, {15, 10, 6}, copy).isValid());
    EXPECT_TRUE(memberAt({10, 0, 0}, {10, 0, 6}).isValid());
}

TEST_F(TrussEditing, ExplodingLeavesTheMembersUnpinnedAndWithoutAHost) {
    const IdSet members = memberIds();
    const ElementId hidden = theTruss().getLayoutFamilyInstanceId();
    explodeTruss(project, truss);
    EXPECT_FALSE(project.contains(truss));
    EXPECT_FALSE(project.contains(hidden));
    for (const ElementId id : members) {
        ASSERT_TRUE(project.contains(id));
        EXPECT_FALSE(project.get<FamilyInstance>(id).isLocked());
        EXPECT_FALSE(project.get<FamilyInstance>(id).getHostId().isValid());
    }
}

// The first part keeps the truss and its members; the second is laid out anew, and explodes like any truss.
TEST_F(TrussEditing, ASplitTrussKeepsItsMembersAndThePartBeyondTheCutHasItsOwn) {
    const IdSet before = memberIds();
    const ElementId second = splitMember(project, truss, {8, 0, 0});
    ASSERT_TRUE(project.contains(second));
    EXPECT_EQ(memberIds(), before);
    EXPECT_TRUE(memberAt({4, 0, 0}, {4, 0, 6}).isValid());
    EXPECT_TRUE(memberAt({0, 0, 0}, {8, 0, 0}).isValid());

    const IdSet ofSecond = memberIds(second);
    EXPECT_EQ(ofSecond.size(), 5u);
    for (const ElementId id : ofSecond) {
        EXPECT_FALSE(before.contains(id));
        EXPECT_EQ(project.get<FamilyInstance>(id).getHostId(), second);
    }
    EXPECT_TRUE(memberAt({14, 0, 0}, {14, 0, 6}, second).isValid());
    EXPECT_TRUE(memberAt({8, 0, 0}, {20, 0, 0}, second).isValid());
    const ElementId hidden = theTruss(second).getLayoutFamilyInstanceId();
    EXPECT_NE(hidden, theTruss().getLayoutFamilyInstanceId());
    EXPECT_EQ(project.get<FamilyInstance>(hidden).getOwnerElemId(), second);

    explodeTruss(project, second);
    EXPECT_FALSE(project.contains(second));
    EXPECT_FALSE(project.contains(hidden));
    for (const ElementId id : ofSecond) {
        ASSERT_TRUE(project.contains(id));
        EXPECT_FALSE(project.get<FamilyInstance>(id).isLocked());
        EXPECT_FALSE(project.get<FamilyInstance>(id).getHostId().isValid());
    }
    EXPECT_EQ(memberIds(), before);
}

TEST_F(TrussEditing, ATrussIsSplitOnlyBetweenItsEnds) {
    EXPECT_THROW(splitMember(project, truss, {0.001, 0, 0}), ArgumentException);
    EXPECT_THROW(splitMember(project, truss, {25, 0, 0}), ArgumentException);
    EXPECT_EQ(memberIds().size(), 5u);
}

// The offset across the line moves the top chord off the base line; a mirror turns the offset round with the truss.
TEST_F(TrussEditing, TheHorizontalOffsetMovesTheTopChordAcrossAndAMirrorTurnsItRound) {
    const ElementId top = memberAt({0, 0, 6}, {20, 0, 6});
    const ElementId bottom = memberAt({0, 0, 0}, {20, 0, 0});
    project.set(truss, ParamId::trussHorizontalOffset, 2.0);
    EXPECT_NEAR(endsOf(top)[0].y, -2, kPlaced);
    EXPECT_NEAR(endsOf(bottom)[0].y, 0, kPlaced);

    mirrorTruss(project, truss, {0, 5, 0}, {0, 1, 0});
    EXPECT_NEAR(theTruss().getCurveDriver()->getStart().y, 10, kPlaced);
    EXPECT_NEAR(theTruss().getCurveDriver()->getEnd().y, 10, kPlaced);
    EXPECT_EQ(project.parameter(truss, ParamId::trussHorizontalOffset), ParameterValue(-2.0));
    EXPECT_NEAR(endsOf(top)[0].y, 12, kPlaced);
}

TEST_F(TrussEditing, TheRotationTurnsTheTrussAboutItsBaseLineEitherWayButNotAFullTurn) {
    const ElementId top = memberAt({0, 0, 6}, {20, 0, 6});
    project.set(truss, ParamId::trussRotationAngle, kPi / 6);
    EXPECT_NEAR(endsOf(top)[0].y, -3, kPlaced);
    EXPECT_NEAR(endsOf(top)[0].z, 3 * std::sqrt(3.0), kPlaced);
    project.set(truss, ParamId::trussRotationAngle, -kPi / 6);
    EXPECT_NEAR(endsOf(top)[0].y, 3, kPlaced);
    EXPECT_TRUE(refuses<ArgumentException>([&] {
        project.edit("Rotate",
                     [&] { doc().require<Element>(truss).editParameter(ParamId::trussRotationAngle, 2 * kPi); });
    }));
}

// Justified at its top, the bearing chord hangs from the base line: the truss drops by half the chord's depth.
TEST_F(TrussEditing, TheBearingChordJustifiedAtItsTopHangsFromTheBaseLine) {
    const ElementId top = memberAt({0, 0, 6}, {20, 0, 6});
    const ElementId bottom = memberAt({0, 0, 0}, {20, 0, 0});
    project.set(truss, ParamId::trussBearingVerticalJustification, BearingVerticalJust::Top);
    EXPECT_NEAR(theTruss().getCurveDriver()->getStart().z, 0, kPlaced);
    EXPECT_NEAR(endsOf(top)[0].z, 5.5, kPlaced);
    EXPECT_NEAR(endsOf(bottom)[0].z, -0.5, kPlaced);
    const ElementId justification =
        GeomPos::isGeomJustificationEnabled() ? ParamId::zJustification : ParamId::beamZJustification;
    EXPECT_EQ(project.parameter(bottom, justification), ParameterValue(0));
    EXPECT_EQ(project.parameter(bottom, ParamId::zOffset), ParameterValue(0.5));
}

TEST_F(TrussEditing, AnOldFileGetsItsAngleWithinATurnItsChordsUnturnedAndItsAnalyticalMembersLocked) {
    StoredDocument file(doc());
    for (const char* upgrade : {"CalcNewTrussChordJustification", "ElementLockProperties", "FormatRotationAngle",
                                "RecalculateStructuralSetBackForTrusses", "TurnOffRotateChordsWithTruss"}) {
        file.dropUpgrade(upgrade);
    }
    file.element(truss).set("m_rotAngle", 7.5).set("m_bRotateChordsWithTruss", true);
    IdSet models;
    for (const ElementId id : memberIds()) {
        const ElementId model = project.get<FamilyInstance>(id).getAnalyticalModelId();
        if (model.isValid()) {
            file.element(model).set("m_locked", false);
            models.insert(model);
        }
    }
    continueWith(file.open());
    EXPECT_DOUBLE_EQ(theTruss().getRotAngle(false), 7.5 - 6.28318530717958);
    EXPECT_FALSE(theTruss().getRotateChordsWithTruss());
    EXPECT_FALSE(models.empty());
    for (const ElementId model : models) {
        EXPECT_TRUE(project.get<Element>(model).isLocked());
    }
}

TEST_F(TrussEditing, APinnedChordKeepsItsAngleAndCannotBeTrimmed) {
    const ElementId bottom = memberAt({0, 0, 0}, {20, 0, 0});
    const ElementId beam = placeBeam(project, chordType, {25, -5, 0}, {25, 5, 0});
    EXPECT_FALSE(project.get<Element>(bottom).isParameterModifiable(ParamId::crossSectionRotation));
    EXPECT_ANY_THROW(trimOrExtend(project, bottom, 1, beam));
    EXPECT_EQ(memberAt({0, 0, 0}, {20, 0, 0}), bottom);
}

// The offset of an unpinned member is kept as the layout adds it: before the truss is turned.
TEST_F(TrussEditing, AnUnpinnedMemberOfATurnedTrussStaysWhereItWasPut) {
    const ElementId post = memberAt({10, 0, 0}, {10, 0, 6});
    project.set(truss, ParamId::trussRotationAngle, kPi / 6);
    const std::array<XYZ, 2> turned = endsOf(post);
    setTrussMemberPinned(project, post, false);
    project.move(post, {1, 1, 0});
    EXPECT_TRUE(vecAlmostEqual(endsOf(post)[1], turned[1] + XYZ{1, 1, 0}, kPlaced));
    dragFarEndTo({30, 0, 0});
    EXPECT_TRUE(vecAlmostEqual(endsOf(post)[0], turned[0] + XYZ{6, 1, 0}, kPlaced));
    EXPECT_TRUE(vecAlmostEqual(endsOf(post)[1], turned[1] + XYZ{6, 1, 0}, kPlaced));
}

// Put back onto its place in the layout, an unpinned member holds no offset, and follows the layout from there.
TEST_F(TrussEditing, AnUnpinnedMemberPutBackFollowsTheLayout) {
    const ElementId post = memberAt({10, 0, 0}, {10, 0, 6});
    setTrussMemberPinned(project, post, false);
    project.move(post, {1, 0, 0});
    project.move(post, {-1, 0, 0});
    dragFarEndTo({30, 0, 0});
    EXPECT_TRUE(vecAlmostEqual(endsOf(post)[0], {15, 0, 0}, kPlaced));
    EXPECT_TRUE(vecAlmostEqual(endsOf(post)[1], {15, 0, 6}, kPlaced));
}

TEST_F(TrussEditing, AFramingTypeIsChosenAmongTheFramingTypesAndTheCategorysDefault) {
    const auto* def = dynamic_cast<const ParamDefCombo*>(getParamDef(doc(), ParamId::trussTopChordFramingType));
    ASSERT_NE(def, nullptr);
    EXPECT_EQ(def->getStorageType(), StorageType::ElementId);
    const ComboChoiceList chosen = def->getChoiceList(doc(), {trussType});
    EXPECT_EQ(chosen, (ComboChoiceList{chordType, webType, otherChordType}));
    const ComboChoiceList unchosen = def->getChoiceList(doc(), {});
    ASSERT_FALSE(unchosen.empty());
    EXPECT_EQ(unchosen.front(), ParameterValue(kInvalidId));
    EXPECT_EQ(def->getChoiceText(doc(), chordType), project.get<Element>(familyOf(project, chordType)).getName() + ":" +
                                                        project.get<Element>(chordType).getName());
}

// The engineering type is read and written but not listed, and a new member is tagged in no view until one is chosen.
TEST_F(TrussEditing, TheTrussListsItsParametersButNotItsEngineeringType) {
    const Arr<ElementId> listed = project.get<Element>(truss).getParameterIds();
    for (const ElementId id : {ParamId::trussReferenceLevel, ParamId::trussStartOffset, ParamId::trussEndOffset,
                               ParamId::trussHeight, ParamId::trussSpan, ParamId::trussTaggingView}) {
        EXPECT_NE(std::ranges::find(listed, id), listed.end()) << id;
    }
    EXPECT_EQ(std::ranges::find(listed, ParamId::trussEngineeringType), listed.end());
    project.set(truss, ParamId::trussEngineeringType, "T1");
    EXPECT_EQ(project.parameter(truss, ParamId::trussEngineeringType), ParameterValue("T1"));
    EXPECT_EQ(project.parameter(truss, ParamId::trussTaggingView), ParameterValue(kInvalidId));
    EXPECT_FALSE(project.get<Element>(truss).isParameterModifiable(ParamId::trussSpan));
    EXPECT_FALSE(project.get<Element>(truss).isParameterModifiable(ParamId::trussReferenceLevel));
}

// An end offset slopes the truss off its sketch plane; it then keeps its height above its level.
TEST_F(TrussEditing, ASlopedTrussFollowsItsLevelAndKeepsItsEndOffsets) {
    const IdSet before = memberIds();
    project.set(truss, ParamId::trussEndOffset, 5.0);
    EXPECT_TRUE(theTruss().hasComputedSketchPlane());
    EXPECT_EQ(memberIds(), before);
    EXPECT_TRUE(memberAt({0, 0, 6}, {20, 0, 11}).isValid());
    EXPECT_TRUE(memberAt({10, 0, 2.5}, {10, 0, 8.5}).isValid());
    EXPECT_NEAR(project.parameter(truss, ParamId::trussSpan).asDouble(), 20.615528, 1e-6);

    project.set(ground, ParamId::levelElevation, 2.0);
    EXPECT_EQ(memberIds(), before);
    EXPECT_TRUE(memberAt({0, 0, 8}, {20, 0, 13}).isValid());
    EXPECT_TRUE(memberAt({10, 0, 4.5}, {10, 0, 10.5}).isValid());
    EXPECT_NEAR(project.parameter(truss, ParamId::trussStartOffset).asDouble(), 0, kPlaced);
    EXPECT_NEAR(project.parameter(truss, ParamId::trussEndOffset).asDouble(), 5, kPlaced);
}

TEST_F(TrussEditing, ATrussOnALevelsPlaneRisesWithTheLevel) {
    const ElementId post = memberAt({10, 0, 0}, {10, 0, 6});
    project.set(ground, ParamId::levelElevation, 2.0);
    EXPECT_FALSE(theTruss().hasComputedSketchPlane());
    EXPECT_NEAR(theTruss().getCurveDriver()->getStart().z, 2, kPlaced);
    EXPECT_EQ(memberAt({10, 0, 2}, {10, 0, 8}), post);
}

// In plan a truss is dragged across its line, in a section up and down; a view looking at it is offered for tags.
TEST_F(TrussEditing, ATrussIsDraggedAcrossItsLineInPlanAndTaggedInAViewThatFacesIt) {
    const ElementId plan = addPlan(project, ground);
    const ElementId facing = addSection(project, "Facing", {10, -20, 3}, {0, 1, 0});
    const ElementId along = addSection(project, "Along", {-20, 0, 3}, {1, 0, 0});
    const Owner<MoveHelper> helper = project.get<Element>(truss).getMoveHelper();
    EXPECT_FALSE(helper->allowMirrorOrRotateZ());
    const std::optional<XYZ> inPlan = helper->getSpecialAllowedDir(project.get<DBView>(plan));
    ASSERT_TRUE(inPlan);
    EXPECT_TRUE(vecAlmostEqual(*inPlan, {0, 1, 0}));
    EXPECT_EQ(helper->getSpecialAllowedDir(project.get<DBView>(facing)), std::optional<XYZ>(kZAxis));

    const auto* def = dynamic_cast<const ParamDefCombo*>(getParamDef(doc(), ParamId::trussTaggingView));
    ASSERT_NE(def, nullptr);
    const ComboChoiceList views = def->getChoiceList(doc(), {truss});
    EXPECT_EQ(views, (ComboChoiceList{kInvalidId, facing}));
    EXPECT_EQ(std::ranges::find(views, ParameterValue(along)), views.end());
    project.set(truss, ParamId::trussTaggingView, facing);
    EXPECT_EQ(project.parameter(truss, ParamId::trussTaggingView), ParameterValue(facing));
    EXPECT_EQ(project.get(truss).getParameterText(ParamId::trussTaggingView), "Facing");
    project.remove(facing);
    EXPECT_EQ(project.parameter(truss, ParamId::trussTaggingView), ParameterValue(kInvalidId));
    EXPECT_EQ(project.get(truss).getParameterText(ParamId::trussTaggingView), loadString("IDS_NONE"));
}

// An upright sketch plane holds a truss edgewise only: the truss takes a plane of its own through its line.
TEST_F(TrussEditing, ATrussPlacedOnAnUprightSketchPlaneTakesAPlaneOfItsOwn) {
    const ElementId upright = project.edit("Plane", [&] {
        return SketchPlane::create(project.document(), Plane(XYZ{0, 1, 0}, XYZ{0, 5, 0})).getId();
    });
    const ElementId sloped = placeTruss(project, trussType, upright, {0, 5, 0}, {20, 5, 5});
    EXPECT_TRUE(theTruss(sloped).hasComputedSketchPlane());
    EXPECT_EQ(project.parameter(sloped, ParamId::trussReferenceLevel), ParameterValue(ground));
    EXPECT_EQ(memberIds(sloped).size(), 5u);
    EXPECT_ANY_THROW(placeTruss(project, trussType, upright, {0, 5, 0}, {0, 5, 5}));
}

// A work plane of no level gives the truss no level to measure its ends from; the user may choose one.
TEST_F(TrussEditing, ATrussOnAWorkPlaneOfNoLevelMeasuresFromTheLevelThatTheUserChooses) {
    const ElementId plane = addSketchPlane(project, {0, 0, 5}, kZAxis);
    const ElementId onPlane = placeTruss(project, trussType, plane, {0, 30, 5}, {20, 30, 5});
    EXPECT_EQ(project.parameter(onPlane, ParamId::trussReferenceLevel), ParameterValue(kInvalidId));
    EXPECT_FALSE(project.parameter(onPlane, ParamId::trussStartOffset).isDouble());
    EXPECT_TRUE(project.get<Element>(onPlane).isParameterModifiable(ParamId::trussReferenceLevel));

    project.set(onPlane, ParamId::trussReferenceLevel, ground);
    EXPECT_EQ(project.parameter(onPlane, ParamId::trussReferenceLevel), ParameterValue(ground));
    EXPECT_EQ(project.parameter(onPlane, ParamId::trussStartOffset), ParameterValue(5.0));
    EXPECT_FALSE(theTruss(onPlane).hasComputedSketchPlane());
}

// Off its plane, a truss whose level is deleted measures from the level nearest to its lower end, and follows it.
TEST_F(TrussEditing, ATrussWhoseLevelIsDeletedTakesTheLevelNearestToItsLowerEnd) {
    const ElementId upper = addLevel(project, "Upper", 3);
    const ElementId middle = addLevel(project, "Middle", 4.5);
    addLevel(project, "Top", 10);
    const ElementId sloped = placeTruss(project, trussType, upper, {0, 30, 3}, {20, 30, 3});
    project.set(sloped, ParamId::trussEndOffset, 6.0);
    ASSERT_TRUE(theTruss(sloped).hasComputedSketchPlane());
    ASSERT_EQ(project.parameter(sloped, ParamId::trussReferenceLevel), ParameterValue(upper));

    project.remove(upper);
    EXPECT_EQ(project.parameter(sloped, ParamId::trussReferenceLevel), ParameterValue(middle));
    EXPECT_TRUE(vecAlmostEqual(theTruss(sloped).getBaseLine()->getEnd(0), {0, 30, 3}));
    EXPECT_TRUE(vecAlmostEqual(theTruss(sloped).getBaseLine()->getEnd(1), {20, 30, 9}));
    EXPECT_NEAR(project.parameter(sloped, ParamId::trussStartOffset).asDouble(), -1.5, kPlaced);
    EXPECT_NEAR(project.parameter(sloped, ParamId::trussEndOffset).asDouble(), 4.5, kPlaced);

    project.set(middle, ParamId::levelElevation, 5.5);
    EXPECT_TRUE(vecAlmostEqual(theTruss(sloped).getBaseLine()->getEnd(0), {0, 30, 4}));
    EXPECT_TRUE(vecAlmostEqual(theTruss(sloped).getBaseLine()->getEnd(1), {20, 30, 10}));
    project.undo();
    project.undo();
    EXPECT_EQ(project.parameter(sloped, ParamId::trussReferenceLevel), ParameterValue(upper));
}

TEST_F(TrussEditing, ATrussMovesToAnotherWorkPlaneAcrossTheDistanceBetween) {
    const IdSet before = memberIds();
    const ElementId upper = addLevel(project, "Upper", 3);
    setWorkPlane(project, truss, upper);
    EXPECT_EQ(theTruss().getAssocSketchPlaneId(), project.get<Level>(upper).getSketchPlaneId());
    EXPECT_EQ(memberIds(), before);
    EXPECT_TRUE(memberAt({10, 0, 3}, {10, 0, 9}).isValid());

    // Off any sketch plane it moves from its own plane.
    detachTrussFromWorkPlane(project, truss);
    setWorkPlane(project, truss, ground);
    EXPECT_TRUE(memberAt({10, 0, 0}, {10, 0, 6}).isValid());
}

TEST_F(TrussEditing, ANewBaseLineMustLieOnTheSketchPlane) {
    const IdSet before = memberIds();
    setTrussBaseLine(project, truss, {0, 0, 0}, {30, 0, 0});
    EXPECT_TRUE(memberAt({15, 0, 0}, {15, 0, 6}).isValid());
    EXPECT_EQ(memberIds(), before);
    EXPECT_THROW(setTrussBaseLine(project, truss, {0, 0, 0}, {30, 0, 1e-6}), ArgumentException);

    // Off its sketch plane, any line that is not upright will do.
    detachTrussFromWorkPlane(project, truss);
    setTrussBaseLine(project, truss, {0, 0, 0}, {20, 0, 5});
    EXPECT_TRUE(theTruss().hasComputedSketchPlane());
    EXPECT_THROW(setTrussBaseLine(project, truss, {0, 0, 0}, {0, 0, 5}), ArgumentException);
}

// The far end's handle drags that end; a section that looks along the truss shows no handles.
TEST_F(TrussEditing, DraggedInA3dViewATrussStaysInItsPlane) {
    const ElementId view = add3dView(project, "Corner", {-1, 1, -1});
    // The cursor goes up the screen by (-1, 1, 2). Seen along (-1, 1, -1), the point of the level's plane under it
    // moves by (-1, 1, 2) + 2 * (-1, 1, -1) = (-3, 3, 0), of which the truss takes the part across its line.
    dragInView(project, view, truss, kOrigin, {-1, 1, 2});
    EXPECT_TRUE(vecAlmostEqual(theTruss().getBaseLine()->getEnd(0), {0, 3, 0}));
    EXPECT_TRUE(vecAlmostEqual(theTruss().getBaseLine()->getEnd(1), {20, 3, 0}));

    // Off its sketch plane the truss has a vertical plane of its own, and is still dragged level.
    project.set(truss, ParamId::trussEndOffset, 5.0);
    ASSERT_TRUE(theTruss().hasComputedSketchPlane());
    dragInView(project, view, truss, kOrigin, {-1, 1, 2});
    EXPECT_TRUE(vecAlmostEqual(theTruss().getBaseLine()->getEnd(0), {0, 6, 0}));
    EXPECT_TRUE(vecAlmostEqual(theTruss().getBaseLine()->getEnd(1), {20, 6, 5}));
}

TEST_F(TrussEditing, AnEndIsDraggedByItsHandleWhereTheViewDoesNotLookAlongTheTruss) {
    const ElementId plan = addPlan(project, ground);
    const ElementId along = addSection(project, "Along", {-20, 0, 3}, {1, 0, 0});
    activateView(project, plan);
    select(project, truss);
    const Arr<const TrussEndControl*> handles = controlsOfClass<TrussEndControl>(project);
    ASSERT_EQ(handles.size(), 2u);
    EXPECT_TRUE(handles[0]->isVisible(project.get<DBView>(plan)));
    EXPECT_FALSE(handles[0]->isVisible(project.get<DBView>(along)));
    const ElementId farEnd = handles[0]->getEnd() == 1 ? handles[0]->getId() : handles[1]->getId();
    drag(project, farEnd, {30, 0, 0});
    EXPECT_TRUE(memberAt({15, 0, 0}, {15, 0, 6}).isValid());
    EXPECT_TRUE(vecAlmostEqual(theTruss().getBaseLine()->getEnd(0), {0, 0, 0}));
}

// A dimension to a truss as a whole measures to its bearing chord's line; a truss with a
// profile of its own has no such line.
TEST_F(TrussEditing, ADimensionToTheWholeTrussMeasuresToItsBearingChord) {
    const ElementId plan = addPlan(project, ground);
    const ElementId other = placeTruss(project, trussType, ground, {5, 10, 0}, {25, 10, 0});
    const ElementId dimension = addDimension(project, plan, {GeomRef(truss), GeomRef(other)}, {5, 0, 0});
    EXPECT_EQ(project.get<Dimension>(dimension).getValues(), Arr<double>{10});
    for (int index = 0; index < 2; ++index) {
        EXPECT_FALSE(project.get<Dimension>(dimension).getWitnessRef(index)->getGeomRef().isWholeElement());
    }
    project.move(other, {0, 2, 0});
    EXPECT_EQ(project.get<Dimension>(dimension).getValues(), Arr<double>{12});

    editTrussProfile(project, other, [](SketchEditor&) {});
    Pick pick(other);
    EXPECT_EQ(project.get<Element>(other).getWholeElementPick(pick), Err::NotMine);
    EXPECT_EQ(pick, Pick(other));
}

TEST_F(TrussEditing, ATagsLeaderEndsOnTheBaseLineAsItStandsNow) {
    const ElementId facing = addSection(project, "Facing", {10, -20, 3}, {0, 1, 0});
    addTagType(project, CategoryId::trusses, "Truss Tag");
    const ElementId tag = addTag(project, facing, truss, XYZ{7, 0, 9});
    project.set(tag, ParamId::tagHasLeader, true);
    const auto leaderEnd = [&] { return *project.get<IndependentTag>(tag).getLeaderEnd(TaggedRef(truss)); };
    EXPECT_TRUE(vecAlmostEqual(leaderEnd(), {7, 0, 0}));
    // The tag goes with the truss; its leader still ends on the line, now shorter.
    dragFarEndTo({5, 0, 0});
    const XYZ head = project.get<IndependentTag>(tag).getHeadPos();
    EXPECT_TRUE(vecAlmostEqual(leaderEnd(), {std::clamp(head.x, 0.0, 5.0), 0, 0}));
}

// Pasted into another project, a truss takes that project's level and lays out members of its own.
TEST_F(TrussEditing, APastedTrussTakesTheLevelOfItsNewProject) {
    Project other = app.newProject();
    const ElementId itsLevel = addLevel(other, "Ground", 0);
    const ElementId copy = other.paste(project, {truss}).at(truss);
    const auto& pasted = other.get<TrussElement>(copy);
    EXPECT_EQ(other.parameter(copy, ParamId::trussReferenceLevel), ParameterValue(itsLevel));
    int members = 0;
    for (const HeldElement& record : pasted.getHeldElems()) {
        members += other.contains(record.getElemId()) ? 1 : 0;
    }
    EXPECT_EQ(members, 5);
    EXPECT_TRUE(other.contains(pasted.getLayoutFamilyInstanceId()));
}

// Only switching the chord on again makes a chord that the user deleted: other edits leave it deleted.
TEST_F(TrussEditing, ADeletedChordStaysDeletedThroughOtherEdits) {
    project.remove(memberAt({0, 0, 6}, {20, 0, 6}));
    project.set(truss, ParamId::trussHeight, 8.0);
    dragFarEndTo({30, 0, 0});
    reopen();
    project.set(truss, ParamId::trussBearingChord, UseTopBottomChordEnum::Top);
    EXPECT_EQ(memberIds().size(), 4u);
    EXPECT_FALSE(memberAt({0, 0, 8}, {30, 0, 8}).isValid());
    EXPECT_FALSE(memberAt({0, 0, 0}, {30, 0, 0}).isValid());
}

// The plane of a truss on a level is the level's; one sloped off it stands upright through its base line and the
// horizontal across that.
TEST_F(TrussEditing, TheHostIsToldThePlaneThatATrussStandsIn) {
    DLLAccess_Trabeon& module = DLLAccess_Trabeon::getInstance();
    const auto planeOf = [&](const Element* element) {
        std::array<XYZ, 2> plane{XYZ{9, 9, 9}, XYZ{9, 9, 9}};
        module.getTrussSketchPlaneParams(element, plane[0], plane[1]);
        return plane;
    };
    project.set(ground, ParamId::levelElevation, 2.0);
    std::array<XYZ, 2> plane = planeOf(&theTruss());
    EXPECT_NEAR(plane[0].z, 2, kPlaced);
    EXPECT_TRUE(isNear(plane[1], kZAxis));

    project.set(ground, ParamId::levelElevation, 0.0);
    project.set(truss, ParamId::trussEndOffset, 5.0);
    plane = planeOf(&theTruss());
    EXPECT_TRUE(isNear(plane[0], {0, 0, 0}));
    EXPECT_TRUE(isNear(plane[1], XYZ{-5, 0, 20} / std::sqrt(425.0)));

    for (const Element* other :
         {static_cast<const Element*>(members().front()), static_cast<const Element*>(nullptr)}) {
        plane = planeOf(other);
        EXPECT_TRUE(isNear(plane[0], {0, 0, 0}));
        EXPECT_TRUE(isNear(plane[1], kZAxis));
    }
}

// Temporary dimensions measure from either end of the truss as a whole, outwards along its line.
TEST_F(TrussEditing, ATrussGivesTemporaryDimensionsFromBothEnds) {
    DLLAccess_Trabeon& module = DLLAccess_Trabeon::getInstance();
    Element& element = doc().require(truss);
    Pick whole;
    ASSERT_EQ(element.getWholeElementPick(whole), Err::Ok);
    Arr<TempDimData> dims;
    ASSERT_EQ(module.getTrussTempDimData(element, {1, 0, 0}, 3.5, true, dims), Err::Ok);
    ASSERT_EQ(dims.size(), 2u);
    for (const int end : {0, 1}) {
        const GeomRef& ref = dims[end].ref.getGeomRef();
        EXPECT_EQ(ref.getElementId(), truss);
        EXPECT_EQ(ref.getTag(), GeomRef(whole).getTag());
        EXPECT_EQ(ref.getPoint(), end);
        EXPECT_TRUE(isNear(dims[end].direction, end == 0 ? XYZ{-1, 0, 0} : XYZ{1, 0, 0}));
        EXPECT_TRUE(dims[end].flag);
        EXPECT_EQ(dims[end].value, 3.5);
        // The reference names that end of the bearing chord, which runs along the base line.
        const std::optional<XYZ> point = getReferencedPoint(doc(), ref);
        ASSERT_TRUE(point);
        EXPECT_TRUE(isNear(*point, end == 0 ? XYZ{0, 0, 0} : XYZ{20, 0, 0})) << *point;
    }

    // A member is no truss, and a truss with a profile has no line to measure from.
    EXPECT_EQ(module.getTrussTempDimData(doc().require(members().front()->getId()), {1, 0, 0}, 0, false, dims),
              Err::Failed);
    editTrussProfile(project, truss, [](SketchEditor&) {});
    EXPECT_EQ(module.getTrussTempDimData(doc().require(truss), {1, 0, 0}, 0, false, dims), Err::Failed);
    EXPECT_EQ(dims.size(), 2u);
}

}  // namespace trabeon
