// The analytical cell of a column: the walls whose corner or face its axis keeps to in plan, the floor or beam that its
// top and its base follow in height, and its place in a stack of columns.
#pragma once

#include "analytical/cells/AnalyticalCell.h"
#include "geometry/XYZ.h"

namespace brelm {
class FamilyInstance;
}

namespace trabeon {

class AnalyticalColumnCell : public AnalyticalCell {
public:
    static const PersistentClass<AnalyticalColumnCell, AnalyticalCell> kClass;

    AnalyticalColumnCell() = default;

    /// The physical column, or null.
    const FamilyInstance* getInstance() const;

    /// When there are any, they decide the target in plan and the chain's leader does not.
    const IdSet& getLeaders() const { return m_leaders; }
    bool setLeaders(const IdSet& leaders);
    ElementId getTopLeader() const { return m_topLeader; }
    /// Pre-touches and answers true whatever it held.
    bool setTopLeader(ElementId leaderId);
    ElementId getBottomLeader() const { return m_bottomLeader; }
    bool setBottomLeader(ElementId leaderId);
    bool getAutodetectXY() const { return isAutofixEnabled(true); }
    void setAutodetectXY(bool autodetect);
    /// Chooses the top and bottom leaders again, as an old document is brought up to date.
    bool upgradeVerticalLeadersForBeamAutodetect();

    // AnalyticalCell

    AutofixRank getRank() const override { return kColumnRank; }
    bool isValidSelectorAndDirection(AnalyticalElementSelector selector, AnalyticalDirection direction) const override;
    bool isAutofixEnabled(bool xy) const override;
    AutodetectLeaders getElementsAutodetectingTo(AnalyticalDirection direction) const override;

    Err getAnalyticalLine(std::optional<GLine>& line) const override;
    Err getAutodetectTarget(const AnalyticalHelper& helper, AnalyticalAutodetectTarget& target) const override;
    Err validateAutodetectTarget(const AnalyticalHelper&, AnalyticalAutodetectTarget&) const override {
        return Err::Ok;
    }
    Err processAutofixXY(Element& element, AnalyticalAutofixTracker& tracker) override;
    Err processAutofixZ(Element& element, AnalyticalAutofixTracker& tracker) override {
        return processAutofixZImpl(element, &tracker, true);
    }

    ElementId determineOtherElementInChain(const IdSet& candidates) const override;
    Err testForChainMembership(const AnalyticalAutofixTracker& tracker, const AnalyticalChain& chain, double tolerance,
                               const Outline* box, bool& isMember) const override;

    void addAutofixPropertyAtoms(Arr<Atom>& atoms) const override;
    void addLeaderPropertyAtoms(Arr<Atom>& atoms) const override;
    Err getAutofixXYProperties(IdSet& paramIds) const override;
    Err getAutofixZProperties(IdSet& paramIds) const override;
    Err getAutofixZAtoms(Arr<Atom>& atoms) const override;
    void getAutodetectParents(Arr<Atom>& parents) const override;
    void dumpAutofix(ADumpContext& dc) const override;

    // Cell

    void addDeletionParents(DeletionParents& parents) const override;
    void updateForDeletion(UpdateForDeletionArgs& args) override;
    /// A copy follows none of what its source followed: the tracker knows it by its own id, and gives it leaders of
    /// its own when the next update finds them. A member split in two is such a copy that still refers to all.
    Err updateAfterPasteInto(const UpdateAfterPasteArgs& args) override;
    Err setParameterValue(ElementId paramId, const ParameterValue& value) override;

protected:
    void markAnalyticalProjectionAtom(AnalyticalDirection direction) override;

private:
    /// Its two ends, the top first. Nothing when they cannot be had.
    struct Ends {
        XYZ top;
        XYZ bottom;
        /// The ends as the column's own end 0 and end 1.
        XYZ end[2];
    };
    std::optional<Ends> getEnds() const;
    /// The target in height: the top or bottom leader, a floor's surface or a beam's curve.
    Err getAutodetectTargetZ(const GLine& own, AnalyticalAutodetectTarget& target) const;
    /// The target in plan, by the number of leaders in plan.
    Err getAutodetectTargetXY(const GLine& own, AnalyticalAutodetectTarget& target) const;
    /// Without leaders in plan: the analytical line of the chain's leader.
    Err getChainLeaderTarget(AnalyticalAutodetectTarget& target) const;
    /// With one leader in plan: its surface, when the column stands on it and beside it.
    Err getSingleLeaderTarget(const GLine& own, AnalyticalAutodetectTarget& target) const;
    /// With several: the corner line of two walls next to one another among them; false when there is none.
    bool setWallCornerTarget(const GLine& own, AnalyticalAutodetectTarget& target) const;
    /// With several and no corner: the surface of the nearest leader beside the column.
    Err getNearestSurfaceTarget(const GLine& own, AnalyticalAutodetectTarget& target) const;
    Err processAutofixZImpl(Element& element, AnalyticalAutofixTracker* tracker, bool withWarning);
    /// The nearest floor or beam at each autodetecting end among the leaders in height, a floor before any beam.
    void chooseLeadersZ(std::span<const ElementId> leadersZ, const FamilyInstance& parent, const Ends& ends,
                        const bool (&autodetects)[2], ElementId (&candidate)[2]) const;
    void addPlaneAtoms(const FamilyInstance& instance, Arr<Atom>& atoms) const;

    IdSet m_leaders;
    ElementId m_topLeader;
    ElementId m_bottomLeader;
};

}  // namespace trabeon
