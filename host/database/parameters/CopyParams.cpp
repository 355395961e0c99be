/*
 * Offers parameter values to an element through `setParameterValue` and ignores the result, so
 * that one refused value does not keep the rest from being copied.
 */
#include "database/parameters/CopyParams.h"

#include <algorithm>

#include "database/Element.h"
#include "database/parameters/ParamSet.h"

namespace brelm {

void copyParams(const ParamSet& from, Element& to) {
    for (const ElementId paramId : from.getParamIds()) {
        // Values that are absent are passed over, so what the target already holds there survives.
        if (const ParameterValue value = from.getParameterValue(paramId); value.hasValue())
            to.setParameterValue(paramId, value);
    }
}

namespace {

Arr<ElementId> paramsToCopy(const Element& element) {
    Arr<ElementId> ids = element.getParameterIds();
    element.listAdditionalParamsToCopy(ids);
    return ids;
}

}  // namespace

void copyParams(const Element& from, Element& to) {
    // The target's ids are listed once, before the loop, so parameters that it gains during the
    // copying are not considered.
    const Arr<ElementId> taken = paramsToCopy(to);
    for (const ElementId paramId : paramsToCopy(from)) {
        if (std::ranges::count(taken, paramId) == 0 || !to.isParameterModifiable(paramId))
            continue;
        // Setting an equal value is not always without effect: an offset detaches its member from the work plane.
        const ParameterValue value = from.getParameterValue(paramId);
        if (value.hasValue() && value != to.getParameterValue(paramId))
            to.setParameterValue(paramId, value);
    }
}

}  // namespace brelm
