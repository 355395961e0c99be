// The warning that stands while an end of a slanted column cannot be cut.
#pragma once

#include "database/failures/PostedWarning.h"
#include "shared/Trabeon.h"

namespace trabeon {

// Holds an element id, not a pointer, so the column is looked up afresh and may be gone by then.
// The id comes first in the ordering, then the end: for one column, base (0) sorts before top (1).
class CantCutSCEndWarning : public PostedWarning {
public:
    static const PersistentClass<CantCutSCEndWarning, PostedWarning> kClass;

    CantCutSCEndWarning() = default;
    CantCutSCEndWarning(ElementId columnId, int end) : m_id(columnId), m_end(end) {}

    WarningType getWarningType() const override { return WarningType::endNotAdjusted; }
    int internalCompare(const PostedWarning& other) const override;
    std::optional<FailureMessage> createBasicFailureMessage(ADocument& doc) const override;
    void addDeletionParents(IdSet& parents) const override { parents.insert(m_id); }
    bool isStillValid(const ADocument& doc) const override;

private:
    ElementId m_id;
    int m_end = 0;
};

}  // namespace trabeon
