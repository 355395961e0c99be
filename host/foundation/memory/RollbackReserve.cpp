#include "foundation/memory/RollbackReserve.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace brelm {
namespace {

std::atomic<void*> g_reserve{nullptr};
/// The handler that was installed before the host's, which is asked when the reserve cannot help.
std::new_handler g_previousHandler = nullptr;
thread_local int t_rollbacksRunning = 0;

/// What operator new calls each time the system refuses it: it asks again once this returns.
void answerRefusedAllocation() {
    if (giveBackRollbackReserve()) {
        return;
    }
    if (g_previousHandler) {
        g_previousHandler();
        return;
    }
    throw std::bad_alloc();
}

/// The reserve is taken with the heap's own call, which asks no handler and is not an allocation of the program's.
const bool g_installed = [] {
    keepRollbackReserve();
    g_previousHandler = std::set_new_handler(answerRefusedAllocation);
    return true;
}();

}  // namespace

RollbackRunning::RollbackRunning() noexcept {
    ++t_rollbacksRunning;
}

RollbackRunning::~RollbackRunning() {
    if (--t_rollbacksRunning == 0) {
        keepRollbackReserve();
    }
}

bool giveBackRollbackReserve() noexcept {
    if (t_rollbacksRunning == 0) {
        return false;
    }
    void* reserve = g_reserve.exchange(nullptr, std::memory_order_acq_rel);
    std::free(reserve);
    return reserve != nullptr;
}

void keepRollbackReserve() noexcept {
    if (g_reserve.load(std::memory_order_acquire)) {
        return;
    }
    void* reserve = std::malloc(kRollbackReserveBytes);
    void* none = nullptr;
    if (reserve && !g_reserve.compare_exchange_strong(none, reserve, std::memory_order_acq_rel)) {
        std::free(reserve);
    }
}

bool hasRollbackReserve() noexcept {
    return g_installed && g_reserve.load(std::memory_order_acquire) != nullptr;
}

}  // namespace brelm
