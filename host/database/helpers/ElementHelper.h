// A helper adapts one of the host's generic activities (moving, pasting, naming, ...) to a class of elements. It holds
// nothing but its element and is made on request, so it costs an element no memory. A class gets its own helper of a
// kind by one static object; derived classes inherit it:
//
//     const HelperFactory<MoveHelper, TrussElement, TrussElementMoveHelper> kTrussMoveHelper;
#pragma once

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

/// The factories of helpers, by kind and element class.
class HelperRegistry {
public:
    using Factory = Owner<ElementHelper> (*)(Element&);

    static void add(const std::type_info& kind, const ARuntimeClass& elementClass, Factory factory);
    /// Made by the factory of the element's class or of its nearest base that has one; null if none has.
    static Owner<ElementHelper> create(const std::type_info& kind, const Element& element);
};

/// A static object of this registers `Helper` as the helper of kind `Kind` for `ElementClass` and the classes derived
/// from it.
template <class Kind, class ElementClass, class Helper>
struct HelperFactory {
    static_assert(std::is_base_of_v<Kind, Helper>);

    HelperFactory() {
        HelperRegistry::add(typeid(Kind), ARuntimeClass::of<ElementClass>(),
                            [](Element& element) -> Owner<ElementHelper> {
                                return std::make_unique<Helper>(static_cast<ElementClass&>(element));
                            });
    }
};

/// The helper of this kind that is registered for the element, or null.
template <class Kind>
Owner<Kind> createHelper(const Element& element) {
    return Owner<Kind>(static_cast<Kind*>(HelperRegistry::create(typeid(Kind), element).release()));
}

/// As `createHelper`, but an element without a helper of its own gets the kind's base behaviour.
template <class Kind>
Owner<Kind> createHelperOrDefault(const Element& element) {
    Owner<Kind> helper = createHelper<Kind>(element);
    return helper ? std::move(helper) : std::make_unique<Kind>(const_cast<Element&>(element));
}

}  // namespace brelm
