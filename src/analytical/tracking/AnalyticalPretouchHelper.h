// Lets code that may or may not change an element pre-touch it right before the first change, and only then.
#pragma once

#include <utility>

#include "database/ADocument.h"
#include "shared/Trabeon.h"

namespace trabeon {

class AnalyticalPretouchHelper {
public:
    /// Without a document nothing is pre-touched.
    AnalyticalPretouchHelper(ADocument* doc, ElementId id) : m_doc(doc), m_id(id) {}
    /// A copy on its way to a document still has its source's id, and must not pre-touch that.
    explicit AnalyticalPretouchHelper(const Element& element)
        : AnalyticalPretouchHelper(element.isInDocument() ? &element.getDocument() : nullptr, element.getId()) {}

    void pretouch() {
        if (!std::exchange(m_done, true) && m_doc) {
            m_doc->preTouchElement(m_id);
        }
    }
    bool isDone() const { return m_done; }

private:
    ADocument* m_doc;
    ElementId m_id;
    bool m_done = false;
};

}  // namespace trabeon
