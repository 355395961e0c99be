/*
 * Checks the cell that ties an element to an object of the steel model through a GUID. The tests
 * add it with link() or addToElement, then read the link from both sides: from the element through
 * its cell, and from the GUID through the static lookups, which have to agree after replacing,
 * removing, undoing and reopening. Further tests cover what a cell does to its element: locked
 * parameters, kept supports, counted restyles, and reports on cuts or on views that cannot show
 * it. The third argument of link() says whether the model draws the element or just follows it.
 */
#include <unistd.h>

#include "app/Building.h"
#include "app/SteelConnections.h"
#include "app/Views.h"
#include "app/Worksharing.h"
#include "connections/StructuralConnectionHandler.h"
#include "database/Transaction.h"
#include "database/events/DocumentEvents.h"
#include "database/failures/HostFailures.h"
#include "database/helpers/PatternHelper.h"
#include "database/ids/CategoryId.h"
#include "database/ids/ParamId.h"
#include "database/modules/DLLAccess_Trabeon.h"
#include "database/records/PreviewTempElementsTracking.h"
#include "database/regeneration/AtomKind.h"
#include "database/transactions/UndoMgr.h"
#include "essentials/views/DBView.h"
#include "families/drivers/StructCurveDriverBase.h"
#include "families/instances/FamInstUserData.h"
#include "families/instances/FamilyInstance.h"
#include "families/solids/CutStructureWithPlaneGStep.h"
#include "families/types/FamilySymbol.h"
#include "foundation/DebugModes.h"
#include "foundation/Events.h"
#include "src/steel/SteelTest.h"
#include "support/TestCentral.h"

