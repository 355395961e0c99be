/*
 * Hands idle time to registered watchers, one open document after another. The manager stores
 * plain pointers and owns no watcher. A pass works on copies of both lists but checks the live
 * ones before each call, so callbacks may change either.
 */
#include "database/services/IdleWatcherManager.h"

#include <algorithm>

#include "database/ADocument.h"
#include "database/transactions/UndoMgr.h"

namespace brelm {

IdleWatcherManager& IdleWatcherManager::getInstance() {
    static IdleWatcherManager manager;
    return manager;
}

void IdleWatcherManager::addWatcher(IdleWatcher& watcher) {
    if (std::ranges::find(m_watchers, &watcher) == m_watchers.end()) {
        m_watchers.push_back(&watcher);
    }
}

void IdleWatcherManager::removeWatcher(IdleWatcher& watcher) {
    std::erase(m_watchers, &watcher);
}

bool IdleWatcherManager::isIdleBlocked() const {
    // One busy document blocks the pass for all of them.
    return std::ranges::any_of(ADocument::getOpenDocuments(), [](const ADocument* doc) {
        return doc->isLoading() || doc->getUndoMgr().inTransaction() || doc->getUndoMgr().inGroup();
    });
}

void IdleWatcherManager::onIdle() {
    // Idle work that runs the program's loop again does not start another pass.
    if (m_running || isIdleBlocked()) {
        return;
    }
    // The destructor clears the flag on every way out, also when a watcher throws; otherwise no
    // later pass would start.
    struct Running {
        bool& flag;
        ~Running() { flag = false; }
    } running{m_running};
    m_running = true;
    // A watcher may add or remove watchers, and its work may open or close documents.
    const Arr<IdleWatcher*> watchers = m_watchers;
    const Arr<ADocument*> docs(ADocument::getOpenDocuments().begin(), ADocument::getOpenDocuments().end());
    for (IdleWatcher* watcher : watchers) {
        for (ADocument* doc : docs) {
            // The copied pointers are only compared here, not followed. If the first watcher
            // removes the second, the second is skipped; one added during the pass waits for the
            // next.
            if (std::ranges::find(m_watchers, watcher) != m_watchers.end() &&
                std::ranges::find(ADocument::getOpenDocuments(), doc) != ADocument::getOpenDocuments().end()) {
                watcher->onIdle(*doc);
            }
        }
    }
}

}  // namespace brelm
