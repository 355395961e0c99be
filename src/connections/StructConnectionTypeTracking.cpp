/*
 * Keeps in the document's set just those ids that resolve to a connection type of member ends
 * outside the families closed to the user.
 */
#include "connections/StructConnectionTypeTracking.h"

#include "connections/StructuralConnectionType.h"
#include "database/ADocument.h"

namespace trabeon {

const PersistentClass<StructConnectionTypeTracking, ElemSetTracking> StructConnectionTypeTracking::kClass{
    "StructConnectionTypeTracking"};

bool StructConnectionTypeTracking::isInSet(ElementId id) const {
    const auto* type = getDocument().get<StructuralConnectionType>(id);
    return type && !type->isInUserInaccessibleFamily();
}

}  // namespace trabeon
