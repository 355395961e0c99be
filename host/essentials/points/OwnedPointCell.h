// The cell of a point that belongs to another element, such as the point of an analytical node: the owner decides
// how the point is named, drawn and listed, whether it may move, be grouped or be deleted.
#pragma once

#include "database/Cell.h"
#include "geometry/Trf.h"
#include "graphics/GeomRef.h"

namespace brelm {

/// A motion of a point that belongs to another element, as its owner is asked about it before the point moves.
class CanMoveHubData {
public:
    explicit CanMoveHubData(const Trf& motion) : m_motion(motion) {}
    virtual ~CanMoveHubData() = default;

    /// What the point is about to undergo.
    const Trf& getMotion() const { return m_motion; }

private:
    Trf m_motion;
};

class OwnedPointCell : public Cell {
public:
    static const PersistentClass<OwnedPointCell, Cell> kClass;

    OwnedPointCell() = default;
    explicit OwnedPointCell(ElementId ownerId) : m_ownerId(ownerId) {}

    const ARuntimeClass* getUniqueCellClassVirtual() const override { return &ARuntimeClass::of<OwnedPointCell>(); }

    ElementId getOwnerId() const { return m_ownerId; }
    void setOwnerId(ElementId ownerId);

    /// The point is part of its owner and goes with it.
    void addDeletionParents(DeletionParents& parents) const override;

    /// -1 leaves the point's own.
    virtual ElementId getPointCategoryId_() const { return kInvalidId; }
    /// Empty leaves the point's own name.
    virtual AString getPointFamilyName_() const { return {}; }
    /// Whether the point shows in the view.
    virtual bool isPointVisible_(ElementId /*viewId*/) const { return true; }
    virtual void getAppearanceParentsForPoint_(Arr<Atom>* /*atoms*/) const {}
    virtual void filterListedPointParams_(Arr<ElementId>* /*paramIds*/) const {}
    /// Whether the user may delete the point as part of a selection; see `Element::canDeletePick`.
    virtual bool canDeletePointPick_(const Pick& /*pick*/, const PickPredicate& /*picked*/,
                                     const PickPredicate& /*goesAlong*/, const ADocument* /*doc*/, AString* /*message*/,
                                     bool* /*flag*/) const {
        return true;
    }
    /// True keeps the point where it is when it is asked to move.
    virtual bool shouldSuppressMove_() const { return false; }
    /// Whether the user may move the point as the data says; false refuses the move before anything changes.
    virtual bool canMoveHub_(Owner<CanMoveHubData>* /*data*/) const { return true; }
    /// Before the point moves, so that what moves with it is ready to change.
    virtual void preMoveUpdateForPoint_(ADocument& /*doc*/) {}
    /// Before the point moves: it may let go of what is not in the modification scope with it
    /// ("essentials/controls/ModScope.h").
    virtual void dropAttachmentData_() {}
    /// When the point is to be hosted on what the reference names: true when the owner has hosted it there itself.
    virtual bool isReferenceOKForSnap_(const GeomRef& /*reference*/) { return false; }
    /// Whether the point may go into a group.
    virtual bool canGroupPoint_() const { return true; }
    /// Whether the point takes part in the edit of a group that it is not a member of.
    virtual bool allowEditForNonGroupMember_(ElementId /*groupId*/) const { return false; }
    /// The one direction in which the user drags the point, when the owner has one.
    virtual bool getPreferedVector_(bool /*inView*/, XYZ& /*direction*/) const { return false; }
    /// True keeps a drag of the point in the plane of the view.
    virtual bool getPreferredMoveInWorkPlane_() const { return false; }
    /// Whether the selected point shows how far along its host it stands. Also written to the flag when one is given.
    virtual bool canShowHostingRelatedDBars_(bool* flag) const {
        if (flag) {
            *flag = true;
        }
        return true;
    }
    /// True keeps the point's planes as the owner shows them: the user cannot change when they show.
    virtual bool lockShowPlanes_() const { return false; }
    /// True draws the point only where it is in the model, without the mark that keeps its size on the screen.
    virtual bool disallowSpecialGraphicsPlacerNode_() const { return false; }
    /// True keeps the point out of the kinds of view that its owner is never drawn in; false lets it show in any.
    virtual bool shouldHandleRejectedViewRules_() const { return true; }

    /// Whether the owner decides itself if the point is valid in its document. Otherwise the point is valid while its
    /// owner is there.
    bool definesPointElemIsValidInDocument() const { return definesPointElemIsValidInDocumentProtectedVirtual_(); }
    /// The owner's answer for the point as it stands in its document.
    bool existingPointElemIsValidInDocument() const { return existingPointElemIsValidInDocumentProtectedVirtual_(); }

    // The point's appearance and parameters are the owner's to decide.

    void addAppearanceParents(Arr<Atom>& parents) const final { getAppearanceParentsForPoint_(&parents); }
    void filterParams(Arr<ElementId>& ids) const final { filterListedPointParams_(&ids); }

protected:
    virtual bool existingPointElemIsValidInDocumentProtectedVirtual_() const { return true; }
    virtual bool definesPointElemIsValidInDocumentProtectedVirtual_() const { return false; }

private:
    ElementId m_ownerId;
};

}  // namespace brelm
