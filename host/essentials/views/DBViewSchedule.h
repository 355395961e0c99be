// A schedule: a view that lists the elements of one category in a table.
#pragma once

#include "essentials/views/DBView.h"

namespace brelm {

/// What a schedule lists.
struct ScheduleSchema {
    ElementId categoryId;

    ElementId getCategoryId() const { return categoryId; }
};

/// One row of a schedule: an element, or one of its parts.
struct ScheduleRow {
    ElementId elementId;
    /// -1 for the whole element.
    int key = -1;

    bool operator==(const ScheduleRow&) const = default;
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
    /// In the order of the ids, each element of its category that may be scheduled there, followed by the parts that
    /// the element shows, unless it keeps them out of schedules. An element's schedule helper decides; one without
    /// may be scheduled, and a type never is.
    Arr<ScheduleRow> getRows() const;
    /// For upgrades of old documents, whose categories were renumbered.
    void setSchemaCategoryId(ElementId categoryId);

private:
    ElementId m_categoryId;
};

}  // namespace brelm
