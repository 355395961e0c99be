// The support tracker's dumps, and the helper that makes them.

#include "analytical/autofix/AnalyticalAutofixTracker.h"
#include "analytical/octree/AnalyticalOctreeTracker.h"
#include "analytical/supports/AnalyticalSupportTracker.h"
#include "analytical/supports/SupportTrackerDebugHelper.h"
#include "analytical/tracking/AnalyticalTrackUtil.h"
#include "database/transactions/UndoMgr.h"

namespace trabeon {

namespace {

// Writes the support tracker's state as text into a dump context, and wraps this in a scoped
// helper that dumps when it is made, when it is destroyed or on request. The helper's constructor,
// destructor and forceDump end in dumpAnalyticalTracker, which prints a header, the sections the
// options select and a footer. One context gathers the text of the helper's dumps, so the journal
// gets it in one piece. The helper keeps a plain pointer to the tracker, which must therefore
// outlive it.
void dumpIdLine(ADumpContext& dc, std::string_view title, std::string_view emptyText, const auto& ids) {
    dc.print(title);
    for (const ElementId id : ids) {
        dc.printf("%I64d:", id.value());
    }
    dc.print(ids.empty() ? emptyText : "");
    dc.print("\n");
}

// Raises the indentation by 2 and takes it back at the end, so a return added in between would
// shift the lines of the records that follow.
void dumpSupportData(ADumpContext& dc, ElementId id, const AnalyticalSupportData& data, int verbosity) {
    dc.printf("ElementID: %I64d:", id.value());
    dc.print(data.isSupported() ? ":Fully Supported:" : ":Not Fully Supported:");
    dc.indent(2);
    if (data.getSupportInfos().empty()) {
        dc.print(":NO SUPPORTING ELEMENTS:");
    } else {
        // With verbosity 0 the heading ends without a line break and shows the form of the
        // entries; another value ends it with a break.
        dc.print(verbosity != 0 ? "\nSupporting Elements:\n" : "\nSupporting Elements:(eltId:pri)::");
    }
    for (const AnalyticalSupportInfo* info : data.getSupportInfos()) {
        info->dumpSupportInfo(dc, verbosity);
    }
    dc.print("\n");
    dumpIdLine(dc, "ASD Neighbors::", "NO NEIGHBORS:", data.getNeighbors());
    dumpIdLine(dc, "Elements Supported by this Element:", "NO ELEMENTS SUPPORTED:", data.getElementsSupported());
    dc.indent(-2);
}

}  // namespace

void AnalyticalSupportTracker::dumpAnalyticalTracker(ADumpContext& dc, const AnalyticalTrackerDebugOptions& options,
                                                     int verbosity) const {
    // A tracker outside a document prints nothing, since the transaction number and the two
    // sibling trackers below are reached through the document.
    if (!isInDocument()) {
        return;
    }
    const ADocument& doc = getDocument();
    if (!options.label.empty()) {
        dc.printf("--- Begin Analytical Tracker dump (%s", options.label);
    }
    if (options.transactionNumber) {
        dc.printf("--Transaction:%d)\n", doc.getUndoMgr().getElemLastTransactionNumber(getId()));
    } else {
        dc.print(")\n");
    }
    // A section whose tracker the document lacks is left out, even when its option is set.
    if (const auto* octree = AnalyticalTrackUtil::getAnalyticalOctreeTracker(doc); octree && options.octree) {
        octree->dumpOctreeTracker(dc, true);
    }
    if (options.supportMap) {
        dumpAnalyticalSupportMap(dc, verbosity);
    }
    if (const auto* autofix = AnalyticalTrackUtil::getAnalyticalAutofixTracker(doc);
        autofix && (options.autofixLeaders || options.autofixChains)) {
        // Either autofix option brings this section. The flag passed on tells whether chains were
        // asked for, so leaders alone pass false.
        autofix->dumpAutofixTracker(dc, options.autofixChains);
    }
    if (!options.label.empty()) {
        dc.print("--- End Analytical Support Tracker Dump\n\n");
    }
}

void AnalyticalSupportTracker::dumpAnalyticalSupportMap(ADumpContext& dc, int verbosity) const {
    dc.print(">> Begin Support Map\n");
    dc.indent(2);
    for (const auto& [id, data] : m_supportMap) {
        dumpSupportData(dc, id, data, verbosity);
    }
    dc.indent(-2);
    dc.print("<< End Support Map\n");
}

void AnalyticalSupportTracker::dumpElementSet(ADumpContext& dc, std::string_view title, std::string_view emptyText,
                                              const IdSet& ids) {
    dumpIdLine(dc, title, emptyText, ids);
}

AnalyticalSupportTrackerDebugHelper::AnalyticalSupportTrackerDebugHelper(const AnalyticalSupportTracker* tracker,
                                                                         AnalyticalTrackerDebugOptions options,
                                                                         int verbosity)
    : AnalyticalSupportTrackerDebugHelper(tracker, std::move(options), std::make_unique<ADumpContext>(), verbosity) {}

// The other constructor delegates here with a fresh context, so a start dump is made in this one
// place, after the tracker, context, options and verbosity that forceDump reads have been set.
AnalyticalSupportTrackerDebugHelper::AnalyticalSupportTrackerDebugHelper(const AnalyticalSupportTracker* tracker,
                                                                         AnalyticalTrackerDebugOptions options,
                                                                         Owner<ADumpContext> dc, int verbosity)
    : m_tracker(tracker), m_dc(std::move(dc)), m_options(std::move(options)), m_verbosity(verbosity) {
    if (m_options.dumpAtStart) {
        forceDump();
    }
}

AnalyticalSupportTrackerDebugHelper::~AnalyticalSupportTrackerDebugHelper() {
    if (m_options.dumpAtEnd) {
        forceDump();
    }
    // Read after the end dump, so that its text is included. A context that was never written to
    // leaves no comment in the journal.
    if (m_dc && !m_dc->text().empty()) {
        JournalData::fyiComment(m_dc->text());
    }
}

void AnalyticalSupportTrackerDebugHelper::forceDump() const {
    if (m_tracker && m_dc) {
        m_tracker->dumpAnalyticalTracker(*m_dc, m_options, m_verbosity);
    }
}

}  // namespace trabeon
