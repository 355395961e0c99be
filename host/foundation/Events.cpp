#include "foundation/Events.h"
#include "foundation/Diagnostics.h"
#include "foundation/FaultInjection.h"

#include <typeindex>

namespace brelm {
namespace {

using ObserverList = Map<ObserverKey, const EventObserverBase*>;

ObserverList& observersOf(const std::type_info& eventType) {
    static Map<std::type_index, ObserverList> observers;
    return observers[eventType];
}

std::uint64_t nextObserverSerial() {
    static std::uint64_t serial = 0;
    return ++serial;
}

}  // namespace

/// Where a dispatch of the observers stands. An observer that goes while it is being called moves the cursor on to the
/// one that follows it, so that the dispatch needs no copy of a key and allocates nothing.
struct EventObserverBase::Cursor {
    const ObserverList* observers;
    /// The observer being called, or the end once it has gone.
    ObserverList::const_iterator current;
    /// Once the current observer has gone, the one that now follows where it stood.
    ObserverList::const_iterator after;
    Cursor* outer;
};

namespace {

thread_local EventObserverBase::Cursor* t_innermostCursor = nullptr;

/// Calls each observer in turn with `call`. A handler may add or remove observers: the next one is the one that then
/// follows the current observer, or, where that went, the one that followed it.
template <class Call>
void forEachObserver(const ObserverList& observers, Call&& call) {
    EventObserverBase::Cursor cursor{&observers, observers.begin(), observers.end(), t_innermostCursor};
    t_innermostCursor = &cursor;
    struct Restore {
        EventObserverBase::Cursor& cursor;
        ~Restore() { t_innermostCursor = cursor.outer; }
    } restore{cursor};
    while (cursor.current != observers.end()) {
        call(*cursor.current->second);
        cursor.current = cursor.current == observers.end() ? cursor.after : std::next(cursor.current);
    }
}

}  // namespace

EventObserverBase::EventObserverBase(const std::type_info& eventType, AString name, std::function<void(void*)> handler)
    : m_eventType(eventType), m_key(std::move(name), nextObserverSerial()), m_handler(std::move(handler)) {
    observersOf(m_eventType).emplace(m_key, this);
}

EventObserverBase::~EventObserverBase() {
    ObserverList& observers = observersOf(m_eventType);
    const auto self = observers.find(m_key);
    if (self == observers.end()) {
        return;
    }
    for (Cursor* cursor = t_innermostCursor; cursor; cursor = cursor->outer) {
        if (cursor->observers != &observers) {
            continue;
        }
        const bool gone = cursor->current == observers.end();
        if (cursor->current == self || (gone && cursor->after == self)) {
            cursor->current = observers.end();
            cursor->after = std::next(self);
        }
    }
    observers.erase(self);
}

void EventObserverBase::dispatch(const std::type_info& eventType, void* event) {
    forEachObserver(observersOf(eventType), [event](const EventObserverBase& observer) {
        faultPoint(FaultSite::eventObserver);
        observer.m_handler(event);
    });
}

void EventObserverBase::dispatchToAll(const std::type_info& eventType, void* event, Arr<ObserverKey>* failed) noexcept {
    forEachObserver(observersOf(eventType), [event, failed](const EventObserverBase& observer) {
        try {
            faultPoint(FaultSite::eventObserver);
            observer.m_handler(event);
        } catch (...) {
            try {
                if (failed) {
                    failed->push_back(observer.m_key);
                    return;
                }
            } catch (...) {
                // It cannot be told again, and is reported as one that is not.
            }
            try {
                dbgWarn("The observer " + observer.name() + " failed to hear of an event that cannot be stopped.");
            } catch (...) {
                // Nothing is left to tell of it with.
            }
        }
    });
}

void EventObserverBase::dispatchTo(const std::type_info& eventType, const ObserverKey& observer, void* event) {
    const ObserverList& observers = observersOf(eventType);
    if (const auto found = observers.find(observer); found != observers.end()) {
        faultPoint(FaultSite::eventObserver);
        found->second->m_handler(event);
    }
}

}  // namespace brelm
