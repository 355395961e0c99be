// What a truss shows. It has no solid of its own: its layout step keeps the laid-out member curves, and a second step
// those of the braces that the user added. In coarse plans it is drawn as a stick along one chord, cut back short of
// the supports at its ends.
#pragma once

#include "database/regeneration/GeomStep.h"
#include "geometry/Trf.h"
#include "geometry/curves/GCurve.h"
#include "shared/Trabeon.h"

namespace brelm {
class DBView;
class GRep;
}  // namespace brelm

namespace trabeon {

class TrussElement;

/// The curve history of a member curve that the layout step keeps: (87, layout row, layout curve, -1, -1).
inline constexpr int kTrussMemberCurveKind = 87;

/// Runs the layout, keeps the member curves lifted by the bearing offset, and brings the records of the layout up to
/// date: the laid-out ones active, made or marked to be made again, and the others inactive.
class TrussGStep : public GeomStep {
public:
    static const PersistentClass<TrussGStep, GeomStep> kClass;

    TrussGStep() = default;

    const OwnerArr<GCurve>& getCurves() const { return m_pGridLines; }
    /// Moves the kept curves, as a move of the truss does.
    void transformCurves(const Trf& trf);

    GStepType getGStepType() const override { return GStepType::curves; }
    void getParents(Arr<Atom>& parents) const override;
    Err regen(Element& element) override;
    void getNonBRepGeomPtrs(Arr<const GNode*>& nodes) const override;

protected:
    OwnerArr<GCurve> m_pGridLines;
};

/// Keeps the curves of the braces that the user added, and their records' ends on the braces' real ends, and reports
/// those that are not joined at both ends to members of the truss.
class TrussUserDefinedMembersGStep : public TrussGStep {
public:
    static const PersistentClass<TrussUserDefinedMembersGStep, TrussGStep> kClass;

    TrussUserDefinedMembersGStep() = default;

    void getParents(Arr<Atom>& parents) const override;
    Err regen(Element& element) override;
};

/// Moves each end of a user's brace along the member that it is joined to, keeping its place on it.
void updatePosInUserDefinedHeldElems(TrussElement& truss);

/// Copies of the member curves of both steps, turned with the truss and in the truss's style.
OwnerArr<GCurve> copyTrussCurves(const TrussElement& truss);

/// The stick of a coarse plan; null to have the model's graphics drawn.
Owner<GRep> generateTrussGRep(const TrussElement& truss, const DBView& view, bool& useModelGRep);

}  // namespace trabeon
