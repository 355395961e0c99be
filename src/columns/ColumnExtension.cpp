/*
 * Forwards to the column's StructColumnUserData, which checks the end number itself; only the
 * absence of that data is handled here, by false when reading and by a warning when writing.
 */
#include "columns/ColumnExtension.h"

#include "columns/StructColumnUserData.h"
#include "families/instances/FamilyInstance.h"
#include "foundation/Diagnostics.h"

namespace trabeon {

bool isColumnExtendedAtEnd(const FamilyInstance& column, int end) {
    const auto* data = column.getUserData<StructColumnUserData>();
    return data && data->isExtendedAtEnd(end);
}

void setColumnExtendAtEnd(FamilyInstance& column, int end, bool extend) {
    if (auto* data = column.getUserData<StructColumnUserData>()) {
        data->setExtendAtEnd(end, extend);
    } else {
        dbgWarn("Bad arguments");
    }
}

}  // namespace trabeon
