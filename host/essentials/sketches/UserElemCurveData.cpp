/*
 * Ties curve data to its curve element, and gives it copying and a default comparison.
 */
#include "essentials/sketches/UserElemCurveData.h"

#include "essentials/sketches/CurveElem.h"
#include "foundation/Cloning.h"

namespace brelm {

const PersistentClass<UserElemCurveData, Cell> UserElemCurveData::kClass{"UserElemCurveData"};

CurveElem* UserElemCurveData::getCurveElem() const {
    // Also null when the owning element is not a curve element.
    return dynamic_cast<CurveElem*>(getElement());
}

Owner<UserElemCurveData> UserElemCurveData::copy() const {
    return cloneObject(*this);
}

bool UserElemCurveData::isSameForSketch(const UserElemCurveData& other, const Sketch*) const {
    // Differing values do not count here; a class whose values matter must override this.
    return getRuntimeClass() == other.getRuntimeClass();
}

}  // namespace brelm
