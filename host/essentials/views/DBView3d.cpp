/*
 * Builds a parallel view from a look direction and keeps an optional cut plane, which it stores as
 * a frame and hands back as a plane.
 */
#include "essentials/views/DBView3d.h"

#include "database/Setter.h"
#include "database/regeneration/Atom.h"
#include "essentials/views/DBViewType.h"

namespace brelm {

const PersistentClass<DBView3d, DBView> DBView3d::kClass{"DBView3d", {field("m_cutFrame", &DBView3d::m_cutFrame)}};

DBView3d& DBView3d::create(ADocument& doc, const AString& name, const XYZ& lookDirection) {
    auto view = std::make_unique<DBView3d>(doc, DBViewType::getDefDBViewTypeId(doc, ViewFamily::ThreeD));
    // A vertical look direction has no horizontal part to cross with Z, so X serves as right. The
    // default (-1, 1, -1) gives right (1, 1, 0) and up (-1, 1, 2).
    const XYZ right = vecIsNull2d(lookDirection) ? kXAxis : lookDirection.cross(kZAxis);
    view->setName(name);
    view->setViewFrame(kOrigin, right, right.cross(lookDirection));
    view->setViewDetailLevel(DetailLevel::Medium);
    return finishCreatingDBView(std::move(view));
}

void DBView3d::setCutPlane(const std::optional<Plane>& plane) {
    setField(*this, m_cutFrame, plane ? std::optional(plane->getVecs()) : std::nullopt, AtomKind::element);
}

std::optional<Plane> DBView3d::getCutPlane() const {
    return m_cutFrame ? std::optional(Plane(m_cutFrame->basis[2], m_cutFrame->origin)) : std::nullopt;
}

}  // namespace brelm
