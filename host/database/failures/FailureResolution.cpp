/*
 * Carries out the ways out of an error: one changes the document so that the commit can go on, the
 * other ends the transaction.
 */
#include "database/failures/FailureResolution.h"

#include <algorithm>

#include "database/ADocument.h"

namespace brelm {

Err DeleteElements::execute(ADocument& doc) {
    doc.deleteElements(m_ids);
    return Err::Ok;
}

bool DeleteElements::isCallbackStillNecessary(const ADocument& doc) const {
    // False for an empty set as well.
    return std::ranges::any_of(m_ids, [&](ElementId id) { return doc.isElementValid(id); });
}

Err QuitSketchMode::execute(ADocument& doc) {
    doc.setEditedSketchId(kInvalidId);
    return Err::Cancelled;
}

}  // namespace brelm
