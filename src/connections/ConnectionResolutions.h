// What the user can do about the errors of a steel connection, short of deleting it.
#pragma once

#include "database/failures/FailureResolution.h"
#include "shared/Trabeon.h"

namespace trabeon {

// Not yet available: steel connections, which are all that these resolutions act on.

class ChangeStructuralConnectionTypeToGeneric : public FailureResolution {
public:
    Err execute(ADocument&) override { return Err::Failed; }
};

class RemoveStructuralConnectionRefs : public FailureResolution {
public:
    Err execute(ADocument&) override { return Err::Failed; }
};

class StructuralConnectionElementUngroup : public FailureResolution {
public:
    Err execute(ADocument&) override { return Err::Failed; }
};

}  // namespace trabeon
