// Failure messages, their resolutions, and the warnings that a document keeps.
#include "Sheets.h"
#include "database/failures/HostFailures.h"
#include "database/failures/PostedWarnings.h"
#include "database/files/DocumentFile.h"
#include "foundation/Resources.h"

namespace brelm::sheets {
namespace {

// Resolves a failure by putting 1 into slot 0 of one sheet. It holds an id and finds the sheet
// when it is executed.
class ResetSlot : public FailureResolution {
public:
    explicit ResetSlot(ElementId id) : m_id(id) {}
    Err execute(ADocument& doc) override { return doc.require<Sheet>(m_id).set(0, 1), Err::Ok; }

private:
    ElementId m_id;
};

// The `%s` is filled with the message string of a failure. A message posted without one takes the
// text that its definition names, here "Limit".
const ResourceTable kTexts{{"Test_TooLarge", "The sum exceeds %s."}, {"Test_Reset", "Reset"}, {"Test_Limit", "Limit"}};
// An error, so it blocks the commit until it is resolved. The definition gives the caption and the
// class of its resolution, and the message posted later brings the object that acts.
const FailureDefinition kTooLarge{"6B1C0A52-3D0E-4F4B-8A57-0E2C7B1D9A01",
                                  FailureSeverity::error,
                                  "Test_TooLarge",
                                  {FailureResolutionType::fixElements, "Test_Reset", typeid(ResetSlot)}};
const FailureDefinition kRatherLarge{"6B1C0A52-3D0E-4F4B-8A57-0E2C7B1D9A02", FailureSeverity::warning, "Test_TooLarge",
                                     "Test_Limit"};

// A source sheet and a sum over its slot 0. Whenever the sum's step runs with a result above 9, it
// posts an error whose resolution resets the source to 1.
class Failures : public SheetFixture {
protected:
    Failures() {
        // The members are initialised before this body runs, so the slots already exist here.
        script.onExecute[sum.slot(0)] = [this](RegenStep&) {
            if (sum.get(0) > 9) {
                doc.postFailure(FailureMessage{kTooLarge, sum.getId()}.setMessageString("9").addResolution(
                    FailureResolutionType::fixElements, std::make_unique<ResetSlot>(source.getId())));
            }
            return Err::Ok;
        };
    }
    // Answers yes to every failure, so the offered resolution is carried out. Without a resolver,
    // or with one that says no, an error leads to a rollback.
    void resolveAll() {
        doc.getFailureLog().setResolver([](const FailureMessage&) { return true; });
    }

    Sheet& source = add();
    // Declared after `source`, because its initialiser reads that sheet.
    Sheet& sum = addSum({source.slot(0)});
};

TEST_F(Failures, WarningsCommitAndIdenticalOnesShowOnce) {
    const FailureMessage plain{kRatherLarge, sum.getId()};
    // Four messages of one definition that differ in one respect each: nothing added, the text,
    // the element to show, and a linked reference. Any of these is enough to keep two messages
    // apart.
    const Arr<FailureMessage> distinct{plain, FailureMessage{plain}.setMessageString("5"),
                                       FailureMessage{plain}.setRefToShow(source.getId()),
                                       FailureMessage{plain}.addFailingLinkedRef({source.getId(), ElementId{7}})};
    edit([&] {
        for (int twice = 0; twice < 2; ++twice) {
            std::ranges::for_each(distinct, [&](const FailureMessage& message) { doc.postFailure(message); });
        }
    });
    // Eight are posted and four are shown, in the order of their first posting.
    EXPECT_EQ(messages(), distinct);
    EXPECT_EQ(distinct[0].getText(), "The sum exceeds Limit.");
    EXPECT_EQ(distinct[1].getText(), "The sum exceeds 5.");

    // The messages belong to the last transaction, so an edit that posts nothing leaves none.
    edit([] {});
    EXPECT_TRUE(messages().empty());
}

TEST_F(Failures, AnUnresolvedErrorRollsBackAndReachesTheCaller) {
    // The first round has no resolver at all and the second has one that declines. The order
    // matters, as a resolver stays once it is set.
    for (const bool declines : {false, true}) {
        if (declines) {
            doc.getFailureLog().setResolver([](const FailureMessage&) { return false; });
        }
        EXPECT_EQ(tryEdit([&] { source.set(0, 10); }), TransactionStatus::rolledBack);
        EXPECT_EQ(source.get(0), 0);
        // The error outlives the rollback, so the caller can still tell why the edit failed.
        EXPECT_EQ(doc.getFailureLog().describeErrors(), "The sum exceeds 9.");
        EXPECT_EQ(messages().at(0).getResolutionCaption(), "Reset");
    }
}

TEST_F(Failures, AResolutionActsAndIsFollowedByRegeneration) {
    resolveAll();
    // The sum of 10 posts the error, the resolution sets the source to 1, and the sum has to be
    // computed again to arrive at 1.
    edit([&] { source.set(0, 10); });
    EXPECT_EQ(sum.getTotal(), 1);
    EXPECT_TRUE(messages().empty());
}

/// Counts the delayed propagations that it hears of.
class PropagationCount : public AppInfo {
public:
    static const PersistentClass<PropagationCount, AppInfo> kClass;
    static constexpr AppInfoType kInfoType{904};

