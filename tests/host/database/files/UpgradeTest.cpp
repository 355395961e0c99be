/*
 * Edits the stored form of a small document and opens it again, to check what opening does to
 * files written by older versions. The fixture's document becomes a StoredDocument, whose setters
 * change versions, fields or recorded upgrades before open() reads it back. Upgrades and helpers
 * take part by being constructed, without being handed to open(), so a test declares them before
 * the opening they should affect. Steps and upgraders write to the shared history, whose exact
 * contents show what ran and in which order; leftovers from an earlier opening would spoil the
 * comparison.
 */
#include "Posts.h"
#include "database/failures/FailureLog.h"
#include "database/files/StoredDocument.h"
#include "database/records/UniqueElementHelper.h"
#include "database/regeneration/AtomKind.h"
#include "database/transactions/UndoMgr.h"
#include "database/upgrades/Upgrades.h"
#include "foundation/Exceptions.h"

namespace brelm::posts {
namespace {

using UpgradeTest = PostsTest;
using History = Arr<AString>;

constexpr const char* kGuids[] = {"00000000-0000-0000-0000-000000000001", "00000000-0000-0000-0000-000000000002",
                                  "00000000-0000-0000-0000-000000000003", "00000000-0000-0000-0000-000000000004",
                                  "00000000-0000-0000-0000-000000000005"};

// The stage keeps the pointer and not a copy of the text, so pass a string literal or something
// else that outlives the upgrade.
DocumentUpgradeStage note(const char* text) {
    return onDocument([text](ADocument&) { history.emplace_back(text); });
}

/// Saves and opens first, so that the file records the upgrades that the test has registered.
StoredDocument upToDateFile(const ADocument& doc) {
    StoredDocument file(*StoredDocument(doc).open());
    // The opening above has itself run the registered upgrades, and their entries must not count
    // as the test's own.
    history.clear();
    return file;
}

// The other tests lean on this: if an unedited tree gives the same bytes, what differs on opening
// comes from their edits.
TEST_F(UpgradeTest, AnUneditedTreeGivesTheSameFile) {
    EXPECT_EQ(StoredDocument(doc).toBytes(), saveDocumentToBytes(doc));
}

TEST_F(UpgradeTest, OlderObjectsGetDefaultsThenDetachedFieldsThenClassUpgrades) {
    StoredDocument file(doc);
    // Version 1 held inches, so 96 / 12 gives a height of 8 and a top of 9. The missing grade
    // falls back to C24, and the unknown colour, an object of its own, has to be skipped.
    file.element(first).setVersion(1).set("height", 96).remove("top").remove("grade").set("colour", Footing());
    // Removing the grade and setting it again stores it behind isOak. The handler of isOak must
    // still win, giving D30 and not C16.
    file.element(second).setVersion(2).set("top", 0).set("isOak", true).remove("grade").set("grade", "C16");
    // A mast carries a version for its base class too, and it is the one for Post that decides
    // about inches: 240 / 12 = 20.
    file.element(mast).setVersion(Post::kClass, 1).set("height", 240);
    const Owner<ADocument> opened = file.open();

    const auto state = [&](ElementId id) {
        const Post& post = opened->require<Post>(id);
        return std::tuple(post.height, post.top, post.grade);
    };
    EXPECT_EQ(state(first), std::tuple(8.0, 9.0, "C24"));
    EXPECT_EQ(state(second), std::tuple(10.0, 11.0, "D30")) << "a field stored later does not undo a handler";
    EXPECT_EQ(state(mast), std::tuple(20.0, 21.0, "C24"));
    // A regeneration step would have left an entry, so the new tops were not worked out by one.
    EXPECT_TRUE(history.empty());
}

// A handler reads its field again once the object's other fields are read, even when they are longer than what the
// file is read in at a time, and longer than the longest value before them, so that reading them takes a new block.
TEST_F(UpgradeTest, ADetachedFieldIsHandledAfterFieldsLongerThanAPieceOfTheFile) {
    for (const std::size_t before : {std::size_t{0}, std::size_t{900'000}}) {
        StoredDocument file(doc);
        file.element(second).setVersion(2).set("isOak", true).remove("grade").set("grade", AString(1'200'000, 'g'));
        if (before > 0) {
            file.element(first).set("grade", AString(before, 'f'));
        }
        const Owner<ADocument> opened = file.open();

        EXPECT_EQ(opened->require<Post>(second).grade, "D30") << before;
        EXPECT_EQ(opened->require<Post>(first).grade, before > 0 ? AString(before, 'f') : "C24") << before;
    }
}

TEST_F(UpgradeTest, OneUpgraderCollectsDetachedFieldsAndRunsItsPassForOneFile) {
    const NumberedUpgrade upgrade{1500, stage<MoveDepthsToFootings, Post>()};
    StoredDocument file(doc);
    // 1499 lies just below the upgrade's 1500, so it runs. With the stored footings gone, a
    // footing found later must come from the upgrade.
    file.setUpgradeNumber(1499).removeObjects<Footing>();
    // Copied before the depths are set and opened after the other file, so depths kept from one
    // opening to the next would show up here.
    const StoredDocument withoutDepths = file;
    // At version 1 the depth is in inches too, so 36 becomes 3; the mast's 5 at version 2 stays as
    // it is.
    file.element(first).setVersion(1).set("depth", 36.0);
    file.element(mast).setVersion(Post::kClass, 2).set("depth", 5.0);

    const Owner<ADocument> opened = file.open();
    EXPECT_EQ(opened->require(first).getCell<Footing>()->depth, 3);
    EXPECT_EQ(opened->require(mast).getCell<Footing>()->depth, 5);
    EXPECT_EQ(opened->require(second).getCell<Footing>(), nullptr);
    EXPECT_EQ(withoutDepths.open()->require(first).getCell<Footing>(), nullptr);

    // Outside an opening there is no upgrader to hand the value to.
    EXPECT_THROW(StoredValue(file.element(first)).as<Owner<Post>>(), InternalException);
}

TEST_F(UpgradeTest, UpgradesRunOnceByKindNumberReleaseAndPrerequisite) {
    // These are declared in neither release nor prerequisite order, so the order expected below
    // cannot come from the declarations.
    const NamedUpgrade late{{"late", ReleaseVersion{12}, kGuids[0]}, note("late")};
    const NamedUpgrade needy{{"needy", ReleaseVersion{9}, kGuids[1]}, note("needy"), {"needed"}};
    const NamedUpgrade needed{{"needed", ReleaseVersion{10}, kGuids[2]}, note("needed")};
    const NamedUpgrade early{{"early", ReleaseVersion{4}, kGuids[3]}, note("early")};
    const NumberedUpgrade n2000{2000, {note("2000 a"), note("2000 b")}};
    const NumberedUpgrade n1001{1001, note("1001")};
    const NumberedUpgrade n1000{1000, note("1000")};
    const ElementClassUpgrade masts{kGuids[4], forEachElement<Mast>([](Mast&) { history.emplace_back("mast"); })};
    // Opens the file and takes what was logged, then saves the result and opens that, which must
    // run nothing more.
    const auto ran = [&](const StoredDocument& file) {
        const Owner<ADocument> opened = file.open();
        const History once = std::exchange(history, {});
        StoredDocument(*opened).open();
        EXPECT_TRUE(history.empty());
        return once;
    };

    // Number 1000 itself counts as done, so 1001 is the first to run. Named upgrades follow by
    // release, 4, 10, 9, 12: needy, at 9, waits for needed, at 10.
    EXPECT_EQ(ran(upToDateFile(doc).setUpgradeNumber(1000)),
              (History{"mast", "1001", "2000 a", "2000 b", "early", "needed", "needy", "late"}));
    // Just the releases after 9 run, so needy, at 9 itself, stays out.
    EXPECT_EQ(ran(upToDateFile(doc).setRelease(ReleaseVersion{9})), (History{"needed", "late"}));
    // Its prerequisite is still recorded in the file and does not run again.
    EXPECT_EQ(ran(upToDateFile(doc).dropUpgrade("needy")), History{"needy"});
    EXPECT_EQ(ran(upToDateFile(doc).dropUpgrade(kGuids[4])), History{"mast"});
}

TEST_F(UpgradeTest, AFileThatRecordsAnObsoleteUpgradeOpensAndForgetsIt) {
    const AString bytes = saveDocumentToBytes(doc);
    const ObsoleteUpgrade gone{kGuids[0]};
    EXPECT_EQ(saveDocumentToBytes(*StoredDocument(bytes).recordUpgrade(kGuids[0]).open()), bytes);
}

TEST_F(UpgradeTest, UnknownAndCircularPrerequisitesAreErrors) {
    const StoredDocument file(doc);
    const NamedUpgrade a{{"a", ReleaseVersion{9}, kGuids[0]}, note("a"), {"b"}};
    EXPECT_THROW(file.open(), InternalException);
    // The first upgrade is still registered, so b now exists but the two wait for each other.
    const NamedUpgrade b{{"b", ReleaseVersion{9}, kGuids[1]}, note("b"), {"a"}};
    EXPECT_THROW(file.open(), InternalException);
}

/// Deletes the next element whenever it meets one.
template <DocumentUpgradeControl Answer>
struct Thinner : DocumentUpgrader {
    DocumentUpgradeControl documentUpgrade(const DocumentUpgradeContext& context) override {
        history.push_back("from " + std::to_string(context.getStoredUpgradeNumber()));
        return Answer;
    }
    DocumentUpgradeControl singleElementUpgrade(const DocumentUpgradeContext& context, Element& element) override {
        history.push_back(element.debugGetClassName());
        // The first post takes the second away before the pass gets there, so the pass must cope
        // with ids that vanish under it.
        context.getDocument().deleteElements({ElementId(element.getId().value() + 1)});
        return DocumentUpgradeControl::done;
    }
    DocumentUpgradeControl documentUpgradeEnd(const DocumentUpgradeContext&) override {
        history.emplace_back("end");
        return DocumentUpgradeControl::done;
    }
};

TEST_F(UpgradeTest, TheElementPassRunsOnlyWhenAskedForAndSkipsWhatIsGone) {
    using enum DocumentUpgradeControl;
    const NumberedUpgrade upgrade{
        1200, {stage<Thinner<done>>(), stage<Thinner<nothingToDo>>(), stage<Thinner<visitElements>, Post>()}};
    StoredDocument(doc).setUpgradeNumber(900).open();
    // Each of the three stages logs its start, but the two that answer done or nothingToDo get
    // neither elements nor an end.
    EXPECT_EQ(history, (History{"from 900", "from 900", "from 900", "Post", "Mast", "end"}));
}

TEST_F(UpgradeTest, WhatUpgradersTouchIsRegeneratedAndCannotBeUndone) {
    // Captured by reference, so that the second opening below runs the same upgrade with another
    // height.
    double newHeight = 40;
    const NumberedUpgrade upgrade{1200,
                                  {forEachElement<Mast>([&](Mast& it) {
                                       it.height = newHeight;
                                       // The touch brings the mast's step to run during opening,
                                       // which moves the top to 40 + 1 = 41.
                                       it.markAtomTouched(AtomKind::definition);
                                   }),
                                   onDocument([&](ADocument& it) { it.deleteElementDeferred(second); })}};
    StoredDocument file(doc);
    const Owner<ADocument> opened = file.setUpgradeNumber(900).open();

    EXPECT_EQ(history, History{"step " + std::to_string(mast.value())});
    EXPECT_EQ(opened->require<Mast>(mast).top, 41);
    EXPECT_FALSE(opened->isElementValid(second));
    EXPECT_FALSE(opened->getUndoMgr().canUndo());

    newHeight = -1;
    EXPECT_THROW(file.open(), FileException);
}

TEST_F(UpgradeTest, ANewDocumentRunsOnlyUpgradesMeantForItAndRecordsAll) {
    const NumberedUpgrade record{2071, stage<AppInfoCreatingUpgrade<Survey>>(), RunOn::allDocuments};
    const NumberedUpgrade numbered{2072, note("numbered")};
    const NamedUpgrade forOld{{"old", ReleaseVersion{9}, kGuids[0]}, note("old")};
    const NamedUpgrade forAll{{"all", ReleaseVersion{9}, kGuids[1], RunOn::allDocuments}, note("all"), {"old"}};
    ADocument fresh;
    fresh.beginLoading();
    // Called between beginLoading and endLoading, as the document is still being set up.
    upgradeNewDocument(fresh);
    fresh.endLoading();
    StoredDocument(fresh).open();

    // The save and reopening add no entry either: the upgrades passed over count as recorded, and
    // old satisfies the prerequisite of all without having run.
    EXPECT_EQ(history, History{"all"});
    EXPECT_NE(fresh.getAppInfo<Survey>(), nullptr);

    StoredDocument old(doc);
    // The upgrade runs, as 2000 is below 2071, but keeps a survey that is already there; without
    // one, it makes an empty one.
    EXPECT_EQ(old.setUpgradeNumber(2000).open()->getAppInfo<Survey>()->surveyed, IdSet{first});
    EXPECT_EQ(old.removeRecord<Survey>().open()->getAppInfo<Survey>()->surveyed, IdSet{});
}

struct Datum : Element {
    static const PersistentClass<Datum, Element> kClass;
};
const PersistentClass<Datum, Element> Datum::kClass{"Datum"};

struct DatumHelper : UniqueElementHelper {
    DatumHelper() : UniqueElementHelper(Datum::kClass, UniqueKey::geoLocation) {}
    AString getDisplayName() const override { return "datum"; }
    void setUp(ADocument& doc) const override {
        history.emplace_back("recovered");
        doc.addElement(std::make_unique<Datum>());
    }
};

TEST_F(UpgradeTest, AMissingUniqueElementIsRecoveredAfterTheUpgradesWithAWarning) {
    const DatumHelper helper;
    const NumberedUpgrade upgrade{1200, note("upgrade")};
    // The fixture adds no datum, so this first opening sets one up and the file returned holds it.
    StoredDocument file = upToDateFile(doc);
    file.open();
    EXPECT_TRUE(history.empty());

    const Owner<ADocument> opened = file.setUpgradeNumber(900).removeElements<Datum>().open();
    // Recovery comes last, so it sees the document as the upgrades have left it.
    EXPECT_EQ(history, (History{"upgrade", "recovered"}));
    EXPECT_NE(UniqueElementHelper::getUniqueElement<Datum>(*opened, UniqueKey::geoLocation), nullptr);
    EXPECT_EQ(opened->getFailureLog().getMessages().at(0).getText(),
              "The file lacked its datum. A new one has been set up.");
}

}  // namespace
}  // namespace brelm::posts
