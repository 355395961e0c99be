/*
 * Filters the elements it is told about and touches the kick atom of those that are grids or
 * trackable, after suspending the verification of that atom.
 */
#include "grids/tracker/KickGCSTrackerAppInfo.h"

#include "database/ADocument.h"
#include "database/ids/CategoryId.h"
#include "database/regeneration/Atom.h"
#include "database/regeneration/SuspendAtomVerification.h"
#include "essentials/datums/Grid.h"
#include "grids/tracker/GCSTracker.h"

namespace trabeon {

const PersistentClass<KickGCSTrackerAppInfo, AppInfo> KickGCSTrackerAppInfo::kClass{"KickGCSTrackerAppInfo"};

void KickGCSTrackerAppInfo::addIfMissing(ADocument& doc) {
    if (AppInfo::isAppInfoTypeAccessible(doc, kInfoType) && !doc.getAppInfo<KickGCSTrackerAppInfo>()) {
        doc.getOrAddAppInfo<KickGCSTrackerAppInfo>();
    }
}

void KickGCSTrackerAppInfo::kick(ElementId id) const {
    if (!hasDocument()) {
        return;
    }
    const ADocument& doc = getDocument();
    const Element* element = doc.getElement(id);
    if (!element || element->isTransient() || element->isDummy() || element->isUnplaced()) {
        return;
    }
    // Class and category must both fit; a `Grid` of another category can still pass as a trackable
    // element.
    const bool isGrid = dynamic_cast<const Grid*>(element) && element->getCategoryId() == CategoryId::grids;
    if (!isGrid && !GCSTracker::isElementTrackable(doc, id)) {
        return;
    }
    const Atom kickAtom{AtomKind::gridTrackerKick, id};
    // The suspension covers this one atom and is set up before the touch.
    SuspendAtomVerification::untilNextRegeneration(doc, Set<Atom>{kickAtom});
    doc.markAtomTouched(kickAtom);
}

}  // namespace trabeon
