// Work that waits until the user does nothing: the program calls `onIdle` when it has handled every command and waits
// for the next, and each watcher then gets each open document in turn. Add-ins publish there what they computed
// meanwhile.
#pragma once

#include "foundation/Containers.h"

namespace brelm {

class ADocument;

class IdleWatcher {
public:
    virtual ~IdleWatcher() = default;
    virtual void onIdle(ADocument& doc) = 0;
};

class IdleWatcherManager {
public:
    /// The application's one manager.
    static IdleWatcherManager& getInstance();

    /// A watcher added twice is kept once; it must be removed before it goes.
    void addWatcher(IdleWatcher& watcher);
    void removeWatcher(IdleWatcher& watcher);

    /// Idle work must wait while a document is being loaded or has a transaction or a transaction group open.
    bool isIdleBlocked() const;
    /// Gives each open document to each watcher, unless idle work must wait or the watchers are being called already.
    void onIdle();

private:
    Arr<IdleWatcher*> m_watchers;
    bool m_running = false;
};

}  // namespace brelm
