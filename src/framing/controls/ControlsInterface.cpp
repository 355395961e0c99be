// The controls that the host makes for a selected beam, brace or slanted column.

#include "database/ADocument.h"
#include "essentials/views/GView.h"
#include "foundation/Diagnostics.h"
#include "framing/controls/FramingEndControls.h"
#include "framing/controls/StructFramingFlipControl.h"
#include "module/DLLAccess_TrabeonImpl.h"

namespace trabeon {

// A missing window is no error: the control is then made with a default id in place of the view's.
Owner<Element> DLLAccess_TrabeonImpl::createSlopedBeamOffsetControl(ADocument& doc, const GView* window,
                                                                    ElementId memberId, CoreId command) {
    return std::make_unique<SlopedBeamOffsetControl>(doc, memberId, command,
                                                     window ? window->getDBViewId() : ElementId{});
}

// The instance and the end are handed on as they come, so the caller answers for a valid end
// index.
Owner<Element> DLLAccess_TrabeonImpl::createStructEndControl(ADocument& doc, ElementId instanceId, int end) {
    return std::make_unique<StructEndControl>(doc, instanceId, end);
}

Owner<Element> DLLAccess_TrabeonImpl::createStructFramingFlipControl(ADocument& doc, ElementId memberId,
                                                                     double offset) {
    return std::make_unique<StructFramingFlipControl>(doc, memberId, offset);
}

// Takes the document as a pointer, unlike its neighbours, and so has to test it: without one it
// warns and returns null. The window may be missing, as for the offset control. The control comes
// from its own create function instead of a direct construction.
Owner<Element> DLLAccess_TrabeonImpl::createBeamJoinElevationControl(ADocument* doc, const GView* window,
                                                                     const Arr<EndInfo>& ends) {
    if (!doc) {
        dbgWarn("bad arguments");
        return nullptr;
    }
    return BeamJoinElevationControl::create(*doc, ends, window ? window->getDBViewId() : ElementId{});
}

}  // namespace trabeon
