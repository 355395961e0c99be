// The parts of a steel proxy's object as the host sees them: the plain form of the steel elements' sub-element helper,
// and a schedule helper that lets proxies be scheduled.
#pragma once

#include "steel/SteelElementSubelementHelper.h"

namespace trabeon {

class SteelProxyElementSubelementHelper : public SteelElementSubelementHelper {
public:
    using SteelElementSubelementHelper::SteelElementSubelementHelper;

    /// A change of a part's parameter changes the proxy's look; a proxy without parts has nothing to tell.
    Err getParameterChangeAtoms(Arr<Atom>* atoms) const override;
};

class SteelProxyElementScheduleHelper : public ScheduleHelper {
public:
    using ScheduleHelper::ScheduleHelper;

    bool isSchedulable() const override { return true; }
};

}  // namespace trabeon
