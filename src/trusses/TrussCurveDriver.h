// The curve driver of a truss: it holds the base line, the reference level from which the end offsets are measured,
// and what the ends are joined to.
#pragma once

#include <array>
#include <limits>

#include "essentials/drivers/CurveDriver.h"
#include "geometry/XYZ.h"
#include "shared/Trabeon.h"

namespace brelm {
class FamilyInstance;
}

namespace trabeon {

class TrussElement;

class TrussCurveDriver : public CurveDriver {
public:
    static const PersistentClass<TrussCurveDriver, CurveDriver> kClass;

    /// The group of element types whose default, when there is one, is a new truss's reference level.
    static constexpr int kRefLevelDefaultGroup = 15;

    TrussCurveDriver() = default;

    ElementId getRefLevelId() const { return m_refLevelId; }
    /// The elevation of the reference level when the truss last moved with it.
    double getRefLevelElev() const { return m_refLevelElev; }
    void updateRefLevelElev(double elevation) { m_refLevelElev = elevation; }
    /// Entry e holds the first support of end e, entry e + 2 its second.
    ElementId getStructRef(int index) const { return m_structRefs.at(index); }
    /// The supports of the end, then all that is joined to it.
    Arr<ElementId> getReferencedElements(int end) const;
    /// An invalid id has the level found again: with `useDefault` the document's default, else the sketch plane's.
    void setRefLevelId(TrussElement& truss, ElementId levelId, bool useDefault);
    /// The truss leaves its sketch plane and keeps its place.
    void dissociateFromSketchPlane(TrussElement& truss);
    /// Clears the supports of the end (0 or 1) and takes it out of its join; with end -1 no single end. Unless
    /// `keepOtherJoins`, both ends then let go of their supports. `Err::BadArguments` for any other end.
    Err detachFromJoinedElems(TrussElement& truss, int end, bool keepOtherJoins = true);
    /// A truss runs along a straight line only.
    bool allowCurveType(CurveType type) const override;
    /// The base line is always picked by tag 0.
    Err setCurve(Owner<GCurve> curve) override;
    void getDetermRegenSteps(OwnerArr<RegenStep>& steps) const override;
    /// Ties an attached end's point to the base line, and the level's height to it, while a pass needs them.
    bool propagateStep(const Atom& atom, RegenStepRepository& repository) override;

    // The supports of the ends: the columns that an end is attached to and follows

    /// Writes the entry and wakes the truss's supports.
    void setStructRef(TrussElement& truss, ElementId id, int index);
    /// Looks at the first support of each end only; `Err::NotFound` when the id is not among them.
    Err structRefContains(ElementId id, int* index = nullptr) const;
    /// Whether the end has a support, or, unless `structOnly`, is joined.
    bool isTrussJoinedAtEnd(int end, bool structOnly) const;
    /// The unit direction of the base line; null when it is not a line.
    const XYZ* getDirVec() const;
    /// The plane that holds the base line and is as near level as can be: through the start, with a normal that points
    /// up. `Err::Failed` without a line, and for a vertical one.
    Err getComputedSketchPlaneParams(XYZ& origin, XYZ& normal) const;
    /// By how much the end must move to sit on its supports, the first support replaced by `supportId` when that is
    /// valid. `Err::Failed` when an end cannot stay, or when the move would take it off the truss's sketch plane.
    /// `checkOnly` reports nothing.
    Err getEndMoveBasedOnJoin(const TrussElement& truss, int end, XYZ& move, ElementId supportId, bool checkOnly) const;
    bool isRegenNeededForAttachedStructElem(const TrussElement& truss, int end) const;
    /// Moves the end onto its supports; it stays, and the failure is posted, when that would leave the sketch plane.
    Err regenForAttachedStructElem(TrussElement& truss, int end, bool* notMoved = nullptr);
    /// Reports the ends that can no longer stay on their supports, or with `checkOnly` only finds them.
    Err checkForAttachedStructElems(const TrussElement& truss, bool checkOnly, bool* found = nullptr) const;
    bool structDetachEnd(int end) override;
    void addDeletionParents(DeletionParents& parents) const override;
    void updateForDeletion(UpdateForDeletionArgs& args) override;
    void updateAfterJoinChange(int end) override;
    std::optional<XYZ> getNormal() const override;

    void getAllAtoms(Arr<Atom>& atoms) const override;

    // What the ends are joined to: beams, braces and walls at its ends, and the ends of beams that meet its own

    JoinRole getJoinRole() const override { return JoinRole::Framing; }
    /// Its free ends follow what they are joined to through the truss's own steps.
    bool followsJoinedElements() const override { return true; }
    /// Others frame into its members, not into its base line: they meet it only end to end.
    bool isMetAt(const XYZ& /*point*/, JoinRole /*byRole*/) const override { return false; }

    /// Set by a mirror, so that the next regeneration does not adjust the base line to its supports.
    bool getShouldSkipAdjTrf() const { return m_skipAdjTrf; }
    void setShouldSkipAdjTrf(bool skip) const { m_skipAdjTrf = skip; }

private:
    /// Ties a free end to the one element that it follows in this pass, if there is one.
    bool propagateEndPoint(const TrussElement& truss, int end, bool atomIsGeometry, RegenStepRepository& repository);
    /// How far the end of entry `index` is from the support that it names, or from `supportId`; `cannotKeep` learns
    /// whether the end can no longer be kept there.
    XYZ computeEndMoveForStructRef(const TrussElement& truss, int index, ElementId supportId, bool checkOnly,
                                   bool* cannotKeep) const;

    double m_refLevelElev = std::numeric_limits<double>::max();
    std::array<ElementId, 4> m_structRefs;
    ElementId m_refLevelId;
    mutable bool m_skipAdjTrf = false;
};

}  // namespace trabeon
