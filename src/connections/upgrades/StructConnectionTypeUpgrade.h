// Turns the five kinds of end connection of old documents into connection types.
#pragma once

#include "foundation/PersistentClass.h"
#include "shared/Trabeon.h"

namespace trabeon {

enum class OldConnectionKind {
    MomentFilled = 1,
    MomentNotFilled = 2,
    ColumnWeld = 4,
    ColumnPlate = 5,
    ColumnWeldMoment = 6
};

class StructConnectionTypeUpgrade {
public:
    // These hand the symbol that an old record names for a kind to the upgrade of the document being read.
    // Not yet available: the connection types that take the symbols.
    static void setStructMgrConnectionSymbol(const ClassUpgradeContext&, OldConnectionKind, ElementId /*symbolId*/) {}
    static void addSettingsConnectionSymbol(const ClassUpgradeContext&, OldConnectionKind, ElementId /*symbolId*/) {}
};

}  // namespace trabeon
