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
    Element* m_element = nullptr;
};

}  // namespace brelm
