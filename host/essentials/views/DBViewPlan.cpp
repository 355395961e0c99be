/*
 * Makes plans that take their heights from a level. The type's direction, read once in the
 * constructor, decides whether a plan looks up or down, and that choice turns the frame, the sign
 * of the depth and the normals of both planes. Only offsets are stored; elevations are added on
 * each query, so frame and planes follow the level when it moves.
 */
#include "essentials/views/DBViewPlan.h"

#include "database/ADocument.h"
#include "database/Setter.h"
#include "database/deletion/DeletionArgs.h"
#include "database/regeneration/Atom.h"
#include "essentials/datums/Level.h"
#include "essentials/views/DBViewType.h"
#include "foundation/Exceptions.h"

namespace brelm {

const PersistentClass<DBViewPlan, DBView> DBViewPlan::kClass{"DBViewPlan",
                                                             {
                                                                 field("m_levelId", &DBViewPlan::m_levelId),
                                                                 field("m_looksUp", &DBViewPlan::m_looksUp),
                                                                 field("m_cutOffset", &DBViewPlan::m_cutOffset),
                                                                 field("m_depthOffset", &DBViewPlan::m_depthOffset),
                                                             }};

namespace {

/// How high above its level a new ceiling plan sees.
constexpr double kCeilingPlanDepth = 16;

}  // namespace

DBViewPlan& DBViewPlan::create(ADocument& doc, const Level& level, ViewFamily family) {
    if (family != ViewFamily::FloorPlan && family != ViewFamily::CeilingPlan) {
        throw ArgumentException("family", "A plan is a floor plan or a ceiling plan.");
    }
    return finishCreatingDBView(std::make_unique<DBViewPlan>(doc, DBViewType::getDefDBViewTypeId(doc, family), level));
}

// Goes through the plans in the order of getAll and stops at the first match, so a level with
// several floor plans gives just one of them.
const DBViewPlan* DBViewPlan::findPlanOfLevel(const ADocument& doc, ElementId levelId) {
    for (const DBViewPlan* plan : doc.getAll<DBViewPlan>()) {
        if (plan->m_levelId == levelId && !plan->m_looksUp && !plan->isTemplate()) {
            return plan;
        }
    }
    return nullptr;
}

DBViewPlan::DBViewPlan(ADocument& doc, ElementId typeId, const Level& level)
    : DBView(doc, typeId),
      m_levelId(level.getId()),
      m_looksUp(doc.require<DBViewType>(typeId).getPlanViewDirection() == PlanViewDirection::Up) {
    // The name may be taken already, as by a second plan of the level; finishCreatingDBView makes
    // it unique when create adds the plan.
    setName(level.getText());
    if (m_looksUp) {
        // With right at -X and up at Y, right × up is -Z, which points down at a viewer who looks
        // up.
        setViewFrame(kOrigin, -kXAxis, kYAxis);
        // The default depth of -4 lies below the cut at 4, which is the wrong side for a plan that
        // looks up.
        m_depthOffset = kCeilingPlanDepth;
    }
}

const Level& DBViewPlan::getLevel() const {
    return getDocument().require<Level>(m_levelId);
}

double DBViewPlan::getLevelElevation() const {
    return getLevel().getElevation();
}

void DBViewPlan::setViewRange(const ViewRange& range) {
    // Measured along the look direction, so it must be positive both ways: 4 - (-4) = 8 for a new
    // floor plan, 16 - 4 = 12 for a new ceiling plan.
    const double depth = m_looksUp ? range.depth - range.cut : range.cut - range.depth;
    // NaN would pass the comparison with 0, so finiteness is tested first; this also refuses an
    // infinite cut or depth.
    if (!std::isfinite(depth) || depth <= 0) {
        throw ArgumentException("range", "The depth of a plan must lie beyond its cut plane.");
    }
    setField(*this, m_cutOffset, range.cut, AtomKind::element);
    setField(*this, m_depthOffset, range.depth, AtomKind::element);
}

Trf DBViewPlan::getViewFrame() const {
    Trf frame = DBView::getViewFrame();
    frame.origin.z = getLevelElevation();
    return frame;
}

std::optional<Plane> DBViewPlan::getCutPlane() const {
    // For a floor plan with default offsets on a level at 10, the cut lies at 14 facing down and
    // the far plane at 6 facing up, which keeps z from 6 to 14.
    return Plane(m_looksUp ? kZAxis : -kZAxis, {0, 0, getLevelElevation() + m_cutOffset});
}

std::optional<Plane> DBViewPlan::getFarPlane() const {
    return Plane(m_looksUp ? -kZAxis : kZAxis, {0, 0, getLevelElevation() + m_depthOffset});
}

void DBViewPlan::addDeletionParents(DeletionParents& parents) const {
    DBView::addDeletionParents(parents);
    parents.addEssential(m_levelId);
}

}  // namespace brelm
