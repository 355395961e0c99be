// The numbers under which a document keeps its application records. They are stored in files.
#pragma once

namespace brelm {

// Fixes the number that identifies each kind of application record. The numbers have gaps, so they
// serve as keys and not as positions or a count. Give a new entry its own unused number: without
// one it takes its predecessor's plus one, so an entry inserted after `styleSettings` would get 4,
// the number of `defaultTypes`.
enum class AppInfoType {
    postedWarnings = 1,
    styleSettings = 3,
    defaultTypes = 4,
    viewTracking = 5,
    steelModel = 6,
    worksharing = 7,
    computedSymbolTracking = 8,
    coverSettings = 9,
    secondaryData = 10,
    centralModel = 11,
    analyticalAssociations = 13,
    elementTracking = 14,
    groupEditModeMgr = 60,
    unitsTracking = 61,
    uniqueElementsTracking = 72,
    designOptionMgr = 76,
    structMgr = 88,
    copyWatchModeMgr = 91,
    structuralElemSetTracking = 104,
    gcsElemTracking = 105,
    allViewFilters = 107,
    storedSchemas = 112,
    previewTempElementsTracking = 116,
    kickGCSTracker = 128,
    beamAnnotations = 132,
    structConnectionTypeTracking = 144,
    structConnectivityEditModeMgr = 193,
    connectionApprovalTypeTracking = 203,
    connectionHandlerTypeTracking = 204,
    connectionHandlerTracking = 205,
    customConnectionEditModeMgr = 207,
    steelElementsLinksTracker = 210,
};

}  // namespace brelm
