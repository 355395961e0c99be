#include "essentials/copywatch/DatumCopyWatchRecords.h"

#include "database/ADocument.h"
#include "essentials/datums/Grid.h"
#include "essentials/datums/Level.h"

namespace brelm {

bool isPlacedModelElement(const Element& element) {
    return !element.isInUserInaccessibleFamily() && !element.isUnplaced() && !element.isTransient() &&
           !element.isTemporary() && !element.isDummy();
}

bool LevelCopyWatchSettingsFncReg::elementFilterFnc(const ADocument&, const ADocument& source, ElementId id,
                                                    const CopyWatchProperties&, bool) const {
    const auto* level = source.get<Level>(id);
    return level && isPlacedModelElement(*level);
}

Err LevelCopyWatchSettingsFncReg::copyElementFnc(ADocument& host, const ADocument& source,
                                                 const Arr<ElementId>& originals, Arr<ElementId>& newIds,
                                                 CopyWatchCopyMap& copyMap, const CopyWatchProperties& settings) const {
    return copyWatchCopyEach(host, source, originals, newIds, copyMap, settings);
}

bool GridCopyWatchSettingsFncReg::elementFilterFnc(const ADocument&, const ADocument& source, ElementId id,
                                                   const CopyWatchProperties&, bool) const {
    const auto* grid = source.get<Grid>(id);
    return grid && isPlacedModelElement(*grid);
}

Err GridCopyWatchSettingsFncReg::copyElementFnc(ADocument& host, const ADocument& source,
                                                const Arr<ElementId>& originals, Arr<ElementId>& newIds,
                                                CopyWatchCopyMap& copyMap, const CopyWatchProperties& settings) const {
    return copyWatchCopyEach(host, source, originals, newIds, copyMap, settings);
}

}  // namespace brelm
