// The analytical cell of a floor: a plane that keeps to its projection or follows the leader of its slab chain in
// height. In plan the floor does not move as a whole; each edge of its sketch follows leaders of its own.
#pragma once

#include "analytical/cells/AnalyticalCell.h"
#include "building/AnalyzesAsType.h"

namespace brelm {
class Floor;
}

namespace trabeon {

class AnalyticalFloorCell : public AnalyticalCell {
public:
    static const PersistentClass<AnalyticalFloorCell, AnalyticalCell> kClass;

    AnalyticalFloorCell() = default;
    /// For a floor or its model.
    explicit AnalyticalFloorCell(Element* element);

    /// The physical floor, or null.
    const Floor* getFloor() const;

    AnalyzesAsType getAnalyzesAs() const { return m_analyzesAs; }
    void setAnalyzesAs(AnalyzesAsType value);
    void onAnalyzeAsChanged(AnalyzesAsType value) override { setAnalyzesAs(value); }

    // AnalyticalCell

    AutofixRank getRank() const override { return kFloorRank; }
    bool hasSketch() const override { return true; }
    bool isAutofixEnabled(bool xy) const override;
    bool shouldUpgradeChainTagToChainRef() const override;
    AutodetectLeaders getElementsAutodetectingTo(AnalyticalDirection direction) const override;

    void initializeProjectionMap(Element* element) override;
    void upgradeProjectionMapForProjectionParams() override;

    Err getAnalyticalSurface(Owner<Surface>& surface) const override;
    Err getAutodetectTarget(const AnalyticalHelper& helper, AnalyticalAutodetectTarget& target) const override;
    Err validateAutodetectTarget(const AnalyticalHelper& helper, AnalyticalAutodetectTarget& target) const override;
    Err processAutofixZ(Element& element, AnalyticalAutofixTracker& tracker) override;
    Err processAutofixSketch(AnalyticalAutofixTracker& tracker, const IdSet& candidates, IdSet& curves) const override;

    /// A floor fixed by its projection leads before one that autodetects.
    int getChainLeaderRank(ElementId member) const override;
    bool ranksByProjection() const override { return true; }
    ElementId compareForChainLeader(const AnalyticalCell* other) const override;
    ElementId determineOtherElementInChain(const IdSet& candidates) const override;
    Err testForChainMembership(const AnalyticalAutofixTracker& tracker, const AnalyticalChain& chain, double tolerance,
                               const Outline* box, bool& isMember) const override;
    bool doAMPointsChainWithinTolerance(const AnalyticalAutodetectTarget& target) const override;

    void addAutofixPropertyAtoms(Arr<Atom>& atoms) const override;
    void addLeaderPropertyAtoms(Arr<Atom>& atoms) const override;
    Err getAutofixZProperties(IdSet& paramIds) const override;
    Err getAutofixXYAtoms(Arr<Atom>& atoms) const override;
    Err getAutofixZAtoms(Arr<Atom>& atoms) const override;
    void getAutodetectParents(Arr<Atom>& parents) const override;
    void dumpAutofix(ADumpContext& dc) const override;

    // Cell

    void addDeletionParents(DeletionParents& parents) const override;
    void updateForDeletion(UpdateForDeletionArgs& args) override;
    ParameterValue getParameterValue(ElementId paramId) const override;
    Err setParameterValue(ElementId paramId, const ParameterValue& value) override;
    bool isParameterModifiable(ElementId paramId) const override;

protected:
    void markAnalyticalProjectionAtom(AnalyticalDirection direction) override;
    void markAlignmentMethodAtom(AnalyticalDirection direction) override;

private:
    /// Whether the member autodetects in height, by the scheme in use.
    bool autodetects() const;
    ElementId getProjectionParamId() const;
    /// The curve elements of the floor's sketch.
    Arr<ElementId> getSketchCurveIds() const;

    AnalyzesAsType m_analyzesAs = AnalyzesAsType::OneWaySlab;
};

}  // namespace trabeon
