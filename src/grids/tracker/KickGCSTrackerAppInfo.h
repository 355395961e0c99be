// The record through which the grid tracker hears of new grids and tracked elements. It holds nothing: hearing of an
// element, it touches the element's kick atom, and the tracker's steps take the element up at the end of the
// transaction.
#pragma once

#include "database/AppInfo.h"
#include "shared/Trabeon.h"

namespace trabeon {

class KickGCSTrackerAppInfo final : public AppInfo {
public:
    static const PersistentClass<KickGCSTrackerAppInfo, AppInfo> kClass;
    static constexpr AppInfoType kInfoType = AppInfoType::kickGCSTracker;

    /// Where records of its type are allowed and there is none.
    static void addIfMissing(ADocument& doc);

    AppInfoType getInfoType() const override { return kInfoType; }
    void onElementAddition(ElementId id) override { kick(id); }
    void onElementSetTransient(ElementId id) override { kick(id); }

private:
    void kick(ElementId id) const;
};

}  // namespace trabeon
