// Into which parts of a project an element may be put.
#pragma once

#include "database/failures/FailureDefinition.h"
#include "database/helpers/ElementHelper.h"

namespace brelm {

class PartitionHelper : public ElementHelper {
public:
    using ElementHelper::ElementHelper;

    /// True when the element must stay in the main model. `reason`, if given, may then receive the failure to post.
    virtual bool elementNeverInDesignOption(FailureDefinitionId* /*reason*/) const {
        return getElement().getUniqueElementKey().has_value();
    }
};

}  // namespace brelm
