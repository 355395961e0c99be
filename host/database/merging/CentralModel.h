// The central model of a shared project, and the local copies in which its users work.
//
// Synchronising brings a local copy and its central up to date with each other. What the central changed since the
// copy last took it in comes over, unless the copy changed that element too and has it checked out
// (`CheckoutStatus::ownedByCurrentUser`): then the copy's version stays. A copy checks out only what it holds as the
// central has it, so that the version that stays was made from the central's and loses no other user's change. What
// another user has checked out stays as the central has it. Where the central's version wins over what the copy did
// to an element without having it checked out (a change or a deletion), the synchronisation warns of each such element
// (`WorksharingFailures`), so that the user knows what to do again: of each that a command changed itself, not of one
// that only regeneration changed here, as a node where the members of both users meet, which the merged copy works
// out again. A copy opened again since it last synchronised, or whose undo list was cleared since, no longer tells the
// two apart, and warns of each element that it changed. Elements that the copy added under ids that the central has
// meanwhile given to others get new ids, and nothing of them is lost. The result, regenerated, is then what the
// central holds.
//
// A copy may change an element that it has not checked out, also one that another user has: what the copy did then
// stays only if no other user's work on the element reaches the central first.
//
// The central records who has what checked out. A copy hands back all it had checked out when it synchronises, and
// learns then, and when it checks out, what the other users have. Undoing a check out takes it back from what the copy
// shows, not from the central, which goes on refusing the elements to the other users until the copy synchronises, and
// the copy's versions of them then stay; not so in a copy opened again from its file, which cannot tell from which
// versions of the central its own were made. One user at a time changes the central: another is refused meanwhile.
#pragma once

#include "database/failures/FailureMessage.h"
#include "database/files/ModelPath.h"
#include "foundation/ElementId.h"

namespace brelm {

class ADocument;

/// Shares the project, which is then its central's first version, and saves it there. Throws
/// InvalidOperationException inside a transaction or an edit mode, for a family, an empty path or a project that shares
/// a central already, and while another user holds the central; FileException when the file cannot be written.
void makeCentralModel(ADocument& doc, const ModelPath& centralPath);

/// A new document made from the central: a copy with an identity of its own, which knows its central. Throws
/// FileException for a file that cannot be read, and InvalidOperationException for one that is no central model.
Owner<ADocument> openLocalCopy(const ModelPath& centralPath);

/// Empty for a document that shares no central.
ModelPath getCentralPath(const ADocument& doc);
bool isLocalCopy(const ADocument& doc);

/// Takes the central's changes into the copy and saves the result as the central, and clears the copy's undo list.
/// Throws InvalidOperationException for a document that is no local copy, inside a transaction, a transaction group or
/// an edit mode, while another user changes the central, and with the messages when an error blocks the merge;
/// FileException when the central cannot be read or written. A synchronisation that throws leaves the copy and the
/// central as they were. Answers the warnings of the synchronisation, which the copy's failure log also holds as those
/// of its last transaction: among them one for each element whose change or deletion here by a command gave way to the
/// central's version.
Arr<FailureMessage> synchroniseWithCentral(ADocument& localCopy);
/// Checks the elements out to the copy, in the central and in the copy, as one undo step of the copy. Throws
/// InvalidOperationException, changing nothing, when another user has one of them checked out, when the central
/// changed or deleted one of them since the copy last synchronised (the copy must take that change in first), when
/// another user changes the central now, and as `synchroniseWithCentral` does; ArgumentException for an unknown id.
/// What the copy added itself is its own to check out. A check out that throws leaves the copy and the central as they
/// were.
void checkOutElements(ADocument& localCopy, const IdSet& ids);

}  // namespace brelm
