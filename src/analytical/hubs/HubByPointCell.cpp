/*
 * Answers for a hub's place, movement and host by passing the question on to the reference point
 * whose id the cell holds. The point is looked up anew on each call, mostly through findPoint, so
 * nothing about it is cached here and a point that cannot be found shows up as null. Methods that
 * change the point first check it with findPoint and then fetch it through the non-const getter.
 * Host changes go to the point as well, while the atom methods name the point by its id alone and
 * need no lookup.
 */
#include "analytical/hubs/HubByPointCell.h"

#include "database/ADocument.h"
#include "database/Setter.h"
#include "database/deletion/DeletionArgs.h"
#include "database/helpers/MoveHelper.h"
#include "database/regeneration/Atom.h"
#include "essentials/points/PointElement.h"
#include "essentials/points/PointOnCurve.h"
#include "foundation/DebugModes.h"
#include "foundation/Diagnostics.h"
#include "geometry/curves/GLine.h"
#include "graphics/GRep.h"
#include "shared/ScalarCompare.h"

namespace trabeon {

const PersistentClass<HubByPointCell, HubHostingCell> HubByPointCell::kClass{
    "HubByPointCell", {field("m_pointId", &HubByPointCell::m_pointId)}};

void HubByPointCell::setPointId(ElementId pointId) {
    // Only the id is stored; whether it names a reference point shows at the next lookup.
    setField(*this, m_pointId, pointId);
}

const ReferencePoint* HubByPointCell::getReferencePointConst() const {
    // A cell that has no element gives null without asking for a document.
    return getElement() ? getDocument().get<ReferencePoint>(m_pointId) : nullptr;
}

ReferencePoint* HubByPointCell::getReferencePoint() {
    return getElement() ? getDocument().get<ReferencePoint>(m_pointId) : nullptr;
}

const ReferencePoint* HubByPointCell::findPoint() const {
    const ReferencePoint* point = getReferencePointConst();
    if (!point) {
        dbgWarn("NULL ReferencePoint pointer");
    }
    return point;
}

void HubByPointCell::move_(const XYZ& delta, Arr<Atom>* atoms) {
    if (findPoint()) {
        getReferencePoint()->move(delta, atoms);
    }
}

void HubByPointCell::movePick_(const XYZ& delta, const Pick& pick, Arr<Atom>* atoms) {
    if (findPoint()) {
        getReferencePoint()->movePick(delta, pick, atoms);
    }
}

void HubByPointCell::transform_(const Trf& trf, Arr<Atom>* atoms) {
    if (!findPoint()) {
        return;
    }
    ReferencePoint& point = *getReferencePoint();
    // The hub moves its point, also where the point would not move on its own.
    if (trf.isTranslation()) {
        // For a pure translation trf.origin is the offset itself: an origin of (0, 0, 3) moves the
        // point by 3 along z.
        point.moveWithOwner(trf.origin, atoms);
    } else {
        point.getMoveHelper()->transform(trf, atoms);
    }
}

bool HubByPointCell::hasOrigin_() const {
    return findPoint() != nullptr;
}

XYZ HubByPointCell::getOrigin_() const {
    const ReferencePoint* point = findPoint();
    // Without a point this is a default XYZ, which looks like a real position; hasOrigin_ tells
    // the two apart.
    return point ? point->getPosition() : XYZ{};
}

Owner<Trf> HubByPointCell::getTrf_() const {
    const ReferencePoint* point = findPoint();
    return point ? std::make_unique<Trf>(point->getTrf()) : nullptr;
}

/// A line of no length at the origin.
void HubByPointCell::updateGRep_(GRep& grep) const {
    const XYZ origin = getOrigin_();
    grep.add<GLine>(origin, origin);
}

bool HubByPointCell::isHosted_() const {
    const ReferencePoint* point = findPoint();
    return point && point->isHostDriven();
}

void HubByPointCell::setHost_(ADocument& /*doc*/, const Pick* host, Arr<Atom>* atoms) {
    // With a list, this only names the atom that getHostingAtoms_ also gives and changes nothing;
    // it comes before the lookup, so it works even when the point is missing.
    if (atoms) {
        atoms->push_back({AtomKind::pointHost, m_pointId});
        return;
    }
    if (!findPoint()) {
        return;
    }
    if (!host) {
        getReferencePoint()->setPointElementReference(nullptr);
        return;
    }
    const XYZ origin = getOrigin_();
    if (!DebugModes::EnableOldAnalyticalModel) {
        // A node on the end of a member is joined to it, not hosted on it.
        const std::optional<CurveSnap> snap = snapToPickedCurve(getDocument(), origin, *host);
        // A parameter near 0 or 1 leaves the present host as it was, while 0.5 goes on to
        // rehostPoint; so does a pick that gives no curve snap.
        if (snap && (scalarAlmostEqual(snap->normalizedParam, 0) || scalarAlmostEqual(snap->normalizedParam, 1))) {
            return;
        }
    }
    getReferencePoint()->rehostPoint(origin, *host);
}

/// The hub's origin must lie on the curve or face that the pick names.
bool HubByPointCell::isValidHost_(const Pick* host) const {
    if (!host || !findPoint()) {
        return false;
    }
    const XYZ origin = getOrigin_();
    return snapToPickedCurve(getDocument(), origin, *host) || snapToPickedFace(getDocument(), origin, *host);
}

void HubByPointCell::getPositionAtoms_(Arr<Atom>& atoms) const {
    atoms.push_back(PointElement::getPointAtom(m_pointId));
}

void HubByPointCell::getHostingAtoms_(Arr<Atom>& atoms) const {
    atoms.push_back({AtomKind::pointHost, m_pointId});
}

void HubByPointCell::getHostIds_(Arr<ElementId>& ids) const {
    const ReferencePoint* point = findPoint();
    const PointElementReference* reference = point ? point->getCell<PointElementReference>() : nullptr;
    if (reference && reference->isHostDriven()) {
        reference->getHosts(ids);
    }
}

void HubByPointCell::addDeletionParents(DeletionParents& parents) const {
    parents.addEssential(m_pointId);
}

}  // namespace trabeon
