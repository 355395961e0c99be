// The copy-and-monitor records of levels and grids. Each copy goes through the link's transform.
#pragma once

#include "essentials/copywatch/CopyWatchSettingsFncRegRec.h"

namespace brelm {

class LevelCopyWatchSettingsFncReg final : public PlacedElementCopyWatchRecord {
    bool isOfKind(const Element& element) const override;
};

class GridCopyWatchSettingsFncReg final : public PlacedElementCopyWatchRecord {
    bool isOfKind(const Element& element) const override;
};

}  // namespace brelm
