// The one door to the four analytical trackers of a project: finds, creates and fills them. It also holds the small
// helpers that all stages of the analytical pipeline share.
#pragma once

#include "geometry/XYZ.h"
#include "shared/Trabeon.h"

namespace brelm {
class ADocument;
class Element;
}  // namespace brelm

namespace trabeon {

class AnalyticalAutofixTracker;
class AnalyticalCell;
class AnalyticalOctreeTracker;
class AnalyticalSetTracker;
class AnalyticalSupportTracker;

namespace AnalyticalTrackUtil {

// The getters never create, and answer null or -1 for a missing tracker. Queries leave follow-up work with the
// trackers, so these are writable also for those who only read the document.

AnalyticalSupportTracker* getAnalyticalSupportTracker(const ADocument& doc);
AnalyticalSetTracker* getAnalyticalSetTracker(const ADocument& doc);
AnalyticalAutofixTracker* getAnalyticalAutofixTracker(const ADocument& doc);
AnalyticalOctreeTracker* getAnalyticalOctreeTracker(const ADocument& doc);
ElementId getAnalyticalSupportTrackerId(const ADocument& doc);
ElementId getAnalyticalSetTrackerId(const ADocument& doc);
ElementId getAnalyticalAutofixTrackerId(const ADocument& doc);
ElementId getAnalyticalOctreeTrackerId(const ADocument& doc);

// Nothing happens in a family, or where the tracker exists.

void createAnalyticalSupportTracker(ADocument& doc);
void createAnalyticalSetTracker(ADocument& doc);
void createAnalyticalAutofixTracker(ADocument& doc);
void createAnalyticalOctreeTracker(ADocument& doc);

// Old documents keep everything in the support tracker. These create a newer tracker and move its share over.

void migrateToSetTracker(ADocument& doc, AnalyticalSupportTracker& oldTracker);
void migrateToAutofixTracker(ADocument& doc, AnalyticalSupportTracker& oldTracker);
void migrateToOctreeTracker(ADocument& doc, AnalyticalSupportTracker& oldTracker);

/// Gives a new project its four empty trackers, if the old analytical model is in use.
void createAnalyticalTrackers(ADocument& doc);
/// Creates the trackers that are missing, and fills all four from the document's analytical models.
void initAnalyticalTrackers(ADocument& doc);

/// Whether the element is really part of the project's model: not transient, a dummy, unplaced or in a family.
bool isPlacedInProject(const Element& element);
/// Whether the element lies in the main model or a primary design option, where the trackers follow it, or has just
/// left them for a secondary option: its analytical model is still in the octree, and a change of it must reach the
/// octree update to take it out.
bool isTrackedDesignOption(const Element& element);
/// The cell of the element or, for an analytical model without one, of its member. Null for a dummy, a transient
/// element and one in a family.
const AnalyticalCell* getAnalyticalCell(const ADocument& doc, ElementId id);
/// The point at which each curve of the element's analytical model ends: for a loop, its corners.
Arr<XYZ> getAnalyticalCurveEndPoints(const Element& element);
/// The structural elements of the document that the trackers take.
IdSet getPrefilteredElemSetTrackingIds(const ADocument& doc);

/// Rebuilds the rigid links of the analytical beams that autofix knows.
void updateGeneratedAnalyticalLinks(ADocument& doc);
/// Queues all that autodetects in plan (`horizontal`) or in height for a complete new autofix.
void onAutofixToleranceChanged(ADocument& doc, bool horizontal);

/// While false, no analytical step works, and edits only mark the set tracker as out of date.
bool isAnalyticalSupportUpdateEnabled();

struct AutoCheckOptions {
    bool support = false;
    bool consistency = false;
};

struct ConsistencyCheckOptions {
    bool discrepancy = false;
    bool gap = false;
    bool beamSlab = false;
    bool instability = false;
    bool analyticalModelDistance = false;
};

// All is off in a document without structural settings.

AutoCheckOptions getAutoSupportAndConsistencyOptions(const ADocument& doc);
ConsistencyCheckOptions getConsistencyCheckOptions(const ADocument& doc);

}  // namespace AnalyticalTrackUtil
}  // namespace trabeon
