/*
 * Exercises the support code that sorts exceptions, files modules, formats text, raises events and
 * reports warnings, progress and journal entries. `EntryToolbox` has entries that refuse from
 * different places, so that the tests can tell a refusal in an entry's own name from one raised by
 * another operation. Sinks are set for the whole program, so a test that installs one keeps the
 * previous one and puts it back at its end. The event tests build their observers against the
 * order of their names, to show which order counts.
 */
#include <gtest/gtest.h>

#include "foundation/DebugModes.h"
#include "foundation/Diagnostics.h"
#include "foundation/DllStatics.h"
#include "foundation/Events.h"
#include "foundation/Exceptions.h"
#include "foundation/GUIDvalue.h"
#include "foundation/Resources.h"

namespace brelm {

// Lies outside the unnamed namespace, because its function names are compared as text, as in
// "brelm::EntryToolbox::refuse_".
struct EntryToolbox {
    using Action = std::function<void()>;

    static void refuseInPlace() {
        publicEntry([] { throw ArgumentException("id", "No."); });
    }
    // The refusal is thrown by `refuse_` and not by the lambda, and must still pass as the entry's
    // own. The return type has template brackets and a comma, none of which may get into the
    // function name read from the exception.
    static Arr<std::pair<int, int>> refuse() {
        return publicEntry([] { return refuse_(); });
    }
    static Arr<std::pair<int, int>> refuse_() { throw InvalidOperationException("No."); }
    static void refuseInHelper();
    static void refuseInHelperOfBody();
    static void refuseInWorkOfHelper();
    // Runs whatever it is given as the work of an entry, so a refusal from `action` belongs to
    // another operation than `run`.
    static void run(const Action& action) { publicEntry(action); }
};

namespace {

// A default argument is evaluated where the call stands, so `entry` names the caller. The
// exception then speaks for the entry that asked for the check and not for this helper.
void checkToolboxLength(double length, FunctionId entry = std::source_location::current()) {
    if (length <= 0) {
        throw ArgumentOutOfRangeException("length", "No.", entry);
    }
}

/// Does an entry's work on stored data, which the caller never gave.
void readToolboxStore() {
    // Passes no function id, so the exception carries this function's own name, and the entry
    // above it must not let it out as its refusal.
    throw ArgumentException("storedId", "No.");
}

}  // namespace

void EntryToolbox::refuseInHelper() {
    checkToolboxLength(0);
}

void EntryToolbox::refuseInHelperOfBody() {
    publicEntry([] { checkToolboxLength(-1); });
}

void EntryToolbox::refuseInWorkOfHelper() {
    publicEntry(readToolboxStore);
}

namespace {

TEST(PublicEntry, PassesItsOwnRefusalsAndTurnsThoseOfOtherOperationsIntoInternalErrors) {
    EXPECT_THROW(EntryToolbox::refuseInPlace(), ArgumentException);
    EXPECT_THROW(EntryToolbox::refuse(), InvalidOperationException);
    EXPECT_THROW(EntryToolbox::refuseInHelper(), ArgumentOutOfRangeException);
    EXPECT_THROW(EntryToolbox::refuseInHelperOfBody(), ArgumentOutOfRangeException);
    // A helper of the entry's own file that raises in its own name is not checking what the caller gave.
    try {
        EntryToolbox::refuseInWorkOfHelper();
        FAIL();
    } catch (const InternalException& error) {
        EXPECT_EQ(error.getFunctionId().getName(), "brelm::{anonymous}::readToolboxStore");
    }

    // The same two calls passed as refusals above. Under the entry of `run` they come from another
    // operation, so they turn into internal errors.
    EXPECT_THROW(EntryToolbox::run(EntryToolbox::refuseInPlace), InternalException);
    EXPECT_THROW(EntryToolbox::run(EntryToolbox::refuseInHelperOfBody), InternalException);
    try {
        EntryToolbox::run(EntryToolbox::refuse);
        FAIL();
    } catch (const InternalException& error) {
        // The internal error keeps the id of the function that refused first, not that of `run`.
        EXPECT_EQ(error.getFunctionId().getName(), "brelm::EntryToolbox::refuse_");
    }

    // Catches a refusal just to get hold of a function id that is not `run`'s, for the two
    // exceptions thrown below.
    const FunctionId elsewhere = [] {
        try {
            EntryToolbox::refuse_();
        } catch (const ApplicationException& error) {
            return error.getFunctionId();
        }
        return FunctionId();
    }();
    // These two kinds pass through an entry even when they carry another function's id, unlike the
    // argument and operation refusals above.
    EXPECT_THROW(EntryToolbox::run([&] { throw ModificationForbiddenException("No.", elsewhere); }),
                 ModificationForbiddenException);
    EXPECT_THROW(EntryToolbox::run([&] { throw FileException("No.", elsewhere); }), FileException);
}

// The address of `statics` serves as the module handle. Two threads attach and one detaches, which
// leaves 1; detaching the process then sets the count to 0 although a thread was still counted.
TEST(DllStatics, FileAModuleFromItsAttachingToItsDetaching) {
    DllModuleStatics statics{"Probe"};
    EXPECT_EQ(DllStatics::DllMainFunc(statics, &statics, DllReason::processAttach), 1);
    EXPECT_EQ(DllStatics::findLoadedModule("Probe"), &statics);
    EXPECT_NE(statics.instance, nullptr);
    DllStatics::DllMainFunc(statics, &statics, DllReason::threadAttach);
    DllStatics::DllMainFunc(statics, &statics, DllReason::threadAttach);
    DllStatics::DllMainFunc(statics, &statics, DllReason::threadDetach);
    EXPECT_EQ(statics.threadCount, 1);

    EXPECT_EQ(DllStatics::DllMainFunc(statics, &statics, DllReason::processDetach), 1);
    EXPECT_EQ(DllStatics::findLoadedModule("Probe"), nullptr);
    EXPECT_EQ(statics.instance, nullptr);
    EXPECT_EQ(statics.threadCount, 0);
}

TEST(Format, FollowsPrintfAndSurvivesAWrongFormat) {
    // The id is above the 32-bit range, so it would come out wrong if it were cut to an `int` on
    // the way.
    EXPECT_EQ(formatString("%I64d of %s: %5.2f%%", ElementId(5'000'000'000), AString("B"), 1.5),
              "5000000000 of B:  1.50%");
    EXPECT_EQ(formatString("%08x|%-3d|%lld|%g", 41, 7, -2, 3), "00000029|7  |-2|3");
    // The arguments are in the wrong order for the format, yet each prints as what it is. A
    // conversion that cannot be served, `%n` or a `%s` without an argument, stays in the text as
    // written, and so does the lone percent sign.
    EXPECT_EQ(formatString("%s %d %n %s 100%", 12, "x"), "12 x %n %s 100%");
}

TEST(Guid, IsReadInAnyCaseAndWrittenInOne) {
    // `constexpr` makes the compiler do the parsing. Braces and mixed case are taken in, and the
    // text comes back in capitals without braces.
    constexpr GUIDvalue guid("{bfde8b59-939B-44b7-9592-E2DA526B63A6}");
    EXPECT_EQ(guid.asAString(), "BFDE8B59-939B-44B7-9592-E2DA526B63A6");
    EXPECT_TRUE(GUIDvalue("00000000-0000-0000-0000-000000000000").isNull());
    // The last character is no hexadecimal digit. `parse` answers bad text with nothing, while the
    // constructor throws.
    EXPECT_EQ(GUIDvalue::parse("BFDE8B59-939B-44B7-9592-E2DA526B63AG"), std::nullopt);
    EXPECT_THROW(GUIDvalue("BFDE8B59"), ArgumentException);
    EXPECT_NE(guid.derived(0), guid.derived(1));
}

TEST(Events, ReachObserversByNameEvenWhenOneRemovesAnother) {
    struct Roll {
        AString calls;
    };
    // Optional, so that it can be ended while the others live, and declared ahead of `first`,
    // whose function refers to it.
    std::optional<EventObserver<Roll>> doomed;
    const EventObserver<Roll> last{"c", [](Roll& roll) { roll.calls += 'c'; }};
    doomed.emplace("b", [](Roll& roll) { roll.calls += 'b'; });
    const EventObserver<Roll> first{"a", [&](Roll& roll) {
                                        roll.calls += 'a';
                                        if (roll.calls.size() > 1) {
                                            doomed.reset();
                                        }
                                    }};
    Roll roll;
    raiseEvent(roll);
    raiseEvent(roll);
    // The first call finds one letter after 'a' is added and removes nothing, giving "abc". In the
    // second there are four letters, so "b" is removed before its turn, and "ac" follows.
    EXPECT_EQ(roll.calls, "abcac");
}

TEST(Events, ReachTheRestWhenOneRemovesItselfOrAnEventIsRaisedWithinAnother) {
    struct Roll {
        AString calls;
    };
    std::optional<EventObserver<Roll>> once;
    const EventObserver<Roll> last{"c", [](Roll& roll) { roll.calls += 'c'; }};
    once.emplace("b", [&](Roll& roll) {
        roll.calls += 'b';
        // The observer ends itself while its own function runs. From here on the function uses its
        // parameter alone and none of its captures.
        once.reset();
        // Raised again from within, the event reaches the others, and the outer call goes on after this one.
        raiseEvent(roll);
    });
    const EventObserver<Roll> first{"a", [](Roll& roll) { roll.calls += 'a'; }};
    Roll roll;
    raiseEvent(roll);
    // The outer call adds "ab", the inner one "ac", and the outer one then ends with "c".
    EXPECT_EQ(roll.calls, "abacc");
    raiseEventToAll(roll);
    EXPECT_EQ(roll.calls, "abaccac");
}

TEST(Diagnostics, AssertionsAndMissingResourcesReportAndGoOn) {
    Arr<AString> warnings;
    const auto previous = setDebugWarningSink([&](const DebugWarning& it) { warnings.push_back(it.message); });
    // Files the same text twice under one key, which must not count as a warning below.
    const ResourceTable texts{{"IDS_SPAN", "Span %d"}, {"IDS_SPAN", "Span %d"}};

    EXPECT_EQ(formatRes("IDS_SPAN", 3), "Span 3");
    EXPECT_FALSE(dbgAssert(false));
    EXPECT_EQ(loadString("IDS_LOST"), "IDS_LOST");
    EXPECT_THROW(requireInvariant(false), InternalException);
    // One warning comes from the failed assertion and one from the missing string, whose key is
    // returned in its place. The broken invariant throws instead.
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_TRUE(warnings[0].starts_with("Assertion failed: line "));
    setDebugWarningSink(previous);
}

TEST(Diagnostics, ACancelledOperationStaysCancelledAndItsEndIsReported) {
    bool ended = false;
    // The comma stores `ended` first and then returns the comparison, so the sink answers false at
    // position 2 alone, and that answer cancels.
    const auto previous = setProgressSink([&](const Progress& it) { return ended = it.ended, it.position != 2; });
    {
        ProgressNotifier progress("Checking", 0, 9);
        EXPECT_EQ(progress.SetPos(1), Err::Ok);
        EXPECT_EQ(progress.SetPos(2), Err::Cancelled);
        // The sink would let position 3 go on, so this refusal comes from what the notifier
        // remembers.
        EXPECT_EQ(progress.SetPos(3), Err::Cancelled);
    }
    // The end is reported when `progress` is destroyed, so the sink has to stay installed until
    // after that block.
    EXPECT_TRUE(ended);
    setProgressSink(previous);
}

TEST(Diagnostics, AJournalPlaysBackTheDataThatItRecorded) {
    Arr<JournalEntry> journal;
    const auto previous = setJournalSink([&](const JournalEntry& entry) { journal.push_back(entry); });
    JournalData::fyiComment("Checking");
    JournalData::record("Count", "Warnings", "3");
    setJournalSink(previous);

    JournalData::playBack(journal);
    // Looking ahead takes nothing from the journal, so the next question still finds "Count". The
    // comment recorded before it does not stand in the way.
    EXPECT_EQ(JournalData::lookAhead("Other"), std::nullopt);
    EXPECT_EQ(JournalData::lookAhead("Count"), "3");
    JournalData::record("Count", "Warnings", "4");
    // Recording under the same key moves the playback past the entry, even though the value is now
    // 4 and not 3.
    EXPECT_EQ(JournalData::lookAhead("Count"), std::nullopt);
}

TEST(Diagnostics, ADumpIndentsWholeLines) {
    ADumpContext dc;
    dc.printf("Cell\n");
    dc.indent(2);
    dc.printf("End %d", 0);
    dc.printf(" = %I64d\n", ElementId(7));
    // The indent goes in where a line begins, so the second piece, which continues a line, gets
    // none.
    EXPECT_EQ(dc.text(), "Cell\n  End 0 = 7\n");
}

TEST(DebugModes, ASwitchIsFoundByNameAndPutBack) {
    {
        const ScopedDebugMode off("EnableOldAnalyticalModel", false);
        EXPECT_FALSE(DebugModes::EnableOldAnalyticalModel);
    }
    // The switch is on by default, and leaving the block puts back what the scoped object found.
    EXPECT_TRUE(DebugModes::EnableOldAnalyticalModel);
    EXPECT_THROW(ScopedDebugMode("NoSuchSwitch", true), ArgumentException);
}

}  // namespace
}  // namespace brelm
