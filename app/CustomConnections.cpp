/*
 * Drives the custom connection edit mode through StructuralConnectionCustomEditModeMgr. Start,
 * finish and cancel pass straight to the manager and hand back its Err, with no `project.edit`
 * around them because they are transactions of their own. Adding and removing components do run
 * inside a `project.edit`, and need the mode to be on in this project's document.
 */
#include "app/CustomConnections.h"

#include "connections/StructuralConnectionHandler.h"
#include "foundation/Exceptions.h"
#include "steel/StructuralConnectionCustomEditModeMgr.h"

namespace trabeon {

namespace {

/// Asks the user through the command's question.
class ConfirmTypeChange : public StructCustomConnUIWrapperBase {
public:
    explicit ConfirmTypeChange(const std::function<bool(const AString&)>& confirm) : m_confirm(confirm) {}
    // An empty function counts as a yes, so a finish without `confirm` goes on. The test comes
    // first because calling an empty std::function throws.
    bool confirmTypeChange(const AString& typeName) override { return !m_confirm || m_confirm(typeName); }

private:
    // Only a reference is kept, so the function must outlive this object. It does in
    // `finishCustomConnection`, where the object is a local that ends before the caller's
    // argument.
    const std::function<bool(const AString&)>& m_confirm;
};

StructuralConnectionCustomEditModeMgr& activeMode(Project& project) {
    auto* mode =
        StructuralConnectionCustomEditModeMgr::getStructConnectionCustomEditModeMgrForWrite(&project.document());
    // Finding a manager is not enough: it must also be in the edit mode.
    if (!mode || !mode->inConnectionEditMode()) {
        throw InvalidOperationException("No custom connection is being edited.");
    }
    return *mode;
}

const StructuralConnectionHandler& editedConnection(Project& project,
                                                    const StructuralConnectionCustomEditModeMgr& mode) {
    return project.get<StructuralConnectionHandler>(mode.getEditedElemId());
}

}  // namespace

Err startCustomConnection(Project& project, const IdSet& elementIds, const AString& typeName) {
    return StructuralConnectionCustomEditModeMgr::startEditing(&project.document(), elementIds, typeName);
}

Err editCustomConnection(Project& project, ElementId connectionId) {
    return StructuralConnectionCustomEditModeMgr::startEditing(&project.document(), connectionId);
}

Err finishCustomConnection(Project& project, const std::function<bool(const AString&)>& confirm) {
    ConfirmTypeChange ui(confirm);
    return StructuralConnectionCustomEditModeMgr::endEditing(&project.document(), &ui);
}

Err cancelCustomConnection(Project& project) {
    return StructuralConnectionCustomEditModeMgr::cancelEditing(&project.document());
}

void addCustomConnectionComponents(Project& project, const Arr<InputMemberId>& members) {
    project.edit("Add to custom connection", [&] {
        StructuralConnectionCustomEditModeMgr& mode = activeMode(project);
        // Every member is checked before the single call that adds them, so a refusal of the third
        // of three leaves the first two unadded as well.
        for (const InputMemberId& member : members) {
            if (!mode.canAddComponentToCustomConnection(&editedConnection(project, mode), member, false)) {
                throw ArgumentException("members", "The custom connection cannot take this component.");
            }
        }
        mode.addComponentIds(members);
    });
}

void removeCustomConnectionComponents(Project& project, const Arr<InputMemberId>& members) {
    project.edit("Remove from custom connection", [&] {
        StructuralConnectionCustomEditModeMgr& mode = activeMode(project);
        // As for adding, one refused member means that none of the list is removed.
        for (const InputMemberId& member : members) {
            if (!mode.canRemoveComponentFromCustomConnection(&editedConnection(project, mode), member, false)) {
                throw ArgumentException("members", "This is no component that the custom connection can give up.");
            }
        }
        mode.removeComponentIds(members);
    });
}

}  // namespace trabeon
