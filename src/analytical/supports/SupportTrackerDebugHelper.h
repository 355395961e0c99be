// Dumps the analytical trackers around a piece of code, for whoever looks into a fault in them:
//
//     const AnalyticalSupportTrackerDebugHelper helper(tracker, {.label = "move", .dumpAtEnd = true, .supportMap =
//     true});
#pragma once

#include <utility>

#include "foundation/Diagnostics.h"
#include "shared/Trabeon.h"

namespace trabeon {

class AnalyticalSupportTracker;

struct AnalyticalTrackerDebugOptions {
    AString label = {};
    /// When the helper is made, and when it goes.
    bool dumpAtStart = false;
    bool dumpAtEnd = false;
    // What a dump holds.
    bool transactionNumber = false;
    bool octree = false;
    bool supportMap = false;
    bool autofixLeaders = false;
    bool autofixChains = false;
};

/// What it has dumped goes to the journal, as one comment, when it goes.
class AnalyticalSupportTrackerDebugHelper {
public:
    AnalyticalSupportTrackerDebugHelper(const AnalyticalSupportTracker* tracker, AnalyticalTrackerDebugOptions options,
                                        int verbosity = 0);
    AnalyticalSupportTrackerDebugHelper(const AnalyticalSupportTracker* tracker, AnalyticalTrackerDebugOptions options,
                                        Owner<ADumpContext> dc, int verbosity);
    ~AnalyticalSupportTrackerDebugHelper();

    /// Nothing happens without a tracker or a dump context.
    void forceDump() const;

    int getVerbosity() const { return m_verbosity; }
    /// Answers the one before.
    int setVerbosity(int verbosity) { return std::exchange(m_verbosity, verbosity); }

private:
    const AnalyticalSupportTracker* m_tracker;
    Owner<ADumpContext> m_dc;
    AnalyticalTrackerDebugOptions m_options;
    int m_verbosity;
};

}  // namespace trabeon
