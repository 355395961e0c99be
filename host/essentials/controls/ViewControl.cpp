/*
 * Holds what all controls share: the base class, and the two registries through which static
 * objects elsewhere plug in. Providers turn a selected element into its controls, and commands say
 * what happens when one is used. A control's graphics carry a `CoreId`, and `find` matches that id
 * and the control to a command. Registration happens in constructors, so a provider or command
 * takes effect just by being defined.
 */
#include "essentials/controls/ViewControl.h"

#include <map>

#include "database/deletion/DeletionArgs.h"
#include "database/ids/CategoryId.h"
#include "database/regeneration/Atom.h"
#include "foundation/Exceptions.h"

namespace brelm {

const PersistentClass<ViewControl, Element> ViewControl::kClass{"ViewControl",
                                                                {
                                                                    field("m_targetId", &ViewControl::m_targetId),
                                                                    field("m_viewId", &ViewControl::m_viewId),
                                                                }};

namespace {

// A static inside a function is built on first use. Providers in other source files register
// during static initialization, whose order across files is not fixed, so a plain global might not
// exist yet.
Map<AString, ControlProvider::Function>& controlProviders() {
    static Map<AString, ControlProvider::Function> providers;
    return providers;
}

// A multimap, because several classes of control use one id, such as `DragEnd`, each with its own
// command.
std::multimap<CoreId, const ControlCommand*>& controlCommands() {
    static std::multimap<CoreId, const ControlCommand*> commands;
    return commands;
}

}  // namespace

ElementId ViewControl::getCategoryId() const {
    return CategoryId::viewControls;
}

// Naming the target as a parent makes the control regenerate after it.
void ViewControl::getParentsAtomic(Arr<Atom>& parents) const {
    parents.push_back(Atom::element(m_targetId));
}

void ViewControl::addDeletionParents(DeletionParents& parents) const {
    Element::addDeletionParents(parents);
    parents.addEssential(m_targetId);
    parents.addEssential(m_viewId);
}

ControlProvider::ControlProvider(const AString& name, Function function) {
    // Names must be unique: a second provider of the same name replaces the first.
    controlProviders()[name] = std::move(function);
}

OwnerArr<Element> ControlProvider::createControls(const Element& selected, const GView& view) {
    OwnerArr<Element> controls;
    for (const auto& [name, provide] : controlProviders()) {
        provide(selected, view, controls);
    }
    // A provider may leave null entries. They go here, since the selection dereferences each
    // control that it adds.
    std::erase(controls, nullptr);
    return controls;
}

const XYZ& ControlInput::requirePoint() const {
    // Infinite and NaN coordinates are refused like a missing point, before they can enter a move
    // offset.
    if (!point || !point->isFinite()) {
        throw ArgumentException("point", "This control must be dragged to a point.");
    }
    return *point;
}

const AString& ControlInput::requireText() const {
    if (!text) {
        throw ArgumentException("text", "This control must be given a text.");
    }
    return *text;
}

ControlCommand::ControlCommand(CoreId id, AString undoText, Function function, Test appliesTo)
    : m_undoText(std::move(undoText)), m_function(std::move(function)), m_appliesTo(std::move(appliesTo)) {
    // The registry keeps the address of the object, so a command must be static and cannot be
    // copied.
    controlCommands().emplace(id, this);
}

const ControlCommand* ControlCommand::find(CoreId id, const Element& control) {
    // One that names the control's kind comes before one that serves all, whichever was registered first.
    const ControlCommand* general = nullptr;
    // For a dimension's handle and `DragEnd`, the tests of the curve and tag commands fail and
    // that of `DimControl` passes, so its command is returned at once. A command without a test is
    // merely remembered until the loop ends; among several such, the last registered wins.
    for (auto [entry, end] = controlCommands().equal_range(id); entry != end; ++entry) {
        const ControlCommand* command = entry->second;
        if (!command->m_appliesTo) {
            general = command;
        } else if (command->m_appliesTo(control)) {
            return command;
        }
    }
    return general;
}

}  // namespace brelm
