// The elements that an operation asks to see brought up to date before it ends.
#pragma once

#include "database/ADocument.h"

namespace brelm {

/// An operation that changes elements the regeneration would not otherwise run again (a point moved onto another
/// element's face, a reference handed to a new element) tracks them here. `evaluate` runs every step of each tracked
/// element that still exists, then regenerates the document, and forgets them.
class ElementEvaluator {
public:
    explicit ElementEvaluator(ADocument& doc) : m_doc(doc) {}
    ElementEvaluator(const ElementEvaluator&) = delete;
    ElementEvaluator& operator=(const ElementEvaluator&) = delete;

    ADocument& getDocument() const { return m_doc; }
    /// The element as the operation has left it so far; null when it is missing or of another kind.
    template <class T = Element>
    T* get(ElementId id) const {
        return m_doc.get<T>(id);
    }

    void addElementToTrack(ElementId id) { m_tracked.insert(id); }
    bool isTracked(ElementId id) const { return m_tracked.contains(id); }
    const IdSet& getTrackedElements() const { return m_tracked; }

    Err evaluate();

private:
    ADocument& m_doc;
    IdSet m_tracked;
};

}  // namespace brelm
