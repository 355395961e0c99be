#include "database/helpers/AsyncModelHelper.h"

#include "database/steel/SteelElementCellBase.h"

namespace brelm {

Owner<AsyncModelHelper> AsyncModelHelper::createHelper(const Element& element) {
    return brelm::createHelper<AsyncModelHelper>(element);
}

bool isAwaitingAsyncModel(const Element& element) {
    const Owner<AsyncModelHelper> helper = AsyncModelHelper::createHelper(element);
    if (!helper || !helper->isASyncModel()) {
        return false;
    }
    // The fabrication model is the one such model: its cell knows whether the element's graphics are still coming.
    const SteelElementCellBase* cell = SteelElementCellBase::find(element);
    return cell && cell->getHasTemporaryGraphics();
}

}  // namespace brelm
