/*
 * Keeps one table of view families, from which the default types are made and their family names
 * are read. A new section looks up its type by family and gets the first one that matches. A type
 * also refers to a template by id, and drops that reference when the template is deleted.
 */
#include "essentials/views/DBViewType.h"

#include "database/ADocument.h"
#include "database/Setter.h"
#include "database/deletion/DeletionArgs.h"
#include "database/ids/CategoryId.h"

namespace brelm {

const PersistentClass<DBViewType, ElementType> DBViewType::kClass{
    "DBViewType",
    {
        field("m_family", &DBViewType::m_family),
        field("m_defaultTemplateId", &DBViewType::m_defaultTemplateId),
    }};

namespace {

// A family left out here would get no default type and an empty family name, so a new ViewFamily
// value needs a row.
constexpr std::pair<ViewFamily, const char*> kViewFamilyNames[] = {
    {ViewFamily::FloorPlan, "Floor Plan"}, {ViewFamily::CeilingPlan, "Ceiling Plan"},
    {ViewFamily::Section, "Section"},      {ViewFamily::ThreeD, "3D View"},
    {ViewFamily::Sheet, "Sheet"},          {ViewFamily::ColumnSchedule, "Graphical Column Schedule"},
};

}  // namespace

ElementId DBViewType::getDefDBViewTypeId(const ADocument& doc, ViewFamily family) {
    for (const DBViewType* type : doc.getAll<DBViewType>()) {
        if (type->m_family == family) {
            return type->getId();
        }
    }
    return kInvalidId;
}

// Does not look for existing types, so a second call adds a second set; addDefaultType is the one
// that can be repeated.
void DBViewType::createDefaultTypes(ADocument& doc) {
    for (const auto& [family, name] : kViewFamilyNames) {
        doc.addElement(std::make_unique<DBViewType>(doc, family, name));
    }
}

void DBViewType::addDefaultType(ADocument& doc, ViewFamily family) {
    if (getDefDBViewTypeId(doc, family).isValid()) {
        return;
    }
    for (const auto& [kind, name] : kViewFamilyNames) {
        if (kind == family) {
            doc.addElement(std::make_unique<DBViewType>(doc, family, name));
        }
    }
}

DBViewType::DBViewType(ADocument& doc, ViewFamily family, const AString& name) : ElementType(doc), m_family(family) {
    setName(name);
}

void DBViewType::setDefaultTemplateId(ElementId templateId) {
    setField(*this, m_defaultTemplateId, templateId);
}

AString DBViewType::getFamilyName() const {
    for (const auto& [family, name] : kViewFamilyNames) {
        if (family == m_family) {
            return name;
        }
    }
    return {};
}

ElementId DBViewType::getCategoryId() const {
    return CategoryId::views;
}

// Pairs with updateForDeletion: the template is watched here and its id is cleared there, so the
// type does not keep the id of a deleted template.
void DBViewType::addDeletionParents(DeletionParents& parents) const {
    ElementType::addDeletionParents(parents);
    parents.addWatched(m_defaultTemplateId);
}

void DBViewType::updateForDeletion(UpdateForDeletionArgs& args) {
    if (args.isDeleted(m_defaultTemplateId)) {
        setDefaultTemplateId(kInvalidId);
    }
    ElementType::updateForDeletion(args);
}

bool DBViewType::isSimilarTypeImpl(const Element& other) const {
    const auto* type = dynamic_cast<const DBViewType*>(&other);
    return type && type->m_family == m_family;
}

}  // namespace brelm
