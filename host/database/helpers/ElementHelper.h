// A helper adapts one of the host's generic activities (moving, pasting, naming, ...) to a class of elements. It holds
// nothing but its element and is made on request, so it costs an element no memory; a caller with a question or two
// borrows one made in room of its own (`LentHelper`). A class gets its own helper of a kind by one static object;
// derived classes inherit it:
//
//     const HelperFactory<MoveHelper, TrussElement, TrussElementMoveHelper> kTrussMoveHelper;
#pragma once

#include <cstddef>
#include <type_traits>
#include <typeinfo>

#include "database/Element.h"

namespace brelm {

class ElementHelper {
public:
    explicit ElementHelper(Element& element) : m_element(element) {}
    ElementHelper(const ElementHelper&) = delete;
    ElementHelper& operator=(const ElementHelper&) = delete;
    virtual ~ElementHelper() = default;

    /// A helper may ask for its element as the class for which it was registered.
    template <class T = Element>
    T& getElement() const {
        return static_cast<T&>(m_element);
    }

private:
    Element& m_element;
};

/// The room that a lent helper has in its borrower (`LentHelper`): enough for one that holds its element and a few
/// words more.
inline constexpr std::size_t kLentHelperBytes = 64;

/// The factories of helpers, by kind and element class.
class HelperRegistry {
public:
    using Factory = Owner<ElementHelper> (*)(Element&);
    /// Makes the helper in room of `kLentHelperBytes`, aligned for any object.
    using Placer = ElementHelper* (*)(Element&, void* room);

    /// Without a placer, a lent helper is made by the factory.
    static void add(const std::type_info& kind, const ARuntimeClass& elementClass, Factory factory,
                    Placer placer = nullptr);
    /// Made by the factory of the element's class or of its nearest base that has one; null if none has.
    static Owner<ElementHelper> create(const std::type_info& kind, const Element& element);

    struct Lent {
        ElementHelper* helper = nullptr;
        /// Whether it lies in the room given, rather than in a block of the heap that the borrower owns.
        bool isInRoom = false;
    };
    /// The same helper as `create` makes, made in the room given where its class has a placer.
    static Lent lend(const std::type_info& kind, const Element& element, void* room);
};

/// A static object of this registers `Helper` as the helper of kind `Kind` for `ElementClass` and the classes derived
/// from it.
template <class Kind, class ElementClass, class Helper>
struct HelperFactory {
    static_assert(std::is_base_of_v<Kind, Helper>);

    HelperFactory() {
        HelperRegistry::Placer placer = nullptr;
        if constexpr (sizeof(Helper) <= kLentHelperBytes && alignof(Helper) <= alignof(std::max_align_t)) {
            placer = [](Element& element, void* room) -> ElementHelper* {
                return ::new (room) Helper(static_cast<ElementClass&>(element));
            };
        }
        HelperRegistry::add(
            typeid(Kind), ARuntimeClass::of<ElementClass>(),
            [](Element& element) -> Owner<ElementHelper> {
                return std::make_unique<Helper>(static_cast<ElementClass&>(element));
            },
            placer);
    }
};

/// The helper of this kind that is registered for the element, or null.
template <class Kind>
Owner<Kind> createHelper(const Element& element) {
    return Owner<Kind>(static_cast<Kind*>(HelperRegistry::create(typeid(Kind), element).release()));
}

/// The helper of this kind that is registered for the element, or null, for as long as this lives: for a question or
/// two, where making it in a block of the heap only to drop it would cost more than the question. Made in room of its
/// own where it fits, and neither copied nor moved, as the helper may lie in it.
template <class Kind>
class LentHelper {
public:
    explicit LentHelper(const Element* element) {
        if (element) {
            const HelperRegistry::Lent lent = HelperRegistry::lend(typeid(Kind), *element, m_room);
            m_helper = static_cast<Kind*>(lent.helper);
            m_isInRoom = lent.isInRoom;
        }
    }
    LentHelper(const LentHelper&) = delete;
    LentHelper& operator=(const LentHelper&) = delete;
    ~LentHelper() {
        if (m_isInRoom) {
            m_helper->~Kind();
        } else {
            delete m_helper;
        }
    }

    explicit operator bool() const { return m_helper != nullptr; }
    Kind* get() const { return m_helper; }
    Kind* operator->() const { return m_helper; }
    Kind& operator*() const { return *m_helper; }

private:
    alignas(std::max_align_t) std::byte m_room[kLentHelperBytes];
    Kind* m_helper = nullptr;
    bool m_isInRoom = false;
};

/// As `createHelper`, but an element without a helper of its own gets the kind's base behaviour.
template <class Kind>
Owner<Kind> createHelperOrDefault(const Element& element) {
    Owner<Kind> helper = createHelper<Kind>(element);
    return helper ? std::move(helper) : std::make_unique<Kind>(const_cast<Element&>(element));
}

}  // namespace brelm
