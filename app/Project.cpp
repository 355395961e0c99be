/*
 * The commands that change elements hand a lambda to `edit`, which passes it to `run`, where the
 * transaction is opened and committed. Undo, redo and clearing go straight to the undo manager
 * instead, and saving and idle work open no transaction here. What went wrong in a commit is kept
 * in the document's failure log, which `run`, `editResolving` and `messages` share.
 */
#include "app/Project.h"

#include "app/CommandFailed.h"
#include "copy_monitor/CopyWatchModeMgr.h"
#include "database/Transaction.h"
#include "database/copying/Copying.h"
#include "database/deletion/Deletion.h"
#include "database/failures/FailureLog.h"
#include "database/files/DocumentFile.h"
#include "database/moving/Moving.h"
#include "database/parameters/ParamDef.h"
#include "database/parameters/ParamTable.h"
#include "database/services/IdleWatcherManager.h"
#include "database/transactions/UndoMgr.h"
#include "essentials/controls/ModScope.h"
#include "foundation/ScopeGuard.h"

namespace trabeon {

Project::Project(Owner<ADocument> document) : m_document(std::move(document)) {
    // The member is tested, not the parameter, which has been moved from by now. `document()`
    // dereferences the member without a test of its own.
    requireNonNull(m_document.get(), "document");
}

// An exception from `commands` skips the commit and leaves `part` or `transaction` to be destroyed
// uncommitted.
void Project::run(const AString& name, const std::function<void()>& commands) {
    // With a transaction already open, `name` goes unused: `copy` calls `paste` inside its own
    // `edit`, so the step is called "Copy" and not "Paste".
    if (document().getUndoMgr().inTransaction()) {
        SubTransaction part(document());
        commands();
        part.commit();
        return;
    }
    Transaction transaction(document(), name);
    commands();
    // A blocked commit is told by its status, so without this test the caller would take it for
    // success.
    if (transaction.commit() != TransactionStatus::committed) {
        throw CommandFailed(name + " failed: " + document().getFailureLog().describeErrors(), messages());
    }
}

void Project::editResolving(const AString& name, const std::function<void()>& commands) {
    FailureLog& log = document().getFailureLog();
    const FailureResolver previous = log.setResolver([](const FailureMessage&) { return true; });
    // The guard is set before `run`, so the earlier resolver comes back even when `run` throws.
    // The one that accepts every resolution is in force only until `run` returns.
    const ScopeGuard restore([&] { log.setResolver(previous); });
    run(name, commands);
}

Arr<FailureMessage> Project::messages() const {
    return document().getFailureLog().getMessages();
}

ParameterValue Project::parameter(ElementId id, ElementId paramId) const {
    return get(id).getParameterValue(paramId);
}

void Project::set(ElementId id, ElementId paramId, const ParameterValue& value) {
    edit("Set parameter", [&] { document().require(id).editParameter(paramId, value); });
}

void Project::setText(ElementId id, ElementId paramId, const AString& text) {
    edit("Set parameter", [&] { document().require(id).editParameterText(paramId, text); });
}

namespace {

const ParamDefFormatOptions& formatDefinition(const ADocument& doc, ElementId paramId) {
    // The cast gives null for a definition of another class and for a null one, so both end in the
    // exception.
    const auto* definition = dynamic_cast<const ParamDefFormatOptions*>(getParamDef(doc, paramId));
    if (!definition) {
        throw ArgumentException("paramId", "The parameter edits no number format.");
    }
    return *definition;
}

}  // namespace

const FormatOptions* Project::format(ElementId id, ElementId paramId) const {
    const ParamDefFormatOptions& definition = formatDefinition(document(), paramId);
    // Going through `get` makes a missing element throw before its format is looked up.
    return definition.getFormatOptions(document(), get(id).getId());
}

void Project::setFormat(ElementId id, ElementId paramId, const FormatOptions& format) {
    const ParamDefFormatOptions& definition = formatDefinition(document(), paramId);
    // Both checks come before `edit`, so a refused call opens no transaction.
    if (!definition.getFormatOptions(document(), get(id).getId())) {
        throw ArgumentException("id", "The element keeps no number format for this parameter.");
    }
    edit("Set number format", [&] { definition.setFormatOptions(document(), id, format); });
}

Arr<AString> Project::offeredTexts(const Arr<ElementId>& ids, ElementId paramId) const {
    const auto* def = dynamic_cast<const ParamDefString*>(getParamDef(document(), paramId));
    // A parameter that is not a text one gives an empty list, not an exception.
    return def ? def->getValueList(document(), ids) : Arr<AString>{};
}

void Project::changeType(ElementId id, ElementId typeId) {
    edit("Change type", [&] { document().require(id).changeTypeId(typeId); });
}

void Project::move(const IdSet& ids, const XYZ& delta) {
    edit("Move", [&] {
        // The scope must be made before the elements move, and it closes inside the transaction,
        // when the lambda ends.
        const CommandModScope scope(document(), ids);
        moveElements(document(), ids, delta);
    });
}

void Project::rotate(const IdSet& ids, const XYZ& center, double angle) {
    edit("Rotate", [&] {
        const CommandModScope scope(document(), ids);
        // With `center` (10, 0, 0) and a quarter turn, the point (11, 0, 0) goes to (10, 1, 0).
        transformElements(document(), ids, Trf::rotation(kZAxis, angle, center));
    });
}

void Project::mirror(const IdSet& ids, const XYZ& pointOnPlane, const XYZ& normal) {
    // A normal without length gives no direction to reflect along. For a plane through (5, 0, 0)
    // with normal (1, 0, 0), the point (7, 1, 0) goes to (3, 1, 0).
    if (normal.length() < kEpsilon) {
        throw ArgumentException("normal", "The normal of the mirror plane has no length.");
    }
    edit("Mirror", [&] {
        const CommandModScope scope(document(), ids);
        transformElements(document(), ids, Trf::mirror(pointOnPlane, normal));
    });
}

void Project::setPinned(ElementId id, bool pinned) {
    edit(pinned ? "Pin" : "Unpin", [&] { setElementPinned(document(), id, pinned); });
}

ElementId Project::copy(ElementId id, const XYZ& delta) {
    // The map also holds what was copied along, so the wanted copy is looked up by its original's
    // id.
    return copy(IdSet{id}, delta).at(id);
}

Map<ElementId, ElementId> Project::copy(const IdSet& ids, const XYZ& delta) {
    return edit("Copy", [&] { return paste(*this, ids, delta); });
}

Map<ElementId, ElementId> Project::paste(const Project& source, const IdSet& ids, const XYZ& delta) {
    // The transaction is this project's alone; `source` is only read, and may be this same
    // project, as in `copy`.
    return edit("Paste",
                [&] { return copyElements(source.document(), ids, document(), {.trf = Trf::translation(delta)}); });
}

IdSet Project::remove(const IdSet& ids) {
    return edit("Delete", [&] { return deleteSelection(document(), ids); });
}

bool Project::canUndo() const {
    return document().getUndoMgr().canUndo();
}

bool Project::canRedo() const {
    return document().getUndoMgr().canRedo();
}

void Project::undo() {
    // This is not wrapped in `edit`, since nothing can be undone inside a transaction.
    document().getUndoMgr().undo();
}

void Project::redo() {
    document().getUndoMgr().redo();
}

void Project::clearUndoHistory() {
    document().getUndoMgr().clear();
}

void Project::save(const std::filesystem::path& path) const {
    // Properties that are not null mean that copying from a link is under way. The test comes
    // first, so that nothing is written then.
    if (CopyWatchModeMgr::getCurrentCopyWatchProperties(document())) {
        throw InvalidOperationException("Finish or cancel copying from the link before saving.");
    }
    saveDocument(document(), path);
}

void Project::idle() {
    // The manager is shared and is given no document, so the call is not tied to this project.
    IdleWatcherManager::getInstance().onIdle();
}

}  // namespace trabeon
