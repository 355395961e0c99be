// The document's list of steel connection types. Every type enters the document through it.
#pragma once

#include "database/records/ElemSetTracking.h"
#include "shared/Trabeon.h"

namespace trabeon {

class StructuralConnectionHandlerType;

class StructuralConnectionHandlerTypeTracking : public ElemSetTracking {
public:
    static const PersistentClass<StructuralConnectionHandlerTypeTracking, ElemSetTracking> kClass;
    static constexpr AppInfoType kInfoType = AppInfoType::connectionHandlerTypeTracking;

    /// Adds the type to the document; null, with the type destroyed, when it cannot be added. A detailed type needs
    /// the provider's description of its GUID.
    static StructuralConnectionHandlerType* addConnectionHandlerType(ADocument& doc,
                                                                     Owner<StructuralConnectionHandlerType> type);

    AppInfoType getInfoType() const override { return kInfoType; }

protected:
    bool isInSet(ElementId id) const override;
};

}  // namespace trabeon
