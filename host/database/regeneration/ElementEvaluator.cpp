/*
 * Hands surviving elements to the regenerator and empties the set before regenerating, so a failed
 * pass leaves none tracked.
 */
#include "database/regeneration/ElementEvaluator.h"

#include "database/regeneration/Regenerator.h"

namespace brelm {

Err ElementEvaluator::evaluate() {
    for (const ElementId id : m_tracked) {
        if (m_doc.getElement(id)) {
            m_doc.getRegenerator().runAllSteps(id);
        }
    }
    m_tracked.clear();
    return m_doc.regenerate();
}

}  // namespace brelm
