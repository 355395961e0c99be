// The document's list of the connection types of member ends.
#pragma once

#include "database/records/ElemSetTracking.h"
#include "shared/Trabeon.h"

namespace trabeon {

class StructConnectionTypeTracking : public ElemSetTracking {
public:
    static const PersistentClass<StructConnectionTypeTracking, ElemSetTracking> kClass;
    static constexpr AppInfoType kInfoType = AppInfoType::structConnectionTypeTracking;

    AppInfoType getInfoType() const override { return kInfoType; }

protected:
    bool isInSet(ElementId id) const override;
};

}  // namespace trabeon
