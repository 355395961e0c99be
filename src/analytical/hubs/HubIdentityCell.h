// What kind of analytical node a hub is. The module that makes a hub hands it a cell of its own class derived from this
// one; the hub, its point and the hubs tracker ask the cell for the node's category and names, whether and where it
// must be hosted, which host is better, and whether it may move or be grouped.
#pragma once

#include "database/Cell.h"
#include "essentials/points/OwnedPointCell.h"
#include "geometry/Trf.h"
#include "graphics/Pick.h"
#include "shared/Trabeon.h"

namespace trabeon {

/// Which of the categories of a node's graphics is asked for; 0 is the node's own.
enum class PointCatIdType { node = 0 };

class HubIdentityCell : public Cell {
public:
    static const PersistentClass<HubIdentityCell, Cell> kClass;

    /// An element holds one identity cell, whatever its class.
    const ARuntimeClass* getUniqueCellClassVirtual() const override { return &ARuntimeClass::of<HubIdentityCell>(); }

    ElementId getCategoryId(PointCatIdType type) const { return getCategoryId_(type); }
    AString getName() const { return getName_(); }
    AString getFamilyName() const { return getFamilyName_(); }
    bool isHosted() const { return isHosted_(); }
    bool needsHost() const { return needsHost_(); }
    /// Throws ArgumentNullException for a null pick.
    bool isValidHost(const Pick* candidate) const;
    /// Throws ArgumentNullException for a null element.
    bool isValidHost(const Element* candidate) const;
    /// True when `alternative` is the better host. Throws ArgumentNullException for a null pick and ArgumentException
    /// for one that is no valid host, the current pick first.
    bool isBetterHostCandidate(const Pick* current, const Pick* alternative) const;
    bool isVisible(ElementId viewId) const { return isVisible_(viewId); }
    /// Throws ArgumentNullException for a null list.
    void getAppearanceParents(Arr<Atom>* atoms) const;
    void onHostMoved() { onHostMoved_(); }
    /// Throws ArgumentNullException for a null list.
    void filterListedParams(Arr<ElementId>* paramIds) const;
    Owner<Trf> getTrf() const { return getTrf_(); }
    bool hostHasSurfaceCell() const { return hostHasSurfaceCell_(); }
    bool hostHasSlabConnected() const { return hostHasSlabConnected_(); }
    /// Whether the pick of the node's point may be deleted although some element connected to the node does not go
    /// along (`goesAlong` fails for it). Throws ArgumentNullException for a null document.
    bool canDeletePick(const Pick& pick, const PickPredicate& picked, const PickPredicate& goesAlong,
                       const ADocument* doc, AString* message, bool* flag) const;
    /// Throws ArgumentNullException for a null document, then for a null list.
    void createMoveControlsForPoint(ADocument* doc, ElementId pointId, bool flag, Arr<ElementId>* controlIds);
    bool canMoveHub(Owner<CanMoveHubData>* data = nullptr) const { return canMoveHub_(data); }
    bool getPreferedVector(bool flag, XYZ& vector) const { return getPreferedVector_(flag, vector); }
    bool allowEditForNonGroupMember(ElementId groupId) const { return allowEditForNonGroupMember_(groupId); }
    bool canPointBeGrouped() const { return canPointBeGrouped_(); }
    bool getPreferredMoveInWorkPlane() const { return getPreferredMoveInWorkPlane_(); }

    virtual ElementId getCategoryId_(PointCatIdType type) const = 0;
    virtual AString getName_() const = 0;
    virtual AString getFamilyName_() const = 0;
    /// Whether the node counts as hosted without an explicit host.
    virtual bool isHosted_() const { return false; }
    virtual bool needsHost_() const { return false; }
    virtual bool isValidHost_(const Pick* /*candidate*/) const { return false; }
    virtual bool isValidHost_(const Element* /*candidate*/) const { return false; }
    virtual bool isBetterHostCandidate_(const Pick* /*current*/, const Pick* /*alternative*/) const { return false; }
    virtual bool isVisible_(ElementId viewId) const = 0;
    virtual void getAppearanceParents_(Arr<Atom>* atoms) const = 0;
    virtual bool canDeletePick_(const Pick& pick, const PickPredicate& picked, const PickPredicate& goesAlong,
                                const ADocument* doc, AString* message, bool* flag) const = 0;
    /// After the hub's position has changed.
    virtual void onHostMoved_() {}
    virtual void filterListedParams_(Arr<ElementId>* /*paramIds*/) const {}
    virtual Owner<Trf> getTrf_() const = 0;
    virtual bool hostHasSurfaceCell_() const = 0;
    virtual bool hostHasSlabConnected_() const = 0;
    virtual void createMoveControlsForPoint_(ADocument* doc, ElementId pointId, bool flag,
                                             Arr<ElementId>* controlIds) = 0;
    /// Without data: whether the node's point may move on its own.
    virtual bool canMoveHub_(Owner<CanMoveHubData>* /*data*/) const { return true; }
    /// The direction in which the node's point prefers to be moved, when it has one.
    virtual bool getPreferedVector_(bool /*flag*/, XYZ& /*vector*/) const { return false; }
    virtual bool allowEditForNonGroupMember_(ElementId /*groupId*/) const { return false; }
    virtual bool canPointBeGrouped_() const { return true; }
    virtual bool getPreferredMoveInWorkPlane_() const { return false; }
};

}  // namespace trabeon
