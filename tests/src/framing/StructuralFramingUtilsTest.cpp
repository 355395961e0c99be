#include "framing/StructuralFramingUtils.h"

#include "FramingTest.h"
#include "app/Worksharing.h"
#include "essentials/drivers/CurveDriver.h"
#include "families/drivers/FamInstCurveDriver.h"
#include "families/types/FamilySymbol.h"
#include "support/TestCentral.h"

namespace trabeon {

class FramingUtils : public FramingTest {
protected:
    using Utils = StructuralFramingUtils;

    FamilyInstance* member(ElementId id) { return doc().get<FamilyInstance>(id); }

    ElementId girder = beam({10, -5, 0}, {10, 5, 0});
    ElementId joist = beam({0, 0, 0}, {10, 0, 0});

    /// The joist's end 1 is cut back from the girder's far face, through what stands in the document now.
    void expectReferenceToTheFarFace() {
        const Owner<Pick> reference = Utils::getEndReference(member(joist), 1);
        ASSERT_TRUE(reference);
        for (const ElemPick& entry : reference->getEntries()) {
            EXPECT_TRUE(project.contains(entry.getElementId())) << entry.getElementId();
        }
        EXPECT_EQ(*reference, pickFace(project, girder, kXAxis));
        EXPECT_NEAR(volume(joist), 10.5, kExact);
    }
};

TEST_F(FramingUtils, AnEndLeavesItsJoinAndComesBack) {
    project.edit("Disallow", [&] { Utils::disallowJoinAtEnd(member(joist), 1); });
    EXPECT_FALSE(Utils::isJoinAllowedAtEnd(member(joist), 1));
    EXPECT_FALSE(instance(joist).getCurveDriver()->isJoinedAtEnd(1));
    EXPECT_NEAR(volume(joist), 10, kExact);

    project.edit("Allow", [&] { Utils::allowJoinAtEnd(member(joist), 1); });
    EXPECT_TRUE(instance(joist).getCurveDriver()->isAttachedAtEndTo(1, girder));
    EXPECT_NEAR(volume(joist), 9.5, kExact);
}

TEST_F(FramingUtils, AnEndIsCutBackFromItsReferenceAndARefusedPickLeavesThat) {
    EXPECT_FALSE(Utils::getEndReference(member(joist), 1));
    const Pick farFace = pickFace(project, girder, kXAxis);
    setEndReference(project, joist, 1, farFace);
    EXPECT_NEAR(volume(joist), 10.5, kExact);

    EXPECT_TRUE(refuses<ArgumentsInconsistentException>(
        [&] { setEndReference(project, joist, 1, pickFace(project, girder, kZAxis)); },
        "The input pick cannot be set as the end reference"));
    EXPECT_EQ(*Utils::getEndReference(member(joist), 1), farFace);
    removeEndReference(project, joist, 1);
    EXPECT_NEAR(volume(joist), 9.5, kExact);
}

TEST_F(FramingUtils, AReferenceFollowsItsMemberOntoTheTypeThatItNowDraws) {
    setEndReference(project, joist, 1, pickFace(project, girder, kXAxis));
    const ElementId before = instance(girder).getComputedSymbol().getId();
    // A longer girder is drawn by another type made for its length; the one it drew before goes.
    moveEnd(project, girder, 1, {10, 9, 0});
    const ElementId after = instance(girder).getComputedSymbol().getId();
    ASSERT_NE(after, before);
    EXPECT_FALSE(project.contains(before));

    expectReferenceToTheFarFace();

    // Once the reference is gone, nothing keeps a type that it named.
    moveEnd(project, girder, 1, {10, 7, 0});
    const ElementId last = instance(girder).getComputedSymbol().getId();
    removeEndReference(project, joist, 1);
    moveEnd(project, girder, 1, {10, 5, 0});
    EXPECT_FALSE(project.contains(after));
    EXPECT_FALSE(project.contains(last));
}

TEST_F(FramingUtils, TheTwoEndsAtACornerAreEachCutBackFromTheOtherAndFollowItsTypes) {
    // Each member reads the other's face through the other's type, and its length gives it its type: neither may
    // wait for the other.
    const ElementId west = beam({0, 20, 0}, {10, 20, 0});
    const ElementId north = beam({10, 20, 0}, {10, 28, 0});
    setEndReference(project, west, 1, pickFace(project, north, kXAxis));
    setEndReference(project, north, 0, pickFace(project, west, -kYAxis));
    // To the far face of north at x = 10.5, and from the near face of west at y = 19.5.
    EXPECT_NEAR(volume(west), 10.5, kExact);
    EXPECT_NEAR(volume(north), 8.5, kExact);

    const ElementId before = instance(north).getComputedSymbol().getId();
    moveEnd(project, north, 1, {10, 31, 0});
    EXPECT_FALSE(project.contains(before));
    EXPECT_NEAR(volume(west), 10.5, kExact);
    EXPECT_NEAR(volume(north), 11.5, kExact);
    EXPECT_EQ(*Utils::getEndReference(member(west), 1), pickFace(project, north, kXAxis));
    EXPECT_EQ(*Utils::getEndReference(member(north), 0), pickFace(project, west, -kYAxis));
}

/// The types that a member's length made and that no instance is drawn by any more.
Arr<ElementId> typesLeftOver(const ADocument& doc) {
    Arr<ElementId> left;
    for (const FamilySymbol* symbol : doc.getAll<FamilySymbol>()) {
        if (symbol->isSecondary() && std::ranges::none_of(doc.getAll<FamilyInstance>(), [&](const FamilyInstance* one) {
                return one->getComputedSymbol().getId() == symbol->getId();
            })) {
            left.push_back(symbol->getId());
        }
    }
    return left;
}

TEST_F(FramingUtils, AReferenceThroughATypeThatWentComesBackWithItOnUndoAndIsLetGoWithItsMember) {
    setEndReference(project, joist, 1, pickFace(project, girder, kXAxis));
    moveEnd(project, girder, 1, {10, 9, 0});
    project.undo();
    expectReferenceToTheFarFace();
    project.redo();
    expectReferenceToTheFarFace();
    reopen();
    moveEnd(project, girder, 1, {10, 11, 0});
    expectReferenceToTheFarFace();
    EXPECT_EQ(typesLeftOver(doc()), Arr<ElementId>{});

    // Without the girder the joist runs to where it was joined, and keeps no type of the girder's.
    project.remove(girder);
    EXPECT_FALSE(instance(joist).getFamInstCurveDriver()->getEndRef(1));
    EXPECT_EQ(typesLeftOver(doc()), Arr<ElementId>{});
}

/// Every element on the path of the member's reference at end 1 is in the project, and the path is the one that a
/// pick of the girder's far face gives now.
void expectReferenceThroughWhatStands(const Project& project, ElementId member, ElementId girder) {
    const auto* instance = project.document().get<FamilyInstance>(member);
    ASSERT_TRUE(instance);
    const Owner<Pick> reference = StructuralFramingUtils::getEndReference(instance, 1);
    ASSERT_TRUE(reference);
    for (const ElemPick& entry : reference->getEntries()) {
        EXPECT_TRUE(project.contains(entry.getElementId())) << entry.getElementId();
    }
    EXPECT_EQ(*reference, pickFace(project, girder, kXAxis));
    EXPECT_EQ(typesLeftOver(project.document()), Arr<ElementId>{});
}

TEST_F(FramingUtils, ACopiedPairKeepsItsReferenceThroughTheCopysOwnTypes) {
    setEndReference(project, joist, 1, pickFace(project, girder, kXAxis));
    const Map<ElementId, ElementId> copies = project.copy(IdSet{joist, girder}, {0, 30, 0});
    moveEnd(project, copies.at(girder), 1, {10, 39, 0});
    expectReferenceThroughWhatStands(project, copies.at(joist), copies.at(girder));
    EXPECT_NEAR(volume(copies.at(joist)), 10.5, kExact);
    // The first pair is as it was.
    expectReferenceToTheFarFace();

    // Into another project the pair goes with a type of its own there.
    Project other = app.newProject();
    const Map<ElementId, ElementId> pasted = other.paste(project, IdSet{joist, girder}, {0, 60, 0});
    expectReferenceThroughWhatStands(other, pasted.at(joist), pasted.at(girder));
    moveEnd(other, pasted.at(girder), 1, {10, 67, 0});
    expectReferenceThroughWhatStands(other, pasted.at(joist), pasted.at(girder));
    EXPECT_NEAR(volumeOf(other, pasted.at(joist)), 10.5, kExact);

    // A joist copied alone is joined to nothing at that end, and keeps no reference there.
    const ElementId alone = project.copy(joist, {0, -30, 0});
    EXPECT_FALSE(instance(alone).getFamInstCurveDriver()->getEndRef(1));
    EXPECT_EQ(typesLeftOver(doc()), Arr<ElementId>{});
}

TEST_F(FramingUtils, AReferenceFollowsATypeThatAnotherUserChangedWhileThisOneEditedTheMember) {
    waive(Check::undoAndRedo, "the project goes on as a local copy of its central");
    setEndReference(project, joist, 1, pickFace(project, girder, kXAxis));
    const TestCentral central(project, "EndReferences");
    Project other = createLocalCopy(central);
    continueWith(createLocalCopy(central));
    checkOut(other, {girder});
    checkOut(project, {joist});
    // The other user lengthens the girder, which another type then draws; this one moves the joist's free end.
    moveEnd(other, girder, 1, {10, 9, 0});
    moveEnd(project, joist, 0, {0, 1, 0});
    synchronise(other);
    expectReferenceThroughWhatStands(other, joist, girder);
    synchronise(project);
    expectReferenceThroughWhatStands(project, joist, girder);
    synchronise(other);
    expectReferenceThroughWhatStands(other, joist, girder);
    EXPECT_TRUE(isNear(instance(joist).getCurveDriver()->getControlPnt(0), {0, 1, 0}));
}

TEST_F(FramingUtils, BadArgumentsAreNamed) {
    const ElementId column =
        placeColumn(project, addRectangularType(project, MemberKind::Column, 1, 1), {50, 0, 0}, 10);
    const ElementId concrete =
        placeBeam(project, addRectangularType(project, MemberKind::Framing, 1, 1, StructuralMaterialType::Concrete),
                  {0, 50, 0}, {9, 50, 0});
    for (const int end : {-1, 2}) {
        EXPECT_TRUE(throws<ArgumentOutOfRangeException>([&] { Utils::allowJoinAtEnd(member(column), end); },
                                                        "end must be 0 or 1."));
    }
    EXPECT_TRUE(throws<ArgumentNullException>([] { Utils::getPerimeter(nullptr); }));
    EXPECT_TRUE(throws<ArgumentsInconsistentException>([&] { Utils::flipEnds(member(column)); },
                                                       "is not of a structural framing category."));
    EXPECT_TRUE(throws<ArgumentsInconsistentException>([&] { Utils::getEndReference(member(joist), 0); },
                                                       "is not joined at given end"));
    EXPECT_TRUE(throws<ArgumentException>([&] { Utils::flipEnds(member(concrete)); },
                                          "is concrete or is not a line, arc or ellipse element."));
    EXPECT_EQ(Utils::getPerimeter(member(concrete)), 0);
}

}  // namespace trabeon
