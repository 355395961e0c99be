// What the user has selected in a document, and the controls that it shows in the active view. Selecting needs no
// transaction and is no undo step.
#pragma once

#include "database/DocumentState.h"
#include "graphics/CoreId.h"

namespace brelm {

class Element;

class Selection : public DocumentState {
public:
    static Selection& of(ADocument& doc);

    using DocumentState::DocumentState;

    /// Without the elements that have been deleted since.
    IdSet getIds() const;
    bool contains(ElementId id) const { return m_ids.contains(id); }
    /// Replaces the selection, which the active view may widen or narrow. What cannot be picked on its own is left
    /// out: a schedule's table, and what takes no part in the edit mode that is on. Throws ArgumentException for an
    /// unknown id or a control.
    void select(const IdSet& ids);
    void clear() { select({}); }

    /// In the order of their making. They are made anew after undo and redo, and for another active view.
    const Arr<ElementId>& getControlIds();
    /// The commands that the control offers as it is drawn now; none while it is hidden.
    Arr<CoreId> getCommands(ElementId controlId) const;
    bool isControl(ElementId id) const;
    /// Has the controls made anew when they are next asked for.
    void invalidateControls() { m_controlsAreStale = true; }
    /// The selection and the view of the controls name the moved elements by their new ids. The controls, which are
    /// temporary elements, are renumbered with the document's elements.
    void onElementsRenumbered(const Map<ElementId, ElementId>& newIds) override;

private:
    void makeControls();
    void addControls(OwnerArr<Element> made);

    IdSet m_ids;
    Arr<ElementId> m_controlIds;
    ElementId m_viewOfControls;
    bool m_controlsAreStale = false;
};

}  // namespace brelm