namespace trabeon {
namespace {

using SteelCell = SteelTest;

// Reads the mark from the instance's own data and not from the cell, so it shows that linking
// reaches the instance. The id has to be that of a family instance.
bool isFabricated(const Project& project, ElementId id) {
    return project.get<FamilyInstance>(id).getFamInstUserData()->isFabricated();
}

TEST_F(SteelCell, ALinkedMemberAndItsObjectFindEachOther) {
    link(b1, g1);
    ASSERT_NE(cellOf(b1), nullptr);
    EXPECT_EQ(cellOf(b1)->getUniqueID(), g1);
    EXPECT_EQ(SteelElementCell::getBrelmId(&doc(), g1), b1);
    EXPECT_EQ(SteelElementCell::getExternalId(&doc(), b1), g1);
    EXPECT_TRUE(isFabricated(project, b1));
    EXPECT_FALSE(isFabricated(project, c));
    // One linked element in the set is enough: b2 is not linked and b1 is.
    EXPECT_TRUE(DLLAccess_Trabeon::getInstance().containsSteelElements(&doc(), {b2, b1}));
    EXPECT_FALSE(DLLAccess_Trabeon::getInstance().containsSteelElements(&doc(), {b2, c}));
    EXPECT_TRUE(project.get<FamilyInstance>(b1).hasParameter(ParamId::steelMemberFinish));
    EXPECT_FALSE(project.get<FamilyInstance>(b2).hasParameter(ParamId::steelMemberFinish));

    link(c, g2);
    EXPECT_TRUE(isFabricated(project, c));
    // Each link is an undo step of its own. The first undo takes back the link of c, the second
    // that of b1.
    project.undo();
    project.undo();
    EXPECT_EQ(cellOf(b1), nullptr);
    EXPECT_EQ(SteelElementCell::getBrelmId(&doc(), g1), kInvalidId);
    // Redoes one step, so just b1 is linked when the document is reopened. The link then has to be
    // found from what was saved.
    project.redo();
    reopen();
    EXPECT_EQ(SteelElementCell::getBrelmId(&doc(), g1), b1);
    EXPECT_EQ(cellOf(b1)->getUniqueID(), g1);
}

TEST_F(SteelCell, LinkingALinkedMemberAgainReplacesItsLink) {
    link(b1, g1, true);
    // The warning is no refusal: the second link goes through and takes the place of the first.
    expectDebugWarning("We should not replace cells on Brelm elements");
    link(b1, g2, false);
    EXPECT_EQ(cellOf(b1)->getUniqueID(), g2);
    // The second link asked for no graphics, yet the cell still has them from the first, so
    // replacing a link does not switch drawing off.
    EXPECT_TRUE(cellOf(b1)->hasGraphics());
    // The old GUID must lead nowhere; otherwise both g1 and g2 would find b1.
    EXPECT_EQ(SteelElementCell::getBrelmId(&doc(), g1), kInvalidId);
    EXPECT_EQ(SteelElementCell::getAllExternalIds(&doc()), Arr<GUIDvalue>{g2});

    // Only the cell is given the new GUID, and the lookups have to follow without being told
    // separately.
    project.edit("Relink", [&] { SteelElementCell::getSteelElementProperties(&doc().require(b1))->setUniqueID(g3); });
    EXPECT_EQ(SteelElementCell::getBrelmId(&doc(), g3), b1);
    EXPECT_EQ(SteelElementCell::getAllExternalIds(&doc()), Arr<GUIDvalue>{g3});
}

TEST_F(SteelCell, OnlyWhatAConnectionCouldJoinTakesACell) {
    const ElementId connection = placeGenericConnection(project, {c, b1});
    EXPECT_TRUE(SteelElementCell::canHaveCell(&doc().require(connection)));
    EXPECT_TRUE(SteelElementCell::canHaveCell(&doc().require(b1)));
    // A level cannot be joined by a connection, so the question is answered with false, and
    // linking it anyway is refused with an exception.
    EXPECT_FALSE(SteelElementCell::canHaveCell(&doc().require(top)));
    EXPECT_TRUE(refuses<ArgumentException>([&] { link(top, g1); }));
    EXPECT_TRUE(throws<ArgumentNullException>([] { SteelElementCell::canHaveCell(nullptr); }, "element"));
    EXPECT_TRUE(throws<ArgumentNullException>([] { SteelElementCell::addToElement(nullptr, {}, false); }, "pElement"));
    EXPECT_TRUE(
        throws<ArgumentNullException>([&] { SteelElementCell::getFabricationUniqueID(&doc(), nullptr); }, "reference"));

    link(connection, g1);
    EXPECT_TRUE(DLLAccess_Trabeon::getInstance().containsSteelElements(&doc(), {connection}));
    const Pick whole(connection);
    EXPECT_EQ(SteelElementCell::getFabricationUniqueID(&doc(), &whole), g1);
    // A pick of nothing gives an empty GUID, whereas a null reference is an error, as checked
    // above.
    EXPECT_EQ(SteelElementCell::getFabricationUniqueID(&doc(), std::make_unique<Pick>().get()), GUIDvalue());
    const Owner<Pick> reference = SteelElementCell::getReference(&doc(), g1);
    ASSERT_TRUE(reference);
    EXPECT_EQ(reference->getElementId(), connection);
    // For a GUID without a link the owner comes back null, so callers have to test it before use.
    EXPECT_FALSE(SteelElementCell::getReference(&doc(), g2));
    // b1 is not linked in this test, so its category is found without a cell.
    EXPECT_EQ(SteelElementCell::getBrelmBuiltInCategory(&doc(), b1, -1), doc().require(b1).getCategoryId());
}

TEST_F(SteelCell, RemovingTheCellDropsTheLink) {
    link(b1, g1);
    bool removed = false;
    project.edit("Unlink", [&] { removed = SteelElementCell::removeFromElement(&doc().require(b1)); });
    EXPECT_TRUE(removed);
    EXPECT_EQ(cellOf(b1), nullptr);
    EXPECT_EQ(SteelElementCell::getBrelmId(&doc(), g1), kInvalidId);
    // The variable still holds true from the first removal, so the false below has to come from
    // this call, which found no cell to remove.
    project.edit("Unlink", [&] { removed = SteelElementCell::removeFromElement(&doc().require(b1)); });
    EXPECT_FALSE(removed);
}

TEST_F(SteelCell, ATouchIsNoUndoStepOfItsOwnAndOtherKindsAreRefused) {
    link(b1, g1);
    // Counted after linking, so that the link's own step is already included and the touch alone
    // could raise the number.
    const std::size_t steps = doc().getUndoMgr().getUndoTexts().size();
    project.edit("Touch", [&] {
        SteelElementCell::getSteelElementProperties(&doc().require(b1))->setChanged(SteelElementRegenChangeType::Touch);
    });
    EXPECT_EQ(doc().getUndoMgr().getUndoTexts().size(), steps);
    EXPECT_TRUE(throws<ArgumentOutOfRangeException>(
        [&] {
            // The cast forces in a value that is none of the kinds, and the message points the
            // caller to the enumeration.
            SteelElementCell::getSteelElementProperties(&doc().require(b1))
                ->setChanged(static_cast<SteelElementRegenChangeType::Enum>(3));
        },
        "Please refer to SteelElementRegenChangeType."));
}

TEST_F(SteelCell, TheSwitchTreatsMembersMadeByConnectionsAsAttachedToTheirFamily) {
    link(b1, g1);
    project.edit("Detach", [&] {
        SteelElementCell::getSteelElementProperties(&doc().require(b1))->setIsDetachedFromFamily(true);
    });
    EXPECT_TRUE(cellOf(b1)->getIsDetachedFromFamily());
    // The stored flag is still true. While this object lives, the getter answers false without any
    // edit having changed the cell.
    const ScopedDebugMode respectFamily("ExtEntRespectFamilyInSubpart", true);
    EXPECT_FALSE(cellOf(b1)->getIsDetachedFromFamily());
}

TEST_F(SteelCell, TheModelsMembersKeepTheirExtensionsAndCutsOutOfReach) {
    link(b1, g1, true);
    link(b2, g2, false);
    // The two beams differ only in whether the model draws them. The same three parameters are
    // locked on b1, which it draws, and stay open on b2, which it only follows.
    for (const ElementId paramId : {ParamId::endJoinCutback, ParamId::topCutStyle, ParamId::yzJustification}) {
        EXPECT_FALSE(cellOf(b1)->isParameterModifiable(paramId));
        EXPECT_TRUE(cellOf(b2)->isParameterModifiable(paramId));
    }
    // Without the model the cell answers for none of them.
    EXPECT_FALSE(cellOf(b1)->getParameterValue(ParamId::cutLength).isHandled());
}

TEST_F(SteelCell, ALinkedMemberStillRestsOnWhatItMeets) {
    // Gives the id that the driver writes for that end; the returned flag is not looked at.
    const auto supportOf = [&](ElementId member, int end) {
        ElementId support;
        project.get<FamilyInstance>(member).getStructCurveDriverBase()->isAttachedToColumn(end, &support);
        return support;
    };
    // Asserted before anything is linked, since the later checks mean nothing unless the beam
    // rests on the column to begin with.
    ASSERT_EQ(supportOf(b1, 0), c);
    link(b1, g1, true);
    link(c, g2, true);
    EXPECT_EQ(supportOf(b1, 0), c) << "the beam's end is taken off the column and finds it again";
    // b2 is not linked itself but rests on the linked column, so this looks at the change from the
    // column's side.
    EXPECT_EQ(supportOf(b2, 0), c);
    project.undo();
    project.undo();
    EXPECT_EQ(supportOf(b1, 0), c);
}

TEST_F(SteelCell, EachRestyleCountsOnce) {
    // The helper and the cell are added in one edit, and the count stands at 1 after it, not at 2.
    project.edit("Fabricate", [&] {
        Element& beam = doc().require(b1);
        beam.addCell(std::make_unique<PatternHelper>());
        SteelElementCell::addToElement(&beam, g1, true);
    });
    EXPECT_EQ(cellOf(b1)->getMaterialChange(), 1);
    // Moving another beam is a change to the project but no restyle of b1, so the count stays.
    project.move(b2, {0, 1, 0});
    EXPECT_EQ(cellOf(b1)->getMaterialChange(), 1);
    const ElementId familyId = project.get<FamilyInstance>(b1).getComputedSymbol().getSymbolFamilyId();
    // Touching the styles of the beam's family is enough to count as a restyle, though no style is
    // altered. The count goes from 1 to 2.
    project.edit("Restyle", [&] { doc().markAtomTouched(Atom(AtomKind::familyStyles, familyId)); });
    EXPECT_EQ(cellOf(b1)->getMaterialChange(), 2);
}

TEST_F(SteelCell, AMemberWithCutsThatTheModelIgnoresIsReportedUnlessPreviewed) {
    doc().setActiveViewId(addPlan(project, top));
    // Both beams get the same cut, so that what differs between the reports below is the link and
    // the preview and not the cut.
    project.edit("Cut", [&] {
        CutStructureWithPlaneGStep::addCutStructureWithPlaneGStep(doc().require<FamilyInstance>(b1), ground);
        CutStructureWithPlaneGStep::addCutStructureWithPlaneGStep(doc().require<FamilyInstance>(b2), ground);
    });
    link(b1, g1, true);
    // One message, for b1 alone: b2 has a cut too but is not linked yet.
    EXPECT_EQ(reported(SteelElementsFailures::SteelElementModifiersWillBeIgnoredWarn).size(), 1u);
    project.edit("Preview", [&] {
        // Covers the adding of the cell and ends with the edit's function. Without it b2 would be
        // reported as b1 was.
        const PreviewScope preview(doc());
        SteelElementCell::addToElement(&doc().require(b2), g2, true);
    });
    EXPECT_TRUE(reported(SteelElementsFailures::SteelElementModifiersWillBeIgnoredWarn).empty());
    // The column is linked with graphics outside a preview, but no cut was added to it, so there
    // is nothing to report.
    link(c, g3, true);
    EXPECT_TRUE(reported(SteelElementsFailures::SteelElementModifiersWillBeIgnoredWarn).empty());
}

TEST_F(SteelCell, AnElementThatTheModelDrawsIsReportedWhereTheActiveViewCannotShowIt) {
    const ElementId wall = placeWall(project, addWallType(project, "W1", 1), {30, 0, 0}, {40, 0, 0}, 10);
    const ElementId plan = addPlan(project, ground);
    doc().setActiveViewId(plan);
    // Gives one text for each message, empty if it has no strings, so that the size counts
    // messages and the contents can be compared with a view's title. Each message has to name the
    // wall and nothing else.
    const auto reportedOf = [&](const FailureDefinition& definition) {
        Arr<AString> texts;
        for (const FailureMessage& message : reported(definition)) {
            EXPECT_EQ(message.getFailingElements(), IdSet{wall});
            texts.push_back(message.getMessageStrings().empty() ? "" : message.getMessageStrings()[0]);
        }
        return texts;
    };
    // The view is checked when the cell is added, so after a change of view settings the wall has
    // to be unlinked and linked again. Linking over the old cell would count as a replacement and
    // raise a debug warning.
    const auto relink = [&] {
        project.edit("Unlink", [&] { SteelElementCell::removeFromElement(&doc().require(wall)); });
        link(wall, g1, true);
    };

    setDetailLevel(project, plan, DetailLevel::Coarse);
    link(wall, g1, true);
    // The level of detail alone hides the graphics here, so the report about hidden categories
    // must stay away.
    EXPECT_EQ(reportedOf(SteelElementsFailures::SteelElementInvisibleInCurrentLevelOfDetailWarn).size(), 1u);
    EXPECT_TRUE(reportedOf(EditingFailures::AllInvisibleInPlanViewWarn).empty());

    setDetailLevel(project, plan, DetailLevel::Fine);
    // The wall's own category stays visible. Hiding structural connections is enough, which shows
    // that the model's drawing depends on that category too.
    setCategoryHidden(project, plan, CategoryId::structuralConnections, true);
    relink();
    EXPECT_TRUE(reportedOf(SteelElementsFailures::SteelElementInvisibleInCurrentLevelOfDetailWarn).empty());
    EXPECT_EQ(reportedOf(EditingFailures::AllInvisibleInPlanViewWarn),
              Arr<AString>{project.get<DBView>(plan).getTitle()});

    const ElementId view3d = add3dView(project, "Steel");
    doc().setActiveViewId(view3d);
    // Now the wall's own category is the hidden one. In a view that is no plan another failure is
    // posted, which again carries the view's title.
    setCategoryHidden(project, view3d, CategoryId::walls, true);
    relink();
    EXPECT_EQ(reportedOf(EditingFailures::AllInvisibleInViewWarn), Arr<AString>{"Steel"});

    // A member that the model only follows, without drawing it, is not checked.
    setCategoryHidden(project, view3d, CategoryId::walls, false);
    project.edit("Unlink", [&] { SteelElementCell::removeFromElement(&doc().require(wall)); });
    setCategoryHidden(project, view3d, CategoryId::walls, true);
    // The walls are hidden as in the case before, and only the last argument differs, so the
    // missing report is due to that.
    link(wall, g1, false);
    EXPECT_TRUE(reportedOf(EditingFailures::AllInvisibleInViewWarn).empty());
}

TEST_F(SteelCell, AGenericConnectionKeepsItsLinkWhateverItsMembers) {
    // The model has no object of the members, which are not linked.
    const ElementId generic = placeGenericConnection(project, {c, b2});
    link(generic, g2);
    EXPECT_EQ(SteelElementCell::getBrelmId(&doc(), g2), generic);
    // Moving a member changes the connection too, and this must not cost it its link.
    project.move(b2, {0, 1, 0});
    EXPECT_EQ(SteelElementCell::getBrelmId(&doc(), g2), generic);
}

TEST_F(SteelCell, ADelayedChangeWaitsForWhatAnotherUserHasCheckedOut) {
    waive(Check::undoAndRedo, "the project goes on as a local copy of its central");
    link(b1, g1);
    const ElementId connection = placeGenericConnection(project, {c, b1});
    ASSERT_TRUE(doc().hasChildren(b1));
    const TestCentral central(project, "Delayed");
    Project other = createLocalCopy(central);
    continueWith(createLocalCopy(central));
    // Empty until the observer has asked, so that a commit which never got there is not mistaken
    // for a refusal.
    std::optional<bool> allowed;
    const EventObserver<EndOfTransactionEnterLeave> askDuringTheCommit{
        "AskDuringTheCommit", [&](EndOfTransactionEnterLeave& event) {
            // The other project ends transactions as well, so the document is compared. Each entry
            // overwrites the answer, and the checks below see the one from the latest commit.
            if (event.entering && &event.doc == &doc()) {
                allowed = cellOf(b1)->isDelayedChangeExecutionAllowed(&event.doc);
            }
        }};

    // The other user has the connection on the beam; this copy hears of it as it checks out something else.
    checkOut(other, {connection});
    checkOut(project, {c});
    // The answer during the commit is false, and the one asked for right afterwards is true with
    // nothing else changed, so the wait applies only while a transaction is ending.
    EXPECT_EQ(allowed, false);
    EXPECT_TRUE(cellOf(b1)->isDelayedChangeExecutionAllowed(&doc()));
    // Once the other synchronises, the connection is free for this copy to check out.
    synchronise(other);
    // Has to come after the other user's synchronising, since the connection is held until then.
    // Its commit asks again and now gets true.
    checkOut(project, {connection});
    EXPECT_EQ(allowed, true);
    EXPECT_TRUE(throws<ArgumentNullException>([&] { cellOf(b1)->isDelayedChangeExecutionAllowed(nullptr); }, "aDoc"));
}

}  // namespace
}  // namespace trabeon
