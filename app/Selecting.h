// Selecting elements, and working the controls that they then show in the active view (see `activateView`).
// Selecting is no undo step; a click is one.
#pragma once

#include "app/Project.h"
#include "essentials/controls/ViewControl.h"

namespace trabeon {

/// Makes the elements the selection, in place of what was selected. Throws ArgumentException for a missing element or
/// a control.
void select(Project& project, const IdSet& ids);
inline void select(Project& project, ElementId id) {
    select(project, IdSet{id});
}
void clearSelection(Project& project);
/// What is selected and still exists.
IdSet selection(Project& project);

/// All controls of the selection, shown or not, in the order of their making. Undo and redo give them new ids.
Arr<ElementId> controls(Project& project);
/// Those that show now and offer the command.
Arr<ElementId> controls(Project& project, CoreId command);
template <class Control>
Arr<const Control*> controlsOfClass(Project& project) {
    Arr<const Control*> found;
    for (const ElementId id : controls(project)) {
        if (const auto* control = project.document().get<Control>(id)) {
            found.push_back(control);
        }
    }
    return found;
}

/// Runs a command that the control shows, or its first. Throws ArgumentException for one that it does not show.
void click(Project& project, ElementId controlId, CoreId command = CoreId::None, const ControlInput& input = {});
/// Drags the control to the point, in feet, as one command. Throws as `click` does.
void drag(Project& project, ElementId controlId, const XYZ& to);
/// Drags an element with the cursor from one point of the view's plane to another. It moves in the plane that it
/// prefers, such as that of its sketch, so as to stay under the cursor; any other element moves parallel to the view.
/// Throws ArgumentException for a missing view or element.
void dragInView(Project& project, ElementId viewId, ElementId elementId, const XYZ& from, const XYZ& to);
/// Types the text into the control, such as the offset shown at a beam's end, as if the user did; lengths are read in
/// the document's units. Throws as `click` does.
void typeInto(Project& project, ElementId controlId, const AString& text);

}  // namespace trabeon
