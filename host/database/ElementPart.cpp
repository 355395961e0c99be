#include "database/ElementPart.h"

#include "database/Element.h"
#include "foundation/Exceptions.h"

namespace brelm {

const PersistentClass<ElementPart, AObject> ElementPart::kClass{"ElementPart", Version{1}, {}};

const ARuntimeClass& ElementPart::findRuntimeClass() const {
    const ARuntimeClass& runtimeClass = AObject::getRuntimeClass();
    if (m_element) {
        m_runtimeClass = &runtimeClass;
    }
    return runtimeClass;
}

ElementId ElementPart::getElementId() const {
    return m_element ? m_element->getId() : kInvalidId;
}

ADocument& ElementPart::getDocument() const {
    if (!m_element) {
        throw InvalidOperationException("The object is not part of an element.");
    }
    return m_element->getDocument();
}

void ElementPart::preTouchElement() {
    if (m_element) {
        m_element->preTouchElement();
    }
}

void ElementPart::markAtomTouched(AtomKind kind, int index) const {
    if (m_element) {
        m_element->markAtomTouched(kind, index);
    }
}

void ElementPart::markAtomTouched(AtomKind kind, ElementId index) const {
    if (m_element) {
        m_element->markAtomTouched(kind, index);
    }
}

void ElementPart::markParameterTouched(ElementId paramId) const {
    if (m_element) {
        m_element->markParameterTouched(paramId);
    }
}

}  // namespace brelm
