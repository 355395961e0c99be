#include "essentials/controls/Selection.h"

#include <algorithm>

#include "database/ADocument.h"
#include "database/events/DocumentEvents.h"
#include "database/modules/DLLAccess_Trabeon.h"
#include "database/records/EditModeMgr.h"
#include "essentials/controls/ViewControl.h"
#include "essentials/views/DBView.h"
#include "essentials/views/GView.h"
#include "foundation/Events.h"
#include "foundation/Exceptions.h"
#include "graphics/GMarker.h"
#include "graphics/GRep.h"

namespace brelm {

namespace {

// Undo runs no steps, so what the controls have worked out would be out of date.
const EventObserver<DocumentRestored> kRenewControls{
    "RenewControls", [](DocumentRestored& event) { Selection::of(event.doc).invalidateControls(); }};

}  // namespace

Selection& Selection::of(ADocument& doc) {
    return doc.getState<Selection>();
}

IdSet Selection::getIds() const {
    IdSet ids = m_ids;
    std::erase_if(ids, [this](ElementId id) { return !getDocument().isElementValid(id); });
    return ids;
}

void Selection::select(const IdSet& ids) {
    for (const ElementId id : ids) {
        if (isControl(getDocument().require(id).getId())) {
            throw ArgumentException("ids", "A control cannot be selected.");
        }
    }
    // What is picked is worked out aside, so that a selection that runs out of memory is left as it was.
    IdSet picked = ids;
    // A schedule's table is the frame that its view draws around the columns: it is not picked on its own.
    if (DLLAccess_Trabeon::isLoaded()) {
        std::erase_if(picked, [this](ElementId id) {
            return DLLAccess_Trabeon::getInstance().isGraphSchedColumnTable(getDocument().getElement(id));
        });
    }
    // What takes no part in an edit mode cannot be picked while it is on.
    if (const EditModeMgr* mode = EditModeMgr::getActive(getDocument())) {
        std::erase_if(picked, [&](ElementId id) {
            const Element* element = getDocument().getElement(id);
            return element && mode->isOutOfModeElement(*element);
        });
    }
    if (const DBView* view = getActiveView(getDocument())) {
        IdSet toSelect;
        IdSet toDeselect;
        view->expandGroupSimilar(ids, toSelect, toDeselect);
        picked.merge(toSelect);
        std::erase_if(picked, [&toDeselect](ElementId id) { return toDeselect.contains(id); });
    }
    m_ids.swap(picked);
    makeControls();
}

void Selection::onElementsRenumbered(const Map<ElementId, ElementId>& newIds) {
    const auto moved = [&](ElementId id) {
        const auto found = newIds.find(id);
        return found == newIds.end() ? id : found->second;
    };
    IdSet ids;
    for (const ElementId id : m_ids) {
        ids.insert(moved(id));
    }
    m_ids = std::move(ids);
    m_viewOfControls = moved(m_viewOfControls);
}

void Selection::makeControls() {
    // Until all are made, they are made anew when next asked for: where memory runs out on the way, those made so far
    // stay listed, to go with the others then.
    m_controlsAreStale = true;
    ADocument& doc = getDocument();
    doc.deleteElements({m_controlIds.begin(), m_controlIds.end()});
    m_controlIds.clear();
    m_viewOfControls = doc.getActiveViewId();
    if (const GView* window = GView::getActive(doc)) {
        for (const ElementId id : getIds()) {
            addControls(ControlProvider::createControls(doc.require(id), *window));
        }
    }
    m_controlsAreStale = false;
}

void Selection::addControls(OwnerArr<Element> made) {
    ADocument& doc = getDocument();
    // Room for the ids comes first: a control added is always listed, or it would stay with nothing to take it away.
    m_controlIds.reserve(m_controlIds.size() + made.size());
    for (Owner<Element>& each : made) {
        Element& control = doc.addTemporaryElement(std::move(each));
        m_controlIds.push_back(control.getId());
        // No regeneration follows a selection, so a new control is brought up to date here.
        if (control.isAtomic()) {
            control.regenAtomic();
        }
        control.finishOrGetParents(nullptr);
    }
}

const Arr<ElementId>& Selection::getControlIds() {
    if (m_controlsAreStale || m_viewOfControls != getDocument().getActiveViewId()) {
        makeControls();
    }
    std::erase_if(m_controlIds, [this](ElementId id) { return !getDocument().isElementValid(id); });
    return m_controlIds;
}

Arr<CoreId> Selection::getCommands(ElementId controlId) const {
    const DBView* view = getActiveView(getDocument());
    const std::shared_ptr<const GRep> gRep = view ? view->getGRep(controlId) : nullptr;
    return gRep ? findControlCommands(*gRep) : Arr<CoreId>{};
}

bool Selection::isControl(ElementId id) const {
    return std::ranges::binary_search(m_controlIds, id);
}

}  // namespace brelm
