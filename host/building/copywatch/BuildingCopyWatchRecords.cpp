#include "building/copywatch/BuildingCopyWatchRecords.h"

#include "building/floors/Floor.h"
#include "building/walls/VWall.h"
#include "database/ADocument.h"
#include "essentials/copywatch/DatumCopyWatchRecords.h"

namespace brelm {

bool WallCopyWatchSettingsFncReg::elementFilterFnc(const ADocument&, const ADocument& source, ElementId id,
                                                   const CopyWatchProperties&, bool) const {
    const auto* wall = source.get<VWall>(id);
    return wall && isPlacedModelElement(*wall);
}

Err WallCopyWatchSettingsFncReg::copyElementFnc(ADocument& host, const ADocument& source,
                                                const Arr<ElementId>& originals, Arr<ElementId>& newIds,
                                                CopyWatchCopyMap& copyMap, const CopyWatchProperties& settings) const {
    return copyWatchCopyEach(host, source, originals, newIds, copyMap, settings);
}

bool FloorCopyWatchSettingsFncReg::elementFilterFnc(const ADocument&, const ADocument& source, ElementId id,
                                                    const CopyWatchProperties&, bool) const {
    const auto* floor = source.get<Floor>(id);
    return floor && isPlacedModelElement(*floor);
}

Err FloorCopyWatchSettingsFncReg::copyElementFnc(ADocument& host, const ADocument& source,
                                                 const Arr<ElementId>& originals, Arr<ElementId>& newIds,
                                                 CopyWatchCopyMap& copyMap, const CopyWatchProperties& settings) const {
    return copyWatchCopyEach(host, source, originals, newIds, copyMap, settings);
}

bool RoofCopyWatchSettingsFncReg::elementFilterFnc(const ADocument&, const ADocument&, ElementId,
                                                   const CopyWatchProperties&, bool) const {
    return false;
}

Err RoofCopyWatchSettingsFncReg::copyElementFnc(ADocument&, const ADocument&, const Arr<ElementId>&, Arr<ElementId>&,
                                                CopyWatchCopyMap&, const CopyWatchProperties&) const {
    return Err::Ok;
}

}  // namespace brelm
