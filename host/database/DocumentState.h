// Something that belongs to an open document but is neither saved nor undone: a selection, a cache, an index.
// `ADocument::getState` makes it on first request, and it goes when the document closes.
#pragma once

#include "foundation/ElementId.h"

namespace brelm {

class ADocument;

class DocumentState {
public:
    explicit DocumentState(ADocument& doc) : m_doc(doc) {}
    DocumentState(const DocumentState&) = delete;
    DocumentState& operator=(const DocumentState&) = delete;
    virtual ~DocumentState() = default;

    ADocument& getDocument() const { return m_doc; }

    /// The element was added, removed or restored, or is about to change. An index notes the id and reads the element
    /// when it is next asked; it must not read it from here. Elements older than the state are not reported.
    virtual void onElementChanged(ElementId /*id*/) {}
    /// A merge moved elements to other ids, or is taken back and moves them home: a state that keeps ids of them
    /// follows. An id that the map does not name stays.
    virtual void onElementsRenumbered(const Map<ElementId, ElementId>& /*newIds*/) {}

private:
    ADocument& m_doc;
};

}  // namespace brelm
