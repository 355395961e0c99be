// The analytical cell of a beam: a leader in plan for each end and one in height, and the hard points at which other
// members end on a curved beam.
#pragma once

#include "analytical/cells/AnalyticalCell.h"

namespace brelm {
class FamilyInstance;
class Plane;
}  // namespace brelm

namespace trabeon {

class AnalyticalFramingCell : public AnalyticalCell, public AnalyticalTessellationSettings {
public:
    static const PersistentClass<AnalyticalFramingCell, AnalyticalCell> kClass;

    /// The framing cell of a model or of a member's model, or null.
    static const AnalyticalFramingCell* getFramingCell(const Element* element);

    /// The physical member, or null.
    const FamilyInstance* getInstance() const;

    // Leaders

    /// Any end but 0 is end 1.
    ElementId getLeaderXY(int end) const { return end == 0 ? m_ep0Leader : m_ep1Leader; }
    bool setLeaderXY(int end, ElementId leaderId);
    ElementId getLeaderZ() const { return m_zLeader; }
    void setLeaderZ(ElementId leaderId);
    bool getAutodetectXY() const { return isAutofixEnabled(true); }
    void setAutodetectXY(bool autodetect);

    const IdSet& getRigidLinkMidLeaders() const { return m_rigidLinkMidLeaders; }
    void addRigidLinkMidLeader(ElementId leaderId);
    /// True when any went.
    bool removeRigidLinkMidLeaders(const IdSet& leaderIds);
    void clearRigidLinkMidLeaders();

    // Surfaces

    /// The plane that the member is drawn in, and the surfaces that its curves sweep along that plane's normal: one for
    /// the true curve, or else one for each segment of its approximation.
    Err determineDefiningSurfaces(Owner<Plane>& plane, OwnerArr<Surface>& surfaces, bool trueCurve) const;
    /// The plane in which a truss chord is analysed. `Err::NothingToDo` for any other member.
    Err getJoinedTrussChordAnalyticalProjectionPlane(Owner<Plane>& plane) const;

    // Tessellation and hard points

    bool getTesselateFlag() const override { return m_bTesselate; }
    bool getHardPointsFlag() const override { return m_bHardPoints; }
    double getMaxDeviation() const override { return m_maxDeviation; }
    const Set<double>& getHardPointsParams() const override { return m_hardPointsParams; }
    const IdSet& getHardPointConnections() const { return m_hardPointConnections; }
    void setTesselateFlag(bool on) override;
    void setHardPointsFlag(bool on) override;
    void setMaxDeviation(double deviation) override;

    void clearHardPointConnections();
    void saveHardPointsParams(const Set<double>& params, const IdSet& connections);
    /// Whether these are other than the stored ones, by more than rounding.
    bool hardPointsDiffer(const Set<double>& params, const IdSet& connections) const;
    /// Searches the octree. `Err::NothingToDo` when the beam has no neighbour.
    Err getRealHardPointsParams(Set<double>& params, IdSet& connections) const;
    /// Adds where these neighbours end on the beam, and their models.
    Err filterHardPointsParams(const IdSet& neighbors, Set<double>& params, IdSet& connections) const;

    // AnalyticalCell

    AutofixRank getRank() const override { return kFramingRank; }
    bool isValidDirectionForProjection(AnalyticalDirection direction) const override;
    bool isValidSelectorAndDirection(AnalyticalElementSelector selector, AnalyticalDirection direction) const override;
    void upgradeChainTagToChainRef(ADocument&) override { clearChainRef(); }

    Err processAutofixXY(Element& element, AnalyticalAutofixTracker& tracker) override;
    Err processAutofixZ(Element& element, AnalyticalAutofixTracker& tracker) override;
    Err getAutodetectTarget(const AnalyticalHelper& helper, AnalyticalAutodetectTarget& target) const override;
    Err validateAutodetectTarget(const AnalyticalHelper& helper, AnalyticalAutodetectTarget& target) const override;
    bool isAutofixEnabled(bool xy) const override;
    bool isAutofixEnabledForRigidLinks() const override;
    AutodetectLeaders getElementsAutodetectingTo(AnalyticalDirection direction) const override;

    Err getAnalyticalSurface(Owner<Surface>& surface) const override;
    bool hasMultipleProjectionSurfaces() const override { return m_bTesselate && !m_bHardPoints; }
    bool areBothTrussChords(const Element* other) const override;

    void addAutofixPropertyAtoms(Arr<Atom>& atoms) const override;
    void addLeaderPropertyAtoms(Arr<Atom>& atoms) const override;
    Err getAutofixXYProperties(IdSet& paramIds) const override;
    Err getAutofixZProperties(IdSet& paramIds) const override;
    Err getAutofixZAtoms(Arr<Atom>& atoms) const override;
    void getAutodetectParents(Arr<Atom>& parents) const override;

    void dumpAutofix(ADumpContext& dc) const override;
    void dumpTessellate(ADumpContext& dc) const override;

    // Cell

    void getDetermRegenSteps(OwnerArr<RegenStep>& steps) const override;
    void getAllAtoms(Arr<Atom>& atoms) const override;
    void addDeletionParents(DeletionParents& parents) const override;
    void updateForDeletion(UpdateForDeletionArgs& args) override;
    /// A copy follows none of what its source followed: the tracker knows it by its own id, and gives it leaders of
    /// its own when the next update finds them. A member split in two is such a copy that still refers to all.
    Err updateAfterPasteInto(const UpdateAfterPasteArgs& args) override;
    void listParams(Arr<ElementId>& ids) const override;
    ParameterValue getParameterValue(ElementId paramId) const override;
    Err setParameterValue(ElementId paramId, const ParameterValue& value) override;
    bool isParameterModifiable(ElementId paramId) const override;

protected:
    void markAnalyticalProjectionAtom(AnalyticalDirection direction) override;

private:
    /// Clears the first end that has a leader in plan.
    Err dropLeaderXY();
    /// The wall that the whole member lies along, nearest in the last kind that has one, and its distance.
    ElementId wallAlongMember(const Arr<IdSet>& buckets, const GCurve& curve, double tol, double& distance) const;
    /// The nearest leader for an end at the point, by kinds in turn until one gives a leader other than the candidate.
    Err nearestLeaderXY(const Arr<IdSet>& buckets, const GCurve& curve, const XYZ& point, double tol,
                        double wallDistance, ElementId candidate, ElementId& leader) const;
    /// Whether the model has either end autodetect in that direction, whatever the scheme.
    bool hasAutodetectingEnd(AnalyticalDirection direction) const;
    Atom getTopPlaneAtom(const FamilyInstance& instance) const;
    Err setTessellationParameter(ElementId paramId, const ParameterValue& value);

    IdSet m_rigidLinkMidLeaders;
    Set<double> m_hardPointsParams;
    IdSet m_hardPointConnections;
    double m_maxDeviation = 1.0;
    ElementId m_ep0Leader;
    ElementId m_ep1Leader;
    ElementId m_zLeader;
    bool m_bHardPoints = false;
    bool m_bTesselate = false;
};

}  // namespace trabeon
