// Events and their observers. An event is a struct with its arguments; an observer is registered while it lives:
//
//     const EventObserver<DocumentClosing> kDropSteelGeometry{"DropSteelGeometry", [](DocumentClosing& event) {...}};
//     raiseEvent(DocumentClosing{doc});
#pragma once

#include <cstdint>
#include <functional>
#include <type_traits>
#include <typeinfo>

#include "foundation/Containers.h"

namespace brelm {

/// An observer while it lives: its name, and a serial number that tells observers of one name apart.
using ObserverKey = std::pair<AString, std::uint64_t>;

class EventObserverBase {
public:
    EventObserverBase(const EventObserverBase&) = delete;
    EventObserverBase& operator=(const EventObserverBase&) = delete;

    const AString& name() const { return m_key.first; }

    static void dispatch(const std::type_info& eventType, void* event);
    /// Every observer is called; one that throws is reported and the rest are called all the same. Given `failed`,
    /// one that throws is noted there instead, and reported only when there is no room to note it.
    static void dispatchToAll(const std::type_info& eventType, void* event, Arr<ObserverKey>* failed) noexcept;
    /// Calls the one observer, if it still lives.
    static void dispatchTo(const std::type_info& eventType, const ObserverKey& observer, void* event);

    struct Cursor;

protected:
    EventObserverBase(const std::type_info& eventType, AString name, std::function<void(void*)> handler);
    ~EventObserverBase();

private:
    const std::type_info& m_eventType;
    ObserverKey m_key;
    std::function<void(void*)> m_handler;
};

/// Hears each event of type `Event` while it lives.
template <class Event>
class EventObserver : public EventObserverBase {
public:
    template <class Handler>
    EventObserver(AString name, Handler handler)
        : EventObserverBase(typeid(Event), std::move(name),
                            [handler](void* event) mutable { handler(*static_cast<Event*>(event)); }) {}
};

/// Calls the observers in the order of their names, which does not depend on how libraries were linked. They may
/// write answers into the event. An exception from one reaches the raiser, and the rest are not called.
template <class Event>
void raiseEvent(Event&& event) {
    EventObserverBase::dispatch(typeid(std::remove_reference_t<Event>), &event);
}

/// For an event that nothing may stop, such as one raised while its subject is destroyed: every observer hears of it,
/// and one that throws is reported without stopping the others or reaching the raiser.
template <class Event>
void raiseEventToAll(Event&& event) noexcept {
    EventObserverBase::dispatchToAll(typeid(std::remove_reference_t<Event>), &event, nullptr);
}

/// As `raiseEventToAll`, for a raiser that gives each observer that throws another go with `raiseEventAgain`: it is
/// noted in `failed`, and the raiser reports it if it fails again.
template <class Event>
void raiseEventToAll(Event&& event, Arr<ObserverKey>& failed) noexcept {
    EventObserverBase::dispatchToAll(typeid(std::remove_reference_t<Event>), &event, &failed);
}

/// Tells the one observer of the event, if it still lives. An exception from it reaches the raiser.
template <class Event>
void raiseEventAgain(const ObserverKey& observer, Event&& event) {
    EventObserverBase::dispatchTo(typeid(std::remove_reference_t<Event>), observer, &event);
}

/// Raised once, when the application and its modules are ready.
struct NativeApplicationInitializedEventArgs {};

}  // namespace brelm
