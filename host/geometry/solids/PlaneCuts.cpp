// Cutting a whole geometry by a plane.
#include "geometry/solids/PlaneClipper.h"
#include "geometry/solids/Sections.h"

namespace brelm {
namespace {

// Depths count as positive on the kept side: 0 to 5 is wholly kept, -3 to 0 wholly removed, -3 to
// 5 cut. What lies within the tolerance throughout passes the first test and is kept.
CutOutcome outcomeForDepths(const Interval& depths) {
    if (depths.low >= -kOnPlaneTolerance) {
        return CutOutcome::WhollyKept;
    }
    return depths.high <= kOnPlaneTolerance ? CutOutcome::WhollyRemoved : CutOutcome::Cut;
}

/// The box decides most cases, and needs no unpacking.
CutOutcome foreseeCut(const Geometry& geometry, const HalfSpace& kept) {
    const Outline box = geometry.computeBBoxes();
    Interval depths = Interval::empty();
    for (int corner = 0; corner < 8 && !box.isEmpty(); ++corner) {
        depths.add(kept.depthOf(box.getCorner(corner)));
    }
    // The box may reach past the plane where the shape does not, so a cut foreseen from its
    // corners is checked again on the edges themselves.
    if (outcomeForDepths(depths) == CutOutcome::Cut) {
        depths = Interval::empty();
        for (const Edge* edge : geometry.getEdges()) {
            const Interval part = edge->getCurve().depthsIn(kept);
            depths.add(part.low);
            depths.add(part.high);
        }
    }
    return outcomeForDepths(depths);
}

Face* cutInPlace(Geometry& geometry, const Plane& plane, const CutWithPlaneOptions& options) {
    const HalfSpace kept = halfSpaceOf(plane, options.keep);
    // Asked before the clipping, which opens the shell. A geometry that was open already gets no
    // cap, so null is returned although it was cut.
    const bool wasSolid = geometry.isSolid();
    PlaneClipper clipper(geometry, kept);
    clipper.splitEdges(geometry.getEdges());
    clipper.clipAll();

    Face* cap = wasSolid ? capOpening(geometry, plane, kept) : nullptr;
    if (cap) {
        cap->setTag(options.faceTag);
        cap->setHistory(options.faceHistory);
        cap->setFaceFlag(FaceFlag::Section, options.section);
        cap->setFaceFlag(FaceFlag::Whole, options.section);
    }
    geometry.tagUntagged();
    return cap;
}

}  // namespace

PlaneCut Geometry::cutWithPlane(const Plane& plane, const CutWithPlaneOptions& options) const {
    PlaneCut cut{foreseeCut(*this, halfSpaceOf(plane, options.keep))};
    // For the other outcomes no piece is made, and the caller must go by the outcome.
    if (cut.outcome == CutOutcome::Cut) {
        cut.piece = copy();
        cut.cutFace = cutInPlace(*cut.piece, plane, options);
    }
    return cut;
}

CutOutcome Geometry::trimWithPlane(const Plane& plane, const CutWithPlaneOptions& options) {
    const CutOutcome outcome = foreseeCut(*this, halfSpaceOf(plane, options.keep));
    if (outcome == CutOutcome::Cut) {
        cutInPlace(*this, plane, options);
    }
    // Going back to a record drops the objects, even when nothing was cut, so earlier pointers to
    // faces and edges do not outlive this call.
    m_shape = SolidShape(outcome == CutOutcome::WhollyRemoved ? nullptr : m_shape.pack());
    return outcome;
}

OwnerArr<CurveLoop> computeSectionLoops(const Geometry& solid, const Plane& plane) {
    OwnerArr<CurveLoop> loops;
    // With the part behind kept, the cap looks along the plane's own normal, which gives its loops
    // their sense.
    if (const PlaneCut cut = solid.cutWithPlane(plane, {.keep = PlaneSide::Behind}); cut.cutFace) {
        for (const EdgeLoop& loop : cut.cutFace->getLoops()) {
            loops.push_back(std::make_unique<CurveLoop>(convertEdgeLoopToCurveLoop(loop)));
        }
    }
    return loops;
}

}  // namespace brelm
