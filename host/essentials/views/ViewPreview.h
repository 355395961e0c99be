// A preview of a view, such as the picture of a view in a browser. Before drawing it the host asks the modules which
// categories the preview is better without.
#pragma once

#include "foundation/Containers.h"
#include "foundation/ElementId.h"

namespace brelm {

class ADocument;
class DBView;

struct PreparePreviewEvent {
    const ADocument& doc;
    const DBView& view;
    Arr<ElementId> categoriesToHide;

    void addCategoryToHide(ElementId categoryId) { categoriesToHide.push_back(categoryId); }
};

/// The categories that the view's preview leaves out, in the order in which the modules named them.
Arr<ElementId> prepareViewPreview(const DBView& view);

}  // namespace brelm
