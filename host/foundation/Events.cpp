#include "foundation/Events.h"
#include "foundation/Diagnostics.h"
#include "foundation/FaultInjection.h"

#include <typeindex>

namespace brelm {
namespace {

using ObserverList = Map<std::pair<AString, std::uint64_t>, const EventObserverBase*>;

ObserverList& observersOf(const std::type_info& eventType) {
    static Map<std::type_index, ObserverList> observers;
    return observers[eventType];
}

std::uint64_t nextObserverSerial() {
    static std::uint64_t serial = 0;
    return ++serial;
}

}  // namespace

EventObserverBase::EventObserverBase(const std::type_info& eventType, AString name, std::function<void(void*)> handler)
    : m_eventType(eventType), m_key(std::move(name), nextObserverSerial()), m_handler(std::move(handler)) {
    observersOf(m_eventType).emplace(m_key, this);
}

EventObserverBase::~EventObserverBase() {
    observersOf(m_eventType).erase(m_key);
}

void EventObserverBase::dispatch(const std::type_info& eventType, void* event) {
    const ObserverList& observers = observersOf(eventType);
    // A handler may add or remove observers, so the next one is looked up afresh.
    for (auto next = observers.begin(); next != observers.end();) {
        const auto key = next->first;
        faultPoint(FaultSite::eventObserver);
        next->second->m_handler(event);
        next = observers.upper_bound(key);
    }
}

void EventObserverBase::dispatchToAll(const std::type_info& eventType, void* event) noexcept {
    const ObserverList& observers = observersOf(eventType);
    for (auto next = observers.begin(); next != observers.end();) {
        const auto key = next->first;
        try {
            faultPoint(FaultSite::eventObserver);
            next->second->m_handler(event);
        } catch (...) {
            try {
                dbgWarn("The observer " + key.first + " failed to hear of an event that cannot be stopped.");
            } catch (...) {
                // Nothing is left to tell of it with.
            }
        }
        next = observers.upper_bound(key);
    }
}

}  // namespace brelm
