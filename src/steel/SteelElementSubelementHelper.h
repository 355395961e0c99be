// The sub-element helper that the module's steel elements share: it asks the host's steel utilities, and deletes a
// part together with the elements that the steel model says go with it.
#pragma once

#include "essentials/steel/SteelSubelementUtils.h"

namespace trabeon {

using namespace brelm;

class SteelElementSubelementHelper : public SteelSubelementHelper {
public:
    using SteelSubelementHelper::SteelSubelementHelper;

    /// The elements that depend on the part go in any case, and then the answer is true even if the model kept the
    /// part.
    bool deleteSubelement(int key) override;
};

}  // namespace trabeon