    AppInfoType getInfoType() const override { return kInfoType; }
    // The counts are kept out of undo, so they tell what was heard and are not part of the
    // document's restorable state.
    bool copyAppInfoForUndo() const override { return false; }
    void onBeginDelayedPropagation() override { ++begun; }
    void onEndDelayedPropagation() override { ++ended; }

    int begun = 0;
    int ended = 0;
};

const PersistentClass<PropagationCount, AppInfo> PropagationCount::kClass{"PropagationCount", Version{1}, {}};

TEST_F(Failures, ACommitIsOneDelayedPropagationHoweverOftenItsResolutionsRegenerate) {
    resolveAll();
    const PropagationCount* count = nullptr;
    edit([&] {
        source.set(0, 10);
        // Added within the edit itself, so it is there when the commit begins its propagation. The
        // resolution makes the commit regenerate again, yet one beginning and one end are heard.
        count = &doc.addAppInfo(std::make_unique<PropagationCount>());
    });
    EXPECT_EQ(sum.getTotal(), 1);
    EXPECT_EQ(count->begun, 1);
    EXPECT_EQ(count->ended, 1);
}

TEST_F(Failures, AResolutionThatDoesNotHelpEndsInARollback) {
    resolveAll();
    EXPECT_EQ(tryEdit([&] {
                  // The sum now covers both slots. The resolution changes slot 0 to 1, which makes
                  // the total 1 + 10 = 11, still above 9, so the error comes back and the edit is
                  // given up.
                  source.set(1, 10), sum.define(0, {source.slot(0), source.slot(1)});
              }),
              TransactionStatus::rolledBack);
    EXPECT_TRUE(doc.getFailureLog().has(kTooLarge));
}

TEST_F(Failures, AnErrorGoesWhenItsStepRunsAgainOrItsSubTransactionIsRolledBack) {
    // Regenerates at once, so the error is posted in the middle of the transaction and not first
    // at its commit.
    const auto exceed = [&] { source.set(0, 10), doc.regenerate(); };
    // The source changes again after the error, so the step runs once more with 2, and its old
    // error goes without any resolver.
    edit([&] { exceed(), source.set(0, 2); });
    edit([&] {
        // Never committed, so it is rolled back at the end of the scope. The source returns to the
        // 2 of the edit before, and the error posted inside goes with it.
        const SubTransaction attempt{doc};
        exceed();
    });
    EXPECT_EQ(sum.get(0), 2);

    // The reverse case: the error is posted before the sub-transaction and mended inside it.
    // Rolling that back undoes the mending, so the error must stand again and block the commit.
    const auto mendInVain = [&] {
        exceed();
        const SubTransaction attempt{doc};
        source.set(0, 3);
        doc.regenerate();
    };
    EXPECT_EQ(tryEdit(mendInVain), TransactionStatus::rolledBack);
}

TEST_F(Failures, AFailedStepBlocksTheCommitUntilItsElementIsDeleted) {
    // Taken beforehand, because the sum is deleted below and should not be asked for its id
    // afterwards.
    const ElementId sumId = sum.getId();
    script.onExecute[sum.slot(0)] = [](RegenStep&) { return Err::Failed; };
    EXPECT_EQ(tryEdit([&] { source.set(0, 1); }), TransactionStatus::rolledBack);
    EXPECT_TRUE(doc.getFailureLog().has(RegenerationFailures::StepFailed));

    // With consent the failed step's element is deleted, after which the commit goes through and
    // the source keeps its new value.
    resolveAll();
    edit([&] { source.set(0, 1); });
    EXPECT_FALSE(doc.isElementValid(sumId));
    EXPECT_EQ(source.get(0), 1);
}

TEST_F(Failures, EveryDefinitionHasItsTextsAndIsFoundById) {
    // Covers all registered definitions, including the two above. An id shared by two of them
    // would show here, as `find` could return only one.
    for (const FailureDefinition* definition : FailureDefinition::getAll()) {
        EXPECT_EQ(FailureDefinition::find(definition->getId()), definition);
        EXPECT_TRUE(findString(definition->getMessageResource().name)) << definition->getMessageResource().name;
        const auto& resolution = definition->getOfferedResolution();
        EXPECT_TRUE(!resolution || findString(resolution->caption.name));
    }
}

// Tells how often a gap warning had to build its message. The fixture sets it back to zero, as it
// is shared by the tests.
int g_messagesBuilt = 0;

/// Holds while two sheets differ in slot 0 and a third does not switch it off. The pair has no order.
class GapWarning : public PostedWarning {
public:
    static const PersistentClass<GapWarning, PostedWarning> kClass;

