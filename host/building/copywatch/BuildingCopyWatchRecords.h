// The copy-and-monitor records of walls, floors and roofs. Walls and floors are copied through the link's transform;
// this modeller has no roofs, so their record takes nothing.
#pragma once

#include "essentials/copywatch/CopyWatchSettingsFncRegRec.h"

namespace brelm {

class WallCopyWatchSettingsFncReg final : public CopyWatchSettingsFncRegRec {
public:
    bool elementFilterFnc(const ADocument& host, const ADocument& source, ElementId id,
                          const CopyWatchProperties& settings, bool forCopy) const override;
    Err copyElementFnc(ADocument& host, const ADocument& source, const Arr<ElementId>& originals,
                       Arr<ElementId>& newIds, CopyWatchCopyMap& copyMap,
                       const CopyWatchProperties& settings) const override;
};

class FloorCopyWatchSettingsFncReg final : public CopyWatchSettingsFncRegRec {
public:
    bool elementFilterFnc(const ADocument& host, const ADocument& source, ElementId id,
                          const CopyWatchProperties& settings, bool forCopy) const override;
    Err copyElementFnc(ADocument& host, const ADocument& source, const Arr<ElementId>& originals,
                       Arr<ElementId>& newIds, CopyWatchCopyMap& copyMap,
                       const CopyWatchProperties& settings) const override;
};

class RoofCopyWatchSettingsFncReg final : public CopyWatchSettingsFncRegRec {
public:
    bool elementFilterFnc(const ADocument& host, const ADocument& source, ElementId id,
                          const CopyWatchProperties& settings, bool forCopy) const override;
    Err copyElementFnc(ADocument& host, const ADocument& source, const Arr<ElementId>& originals,
                       Arr<ElementId>& newIds, CopyWatchCopyMap& copyMap,
                       const CopyWatchProperties& settings) const override;
};

}  // namespace brelm
