#include "essentials/views/DBViewSchedule.h"

#include "database/ADocument.h"
#include "database/Setter.h"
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

void DBViewSchedule::setSchemaCategoryId(ElementId categoryId) {
    setField(*this, m_categoryId, categoryId, AtomKind::definition);
}

}  // namespace brelm
