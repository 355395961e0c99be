#include "columns/ColumnExtension.h"

namespace trabeon {

// Not yet available: the structural data of columns

bool isColumnExtendedAtEnd(const FamilyInstance&, int /*end*/) {
    return false;
}

void setColumnExtendAtEnd(FamilyInstance&, int /*end*/, bool /*extend*/) {}

}  // namespace trabeon
