/*
 * Checks the record that keeps, for a document, the pairs of element and GUID, the keys of
 * materials and the warnings posted by the steel model. Tests write to it directly through
 * SteelElementsLinksTracker or through SteelElementCell, whose cells on the elements are what undo
 * and redo rebuild the pairs from. Pairs written without cells cannot come back that way, which is
 * why such tests waive the undo check. Warnings are first stored and then shown by a commit or a
 * flush, so stored and shown warnings are asked for separately.
 */
#include "app/Settings.h"
#include "app/SteelConnections.h"
#include "database/categories/MaterialElem.h"
#include "database/failures/AsyncWarnings.h"
#include "database/records/SteelModelInfo.h"
#include "module/TrabeonFailures.h"
#include "src/steel/SteelTest.h"

namespace trabeon {
namespace {

using SteelLinks = SteelTest;

const FailureDefinition& kWarning = StructuralConnectionFailures::StructuralConnectionTooFarRefs;

// Gives what the document shows for the element, as opposed to what the tracker has stored, which
// countOfAsyncWarnings tells. A document without the record of shown warnings gives an empty list.
Arr<FailureDefinitionId> shownFor(const ADocument& doc, ElementId id) {
    Arr<FailureDefinitionId> shown;
    if (const AsyncWarnings* warnings = AsyncWarnings::get(doc)) {
        for (const FailureMessage& message : warnings->getWarnings(id)) {
            EXPECT_EQ(message.getFailingElements(), IdSet{id});
            shown.push_back(message.getFailureDefinitionId());
        }
    }
    return shown;
}

TEST_F(SteelLinks, ProjectsHaveTheRecordAndFamiliesDoNot) {
    EXPECT_NE(SteelElementsLinksTracker::getSteelElementsLinksTracker(&doc()), nullptr);
    Project family = app.newFamilyDocument();
    EXPECT_EQ(SteelElementsLinksTracker::getSteelElementsLinksTracker(&family.document()), nullptr);
    expectDebugWarning("No element tracking");
    EXPECT_EQ(SteelElementsLinksTracker::getBrelmId(&family.document(), g1), kInvalidId);
    // Without a tracker the count is -1, so that callers can tell it from an element with 0
    // warnings.
    EXPECT_EQ(SteelElementsLinksTracker::countOfAsyncWarnings(&family.document(), b1), -1);
}

TEST_F(SteelLinks, APairDisplacedByAnotherStaysAndIsReported) {
    waive(Check::undoAndRedo, "links written without cells are not rebuilt by undo");
    expectDebugWarning("Incorrect association between Blm - KX elements");
    project.edit("Link", [&] {
        SteelElementsLinksTracker::registerLink(&doc(), b1, g1);
        // Only the way from b1 is overwritten, from g1 to g2. The way back from g1 stays, so both
        // GUIDs now find b1.
        SteelElementsLinksTracker::registerLink(&doc(), b1, g2);
    });
    EXPECT_EQ(SteelElementsLinksTracker::getExternalId(&doc(), b1), g2);
    EXPECT_EQ(SteelElementsLinksTracker::getBrelmId(&doc(), g1), b1);
    EXPECT_EQ(SteelElementsLinksTracker::getBrelmId(&doc(), g2), b1);

    // Removing an element's pair erases its GUID's entry, whichever element that names.
    project.edit("Relink", [&] {
        // b2 now leads to g2 and g2 to b2, while b1 still leads to g2. Removing b1 therefore
        // erases the entry of g2 that named b2, and b2 keeps its own half of the pair.
        SteelElementsLinksTracker::registerLink(&doc(), b2, g2);
        SteelElementsLinksTracker::removeLink(&doc(), b1);
    });
    EXPECT_EQ(SteelElementsLinksTracker::getBrelmId(&doc(), g2), kInvalidId);
    EXPECT_EQ(SteelElementsLinksTracker::getExternalId(&doc(), b2), g2);
    EXPECT_EQ(SteelElementsLinksTracker::getBrelmId(&doc(), g1), b1);
    // The list is drawn from the elements' side: g2 is in it although it finds no element, and g1
    // is not although it still finds b1.
    EXPECT_EQ(SteelElementsLinksTracker::getAllExternalIds(&doc()), Arr<GUIDvalue>{g2});

    // The steel model drops the stale pair by its GUID, and the other by its element.
    project.edit("Unlink", [&] { SteelElementCell::removeLink(&doc(), g1); });
    EXPECT_EQ(SteelElementsLinksTracker::getBrelmId(&doc(), g1), kInvalidId);
    EXPECT_EQ(SteelElementsLinksTracker::getExternalId(&doc(), b2), g2);
    project.edit("Unlink", [&] { SteelElementCell::removeLink(&doc(), b2); });
    EXPECT_EQ(SteelElementsLinksTracker::getBrelmId(&doc(), g2), kInvalidId);
    EXPECT_TRUE(SteelElementCell::getAllExternalIds(&doc()).empty());
}

TEST_F(SteelLinks, MaterialKeysThatDifferOnlyInCaseAreOneKey) {
    const ElementId first = addMaterial(project, "Steel 1");
    const ElementId second = addMaterial(project, "Steel 2");
    expectDebugWarning("Incorrect association between materials of Blm - KX elements");
    project.edit("Name materials", [&] {
        SteelElementsLinksTracker::registerMaterial(&doc(), first, "S355 Grade");
        SteelElementsLinksTracker::registerMaterial(&doc(), second, "s355 GRADE");
    });
    // The second registration took over the shared key, so any spelling finds the second material.
    // The first still has its key as it was written, and both remain in the list of materials.
    EXPECT_EQ(SteelElementsLinksTracker::getBrelmMaterialId(&doc(), "S355 grade"), second);
    EXPECT_EQ(SteelElementsLinksTracker::getExternalMaterial(&doc(), first), "S355 Grade");
    EXPECT_EQ(SteelElementCell::getAllBrelmMaterialsIds(&doc()), (Arr<ElementId>{first, second}));
    // Starts as some other id to show that a failed search resets the output and does not leave
    // the old value in place.
    ElementId found{77};
    EXPECT_FALSE(links().getBrelmMaterialImpl("S275", &found));
    EXPECT_EQ(found, kInvalidId);
}

TEST_F(SteelLinks, TheModelsWarningsShowOnceCommittedAndOnlyForConnections) {
    const ElementId k1 = placeGenericConnection(project, {c, b1});
    expectDebugWarning("We do not post async warnings for other type of elements yet.");
    project.edit("Report", [&] {
        EXPECT_TRUE(SteelElementCell::postWarning(&doc(), k1, kWarning.getId()));
        // The same warning on the same element is stored once; the second post says so by
        // returning false.
        EXPECT_FALSE(SteelElementCell::postWarning(&doc(), k1, kWarning.getId()));
        EXPECT_TRUE(SteelElementCell::postWarning(&doc(), b1, kWarning.getId()));
        // Still inside the edit: the warning is stored, but nothing is shown before the commit.
        EXPECT_TRUE(shownFor(doc(), k1).empty());
    });
    EXPECT_EQ(shownFor(doc(), k1), Arr<FailureDefinitionId>{kWarning.getId()});
    // The warning on the beam was accepted and counts as stored, but just connections have theirs
    // shown.
    EXPECT_TRUE(shownFor(doc(), b1).empty());
    EXPECT_EQ(SteelElementCell::countOfAsyncWarnings(&doc(), b1), 1);
    // A second flush has nothing new; a forced one shows them again.
    EXPECT_FALSE(SteelElementCell::flushWarnings(&doc(), k1, false));
    // Even the forced flush returns the connection alone, though the beam has a stored warning
    // too.
    EXPECT_EQ(SteelElementCell::flushWarnings(&doc(), true), IdSet{k1});

    reopen();
    EXPECT_EQ(shownFor(doc(), k1), Arr<FailureDefinitionId>{kWarning.getId()});
    // Clearing takes effect on what is shown at once, unlike removing a single warning, which
    // needs a flush.
    EXPECT_TRUE(SteelElementCell::clearWarnings(&doc(), k1));
    EXPECT_TRUE(shownFor(doc(), k1).empty());
    EXPECT_EQ(SteelElementCell::countOfAsyncWarnings(&doc(), k1), 0);
    EXPECT_EQ(SteelElementCell::getElemsWithWarnings(&doc()), Arr<ElementId>{b1});
}

TEST_F(SteelLinks, ARemovedWarningShowsUntilItsElementIsFlushed) {
    const ElementId k1 = placeGenericConnection(project, {c, b1});
    project.edit("Report", [&] { SteelElementCell::postWarning(&doc(), k1, kWarning.getId()); });
    EXPECT_TRUE(SteelElementCell::removeWarning(&doc(), k1, kWarning.getId()));
    // The first call already took the warning out of the store, so there is nothing left to
    // remove.
    EXPECT_FALSE(SteelElementCell::removeWarning(&doc(), k1, kWarning.getId()));
    // An unrelated edit: its commit does not flush k1, so the removed warning is still shown after
    // it.
    project.move(b2, {0, 1, 0});
    EXPECT_EQ(shownFor(doc(), k1), Arr<FailureDefinitionId>{kWarning.getId()});
    EXPECT_TRUE(SteelElementCell::getElemsWithWarnings(&doc()).empty());

    // Returns true because what is shown changes, here from one warning to none.
    EXPECT_TRUE(SteelElementCell::flushWarnings(&doc(), k1, false));
    EXPECT_TRUE(shownFor(doc(), k1).empty());
}

TEST_F(SteelLinks, WarningsNeedAValidElementId) {
    // Filled beforehand, so that the empty list at the end shows that the call clears what it is
    // given.
    Arr<FailureDefinitionId> warnings{kWarning.getId()};
    expectDebugWarning("Invalid ElementId");
    EXPECT_FALSE(SteelElementCell::postWarning(&doc(), kInvalidId, kWarning.getId()));
    // An invalid id gives -1, while a valid element without warnings gives 0.
    EXPECT_EQ(SteelElementCell::countOfAsyncWarnings(&doc(), kInvalidId), -1);
    EXPECT_EQ(SteelElementCell::countOfAsyncWarnings(&doc(), b1), 0);
    SteelElementCell::getCurrWarnings(&doc(), b1, &warnings);
    EXPECT_TRUE(warnings.empty());
}

TEST_F(SteelLinks, UndoRelinksTheRestoredElementsFromTheirCells) {
    link(b1, g1);
    EXPECT_EQ(SteelElementCell::getBrelmId(&doc(), g1), b1);
    project.undo();
    // The cell and the pair are checked together, since the pair has to come and go with the cell
    // it is rebuilt from.
    EXPECT_EQ(cellOf(b1), nullptr);
    EXPECT_EQ(SteelElementCell::getBrelmId(&doc(), g1), kInvalidId);
    project.redo();
    EXPECT_EQ(SteelElementCell::getBrelmId(&doc(), g1), b1);

    // Redoing a deletion forgets the link, and undoing it brings the link back.
    project.remove(b1);
    project.undo();
    project.redo();
    EXPECT_EQ(SteelElementCell::getExternalId(&doc(), b1), GUIDvalue());
    project.undo();
    EXPECT_EQ(SteelElementCell::getExternalId(&doc(), b1), g1);
}

TEST_F(SteelLinks, ARolledBackLinkIsForgotten) {
    EXPECT_TRUE(refuses<InvalidOperationException>([&] {
        project.edit("Fabricate", [&] {
            SteelElementCell::addToElement(&doc().require(b1), g1, false);
            // Thrown after the cell was added, so the edit is abandoned halfway. The cell and the
            // pair both have to be gone afterwards, or g1 would find a beam that has no cell.
            throw InvalidOperationException("The model gave up.");
        });
    }));
    EXPECT_EQ(cellOf(b1), nullptr);
    EXPECT_EQ(SteelElementCell::getBrelmId(&doc(), g1), kInvalidId);
}

TEST_F(SteelLinks, UndoKeysARestoredMaterialByItsUniqueId) {
    const ElementId material = addMaterial(project, "Steel");
    project.remove(material);
    project.undo();
    // The test registers no key, so the one found here was given to the material when undo
    // restored it.
    EXPECT_EQ(SteelElementCell::getExternalMaterial(&doc(), material),
              project.get<MaterialElem>(material).getUniqueId());
}

TEST_F(SteelLinks, RemappingFollowsTheNewIdsAndDropsTheLinksOfIdsThatGo) {
    waive(Check::undoAndRedo, "remapped links have no cells to be rebuilt from");
    expectDebugWarning("We do not post async warnings for other type of elements yet.");
    // The warnings kept under the invalid id are refused when they are shown again on opening.
    allowDebugWarning("Invalid ElementId");
    link(b1, g1);
    link(b2, g2);
    project.edit("Report", [&] { SteelElementCell::postWarning(&doc(), b2, kWarning.getId()); });
    MergeIdMaps maps;
    // b1 is to become c, and b2 is to vanish, which the map expresses by the invalid id.
    maps.add(b1, c);
    maps.add(b2, kInvalidId);

    // Without the model's own id the document has no external model, and nothing changes.
    project.edit("Merge", [&] { links().remapIds(maps); });
    EXPECT_EQ(SteelElementCell::getBrelmId(&doc(), g1), b1);

    expectDebugWarning("Could not get external callback.");
    project.edit("Merge", [&] {
        // The id has to be set before remapIds is called, since without it the same maps changed
        // nothing in the edit above.
        doc().addAppInfo(std::make_unique<SteelModelInfo>()).setExtModelId("Model 1");
        links().remapIds(maps);
    });
    EXPECT_EQ(SteelElementCell::getBrelmId(&doc(), g1), c);
    EXPECT_EQ(SteelElementCell::getExternalId(&doc(), c), g1);
    EXPECT_EQ(SteelElementCell::getBrelmId(&doc(), g2), kInvalidId);
    EXPECT_EQ(SteelElementCell::getAllExternalIds(&doc()), Arr<GUIDvalue>{g1});
    // The link of b2 was dropped but its warning was not: it is now kept under the invalid id that
    // b2 was mapped to.
    EXPECT_EQ(SteelElementCell::getElemsWithWarnings(&doc()), Arr<ElementId>{kInvalidId});
}

TEST_F(SteelLinks, AMergeTakesOverTheOtherRecordsDataOfTheTakenElements) {
    waive(Check::undoAndRedo, "merged links have no cells to be rebuilt from");
    expectDebugWarning("We do not post async warnings for other type of elements yet.");
    // The other document does not have the beam.
    expectDebugWarning("Failed to update the warnings. The element is not valid");
    link(b1, g1);
    link(b2, g2);
    Project other = app.newProject();
    auto* theirs = SteelElementsLinksTracker::getSteelElementsLinksTracker(&other.document());
    other.edit("Link", [&] {
        // b1 serves as a bare id here, which lets both records hold an entry for the same id: g1
        // in this one and g3 in the other.
        SteelElementsLinksTracker::registerLink(&other.document(), b1, g3);
        SteelElementsLinksTracker::postWarning(&other.document(), b1, kWarning.getId());
    });
    // b2, in the first list, loses its link. b1, in the last, takes over the other record's data,
    // so g3 replaces g1 and the posted warning comes along.
    project.edit("Merge", [&] { links().mergeIntoSelf(theirs, {b2}, {c}, {b1}); });
    EXPECT_EQ(SteelElementCell::getExternalId(&doc(), b1), g3);
    EXPECT_EQ(SteelElementCell::getBrelmId(&doc(), g1), kInvalidId);
    EXPECT_EQ(SteelElementCell::getExternalId(&doc(), b2), GUIDvalue());
    EXPECT_EQ(SteelElementCell::countOfAsyncWarnings(&doc(), b1), 1);
}

TEST_F(SteelLinks, ADeletionWithoutTheModelKeepsTheLinks) {
    waive(Check::undoAndRedo, "a redone deletion forgets the link that the deletion itself kept");
    link(b1, g1);
    // Names a model for the document although none is there to answer, which is the condition for
    // the deletion to leave the links alone.
    project.edit("Model", [&] { doc().addAppInfo(std::make_unique<SteelModelInfo>()).setExtModelId("Model 1"); });
    expectDebugWarning("Could not get external callback.");
    project.remove(b1);
    // The pair outlives its element: g1 still gives the id of the beam that was just removed.
    EXPECT_EQ(SteelElementsLinksTracker::getBrelmId(&doc(), g1), b1);
}

TEST_F(SteelLinks, PublicOperationsRefuseWhatCannotBeNull) {
    // Both pointers are null and the document is the one named, so it is checked before the output
    // list.
    EXPECT_TRUE(throws<ArgumentNullException>([] { SteelElementsLinksTracker::getCurrWarnings(nullptr, {}, nullptr); },
                                              "aDoc"));
    EXPECT_TRUE(throws<ArgumentNullException>([&] { SteelElementsLinksTracker::getCurrWarnings(&doc(), b1, nullptr); },
                                              "warnings"));
    EXPECT_TRUE(throws<ArgumentNullException>([&] { links().getBrelmIdImpl(g1, nullptr); }, "id"));
    EXPECT_TRUE(throws<ArgumentNullException>([&] { links().getExternalUidImpl(b1, nullptr); }, "guid"));
    EXPECT_TRUE(
        throws<ArgumentNullException>([&] { links().onEnteringEndOfTransaction(true, nullptr); }, "pNeedsRegen"));
    // The cast forces in a status that the enumeration does not have, and it is refused instead of
    // being taken for one of the known ones.
    EXPECT_TRUE(throws<ArgumentOutOfRangeException>(
        [&] { links().onLeavingEndOfTransaction(true, static_cast<TransactionStatus>(7)); },
        "Please refer to TransactionStatus."));
    EXPECT_TRUE(throws<ArgumentNullException>([] { SteelElementCell::getElemsWithWarnings(nullptr); }, "aDoc"));
}

}  // namespace
}  // namespace trabeon
