// The analytical cell of a wall: where its model lies in plan, at its top and at its base, and the leaders that those
// two edges follow. In plan a wall has no leader of its own, and follows that of its chain.
#pragma once

#include "analytical/cells/AnalyticalCell.h"

namespace brelm {
class Plane;
class VWall;
}  // namespace brelm

namespace trabeon {

class AnalyticalWallCell : public AnalyticalCell {
public:
    static const PersistentClass<AnalyticalWallCell, AnalyticalCell> kClass;

    AnalyticalWallCell() = default;
    /// For a wall or its model.
    explicit AnalyticalWallCell(Element* element) { initializeProjectionMapImpl(element, false); }

    /// The physical wall, or null.
    const VWall* getWall() const;

    // The setters answer whether the leader changed.
    ElementId getTopLeader() const { return m_topLeader; }
    bool setTopLeader(ElementId leaderId);
    ElementId getBottomLeader() const { return m_bottomLeader; }
    bool setBottomLeader(ElementId leaderId);

    AutofixRank getRank() const override { return kWallRank; }
    bool shouldUpgradeChainTagToChainRef() const override;
    bool isAutofixEnabled(bool xy) const override;
    AutodetectLeaders getElementsAutodetectingTo(AnalyticalDirection direction) const override;

    Err getAutodetectTarget(const AnalyticalHelper& helper, AnalyticalAutodetectTarget& target) const override;
    Err validateAutodetectTarget(const AnalyticalHelper& helper, AnalyticalAutodetectTarget& target) const override;
    Err processAutofixXY(Element& element, AnalyticalAutofixTracker& tracker) override;
    Err processAutofixZ(Element& element, AnalyticalAutofixTracker& tracker) override;

    /// A wall fixed by its projection leads before one that autodetects.
    int getChainLeaderRank(ElementId member) const override;
    bool ranksByProjection() const override { return true; }
    ElementId compareForChainLeader(const AnalyticalCell* other) const override;
    /// The first candidate that lies in this wall's plane.
    ElementId determineOtherElementInChain(const IdSet& candidates) const override;
    Err testForChainMembership(const AnalyticalAutofixTracker& tracker, const AnalyticalChain& chain, double tolerance,
                               const Outline* box, bool& isMember) const override;
    bool doAMPointsChainWithinTolerance(const AnalyticalAutodetectTarget& target) const override;

    /// `Err::NotMine` for a wall that takes no part in the analysis.
    Err getAnalyticalSurface(Owner<Surface>& surface) const override;
    /// The plane that the first two curves of the model which are not parallel span.
    Err getAnalyticalProjectionPlaneFromAnalyticalCurves(Owner<Plane>& plane) const;

    /// Takes over the projections that the wall has kept so far; with `reset`, the defaults in their place.
    void initializeProjectionMapImpl(Element* element, bool reset);
    void initializeProjectionMap(Element* element) override { initializeProjectionMapImpl(element, false); }
    void upgradeProjectionMapForProjectionParams() override;

    void addAutofixPropertyAtoms(Arr<Atom>& atoms) const override;
    void addLeaderPropertyAtoms(Arr<Atom>& atoms) const override;
    Err getAutofixXYProperties(IdSet& paramIds) const override;
    Err getAutofixZProperties(IdSet& paramIds) const override;
    Err getAutofixXYAtoms(Arr<Atom>& atoms) const override;
    Err getAutofixZAtoms(Arr<Atom>& atoms) const override;
    void getAutodetectParents(Arr<Atom>& parents) const override;
    void dumpAutofix(ADumpContext& dc) const override;

    ParameterValue getParameterValue(ElementId paramId) const override;
    /// Under the new scheme a projection can be chosen only where it applies.
    bool isParameterModifiable(ElementId paramId) const override;
    void addDeletionParents(DeletionParents& parents) const override;
    void updateForDeletion(UpdateForDeletionArgs& args) override;

protected:
    void markAnalyticalProjectionAtom(AnalyticalDirection direction) override;
    void markAlignmentMethodAtom(AnalyticalDirection direction) override;

private:
    bool autodetects(AnalyticalDirection direction) const;
    /// Stores the leaders in height that the pass chose and tells of an end that lost its leader. Ok when either
    /// changed, or when either is being updated in this cycle.
    Err storeLeadersZ(Element& element, ElementId newTop, ElementId newBottom);
    void addDatumAtom(AnalyticalDirection direction, Arr<Atom>& atoms) const;

    ElementId m_topLeader;
    ElementId m_bottomLeader;
};

}  // namespace trabeon
