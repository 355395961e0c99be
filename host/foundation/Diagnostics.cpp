#include "foundation/Diagnostics.h"

#include <algorithm>
#include <cstdio>
#include <deque>
#include <utility>

#include "foundation/Exceptions.h"

namespace brelm {
namespace {

struct Sinks {
    DebugWarningSink warnings;
    JournalSink journal;
    ProgressSink progress;
    std::deque<JournalEntry> playback;
};

Sinks& sinks() {
    static auto& instance = *new Sinks;
    return instance;
}

AString assertionText(const std::source_location& where) {
    return formatString("Assertion failed: line %d of %s\n", where.line(), where.file_name());
}

void writeToJournal(const JournalEntry& entry) {
    if (sinks().journal) {
        sinks().journal(entry);
    }
}

}  // namespace

DebugWarningSink setDebugWarningSink(DebugWarningSink sink) {
    return std::exchange(sinks().warnings, std::move(sink));
}

void dbgWarn(std::string_view message, DebugSeverity severity, std::source_location where) {
    const DebugWarning warning{AString(message), severity, where.file_name(), static_cast<int>(where.line())};
    if (sinks().warnings) {
        sinks().warnings(warning);
    } else {
        std::fprintf(stderr, "%s:%d: %s\n", warning.file, warning.line, warning.message.c_str());
    }
}

bool dbgAssert(bool condition, std::source_location where) {
    if (!condition) {
        dbgWarn(assertionText(where), DebugSeverity::High, where);
    }
    return condition;
}

void requireInvariant(bool condition, std::source_location where) {
    if (!condition) {
        throw InternalException(assertionText(where), where);
    }
}

JournalSink setJournalSink(JournalSink sink) {
    return std::exchange(sinks().journal, std::move(sink));
}

void JournalData::fyiComment(std::string_view text) {
    writeToJournal({JournalEntry::Kind::Comment, AString(text)});
}

void JournalData::apiComment(std::string_view text) {
    writeToJournal({JournalEntry::Kind::ApiComment, AString(text)});
}

void JournalData::record(std::string_view key, std::string_view attribute, std::string_view text) {
    writeToJournal({JournalEntry::Kind::Data, AString(text), AString(key), AString(attribute)});
    if (lookAhead(key)) {
        sinks().playback.pop_front();
    }
}

void JournalData::playBack(const Arr<JournalEntry>& entries) {
    sinks().playback.clear();
    std::ranges::copy_if(entries, std::back_inserter(sinks().playback),
                         [](const JournalEntry& entry) { return entry.kind == JournalEntry::Kind::Data; });
}

std::optional<AString> JournalData::lookAhead(std::string_view key) {
    const auto& playback = sinks().playback;
    if (playback.empty() || playback.front().key != key) {
        return std::nullopt;
    }
    return playback.front().text;
}

void JournalData::matchFailure(std::string_view text) {
    writeToJournal({JournalEntry::Kind::MatchFailure, AString(text)});
}

ProgressSink setProgressSink(ProgressSink sink) {
    return std::exchange(sinks().progress, std::move(sink));
}

ProgressNotifier::ProgressNotifier(AString title, int first, int last)
    : m_progress{std::move(title), first, last, first} {}

ProgressNotifier::~ProgressNotifier() {
    m_progress.ended = true;
    if (sinks().progress) {
        sinks().progress(m_progress);
    }
}

Err ProgressNotifier::SetPos(int position) {
    m_progress.position = position;
    m_cancelled = m_cancelled || (sinks().progress && !sinks().progress(m_progress));
    return m_cancelled ? Err::Cancelled : Err::Ok;
}

void ADumpContext::print(std::string_view text) {
    for (const char c : text) {
        if (c != '\n' && (m_text.empty() || m_text.back() == '\n')) {
            m_text.append(std::max(m_indent, 0), ' ');
        }
        m_text += c;
    }
}

}  // namespace brelm
