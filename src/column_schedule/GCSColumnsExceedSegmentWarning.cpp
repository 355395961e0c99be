/*
 * Keeps the posted warnings about columns outside a schedule's levels in step with what the
 * schedules currently find. Identity rests on the column ids alone, while the stored view id
 * decides how long a warning lives. Withdrawal therefore has to look at the exceeding sets of the
 * other schedules before it clears anything.
 */
#include "column_schedule/GCSColumnsExceedSegmentWarning.h"

#include <algorithm>

#include "column_schedule/DBViewGraphSchedColumn.h"
#include "database/ADocument.h"
#include "database/failures/PostedWarnings.h"
#include "module/TrabeonFailures.h"

namespace trabeon {

const PersistentClass<GCSColumnsExceedSegmentWarning, PostedWarning> GCSColumnsExceedSegmentWarning::kClass{
    "GCSColumnsExceedSegmentWarning",
    Version{2},
    {
        field("m_dbViewId", &GCSColumnsExceedSegmentWarning::m_dbViewId),
        field("m_columnIds", &GCSColumnsExceedSegmentWarning::m_columnIds),
    }};

// A warning that names exactly `columnIds` is kept. With an empty set, every warning of this kind
// goes unless another schedule still has the same columns.
void GCSColumnsExceedSegmentWarning::withdrawOthers(ADocument& doc, ElementId viewId, const IdSet& columnIds) {
    auto* warnings = doc.getAppInfo<PostedWarnings>();
    if (!warnings) {
        return;
    }
    // Another view that finds the same columns shares the warning, and still needs it.
    const auto isSharedWithOtherView = [&](const IdSet& ids) {
        return std::ranges::any_of(doc.getAll<DBViewGraphSchedColumn>(), [&](const DBViewGraphSchedColumn* view) {
            return view->getId() != viewId && view->getExceedsSet() == ids;
        });
    };
    warnings->clear(WarningType::columnsExceedSegment, [&](const PostedWarning& warning) {
        const auto* exceeding = dynamic_cast<const GCSColumnsExceedSegmentWarning*>(&warning);
        return exceeding && exceeding->m_columnIds != columnIds && !isSharedWithOtherView(exceeding->m_columnIds);
    });
}

// Size decides first, so {7, 9} sorts before {3, 5, 8}. The cast is unchecked: `other` must be a
// warning of this class.
int GCSColumnsExceedSegmentWarning::internalCompare(const PostedWarning& other) const {
    const auto& that = static_cast<const GCSColumnsExceedSegmentWarning&>(other);
    if (m_columnIds.size() != that.m_columnIds.size()) {
        return m_columnIds.size() < that.m_columnIds.size() ? -1 : 1;
    }
    return compareValues(m_columnIds, that.m_columnIds);
}

std::optional<FailureMessage> GCSColumnsExceedSegmentWarning::createBasicFailureMessage(ADocument& /*doc*/) const {
    return FailureMessage(ScheduleViewFailures::ColumnsExceedSegment, m_columnIds);
}

void GCSColumnsExceedSegmentWarning::addDeletionParents(IdSet& parents) const {
    parents.insert(m_dbViewId);
    parents.insert(m_columnIds.begin(), m_columnIds.end());
}

// Unlike the deletion parents, this leaves out the view, so the warning is posted on the columns
// only.
void GCSColumnsExceedSegmentWarning::elemsPosted(IdSet& ids) const {
    ids.insert(m_columnIds.begin(), m_columnIds.end());
}

bool GCSColumnsExceedSegmentWarning::isStillValid(const ADocument& doc) const {
    return doc.get<DBViewGraphSchedColumn>(m_dbViewId) && PostedWarning::isStillValid(doc);
}

}  // namespace trabeon
