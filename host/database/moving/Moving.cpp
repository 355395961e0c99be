/*
 * Carries out moves, rotations, mirrorings, drags and pins, throwing ArgumentException for what an
 * element will not take. A selection is checked as a whole first. Then one SubTransaction spans
 * three passes: preparation, the motion itself, and the follow-up of each helper. The commit comes
 * last, so an exception on the way leaves the SubTransaction uncommitted. A drag takes the same
 * course for one element, after its displacement has been narrowed to what the helper and the view
 * permit.
 */
#include "database/moving/Moving.h"

#include <cmath>

#include "database/ADocument.h"
#include "database/Transaction.h"
#include "database/helpers/MoveHelper.h"
#include "database/helpers/NamingHelper.h"
#include "database/moving/TransformOne.h"
#include "foundation/Exceptions.h"
#include "graphics/Pick.h"

namespace brelm {

namespace {

[[noreturn]] void refuseMotion(const Element& element, const AString& reason) {
    throw ArgumentException("ids", element.getNamingHelper()->getDistinguishingText() + " " + reason);
}

void requireUnpinned(const Element& element) {
    if (element.isLocked()) {
        refuseMotion(element, "is pinned and cannot be moved.");
    }
}

}  // namespace

void requireRigidMotion(const Trf& trf) {
    // Conformal still admits uniform scaling: doubling every length keeps the angles, and only the
    // scale test, |2 - 1| > kEpsilon, refuses it. Finiteness needs its own test because a
    // comparison with NaN is false.
    if (!trf.isFinite() || !trf.isConformal() || std::abs(trf.getScale() - 1) > kEpsilon) {
        throw ArgumentException("trf", "Elements can only be moved, rotated or mirrored, and by finite amounts.");
    }
}

void requireMotionAllowed(const Element& element, const Trf& trf) {
    // The image of the vertical axis decides. Turning about it leaves (0,0,1), while mirroring in
    // a horizontal plane gives (0,0,-1), a difference of (0,0,-2), which the helper must allow.
    const bool staysUpright = vecIsNull(trf.basis[2] - kZAxis);
    if (!staysUpright && !element.getMoveHelper()->allowMirrorOrRotateZ()) {
        refuseMotion(element, "must stay upright.");
    }
    if (!element.getMoveHelper()->allowsMotion(trf)) {
        refuseMotion(element, "may not be moved in this way.");
    }
}

Err transformOne(Element& element, TrfInfo info) {
    const Owner<MoveHelper> helper = element.getMoveHelper();
    // `genericTrfOneElem` asks `shouldSuppressGenTrf` itself, so only the translation branch asks
    // here. A suppressed motion gives Ok, which callers do not take for a refusal.
    if (info.type != MoveType::translation) {
        return helper->genericTrfOneElem(std::move(info));
    }
    // A class may treat a translation apart from other motions, as a beam system does with its elevation.
    return helper->shouldSuppressGenTrf(info) ? Err::Ok : element.move(info.trf.origin);
}

void transformElements(ADocument& doc, const IdSet& ids, const Trf& trf) {
    requireRigidMotion(trf);
    for (const ElementId id : ids) {
        const Element& element = doc.require(id);
        requireUnpinned(element);
        requireMotionAllowed(element, trf);
    }

    SubTransaction motion(doc);
    for (const ElementId id : ids) {
        doc.require(id).preMoveUpdateIfNeeded(ids);
    }
    for (const ElementId id : ids) {
        Element& element = doc.require(id);
        // The predicate holds `ids` by reference, so it must not be kept beyond this call.
        TrfInfo info(trf, [&ids](ElementId other) { return ids.contains(other); });
        if (info.type == MoveType::translation) {
            // The type was settled from the full motion, so it stays a translation even if the
            // allowed direction leaves nothing of it.
            info.trf.origin = element.getMoveHelper()->getActualMoveDir(trf.origin);
        }
        if (transformOne(element, std::move(info)) != Err::Ok) {
            refuseMotion(element, "cannot be moved in this way.");
        }
        if (trf.hasReflection()) {
            // `info` has been moved from by now, hence a second TrfInfo. Children are told whether
            // or not they are selected themselves.
            const TrfInfo mirror(trf, [&ids](ElementId other) { return ids.contains(other); });
            for (const ElementId childId : doc.getChildren(id)) {
                doc.require(childId).getMoveHelper()->afterParentMirrored(id, mirror);
            }
        }
    }
    // A separate pass, so that each helper finds the whole selection already in its new place.
    for (const ElementId id : ids) {
        if (Element& element = doc.require(id); element.getMoveHelper()->afterMoveUpdate() != Err::Ok) {
            refuseMotion(element, "cannot be moved in this way.");
        }
    }
    motion.commit();
}

void moveElements(ADocument& doc, const IdSet& ids, const XYZ& delta) {
    transformElements(doc, ids, Trf::translation(delta));
}

void dragPick(ADocument& doc, const Pick& pick, const XYZ& delta, const DBView* view) {
    requireRigidMotion(Trf::translation(delta));
    Element& element = doc.require(pick.getElementId());
    requireUnpinned(element);
    const Owner<MoveHelper> helper = element.getMoveHelper();
    XYZ allowed = helper->getActualMoveDir(delta);
    if (const std::optional<XYZ> direction = view ? helper->getSpecialAllowedDir(*view) : std::nullopt) {
        // A direction wins over a plane. With (3,4,0) allowed and direction (2,0,0), the unit
        // vector is (1,0,0), the dot product 3 and the result (3,0,0).
        allowed = direction->unit() * allowed.dot(direction->unit());
    } else if (const std::optional<XYZ> normal = view ? helper->getSpecialAllowedPlaneNormal(*view) : std::nullopt) {
        // Takes away the part along the normal: (3,4,2) with normal (0,0,5) becomes (3,4,0).
        allowed -= normal->unit() * allowed.dot(normal->unit());
    }
    if (!helper->allowsMotion(Trf::translation(allowed))) {
        refuseMotion(element, "may not be moved in this way.");
    }

    SubTransaction motion(doc);
    element.preMoveUpdateIfNeeded({element.getId()});
    if (element.movePick(allowed, pick) != Err::Ok || helper->afterMoveUpdate() != Err::Ok) {
        refuseMotion(element, "cannot be moved in this way.");
    }
    motion.commit();
}

void setElementPinned(ADocument& doc, ElementId id, bool pinned) {
    Element& element = doc.require(id);
    // Only pinning is checked, so unpinning is open to every element.
    if (pinned && !element.getMoveHelper()->canBePositionallyLocked()) {
        refuseMotion(element, "cannot be pinned.");
    }
    if (element.isLocked() != pinned) {
        element.setLocked(pinned);
        element.notifyElementOnLock(pinned);
    }
}

}  // namespace brelm
