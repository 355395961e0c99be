// What can go wrong with families and their instances.
#pragma once

#include "database/failures/HostFailures.h"

namespace brelm::FamilyFailures {

/// Message string: the name of the type.
extern const FailureDefinition CannotMakeType;
extern const FailureDefinition ColumnTooShort;
extern const FailureDefinition CannotMakeMember;
extern const FailureDefinition ColumnMissesTarget;
extern const FailureDefinition EndReferenceRemovedWarning;
extern const FailureDefinition EndReferenceRemovedError;

}  // namespace brelm::FamilyFailures