    GapWarning() = default;
    GapWarning(const Sheet& a, const Sheet& b, ElementId switchId = {})
        : m_a(a.getId()), m_b(b.getId()), m_switch(switchId) {}

    WarningType getWarningType() const override { return WarningType::analyticalGap; }
    int internalCompare(const PostedWarning& other) const override {
        const auto& that = static_cast<const GapWarning&>(other);
        // A swapped pair compares as equal, so (a, b) and (b, a) are one warning; other pairs
        // compare by first and then second id. The switch takes no part. The cast relies on being
        // given a warning of the same class.
        return m_a == that.m_b && m_b == that.m_a ? 0 : compareValues(std::tie(m_a, m_b), std::tie(that.m_a, that.m_b));
    }
    std::optional<FailureMessage> createBasicFailureMessage(ADocument& /*doc*/) const override {
        ++g_messagesBuilt;
        return FailureMessage{kRatherLarge}.setRefsToShow({m_a, m_b}).setMessageString("0");
    }
    // Losing either sheet ends the warning. These two are also the elements under which it is
    // found.
    void addDeletionParents(IdSet& parents) const override { parents.insert({m_a, m_b}); }
    // A change to the switch only has the warning checked again. Deleting it does not remove the
    // warning, unlike the deletion of one of the pair.
    void addValidityParents(const ADocument& /*doc*/, IdSet& parents) const override { parents.insert(m_switch); }
    bool isStillValid(const ADocument& doc) const override {
        // The switch may be unset or deleted, so a null is expected here and counts as not
        // switched off. The two sheets are required, since the warning does not outlive them.
        const auto* off = doc.get<Sheet>(m_switch);
        return doc.require<Sheet>(m_a).get(0) != doc.require<Sheet>(m_b).get(0) && !(off && off->get(0) != 0);
    }

private:
    ElementId m_a;
    ElementId m_b;
    ElementId m_switch;
};

const PersistentClass<GapWarning, PostedWarning> GapWarning::kClass{
    "TestGapWarning",
    {field("m_a", &GapWarning::m_a), field("m_b", &GapWarning::m_b), field("m_switch", &GapWarning::m_switch)}};

class Warnings : public SheetFixture {
protected:
    Warnings() {
        // Puts 1 into slot 0 of `a` and leaves the others at 0, so a gap holds between `a` and `b`
        // and between `a` and `c`, but not between `b` and `c`.
        edit([&] { a.set(0, 1); });
        g_messagesBuilt = 0;
    }
    const PostedWarnings& warnings() const { return PostedWarnings::of(doc); }

