// The controls that the structural data of a selected beam or brace makes.

#include "families/drivers/FamInstCurveDriver.h"
#include "families/instances/FamilyInstance.h"
#include "framing/StructFramUserData.h"
#include "framing/controls/FramingEndControls.h"

namespace trabeon {

void StructFramUserData::createJoinControls(const GView&, OwnerArr<Element>& controls) const {
    const FamilyInstance& instance = getInstance();
    const FamInstCurveDriver* driver = instance.getFamInstCurveDriver();
    if (!driver || instance.isLocked()) {
        return;
    }
    for (const int end : {0, 1}) {
        if (driver->noJoinAtEnd(end)) {
            controls.push_back(std::make_unique<StructFramJoinControl>(instance.getDocument(), instance.getId(), end));
        }
    }
}

}  // namespace trabeon
