// The events that a document raises. Observe them with a static `EventObserver`.
#pragma once

#include "database/Transaction.h"
#include "foundation/ElementId.h"
#include "foundation/Err.h"

namespace brelm {

/// Raised twice by a commit. On entering, the first regeneration is done; what observers touch is regenerated next.
/// On leaving, all is quiet and the transaction is still open. Leaving is raised also when the commit fails.
struct EndOfTransactionEnterLeave {
    ADocument& doc;
    bool entering;
    /// True at the commit of a whole transaction, which is the only one that regenerates.
    bool outermost = true;
    /// On leaving: `committed` if all went well so far, else `rolledBack`.
    TransactionStatus status = TransactionStatus::open;
    /// An observer sets it when it has left work for regeneration.
    bool needsRegen = false;
    /// An error fails the commit.
    Err error = Err::Ok;
};

/// Raised as a sub-transaction begins, before it opens. Whoever keeps changes apart from the document until the
/// transaction ends hands them to undo now, so that a rollback of the sub-transaction takes back only what changed in
/// it.
struct SubTransactionBeginning {
    ADocument& doc;
};

/// Raised after undo, redo and every rollback, when all is restored. Observers must not change the document.
struct DocumentRestored {
    ADocument& doc;
    const IdSet& restoredIds;
    const IdSet& removedIds;
};

/// The parts of some of the document's steel elements were read afresh; whoever draws them draws again.
struct DocumentSubelementsChanged {
    ADocument& doc;
};

/// Whoever keeps state of a document outside it drops that state now.
struct DocumentClosing {
    ADocument& doc;
};

}  // namespace brelm
