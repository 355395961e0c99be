// The controls that the structural data of a selected beam or brace makes.

#include "database/categories/CategoryTable.h"
#include "database/ids/CategoryId.h"
#include "families/drivers/FamInstCurveDriver.h"
#include "families/instances/FamilyInstance.h"
#include "families/positioning/GeomPosUtil.h"
#include "framing/StructFramUserData.h"
#include "framing/connectivity/LocationCurveControls.h"
#include "framing/connectivity/StructConnectivityEditModeMgr.h"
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

void StructFramUserData::createLocationLineControl(const GView&, OwnerArr<Element>& controls) const {
    const ElementId style = getDocument().getCategoryTable().getGStyleId(CategoryId::locationLineControls);
    controls.push_back(std::make_unique<StructLocationLineControl>(getDocument(), getElementId(), style));
}

bool StructFramUserData::shouldCreateLocationCurveOffsettingControls() const {
    return StructConnectivityEditModeMgr::isInConnectivityEditMode(getDocument());
}

void StructFramUserData::createLocationCurveOffsettingControls(const GView&, OwnerArr<Element>& controls) const {
    const FamilyInstance& instance = getInstance();
    if (!instance.isLocked() && GeomPosUtil::isLocationCurveOffsettingEnabledForElement(instance)) {
        StructLocationCurveMultiDirControl::createControls(instance.getDocument(), instance.getId(), controls);
    }
}

}  // namespace trabeon
