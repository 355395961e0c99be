// How the structural data of a member keeps the id of its analytical model through deletions.
#pragma once

#include "database/ElementPart.h"
#include "database/Setter.h"
#include "database/deletion/DeletionArgs.h"
#include "database/regeneration/AtomKind.h"
#include "shared/Trabeon.h"

namespace trabeon {

inline void addAnalyticalModelParent(DeletionParents& parents, ElementId modelId) {
    parents.addEssential(modelId);
}

/// Lets go of a model that is being deleted, so that the member outlives it and is finished again.
inline void dropDeletedAnalyticalModel(ElementPart& data, ElementId& modelId, const UpdateForDeletionArgs& args) {
    if (modelId.isElement() && args.isDeleted(modelId)) {
        setField(data, modelId, kInvalidId, AtomKind::element);
    }
}

}  // namespace trabeon
