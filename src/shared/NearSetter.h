// The setters of "database/Setter.h" for doubles, where a value that is `scalarAlmostEqual` to the field is no change.
#pragma once

#include "database/Setter.h"
#include "shared/ScalarCompare.h"

namespace trabeon {

template <class Holder, class... KindAndIndex>
bool setNearField(Holder& holder, double& field, double value, KindAndIndex... atom) {
    return !scalarAlmostEqual(field, value) && setField(holder, field, value, atom...);
}

template <class Holder>
bool setNearParameterField(Holder& holder, double& field, double value, ElementId paramId) {
    return !scalarAlmostEqual(field, value) && setParameterField(holder, field, value, paramId);
}

}  // namespace trabeon
