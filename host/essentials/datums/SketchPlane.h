// The plane that a sketch is drawn on or an instance is placed on. It is fixed, or follows what its `PlaneRef` names.
#pragma once

#include <optional>

#include "database/Element.h"
#include "geometry/surfaces/Plane.h"

namespace brelm {

class PlaneRef;

class SketchPlane : public Element {
public:
    static const PersistentClass<SketchPlane, Element> kClass;

    /// Adds a fixed plane.
    static SketchPlane& create(ADocument& doc, const Plane& plane);
    /// Adds a plane that follows the reference. Throws ArgumentException when that gives no plane.
    static SketchPlane& create(ADocument& doc, Owner<PlaneRef> ref);

    SketchPlane();
    SketchPlane(ADocument& doc, const Trf& frame, Owner<PlaneRef> ref);
    ~SketchPlane() override;

    /// Right-handed; its z axis is the normal.
    const Trf& getFrame() const { return m_frame; }
    Plane getPlane() const { return Plane::fromAxes(m_frame.origin, m_frame.basis[0], m_frame.basis[1]); }
    const XYZ& getOrigin() const { return m_frame.origin; }
    const XYZ& getZVector() const { return m_frame.basis[2]; }
    /// Where the reference puts the plane now, which it takes only at the next regeneration.
    Trf getFrameFromPlaneRef() const;
    XYZ getOriginFromPlaneRef() const { return getFrameFromPlaneRef().origin; }
    XYZ getNormFromPlaneRef() const { return getFrameFromPlaneRef().basis[2]; }

    /// Null for a fixed plane, whose element is -1.
    const PlaneRef* getPlaneRef() const { return m_ref.get(); }
    ElementId getRefElemId() const;
    const Element* getRefElem() const;
    void getPlaneRefParents(Arr<Atom>& parents) const;

    /// Changes when the plane moves.
    Atom atom() const;
    /// How the plane moved in the running pass, for a step that comes after `atom`; else the identity.
    Trf getAdjustingTrf() const;

    /// The sketch or in-place instance that the plane exists for, and goes with; -1 for one that many can share.
    ElementId getOwnerId() const { return m_ownerId; }
    void setOwnerId(ElementId ownerId);
    /// The plane that a new model element is to take for this one: a level's own plane for any that follows a level.
    /// Null for a plane that only one view has.
    const SketchPlane* chooseSketchPlaneForModelElement() const;

    /// The step of `atom`.
    void followPlaneRef();

    AString getName() const override;
    ElementId getCategoryId() const override;
    /// The level that it follows, or else that of the element that it follows.
    ElementId getAssocLevelId() const override;
    void getDetermRegenSteps(OwnerArr<RegenStep>& steps) const override;
    /// Only a fixed plane moves.
    Err transform(const Trf& trf, Arr<Atom>* atoms = nullptr) override;
    void resetUnstoredMembers() override;
    void addDeletionParents(DeletionParents& parents) const override;
    bool canBeDeleted() const override;
    bool retainAsParentInCutting() const override;

private:
    bool isPlaneOfLevel() const;

    Trf m_frame;
    Owner<PlaneRef> m_ref;
    ElementId m_ownerId;

    // Only of use until the pass is over, so neither saved nor undone.
    std::optional<Trf> m_frameBeforeMove;
    Trf m_lastMotion;
};

/// Adds a plane without an owner that lies where the given one does and follows what it follows.
SketchPlane& cloneSketchPlane(ADocument& doc, const SketchPlane& source);

bool isCurveInSketchPlane(const GCurve& curve, const SketchPlane& plane);

/// The shortest translation from one plane to the other. Nothing unless they are parallel.
std::optional<Trf> getTrfBetweenParallelPlanes(const Plane& from, const Plane& to);
std::optional<Trf> getTrfBetweenParallelSketchPlanes(const SketchPlane& from, const SketchPlane& to);

}  // namespace brelm
