/*
 * Works the document's `Selection` and the controls that it makes. `drag` and `typeInto` only
 * build an input for `click`, which finds the command's handler and runs it inside `edit`.
 * `dragInView` uses no control and moves the element itself.
 */
#include "app/Selecting.h"

#include <algorithm>

#include "essentials/controls/ModScope.h"
#include "essentials/controls/Selection.h"
#include "essentials/views/DBView.h"
#include "essentials/views/ViewDragging.h"
#include "foundation/Exceptions.h"

namespace trabeon {

void select(Project& project, const IdSet& ids) {
    Selection::of(project.document()).select(ids);
}

void clearSelection(Project& project) {
    Selection::of(project.document()).clear();
}

IdSet selection(Project& project) {
    return Selection::of(project.document()).getIds();
}

Arr<ElementId> controls(Project& project) {
    return Selection::of(project.document()).getControlIds();
}

Arr<ElementId> controls(Project& project, CoreId command) {
    Arr<ElementId> ids = controls(project);
    // A control with an empty command list is dropped whatever the command.
    std::erase_if(ids, [&](ElementId id) {
        return std::ranges::count(Selection::of(project.document()).getCommands(id), command) == 0;
    });
    return ids;
}

void click(Project& project, ElementId controlId, CoreId command, const ControlInput& input) {
    Element& control = project.document().require(controlId);
    const Arr<CoreId> offered = Selection::of(project.document()).getCommands(controlId);
    // With A and B offered, `None` picks A, B picks B, and C gives the end. An empty list gives
    // the end for `None` too, so the next line must test for it before dereferencing.
    const auto chosen = command == CoreId::None ? offered.begin() : std::ranges::find(offered, command);
    const ControlCommand* handler = chosen == offered.end() ? nullptr : ControlCommand::find(*chosen, control);
    if (!handler) {
        throw ArgumentException("controlId", "The active view shows no such control.");
    }
    // The handler is found before the transaction opens because its text names the undo step.
    project.edit(handler->getUndoText(), [&] { handler->run(control, input); });
}

void drag(Project& project, ElementId controlId, const XYZ& to) {
    // The input holds a point and then a text; a drag fills the first, typing the second.
    click(project, controlId, CoreId::None, {to, std::nullopt});
}

void typeInto(Project& project, ElementId controlId, const AString& text) {
    click(project, controlId, CoreId::None, {std::nullopt, text});
}

void dragInView(Project& project, ElementId viewId, ElementId elementId, const XYZ& from, const XYZ& to) {
    // The view is fetched outside `edit`, so a missing one throws before a transaction opens.
    const auto& view = project.get<DBView>(viewId);
    project.edit("Drag", [&] {
        const CommandModScope scope(project.document(), {elementId});
        dragPickInView(project.document(), Pick(elementId), view, from, to);
    });
}

}  // namespace trabeon
