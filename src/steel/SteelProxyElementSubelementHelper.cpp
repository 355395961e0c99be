#include "steel/SteelProxyElementSubelementHelper.h"

#include "database/regeneration/AtomKind.h"
#include "steel/SteelProxyElement.h"

namespace trabeon {

namespace {

const HelperFactory<SubelementHelper, SteelProxyElement, SteelProxyElementSubelementHelper> kProxySubelementHelper;
const HelperFactory<ScheduleHelper, SteelProxyElement, SteelProxyElementScheduleHelper> kProxyScheduleHelper;

}  // namespace

Err SteelProxyElementSubelementHelper::getParameterChangeAtoms(Arr<Atom>* atoms) const {
    if (!atoms) {
        return Err::Failed;
    }
    if (!getSubelements().empty()) {
        atoms->emplace_back(AtomKind::element, getElement().getId());
    }
    return Err::Ok;
}

}  // namespace trabeon
