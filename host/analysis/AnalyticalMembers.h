// Which elements have an analytical model, and the making of it. Before each regeneration pass every changed member is
// given the model that it should have, or loses the one that it should not.
#pragma once

#include "foundation/Containers.h"
#include "foundation/ElementId.h"

namespace brelm {

class ADocument;
class AnalyticalModel;
class Element;

/// Whether it is a structural beam, brace, column, foundation, wall or floor whose analytical model is enabled.
bool takesPartInAnalysis(const Element& member);

/// Adds, replaces or deletes the member's model as needed, and answers it. Null for a member that takes no part in the
/// analysis, or that has no structural data to name a model in. Not inside a pass.
AnalyticalModel* updateAnalyticalModel(Element& member);

/// Raised when a new model is in its document with its steps and its cell.
struct AnalyticalModelCreated {
    AnalyticalModel& model;
};

/// Raised while a document from before analytical models is upgraded, once all its members have theirs. Whoever names
/// members in the place of models converts the ids now, sharing the cache.
struct DocumentConvertedToAnalyticalModels {
    ADocument& doc;
    Map<ElementId, ElementId>& cache;
};

}  // namespace brelm
