/*
 * Creates connection types for member ends and changes their symbols, each in one named edit.
 * Neither command checks the symbol itself; whether it suits the kind of end is left to
 * StructuralConnectionType.
 */
#include "app/EndConnections.h"

#include "connections/StructuralConnectionType.h"

namespace trabeon {

ElementId addEndConnectionType(Project& project, StructuralConnectionApplyTo applyTo, const AString& name,
                               ElementId symbolId) {
    return project.edit("Add connection type", [&] {
        return StructuralConnectionType::create(project.document(), applyTo, name, symbolId).getId();
    });
}

void setEndConnectionSymbol(Project& project, ElementId typeId, ElementId symbolId) {
    project.edit("Set connection symbol",
                 [&] { project.document().require<StructuralConnectionType>(typeId).setFamilySymbolId(symbolId); });
}

}  // namespace trabeon
