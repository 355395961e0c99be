// Gives the wall foundations of documents from before they were analysed their structural data.

#include "building/foundations/WallFoundation.h"
#include "database/upgrades/Upgrades.h"
#include "foundations/wall/StructContFootingUserData.h"

namespace trabeon {

namespace {

void giveWallFoundationItsData(WallFoundation& foundation) {
    if (!dynamic_cast<const StructContFootingUserData*>(foundation.getHostObjStructUserData())) {
        createHostObjStructUserData(foundation);
    }
}

const NumberedUpgrade kUpgradeWallFoundationForAnalytical{1642,
                                                          forEachElement<WallFoundation>(giveWallFoundationItsData)};

}  // namespace

}  // namespace trabeon
