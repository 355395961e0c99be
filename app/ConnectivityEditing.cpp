#include "app/ConnectivityEditing.h"

#include <new>

#include "database/Transaction.h"
#include "foundation/Exceptions.h"
#include "foundation/memory/RollbackReserve.h"
#include "framing/connectivity/StructConnectivityEditModeMgr.h"

namespace trabeon {

namespace {

StructConnectivityEditModeMgr& requireMode(Project& project, bool on) {
    StructConnectivityEditModeMgr* record = StructConnectivityEditModeMgr::getForWrite(project.document());
    if (!record) {
        throw InvalidOperationException("The connectivity edit mode is not available.");
    }
    if (record->inConnectivityEditMode() != on) {
        throw InvalidOperationException(on ? "The connectivity edit mode is off."
                                           : "The connectivity edit mode is on.");
    }
    return *record;
}

/// Whether the mode was cancelled. The memory that ran out as it started may stop its cancel too.
bool cancels(ADocument& doc) {
    try {
        return !failed(StructConnectivityEditModeMgr::cancelEditing(doc));
    } catch (const std::bad_alloc&) {
        return false;
    }
}

}  // namespace

void startConnectivityEdit(Project& project, ElementId memberId, int end) {
    requireMode(project, false);
    ADocument& doc = project.document();
    try {
        if (failed(StructConnectivityEditModeMgr::startEditing(doc, memberId, end))) {
            throw InvalidOperationException("The connectivity edit mode cannot start there.");
        }
        // The lines are part of the start, and join its step: undo inside the mode leaves them as it leaves the start.
        project.edit("Show cardinal lines", [&] {
            const ExcludePretouchesFromUndoNecessityCheck partOfTheStart(doc);
            requireMode(project, true).createCardinalLines(doc);
        });
    } catch (...) {
        // A mode that failed to start, or to show its lines, does not stay open, and with it the group of its edits.
        if (const StructConnectivityEditModeMgr* record = StructConnectivityEditModeMgr::get(doc);
            record && record->isPersistentTransactionGroupOpen() && !cancels(doc)) {
            // The cancel could not commit its clean-up either. The lines went with the edit that failed, and taking
            // the group back ends the mode all the same. It is the start's rollback, with a failure already on its
            // way, and may spend the reserve.
            if (StructConnectivityEditModeMgr* found = StructConnectivityEditModeMgr::getForWrite(doc)) {
                const RollbackRunning takingTheStartBack;
                found->rollbackPersistentTransactionGroup();
            }
        }
        throw;
    }
}

void toggleConnectivityReference(Project& project) {
    project.edit("Toggle reference", [&] {
        StructConnectivityEditModeMgr& record = requireMode(project, true);
        if (!record.toggleActiveState()) {
            throw InvalidOperationException("No end is active.");
        }
        record.updateCardinalLines(project.document());
    });
}

void setConnectivityActiveEnd(Project& project, ElementId memberId, int end) {
    project.edit("Pick end", [&] {
        StructConnectivityEditModeMgr& record = requireMode(project, true);
        if (!StructConnectivityEditModeMgr::isElementAdjustableAtEnd(project.document(), memberId, end)) {
            throw InvalidOperationException("That end is joined to nothing, or cannot be moved off its line.");
        }
        if (record.setActiveElement(project.document(), memberId, end)) {
            record.updateCardinalLines(project.document());
        }
    });
}

// The cardinal lines go with the mode's other temporary elements in its clean-up, inside the transaction that finishes
// or cancels it: a failure anywhere in that transaction leaves the lines, the mode and its group as they were.

void finishConnectivityEdit(Project& project) {
    requireMode(project, true);
    if (failed(StructConnectivityEditModeMgr::onFinishConnectivityEditMode(project.document()))) {
        throw InvalidOperationException("The connectivity edit mode cannot finish.");
    }
}

void cancelConnectivityEdit(Project& project) {
    requireMode(project, true);
    if (failed(StructConnectivityEditModeMgr::cancelEditing(project.document()))) {
        throw InvalidOperationException("The connectivity edit mode cannot be cancelled.");
    }
}

bool isInConnectivityEdit(const Project& project) {
    return StructConnectivityEditModeMgr::isInConnectivityEditMode(project.document());
}

}  // namespace trabeon
