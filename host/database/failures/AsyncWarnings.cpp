/*
 * Keeps the warnings as state attached to the document, in a map from element to its list.
 */
#include "database/failures/AsyncWarnings.h"

#include "database/ADocument.h"

namespace brelm {

AsyncWarnings& AsyncWarnings::init(const ADocument& doc) {
    return doc.getState<AsyncWarnings>();
}

AsyncWarnings* AsyncWarnings::get(const ADocument& doc) {
    return doc.findState<AsyncWarnings>();
}

bool AsyncWarnings::updateWarnings(const ADocument& doc, ElementId id, Arr<FailureMessage> warnings) {
    AsyncWarnings* all = get(doc);
    if (!all) {
        return false;
    }
    // An empty list is erased and not stored, so that `getElementsWithWarnings` can simply list
    // the keys.
    if (warnings.empty()) {
        all->m_warnings.erase(id);
    } else {
        all->m_warnings.insert_or_assign(id, std::move(warnings));
    }
    return true;
}

// The reference leads into the map, or to one shared empty list. Replacing or removing the
// element's warnings ends its use.
const Arr<FailureMessage>& AsyncWarnings::getWarnings(ElementId id) const {
    static const Arr<FailureMessage> none;
    const auto found = m_warnings.find(id);
    return found == m_warnings.end() ? none : found->second;
}

Arr<ElementId> AsyncWarnings::getElementsWithWarnings() const {
    Arr<ElementId> ids;
    for (const auto& [id, warnings] : m_warnings) {
        ids.push_back(id);
    }
    return ids;
}

}  // namespace brelm
