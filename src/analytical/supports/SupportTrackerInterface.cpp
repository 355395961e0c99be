// What the host asks about the support graph and the present update of it.

#include "analytical/cells/AnalyticalCell.h"
#include "analytical/supports/AnalyticalSupportTracker.h"
#include "analytical/tracking/AnalyticalSetTracker.h"
#include "analytical/tracking/AnalyticalTrackUtil.h"
#include "foundation/Diagnostics.h"
#include "module/DLLAccess_TrabeonImpl.h"
#include "settings/StructuralSettings.h"

namespace trabeon {

namespace {

// Answers the host's questions about the support graph: the distance tolerance, a readable dump of
// one element, and whether one of two elements takes part in the present update. The answers are
// read through the document's trackers and settings, and nothing is changed. The dump prints the
// support record first and the autofix data after it.
void dumpIdList(ADumpContext& dc, std::string_view title, std::string_view emptyText, const auto& ids) {
    if (ids.empty()) {
        dc.print(emptyText);
        return;
    }
    dc.print(title);
    for (const ElementId id : ids) {
        dc.printf("%I64d, ", id.value());
    }
    dc.print("\n");
}

/// Leaves the indentation raised, for the autofix data that may follow.
void dumpSupportsOfElement(ADumpContext& dc, ElementId id, const AnalyticalSupportData& data) {
    constexpr int kWithGeometry = 2;
    dc.printf(">> Support Information for Element: %I64d\n", id.value());
    dc.indent(3);
    dc.print(data.isSupported() ? "Element is fully supported\n" : "Element is NOT fully supported\n");
    dc.print(data.getSupportInfos().empty() ? "No Supporting Elements\n" : "Supporting Elements:\n");
    for (const AnalyticalSupportInfo* info : data.getSupportInfos()) {
        info->dumpSupportInfo(dc, kWithGeometry);
    }
    dc.print("\n");
    dumpIdList(dc, "Element's Neighbors:\n", "Element has no Neighbors within tolerance\n", data.getNeighbors());
    dumpIdList(dc, "Element is supporting:\n", "Element is not supporting any other Elements.\n",
               data.getElementsSupported());
}

}  // namespace

double DLLAccess_TrabeonImpl::getAnalyticalModelSupportDistanceTolerance(const ADocument& doc) {
    const StructuralSettings* settings = StructuralSettings::getStructuralSettingsEvenIfInFamily(doc);
    // Without settings the tolerance shrinks to kEpsilon, so members must practically touch to
    // count as near.
    return settings ? settings->getAnalyticalModelSupportDistanceTolerance() : kEpsilon;
}

void DLLAccess_TrabeonImpl::dumpSupportAndAutofixInfo(ADumpContext& dc, const Element& element, bool support,
                                                      bool autofix) {
    if (support) {
        const auto* tracker = AnalyticalTrackUtil::getAnalyticalSupportTracker(element.getDocument());
        const AnalyticalSupportData* data = tracker ? tracker->getAnalyticalSupportData(element.getId()) : nullptr;
        // When supports are asked for, an element without a record ends the whole call, so its
        // autofix data is not printed either. With support false this step is passed over and the
        // autofix data can be printed alone.
        if (!data) {
            return;
        }
        dumpSupportsOfElement(dc, element.getId(), *data);
    }
    if (const AnalyticalCell* cell = AnalyticalCell::getCell(&element); cell && autofix) {
        cell->dumpAutofix(dc);
    }
}

bool DLLAccess_TrabeonImpl::isInAnalyticalUpdateCycle(const ADocument& doc, ElementId a, ElementId b) {
    const AnalyticalSetTracker* lists = AnalyticalTrackUtil::getAnalyticalSetTracker(doc);
    // One of the two elements in the cycle is enough, and a document without the set tracker
    // answers false.
    return lists && (lists->getUpdateCycleElements().contains(a) || lists->getUpdateCycleElements().contains(b));
}

}  // namespace trabeon
