// What the module adds to a new document, in the order in which the later things need the earlier.

#include "analytical/hubs/HubsTracker.h"
#include "analytical/reactions/ReactionsUpToDateElem.h"
#include "analytical/reactions/StructuralElemSetTracking.h"
#include "analytical/tracking/AnalyticalTrackUtil.h"
#include "column_schedule/GCSElemTracking.h"
#include "connections/upgrades/StructConnectionTypeUpgrade.h"
#include "copy_monitor/CopyWatchModeMgr.h"
#include "database/ADocument.h"
#include "database/ids/CategoryId.h"
#include "database/records/ElementTracking.h"
#include "framing/BeamAnnotationsInfo.h"
#include "framing/connectivity/StructConnectivityEditModeMgr.h"
#include "grids/tracker/GridNetTrackerProxy.h"
#include "module/DLLAccess_TrabeonImpl.h"
#include "settings/StructMgr.h"
#include "settings/StructuralSettings.h"
#include "trusses/TrussElement.h"

namespace trabeon {

namespace {

// Registers structural categories with the document's element tracking and lets the truss class
// register its own on the same object. A document without an ElementTracking record is skipped
// quietly, and initializeDocument goes on with its next step.
void trackStructuralCategories(ADocument& doc) {
    auto* tracking = doc.getAppInfo<ElementTracking>();
    if (!tracking)
        return;
    // Span direction symbols are tracked both as symbols and as elements; the three categories
    // below as elements alone.
    for (const ElemOrSymbol kind : {ElemOrSymbol::symbol, ElemOrSymbol::element}) {
        tracking->trackElementType(CategoryId::spanDirectionSymbols, kind);
        // This applies to the same pair of category and kind as the call before it, so a change of
        // kind in one needs the same change in the other.
        tracking->setInitUniqueValues(CategoryId::spanDirectionSymbols, kind, false);
    }
    tracking->trackElementType(CategoryId::structuralColumns, ElemOrSymbol::element);
    tracking->trackElementType(CategoryId::levels, ElemOrSymbol::element);
    tracking->trackElementType(CategoryId::grids, ElemOrSymbol::element);
    TrussElement::initElementTracking(*tracking);
}

}  // namespace

// StructMgr comes first, and the categories are tracked before the settings and the trackers are
// made. A new step belongs after those whose records it reads.
void DLLAccess_TrabeonImpl::initializeDocument(ADocument& doc) {
    doc.getOrAddAppInfo<StructMgr>();
    trackStructuralCategories(doc);
    StructuralSettings::createStructuralSettings(doc);
    doc.getOrAddAppInfo<StructuralElemSetTracking>();
    doc.getOrAddAppInfo<GCSElemTracking>();
    initReactionsAreUpToDateElement(doc);
    GridNetTrackerProxy::createAndPopulateGridNetTracker(doc);
    AnalyticalTrackUtil::createAnalyticalTrackers(doc);
    createCopyWatchModeMgrIfNeeded(doc);
    StructConnectionTypeUpgrade::createStandardStructConnectionTypes(doc);
    HubsTracker::createHubsTracker(doc);
    doc.getOrAddAppInfo<StructConnectivityEditModeMgr>();
    BeamAnnotationsInfo::createIfMissing(doc);
}

}  // namespace trabeon
