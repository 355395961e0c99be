// The record that held the structural settings before they became an element. It keeps nothing any more: what an old
// file stores in it goes to the upgrader `DetachAll`.
#pragma once

#include "database/AppInfo.h"
#include "shared/Trabeon.h"

namespace trabeon {

class StructMgr : public AppInfo {
public:
    static const PersistentClass<StructMgr, AppInfo> kClass;
    static constexpr AppInfoType kInfoType = AppInfoType::structMgr;

    AppInfoType getInfoType() const override { return kInfoType; }

    /// A structural element that turns transient gives up its analytical model.
    void onElementTurningTransient(ElementId id) override;
};

}  // namespace trabeon