    Sheet& a = add();
    Sheet& b = add();
    Sheet& c = add();
};

TEST_F(Warnings, AreMatchedByTypeThenByComparisonAndShownWhenNew) {
    edit([&] {
        GapWarning{a, b}.updateWarning(doc, true);
        GapWarning{a, c}.updateWarning(doc, true);
        // Equal to the first warning with its pair swapped, so five updates leave four warnings,
        // two of them gaps.
        GapWarning{b, a}.updateWarning(doc, true);
        BasicWarning{a.getId(), WarningType::reactionsOutOfDate}.updateWarning(doc, true);
        BasicWarning{a.getId(), WarningType::columnNotLocated}.updateWarning(doc, true);
    });
    EXPECT_EQ(messages().size(), 4u);
    EXPECT_EQ(warnings().getMessages(), messages());
    EXPECT_EQ(warnings().getOfType(WarningType::analyticalGap).size(), 2u);
    EXPECT_EQ(warnings().getOfElement(b.getId()).size(), 1u);

    edit([&] {
        // Already on record, so it is neither added nor shown again. The two withdrawals below
        // leave this gap and one basic warning.
        GapWarning{a, b}.updateWarning(doc, true);
        GapWarning{c, a}.updateWarning(doc, false);
        BasicWarning{a.getId(), WarningType::columnNotLocated}.updateWarning(doc, false);
    });
    EXPECT_TRUE(messages().empty());
    EXPECT_EQ(warnings().size(), 2u);
    // One message for each of the two gaps. Posting one again and withdrawing the other built
    // none.
    EXPECT_EQ(g_messagesBuilt, 2);

    edit([&] { doc.getAppInfo<PostedWarnings>()->clear(WarningType::analyticalGap); });
    EXPECT_EQ(warnings().getAll().at(0)->getWarningType(), WarningType::reactionsOutOfDate);
}

TEST_F(Warnings, AreNeverShownIfWithdrawnOrInvalidInTheirOwnTransaction) {
    edit([&] {
        GapWarning{a, b}.updateWarning(doc, true);
        GapWarning{a, b}.updateWarning(doc, false);
        // Both sheets hold 0 in the slot, so this warning is not valid when the transaction ends
        // and goes before it is shown.
        GapWarning{b, c}.updateWarning(doc, true);
    });
    EXPECT_TRUE(messages().empty());
    EXPECT_EQ(warnings().size(), 0u);
}

TEST_F(Warnings, GoWhenTheyStopHoldingOrLoseAnElementAndComeBackOnUndo) {
    edit([&] { GapWarning{a, b, c.getId()}.updateWarning(doc, true); });
    // The switch is not among the elements that the warning is about, so asking by its id finds
    // nothing.
    EXPECT_TRUE(warnings().getOfElement(c.getId()).empty());

    // Three ways to end the warning: the slots become equal, the switch is turned on, or one of
    // the pair is deleted. Undo has to bring the warning back each time, which also sets up the
    // next round.
    const std::function<void()> ends[] = {[&] { b.set(0, 1); }, [&] { c.set(0, 1); },
                                          [&] { doc.deleteElementAndChildren(b.getId()); }};
    for (const auto& end : ends) {
        edit(end);
        EXPECT_EQ(warnings().size(), 0u);
        doc.getUndoMgr().undo();
        EXPECT_EQ(warnings().getOfElement(a.getId()).size(), 1u);
    }
    edit([&] { doc.deleteElementAndChildren(c.getId()); });
    EXPECT_EQ(warnings().size(), 1u);
}

// Whether any warning of a type stands is read off the index by type, which undo and opening must give back.
TEST_F(Warnings, AreFoundByTheirTypeAfterUndoAndOpening) {
    edit([&] { GapWarning{a, b}.updateWarning(doc, true); });
    // A transaction of its own, so that the undo below takes back the withdrawal and not the
    // posting.
    edit([&] { GapWarning{a, b}.updateWarning(doc, false); });
    EXPECT_FALSE(warnings().contains(GapWarning{a, b}));
    doc.getUndoMgr().undo();
    // Asked with the pair swapped, so the restored index has to find the warning by comparison and
    // not by identical fields.
    EXPECT_TRUE(warnings().contains(GapWarning{b, a}));
    EXPECT_FALSE(warnings().contains(BasicWarning{a.getId(), WarningType::reactionsOutOfDate}));

    const Owner<ADocument> opened = openDocumentFromBytes(saveDocumentToBytes(doc));
    EXPECT_TRUE(PostedWarnings::of(*opened).contains(GapWarning{b, a}));
    edit([&] { GapWarning{b, a}.updateWarning(doc, false); });
    EXPECT_EQ(warnings().size(), 0u);
}

TEST_F(Warnings, AreSavedWithTheirMessages) {
    edit([&] { GapWarning{a, b}.updateWarning(doc, true); });
    const Owner<ADocument> opened = openDocumentFromBytes(saveDocumentToBytes(doc));

    EXPECT_EQ(PostedWarnings::of(*opened).getMessages(), messages());
    EXPECT_TRUE(PostedWarnings::of(*opened).contains(GapWarning{b, a}));
    // The one message was built when the warning was posted. Opening the file took it from there,
    // as building it again would have made the count 2.
    EXPECT_EQ(g_messagesBuilt, 1);
}

/// A finding that names no element, equal to another of its type with the same text. Its hash is the text's length,
/// so that unequal texts of one length share it.
class TextWarning : public PostedWarning {
public:
    static const PersistentClass<TextWarning, PostedWarning> kClass;

