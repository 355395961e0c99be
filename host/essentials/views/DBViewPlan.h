// A plan of one level. A floor plan looks down from its cut plane, and a ceiling plan up.
#pragma once

#include "essentials/views/DBView.h"

namespace brelm {

class Level;
enum class ViewFamily;

/// Heights above the plan's level, in feet.
struct ViewRange {
    double cut = 4;
    /// How far the plan sees: below the cut for a floor plan, above it for a ceiling plan.
    double depth = -4;
};

class DBViewPlan : public DBView {
public:
    static const PersistentClass<DBViewPlan, DBView> kClass;

    /// Adds a plan that is named after the level. Throws ArgumentException for a family that is not one of plans.
    static DBViewPlan& create(ADocument& doc, const Level& level, ViewFamily family);
    /// The level's first floor plan that is no template, or null.
    static const DBViewPlan* findPlanOfLevel(const ADocument& doc, ElementId levelId);

    DBViewPlan() = default;
    DBViewPlan(ADocument& doc, ElementId typeId, const Level& level);

    const Level& getLevel() const;
    /// The model's z of its level, in feet.
    double getLevelElevation() const;
    ViewRange getViewRange() const { return {m_cutOffset, m_depthOffset}; }
    /// Throws ArgumentException when the depth does not lie beyond the cut.
    void setViewRange(const ViewRange& range);

    ViewType getViewType() const override { return m_looksUp ? ViewType::CeilingPlan : ViewType::FloorPlan; }
    Trf getViewFrame() const override;
    std::optional<Plane> getCutPlane() const override;
    std::optional<Plane> getFarPlane() const override;
    ElementId getAssocLevelId() const override { return m_levelId; }
    void addDeletionParents(DeletionParents& parents) const override;

private:
    ElementId m_levelId;
    bool m_looksUp = false;
    double m_cutOffset = ViewRange{}.cut;
    double m_depthOffset = ViewRange{}.depth;
};

}  // namespace brelm
