// Cuts a member with a plane: that of a datum, or one that a helper supplies.
#pragma once

#include "families/solids/CutPairGStep.h"
#include "geometry/surfaces/Plane.h"

namespace brelm {

class FamilyInstance;
class GCurve;

/// Stands in for the cutter of a step. `cutterId` is the id with which the step was added.
class CutStructureWithPlaneHpr : public AObject {
public:
    static const PersistentClass<CutStructureWithPlaneHpr, AObject> kClass;

    virtual void addStepParents(Arr<Atom>& parents, const Element& member, ElementId cutterId) const = 0;
    /// The normal may point either way.
    virtual std::optional<Plane> getCutPlane(const Element& member, ElementId cutterId) const = 0;
    /// A step whose cutter is not valid removes itself.
    virtual bool isValidCutter(const Element& member, ElementId cutterId) const = 0;
    /// Whether the plane also cuts the member's stick.
    virtual bool cutsSymbolicCurves() const { return true; }
    virtual bool isEndUncut(const Element& /*member*/, ElementId /*cutterId*/) const { return false; }
    /// Hears after each regeneration whether the cut could be made.
    virtual void updateCantCutWarning(bool /*wasCut*/, const Element& /*member*/, ElementId /*cutterId*/) const {}
    /// Hears that the plane runs along the member, so that neither side is the one to keep.
    virtual void reportUnorientedCutPlane(Element& /*member*/) const {}
};

class CutStructureWithPlaneGStep : public PairBaseGStep {
public:
    static const PersistentClass<CutStructureWithPlaneGStep, PairBaseGStep> kClass;
    static constexpr int kNoEnd = -1;

    /// With an end, that end is trimmed or lengthened to the plane. With `kNoEnd`, the side that holds the member's
    /// middle is kept. Without a helper the cutter is a datum plane. A second step for one cutter replaces the first.
    /// Not inside a pass.
    static void addCutStructureWithPlaneGStep(FamilyInstance& member, ElementId cutterId, int end = kNoEnd,
                                              Owner<CutStructureWithPlaneHpr> helper = nullptr);
    static void removeCutStructureWithPlaneGStep(Element& member, ElementId cutterId);
    /// Null when there is none.
    static const CutStructureWithPlaneGStep* find(const Element& member, ElementId cutterId);
    static Arr<const CutStructureWithPlaneGStep*> getAllCutStructureWithPlaneGSteps(const Element& member);
    /// Shortens the curve to what the planes that last cut the member leave of it.
    static void cutCurveWithAllPlanes(const Element& member, GCurve& curve);

    CutStructureWithPlaneGStep() = default;
    CutStructureWithPlaneGStep(ElementId cutterId, int end, Owner<CutStructureWithPlaneHpr> helper)
        : PairBaseGStep(cutterId), m_end(end), m_helper(std::move(helper)) {}

    int getEnd() const { return m_end; }
    void setEnd(int end);
    const CutStructureWithPlaneHpr* getCutStructureWithPlaneHpr() const { return m_helper.get(); }
    void setCutStructureWithPlaneHpr(Owner<CutStructureWithPlaneHpr> helper);
    /// The plane of the last cut, with its normal into what was kept; nothing when there was none.
    const std::optional<Plane>& getPlane() const { return m_plane; }

    GStepType getGStepType() const override { return GStepType::planeCut; }
    void getParents(Arr<Atom>& parents) const override;
    Err regen(Element& element) override;

private:
    std::optional<Plane> findCutPlane(const FamilyInstance& member) const;
    bool cutSolids(FamilyInstance& member);

    int m_end = kNoEnd;
    Owner<CutStructureWithPlaneHpr> m_helper;
    std::optional<Plane> m_plane;
};

}  // namespace brelm
