/*
 * Tells by dynamic cast which elements each copy-and-monitor record takes, so derived classes
 * count too.
 */
#include "building/copywatch/BuildingCopyWatchRecords.h"

#include "building/floors/Floor.h"
#include "building/roofs/Roof.h"
#include "building/walls/VWall.h"

namespace brelm {

bool WallCopyWatchSettingsFncReg::isOfKind(const Element& element) const {
    return dynamic_cast<const VWall*>(&element) != nullptr;
}

// A foundation slab passes as well, since it is also a Floor.
bool FloorCopyWatchSettingsFncReg::isOfKind(const Element& element) const {
    return dynamic_cast<const Floor*>(&element) != nullptr;
}

bool RoofCopyWatchSettingsFncReg::isOfKind(const Element& element) const {
    return dynamic_cast<const Roof*>(&element) != nullptr;
}

}  // namespace brelm
