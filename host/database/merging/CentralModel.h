// The central model of a shared project, and the local copies in which its users work.
//
// Synchronising brings a local copy and its central up to date with each other. What the central changed since the
// copy last took it in comes over, unless the copy changed that element too and has it checked out
// (`CheckoutStatus::ownedByCurrentUser`): then the copy's version stays. Elements that the copy added under ids that
// the central has meanwhile given to others get new ids. The result, regenerated, is then what the central holds.
#pragma once

#include "database/files/ModelPath.h"

namespace brelm {

class ADocument;

/// Shares the project, which is then its central's first version, and saves it there. Throws
/// InvalidOperationException inside a transaction or an edit mode, and FileException when the file cannot be written.
void makeCentralModel(ADocument& doc, const ModelPath& centralPath);

/// A new document made from the central: a copy with an identity of its own, which knows its central. Throws
/// FileException for a file that cannot be read, and InvalidOperationException for one that is no central model.
Owner<ADocument> openLocalCopy(const ModelPath& centralPath);

/// Empty for a document that shares no central.
ModelPath getCentralPath(const ADocument& doc);
bool isLocalCopy(const ADocument& doc);

/// Takes the central's changes into the copy and saves the result as the central, and clears the copy's undo list.
/// Throws InvalidOperationException for a document that is no local copy, inside a transaction or in an edit mode, and
/// with the messages when an error blocks the merge; FileException when the central cannot be read or written. A
/// synchronisation that throws leaves the copy and the central as they were.
void synchroniseWithCentral(ADocument& localCopy);

}  // namespace brelm