    TextWarning() = default;
    TextWarning(WarningType type, AString text) : m_type(type), m_text(std::move(text)) {}

    const AString& getText() const { return m_text; }
    WarningType getWarningType() const override { return m_type; }
    int internalCompare(const PostedWarning& other) const override {
        // Compares the text alone. The type is left out, so one text under two types stays apart
        // only because warnings are matched by type first.
        return m_text.compare(static_cast<const TextWarning&>(other).m_text);
    }
    // Equal texts have equal lengths, so equal warnings share a hash, as a lookup by hash
    // requires. "ab" and "cd" share one too, which forces the comparison to decide.
    std::size_t getCompareHash() const override { return m_text.size(); }
    // No message is given, so these warnings stand on record without being shown.
    std::optional<FailureMessage> createBasicFailureMessage(ADocument& /*doc*/) const override { return {}; }
    void addDeletionParents(IdSet& /*parents*/) const override {}

private:
    WarningType m_type = WarningType::none;
    AString m_text;
};

const PersistentClass<TextWarning, PostedWarning> TextWarning::kClass{
    "TestTextWarning", {field("m_type", &TextWarning::m_type), field("m_text", &TextWarning::m_text)}};

/// Names no element either, and is equal to another whose text is at most one letter longer or shorter, which is no
/// order: one warning can be equal to two that differ. It keeps the base's hash.
class NearWarning : public PostedWarning {
public:
    static const PersistentClass<NearWarning, PostedWarning> kClass;

    NearWarning() = default;
    explicit NearWarning(AString text) : m_text(std::move(text)) {}

