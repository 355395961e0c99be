// Into which parts of a project an element may be put.
#pragma once

#include "database/ElementType.h"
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

/// The partition helper of every element type. A shared project puts each type into a partition: the system
/// partition of a kind when `goesToSystemPartition` says so, otherwise the one that the type's
/// `getFamilyNameAndPartitionType` names.
class ElementTypePartitionHelper : public PartitionHelper {
public:
    using PartitionHelper::PartitionHelper;

    /// True when the type goes into the system partition of `type`, which then receives that kind. `options`, when
    /// given, may receive what a transfer of project standards is to do with the type. The base answers false.
    virtual bool goesToSystemPartition(PartitionType* /*type*/, TransferProjectStandardsOptions* /*options*/) const {
        return false;
    }
};

}  // namespace brelm
