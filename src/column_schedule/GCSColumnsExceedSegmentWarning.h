// The warning that columns of a schedule reach beyond the band of levels that it shows. Warnings of this kind are the
// same when they name the same columns, whichever view found them.
#pragma once

#include "database/failures/PostedWarning.h"
#include "shared/Trabeon.h"

namespace trabeon {

class GCSColumnsExceedSegmentWarning : public PostedWarning {
public:
    static const PersistentClass<GCSColumnsExceedSegmentWarning, PostedWarning> kClass;

    /// Withdraws the warnings that name other columns than the view's, unless another view still finds those.
    static void withdrawOthers(ADocument& doc, ElementId viewId, const IdSet& columnIds);

    GCSColumnsExceedSegmentWarning() = default;
    GCSColumnsExceedSegmentWarning(ElementId viewId, IdSet columnIds)
        : m_dbViewId(viewId), m_columnIds(std::move(columnIds)) {}

    ElementId getViewId() const { return m_dbViewId; }
    const IdSet& getColumnIds() const { return m_columnIds; }

    WarningType getWarningType() const override { return WarningType::columnsExceedSegment; }
    /// Fewer columns first, then by the first id that differs.
    int internalCompare(const PostedWarning& other) const override;
    std::optional<FailureMessage> createBasicFailureMessage(ADocument& doc) const override;
    void addDeletionParents(IdSet& parents) const override;
    void elemsPosted(IdSet& ids) const override;
    bool isStillValid(const ADocument& doc) const override;

private:
    ElementId m_dbViewId;
    IdSet m_columnIds;
};

}  // namespace trabeon
