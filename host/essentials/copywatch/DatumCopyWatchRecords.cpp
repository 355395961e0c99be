/*
 * Tells levels and grids apart by their class; a null result of the pointer `dynamic_cast` means
 * another kind of element.
 */
#include "essentials/copywatch/DatumCopyWatchRecords.h"

#include "essentials/datums/Grid.h"
#include "essentials/datums/Level.h"

namespace brelm {

bool LevelCopyWatchSettingsFncReg::isOfKind(const Element& element) const {
    return dynamic_cast<const Level*>(&element) != nullptr;
}

bool GridCopyWatchSettingsFncReg::isOfKind(const Element& element) const {
    return dynamic_cast<const Grid*>(&element) != nullptr;
}

}  // namespace brelm
