// Memory kept back for rollbacks. A rollback is taken to succeed: it runs in a destructor, or after a failure that is
// already on its way to the caller, and has nobody to hand a failure of its own to, so an allocation that fails
// half-way through would leave the document neither as it was nor as the command left it. The host therefore keeps a
// block in reserve, and while a rollback runs on a thread, an allocation that the system refuses is answered by giving
// the block back and asking again. Outside a rollback, or once the block is spent, a refused allocation fails as it
// always does, through any handler that was installed before this one. The block is taken again, where the system has
// the room, when the rollback ends and when a transaction begins.
#pragma once

#include <cstddef>

namespace brelm {

/// Room for what a rollback of a large edit takes from the heap while it runs: the sets of the ids that it restores
/// and removes, what the records and observers that hear of it build, the element index's refresh, the temporary
/// elements and the dependency record. Rolling back a grid's move with no memory left takes 0.12 MB of it in a frame of
/// 6 bays and 8 storeys and 0.62 MB in one of 12 bays and 21 storeys, about in step with the members, so the largest
/// frame, ten times the members of the middle one, needs some 6 MB. The pages are never touched: the reserve holds
/// room of the system's and no memory of the program's.
constexpr std::size_t kRollbackReserveBytes = std::size_t{32} << 20;

/// While it lives, this thread runs a rollback, or other work that may not fail, such as a destructor's, which may
/// spend the reserve. May be nested; never fails.
class RollbackRunning {
public:
    RollbackRunning() noexcept;
    ~RollbackRunning();
    RollbackRunning(const RollbackRunning&) = delete;
    RollbackRunning& operator=(const RollbackRunning&) = delete;
};

/// While a rollback runs on this thread, gives the reserve back to the system, if it is there, and tells whether it
/// did, so that a refused allocation may be asked again. The host's operator new asks this before any new handler, so
/// that a handler that the embedding program installs later, and that does not call the host's, cannot leave a rollback
/// short. Allocates nothing.
bool giveBackRollbackReserve() noexcept;
/// Takes the reserve again if a rollback has spent it and the system now has the room; never fails.
void keepRollbackReserve() noexcept;
/// Whether the reserve is there to be spent.
bool hasRollbackReserve() noexcept;

}  // namespace brelm
