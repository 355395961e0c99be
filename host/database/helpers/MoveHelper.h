// How an element is moved, rotated and mirrored. The base leaves it all to `Element::transform`.
#pragma once

#include "database/helpers/ElementHelper.h"
#include "geometry/Trf.h"

namespace brelm {

class ElemTrfRegenStep;

enum class MoveType { translation = 1, rotation = 2, mirror = 3, general = 4 };

/// A rigid motion or mirroring, with what else it applies to.
struct TrfInfo {
    /// Tells the type from the transform.
    explicit TrfInfo(const Trf& transform, IdPredicate alsoMoved = {});

    /// Whether another element undergoes the same motion.
    bool movesToo(ElementId id) const { return m_alsoMoved && m_alsoMoved(id); }
    /// The unit normal of the plane of a mirror.
    XYZ getMirrorNormal() const;

    Trf trf;
    MoveType type;

private:
    IdPredicate m_alsoMoved;
};

class MoveHelper : public ElementHelper {
public:
    using ElementHelper::ElementHelper;

    /// Transforms the element, unless `shouldSuppressGenTrf` holds. Given an atom list it only lists the atoms.
    Err genericTrfOneElem(TrfInfo info, Arr<Atom>* atoms = nullptr);
    Err transform(const Trf& trf, Arr<Atom>* atoms = nullptr) { return genericTrfOneElem(TrfInfo(trf), atoms); }

    /// Transforms the picked part through the element's transform step. `Err::NotMine` when there is none for the pick.
    Err transformByStep(const Pick* pick, const Trf& trf, Arr<Atom>* atoms);

    /// True when the element is to stay, because it will follow something that moves too. It may instead take out of
    /// the transform the part that it will follow anyway.
    virtual bool shouldSuppressGenTrf(TrfInfo& /*info*/) const { return false; }
    /// Called when the user's move has moved every element.
    virtual Err afterMoveUpdate() { return Err::Ok; }
    /// False refuses the user's motion of the element before anything moves.
    virtual bool allowsMotion(const Trf& /*trf*/) const { return true; }
    /// False when the element must stay upright: the user may then only turn it about Z, or mirror it in a vertical
    /// plane.
    virtual bool allowMirrorOrRotateZ() const { return true; }
    /// Takes out of the user's translation what the element cannot do.
    virtual XYZ getActualMoveDir(const XYZ& delta) const { return delta; }
    /// The one direction in which the view lets the element be dragged, if it is so bound.
    virtual std::optional<XYZ> getSpecialAllowedDir(const DBView&) const { return std::nullopt; }
    /// The normal of the one plane in which the view lets the element be dragged, unless it is bound to one
    /// direction.
    virtual std::optional<XYZ> getSpecialAllowedPlaneNormal(const DBView&) const { return std::nullopt; }
    /// The frame that follows the element's moves, in which annotations keep their place.
    virtual std::optional<Trf> getElementRefPointTrf() const { return std::nullopt; }
    /// True while the element is the mirror image of itself as placed, after an odd number of mirrorings. Nothing for
    /// an element that keeps no such state.
    virtual std::optional<bool> isMirrored() const { return std::nullopt; }
    /// Called on each element that depends on `parentId` once the user has mirrored that element, whether or not this
    /// one is mirrored with it (`TrfInfo::movesToo`).
    virtual void afterParentMirrored(ElementId /*parentId*/, const TrfInfo& /*mirror*/) {}
    /// Called on each element that depends on `hostId` once that element has followed a mirror of what holds it
    /// without being mirrored itself, as a member of a truss is laid out again along the mirrored truss: the frame
    /// along its curve has not taken the mirror.
    virtual void afterHostFollowedMirror(ElementId /*hostId*/, const Trf& /*mirror*/) {}

    virtual bool canBePositionallyLocked() const { return true; }

    // An element that answers both of these is moved by the step, whose atom then counts as changed. A null pick is
    // the whole element.
    virtual std::optional<Trf> getCurrentPosition(const Pick*) const { return std::nullopt; }
    virtual Owner<ElemTrfRegenStep> getElemTrfRegenStep(const Pick*) const;

protected:
    /// The base uses the element's transform step, or else `Element::transform`.
    virtual Err genericTrfImpl(const TrfInfo& info, Arr<Atom>* atoms);
};

}  // namespace brelm
