// An object that an element owns and that changes as part of it: a cell, user data, a curve driver.
#pragma once

#include "foundation/ElementId.h"
#include "foundation/PersistentClass.h"

namespace brelm {

class ADocument;
class Element;
enum class AtomKind;

class ElementPart : public AObject {
public:
    static const PersistentClass<ElementPart, AObject> kClass;

    ElementPart() = default;
    // A copy may be of another class than its source, and finds its own.
    ElementPart(const ElementPart& other) : AObject(other), m_element(other.m_element) {}
    ElementPart& operator=(const ElementPart& other) {
        m_element = other.m_element;
        return *this;
    }

    /// The same as `AObject::getRuntimeClass`, which a part that an element owns keeps at hand for casts.
    const ARuntimeClass& getRuntimeClass() const { return m_runtimeClass ? *m_runtimeClass : findRuntimeClass(); }
    /// The class kept at hand, or null before it was first found.
    const ARuntimeClass* runtimeClassAtHand() const { return m_runtimeClass; }
    /// Null until an element owns the part.
    Element* getElement() const { return m_element; }
    ElementId getElementId() const;
    /// Throws InvalidOperationException unless the part's element has a document.
    ADocument& getDocument() const;

    /// The owner calls this when it takes the part and from `Element::bindParts`. A part that owns further parts
    /// overrides it to bind them too.
    virtual void bindTo(Element& element) { m_element = &element; }

    // These act on the element, and do nothing without one.
    void preTouchElement();
    void markAtomTouched(AtomKind kind, int index = -1) const;
    void markAtomTouched(AtomKind kind, ElementId index) const;
    void markParameterTouched(ElementId paramId) const;

private:
    const ARuntimeClass& findRuntimeClass() const;

    Element* m_element = nullptr;
    /// Kept from when an element owns the part, by which time its constructors have run.
    mutable const ARuntimeClass* m_runtimeClass = nullptr;
};

}  // namespace brelm
