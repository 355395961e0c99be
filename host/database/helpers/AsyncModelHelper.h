// Elements drawn from a model that computes on its own time, such as the steel fabrication model, which may still be
// working on an element when the document is drawn. A class takes part in the host's handling of such models by
// having a helper of this kind; what the element then shows while its model works is temporary, and is drawn so.
#pragma once

#include "database/helpers/ElementHelper.h"

namespace brelm {

class AsyncModelHelper : public ElementHelper {
public:
    using ElementHelper::ElementHelper;

    /// The helper registered for the element's class, or null: then the element never waits for such a model.
    static Owner<AsyncModelHelper> createHelper(const Element& element);

    /// Whether this element is drawn from such a model. The base: yes, for every element of the class.
    virtual bool isASyncModel() const { return true; }
};

/// Whether what the element shows now is only temporary, because the model that draws it is still computing it.
bool isAwaitingAsyncModel(const Element& element);

}  // namespace brelm
