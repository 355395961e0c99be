// The copy-and-monitor records of walls, floors and roofs. Each copy goes through the link's transform.
#pragma once

#include "essentials/copywatch/CopyWatchSettingsFncRegRec.h"

namespace brelm {

class WallCopyWatchSettingsFncReg final : public PlacedElementCopyWatchRecord {
    bool isOfKind(const Element& element) const override;
};

class FloorCopyWatchSettingsFncReg final : public PlacedElementCopyWatchRecord {
    bool isOfKind(const Element& element) const override;
};

class RoofCopyWatchSettingsFncReg final : public PlacedElementCopyWatchRecord {
    bool isOfKind(const Element& element) const override;
};

}  // namespace brelm
