/*
 * Lists the elements of one category as rows that are worked out anew on each call of getRows, so
 * no table has to be kept in step with the model. A schedule has no view type and stores only its
 * category beyond what the base view holds.
 */
#include "essentials/views/DBViewSchedule.h"

#include "database/ADocument.h"
#include "database/ElementType.h"
#include "database/Setter.h"
#include "database/helpers/SubelementHelper.h"
#include "database/regeneration/AtomKind.h"

namespace brelm {

const PersistentClass<DBViewSchedule, DBView> DBViewSchedule::kClass{
    "DBViewSchedule", {field("m_categoryId", &DBViewSchedule::m_categoryId)}};

DBViewSchedule& DBViewSchedule::create(ADocument& doc, const AString& name, ElementId categoryId) {
    auto schedule = std::make_unique<DBViewSchedule>(doc, categoryId);
    schedule->setName(name);
    return finishCreatingDBView(std::move(schedule));
}

DBViewSchedule::DBViewSchedule(ADocument& doc, ElementId categoryId)
    : DBView(doc, kInvalidId), m_categoryId(categoryId) {}

Arr<ScheduleRow> DBViewSchedule::getRows() const {
    const ADocument& doc = getDocument();
    Arr<ScheduleRow> rows;
    for (const ElementId id : doc.getIdsOfCategory(m_categoryId)) {
        const Element& element = doc.require(id);
        if (dynamic_cast<const ElementType*>(&element)) {
            continue;
        }
        const Owner<ScheduleHelper> schedule = ScheduleHelper::createHelper(element);
        // An element without a helper passes. One with a helper must also name this very category,
        // which can differ from the one it was found under.
        if (schedule && (!schedule->isSchedulable() || schedule->getScheduleCategoryId() != m_categoryId)) {
            continue;
        }
        // The row of the whole element, with key -1, comes before the tests on parts, so skipping
        // the parts never drops the element itself.
        rows.push_back({id});
        if (schedule && schedule->dontScheduleSubelements()) {
            continue;
        }
        // Parts that the host does not show as such have no rows.
        const Owner<SubelementHelper> parts = SubelementHelper::createHelper(element);
        if (!parts || parts->getHelperModeValue() == PartsDisplay::hidden) {
            continue;
        }
        // An element with parts 0 and 1 thus gives three rows, with the keys -1, 0 and 1.
        for (const int key : parts->getSubelements()) {
            rows.push_back({id, key});
        }
    }
    return rows;
}

void DBViewSchedule::setSchemaCategoryId(ElementId categoryId) {
    setField(*this, m_categoryId, categoryId, AtomKind::definition);
}

}  // namespace brelm