    const AString& getText() const { return m_text; }
    WarningType getWarningType() const override { return WarningType::modelInstability; }
    int internalCompare(const PostedWarning& other) const override {
        // The lengths are unsigned, so they are converted before subtracting; otherwise 2 - 4
        // would wrap to a huge number. "abc" equals both "xy" and "xyzw", while those two differ
        // by 2 and are unequal. A hash of the length would part equal warnings here.
        const auto difference = static_cast<std::ptrdiff_t>(m_text.size()) -
                                static_cast<std::ptrdiff_t>(static_cast<const NearWarning&>(other).m_text.size());
        return difference > 1 ? 1 : difference < -1 ? -1 : 0;
    }
    std::optional<FailureMessage> createBasicFailureMessage(ADocument& /*doc*/) const override { return {}; }
    void addDeletionParents(IdSet& /*parents*/) const override {}

private:
    AString m_text;
};

const PersistentClass<NearWarning, PostedWarning> NearWarning::kClass{"TestNearWarning",
                                                                      {field("m_text", &NearWarning::m_text)}};

TEST_F(Warnings, WithoutElementsAreFoundByTypeAndComparisonAndTheFirstEqualOneIsTaken) {
    constexpr WarningType kText = WarningType::analyticalDiscrepancy;
    constexpr WarningType kOther = WarningType::memberInstability;
    // Writes the record as one line in its own order, so a row checks the contents and the
    // positions together.
    const auto listing = [&](const PostedWarnings& record) {
        AString all;
        for (const PostedWarning* warning : record.getAll()) {
            const auto type = std::to_string(static_cast<int>(warning->getWarningType()));
            if (const auto* text = dynamic_cast<const TextWarning*>(warning)) {
                all += type + ":" + text->getText() + " ";
            } else if (const auto* near = dynamic_cast<const NearWarning*>(warning)) {
                all += "near:" + near->getText() + " ";
            } else {
                all += "basic:" + type + " ";
            }
        }
        return all;
    };
    // One update, posted or withdrawn, and the whole listing expected right after it. The rows
    // build on one another, so moving one changes what the later ones expect.
    struct Row {
        bool post;
        std::function<Owner<PostedWarning>()> warning;
        const char* expected;
    };
    const auto text = [](WarningType type, const char* value) {
        // Captures by copy, because the factory is called after the function that made it has
        // returned.
        return [=] { return Owner<PostedWarning>(std::make_unique<TextWarning>(type, value)); };
    };
    const auto near = [](const char* value) {
        return [=] { return Owner<PostedWarning>(std::make_unique<NearWarning>(value)); };
    };
    const auto basic = [&](WarningType type) {
        return [=, id = a.getId()] { return Owner<PostedWarning>(std::make_unique<BasicWarning>(id, type)); };
    };
    // 54 is the type of the texts, 47 the other type of text, 46 that of the near ones, 56 and 81 basic warnings.
    const Row rows[] = {
        {true, text(kText, "ab"), "54:ab "},
        {true, text(kText, "cd"), "54:ab 54:cd "},
        {true, text(kText, "ab"), "54:ab 54:cd "},
        {true, text(kOther, "ab"), "54:ab 54:cd 47:ab "},
        {true, near("xy"), "54:ab 54:cd 47:ab near:xy "},
        {true, near("xyzw"), "54:ab 54:cd 47:ab near:xy near:xyzw "},
        {true, basic(WarningType::reactionsOutOfDate), "54:ab 54:cd 47:ab near:xy near:xyzw basic:56 "},
        // Equal to both near ones: the first posted goes.
        {false, near("abc"), "54:ab 54:cd 47:ab near:xyzw basic:56 "},
        {false, text(kText, "ef"), "54:ab 54:cd 47:ab near:xyzw basic:56 "},
        {false, text(kText, "ab"), "54:cd 47:ab near:xyzw basic:56 "},
        {true, text(kText, "ab"), "54:cd 47:ab near:xyzw basic:56 54:ab "},
        {false, basic(WarningType::columnNotLocated), "54:cd 47:ab near:xyzw basic:56 54:ab "},
        {false, text(kOther, "ab"), "54:cd near:xyzw basic:56 54:ab "},
        {true, near("xyz"), "54:cd near:xyzw basic:56 54:ab "},
    };
    // The whole table is one transaction, so a single undo further down empties the record. The
    // listing is checked after each update, before the commit.
    edit([&] {
        for (const Row& row : rows) {
            row.warning()->updateWarning(doc, row.post);
            EXPECT_EQ(listing(warnings()), row.expected) << (&row - rows);
        }
    });
    const AString last = rows[std::size(rows) - 1].expected;
    // The commit changes nothing more: the warnings left are all valid.
    EXPECT_EQ(listing(warnings()), last);

    // The index comes back with the record on undo and redo, and is made again when the file is read.
    doc.getUndoMgr().undo();
    EXPECT_EQ(warnings().size(), 0u);
    doc.getUndoMgr().redo();
    EXPECT_EQ(listing(warnings()), last);
    // Withdraws "cd" although "ab" has the same type and hash. The remaining ones keep their
    // order.
    edit([&] { TextWarning(kText, "cd").updateWarning(doc, false); });
    EXPECT_EQ(listing(warnings()), "near:xyzw basic:56 54:ab ");

    const Owner<ADocument> opened = openDocumentFromBytes(saveDocumentToBytes(doc));
    EXPECT_EQ(listing(PostedWarnings::of(*opened)), "near:xyzw basic:56 54:ab ");
    EXPECT_TRUE(PostedWarnings::of(*opened).contains(TextWarning(kText, "ab")));
    // Equal to the "xyzw" still on record, being one letter shorter, so it is found although its
    // text was never saved.
    EXPECT_TRUE(PostedWarnings::of(*opened).contains(NearWarning("abc")));
    EXPECT_FALSE(PostedWarnings::of(*opened).contains(TextWarning(kText, "cd")));
    // The same text is on record, but under the other type, so it does not count.
    EXPECT_FALSE(PostedWarnings::of(*opened).contains(TextWarning(kOther, "ab")));
}

}  // namespace
}  // namespace brelm::sheets
