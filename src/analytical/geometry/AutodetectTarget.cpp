/*
 * Lets the member's cell search for a target and then validate it, turning a rejection into a
 * cleared target.
 */
#include "analytical/geometry/AutodetectTarget.h"

#include "analysis/AnalyticalAutodetectTarget.h"
#include "analysis/AnalyticalHelper.h"
#include "analytical/cells/AnalyticalCell.h"
#include "database/Element.h"
#include "database/failures/PostedWarning.h"

namespace trabeon::AnalyticalUtil {

Err getAutodetectTarget(const AnalyticalHelper& helper, AnalyticalAutodetectTarget& target) {
    const Element* element = helper.getElement();
    if (!element) {
        return Err::BadArguments;
    }
    const AnalyticalCell* cell = AnalyticalCell::getCell(element);
    if (!cell) {
        return Err::NothingToDo;
    }
    // The cell's error is passed on unchanged and the target is not cleared here, so callers must
    // go by the result. The warning is touched only if autofix is on for the target's direction.
    if (const Err err = cell->getAutodetectTarget(helper, target); failed(err)) {
        // With no target to reach, the end has not fallen short of one.
        if (cell->isAutofixEnabled(target.isXY())) {
            BasicWarning{element->getId(), WarningType::endNotAdjusted}.updateWarning(element->getDocument(), false);
        }
        return err;
    }
    if (failed(cell->validateAutodetectTarget(helper, target))) {
        // The search has already filled the target, so it is emptied before returning.
        target.clearTarget();
        return Err::NothingToDo;
    }
    return Err::Ok;
}

}  // namespace trabeon::AnalyticalUtil
