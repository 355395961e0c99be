/*
 * Raises an event with an empty list and returns the categories that its handlers added.
 */
#include "essentials/views/ViewPreview.h"

#include "essentials/views/DBView.h"
#include "foundation/Events.h"

namespace brelm {

Arr<ElementId> prepareViewPreview(const DBView& view) {
    PreparePreviewEvent event{view.getDocument(), view, {}};
    raiseEvent(event);
    return event.categoriesToHide;
}

}  // namespace brelm
