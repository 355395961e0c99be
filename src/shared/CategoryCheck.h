// Structural data serves one category, so an instance cannot follow its family into another.
#pragma once

#include "database/ADocument.h"
#include "database/failures/FailureMessage.h"
#include "database/failures/HostFailures.h"
#include "shared/Trabeon.h"

namespace trabeon {

/// The error offers to delete the instance.
inline void postIfCategoryChanged(const Element& instance, ElementId categoryId) {
    if (instance.getCategoryId() != categoryId) {
        instance.getDocument().postFailure(
            FailureMessage{FamilyFailures::CannotChangeCategory, instance.getId()}.addDeleteResolution());
    }
}

}  // namespace trabeon
