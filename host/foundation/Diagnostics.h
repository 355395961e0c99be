// What the host tells its developers and the program that embeds it: debug warnings, assertions, the journal,
// progress, and dumps. Each goes to a sink that the embedding program sets; a setter answers the sink it replaces.
#pragma once

#include <functional>
#include <optional>
#include <source_location>
#include <string_view>

#include "foundation/Containers.h"
#include "foundation/Err.h"
#include "foundation/Format.h"

namespace brelm {

// Debug warnings and assertions

enum class DebugSeverity { Low = 5, Normal = 8, High = 10 };

struct DebugWarning {
    AString message;
    DebugSeverity severity = DebugSeverity::Normal;
    const char* file = "";
    int line = 0;
};

using DebugWarningSink = std::function<void(const DebugWarning&)>;

/// Without a sink, warnings are printed to the standard error stream.
DebugWarningSink setDebugWarningSink(DebugWarningSink sink);

/// Reports misuse or an unexpected state. The caller goes on.
void dbgWarn(std::string_view message, DebugSeverity severity = DebugSeverity::Normal,
             std::source_location where = std::source_location::current());

/// Reports "Assertion failed: line %d of %s" unless the condition holds, and answers the condition:
/// `if (!dbgAssert(curve)) { return {}; }`.
bool dbgAssert(bool condition, std::source_location where = std::source_location::current());

/// For what cannot be worked around: throws `InternalException` with the same text.
void requireInvariant(bool condition, std::source_location where = std::source_location::current());

// The journal

struct JournalEntry {
    enum class Kind { Comment, ApiComment, Data, MatchFailure };

    Kind kind = Kind::Comment;
    AString text;
    /// For data: what is recorded, and which of its attributes the text is.
    AString key;
    AString attribute;
};

using JournalSink = std::function<void(const JournalEntry&)>;

/// Without a sink, the journal is not kept.
JournalSink setJournalSink(JournalSink sink);

/// Writes to the journal, and plays an earlier one back.
class JournalData {
public:
    static void fyiComment(std::string_view text);
    static void apiComment(std::string_view text);
    static void record(std::string_view key, std::string_view attribute, std::string_view text);

    /// Makes the data entries of an earlier journal those that `lookAhead` finds. An empty list ends the playback.
    static void playBack(const Arr<JournalEntry>& entries);
    /// The text of the next entry being played back, if it has this key. Recording that key moves past the entry.
    static std::optional<AString> lookAhead(std::string_view key);
    /// Notes that this run differs from the one being played back.
    static void matchFailure(std::string_view text);
};

// Progress

/// One report of the progress of a long operation.
struct Progress {
    AString title;
    int first = 0;
    int last = 0;
    int position = 0;
    /// Set in the last report of an operation, however it ended.
    bool ended = false;
};

/// Answers false to cancel the operation.
using ProgressSink = std::function<bool(const Progress&)>;

ProgressSink setProgressSink(ProgressSink sink);

/// Shows the progress of a long operation for as long as it lives.
class ProgressNotifier {
public:
    ProgressNotifier(AString title, int first, int last);
    ProgressNotifier(const ProgressNotifier&) = delete;
    ProgressNotifier& operator=(const ProgressNotifier&) = delete;
    ~ProgressNotifier();

    /// `Err::Cancelled` once the user has cancelled.
    [[nodiscard]] Err SetPos(int position);

private:
    Progress m_progress;
    bool m_cancelled = false;
};

// Dumps

/// Collects the text with which objects describe themselves.
class ADumpContext {
public:
    template <class... Args>
    void printf(std::string_view format, const Args&... args) {
        print(formatString(format, args...));
    }
    void print(std::string_view text);

    /// Moves the start of the lines that follow, to the left for a negative number.
    void indent(int spaces) { m_indent += spaces; }

    const AString& text() const { return m_text; }

private:
    AString m_text;
    int m_indent = 0;
};

}  // namespace brelm
