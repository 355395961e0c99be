// A schedule: a view that lists the elements of one category in a table.
#pragma once

#include "essentials/views/DBView.h"

namespace brelm {

/// What a schedule lists.
struct ScheduleSchema {
    ElementId categoryId;

    ElementId getCategoryId() const { return categoryId; }
};

class DBViewSchedule : public DBView {
public:
    static const PersistentClass<DBViewSchedule, DBView> kClass;

    /// Adds a schedule of the elements of the category.
    static DBViewSchedule& create(ADocument& doc, const AString& name, ElementId categoryId);

    DBViewSchedule() = default;
    DBViewSchedule(ADocument& doc, ElementId categoryId);

    ViewType getViewType() const override { return ViewType::Schedule; }
    ScheduleSchema getSchema() const { return {m_categoryId}; }
    /// For upgrades of old documents, whose categories were renumbered.
    void setSchemaCategoryId(ElementId categoryId);

private:
    ElementId m_categoryId;
};

}  // namespace brelm
