// The type of a view. Each belongs to a view family, and a new project has one of every family.
#pragma once

#include "database/ElementType.h"

namespace brelm {

enum class ViewFamily { FloorPlan = 1, CeilingPlan = 2, Section = 3, ThreeD = 4, Sheet = 7, ColumnSchedule = 119 };
enum class PlanViewDirection { Down = 0, Up = 1 };

class DBViewType : public ElementType {
public:
    static const PersistentClass<DBViewType, ElementType> kClass;

    /// The document's first type of the family, or -1.
    static ElementId getDefDBViewTypeId(const ADocument& doc, ViewFamily family);
    /// Adds a type of each family.
    static void createDefaultTypes(ADocument& doc);
    /// Adds the type of the family that a new project has, unless the document has one.
    static void addDefaultType(ADocument& doc, ViewFamily family);

    DBViewType() = default;
    DBViewType(ADocument& doc, ViewFamily family, const AString& name);

    ViewFamily getViewFamily() const { return m_family; }
    PlanViewDirection getPlanViewDirection() const {
        return m_family == ViewFamily::CeilingPlan ? PlanViewDirection::Up : PlanViewDirection::Down;
    }
    /// The template that new views of the type take, or -1.
    ElementId getDefaultTemplateId() const { return m_defaultTemplateId; }
    void setDefaultTemplateId(ElementId templateId);

    AString getFamilyName() const override;
    ElementId getCategoryId() const override;
    void addDeletionParents(DeletionParents& parents) const override;
    void updateForDeletion(UpdateForDeletionArgs& args) override;

protected:
    bool isSimilarTypeImpl(const Element& other) const override;

private:
    ViewFamily m_family = ViewFamily::FloorPlan;
    ElementId m_defaultTemplateId;
};

}  // namespace brelm
