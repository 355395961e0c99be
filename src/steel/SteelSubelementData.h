// What files keep of one part of a steel element: the material that the user gave it.
#pragma once

#include "foundation/PersistentClass.h"
#include "shared/Trabeon.h"

namespace trabeon {

struct SteelSubelementData {
    static const PersistentClass<SteelSubelementData> kClass;

    ElementId m_materialId;
};

}  // namespace trabeon
