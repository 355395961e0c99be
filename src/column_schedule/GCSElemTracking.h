// The document's record that has the schedules on open sheets rebuild when a column, grid or level comes or goes.
// Schedules that are on no open sheet rebuild through the parents of their own step when they next regenerate.
#pragma once

#include "database/AppInfo.h"
#include "database/Element.h"
#include "shared/Trabeon.h"

namespace trabeon {

class GCSElemTracking : public AppInfo {
public:
    static const PersistentClass<GCSElemTracking, AppInfo> kClass;
    static constexpr AppInfoType kInfoType = AppInfoType::gcsElemTracking;

    AppInfoType getInfoType() const override { return kInfoType; }
    void onElementAddition(ElementId id) override;
    /// An id whose element cannot be found counts as one of a column, grid or level.
    void onElementDeletion(const Arr<ElementId>& ids) override;
    void onElementSetTransient(ElementId id) override;
};

/// A structural column instance, a grid or a level.
bool isScheduleRelevantElement(const Element* element);
/// The schedules placed on the sheets that are open.
IdSet collectShownScheduleViews(const ADocument& doc);
/// Touches the step of each of those.
void touchShownScheduleViews(const ADocument& doc);
/// Touches the step of every schedule of the document.
void touchGraphSchedColumnViews(const ADocument& doc);

}  // namespace trabeon
