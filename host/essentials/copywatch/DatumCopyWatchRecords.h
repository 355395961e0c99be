// The copy-and-monitor records of levels and grids. Each copy goes through the link's transform.
#pragma once

#include "essentials/copywatch/CopyWatchSettingsFncRegRec.h"

namespace brelm {

class LevelCopyWatchSettingsFncReg final : public CopyWatchSettingsFncRegRec {
public:
    bool elementFilterFnc(const ADocument& host, const ADocument& source, ElementId id,
                          const CopyWatchProperties& settings, bool forCopy) const override;
    Err copyElementFnc(ADocument& host, const ADocument& source, const Arr<ElementId>& originals,
                       Arr<ElementId>& newIds, CopyWatchCopyMap& copyMap,
                       const CopyWatchProperties& settings) const override;
};

class GridCopyWatchSettingsFncReg final : public CopyWatchSettingsFncRegRec {
public:
    bool elementFilterFnc(const ADocument& host, const ADocument& source, ElementId id,
                          const CopyWatchProperties& settings, bool forCopy) const override;
    Err copyElementFnc(ADocument& host, const ADocument& source, const Arr<ElementId>& originals,
                       Arr<ElementId>& newIds, CopyWatchCopyMap& copyMap,
                       const CopyWatchProperties& settings) const override;
};

/// Whether an element of the model is one that a user placed: not part of a family, a pattern or a preview.
bool isPlacedModelElement(const Element& element);

}  // namespace brelm
