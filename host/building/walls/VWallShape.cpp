// The curves and faces of a wall, and its profile.
#include "building/Band.h"
#include "building/walls/VWall.h"
#include "database/regeneration/AtomKind.h"
#include "foundation/Exceptions.h"
#include "geometry/curves/GLine.h"
#include "geometry/loops/CurveLoops.h"
#include "geometry/solids/Face.h"
#include "geometry/solids/Geometry.h"

namespace brelm {

namespace {

// The count runs on across loops, so no tag repeats within a profile: two loops of four curves get
// 0 to 3 and 4 to 7.
void numberCurves(OwnerArr<CurveLoop>& loops) {
    int tag = 0;
    for (const Owner<CurveLoop>& loop : loops) {
        for (GCurve& curve : *loop) {
            curve.setTag(tag++);
        }
    }
}

OwnerArr<CurveLoop> transformedLoops(const OwnerArr<CurveLoop>& loops, const Trf& trf) {
    OwnerArr<CurveLoop> copies = copyLoops(loops);
    for (const Owner<CurveLoop>& loop : copies) {
        loop->transformLoop(trf);
    }
    return copies;
}

}  // namespace

Owner<GCurve> VWall::getPathCurveAt(double elevation) const {
    Owner<GCurve> curve = getPathCurve().copy();
    // The path is level, so the z of its start serves for the whole curve.
    curve->move(kZAxis * (elevation - curve->getEnd(0).z));
    return curve;
}

Interval VWall::getHeightRange() const {
    if (!hasElevationSketch()) {
        return m_heights;
    }
    Outline box;
    for (const Owner<CurveLoop>& loop : m_profile) {
        box.add(loop->getOutline());
    }
    // The profile's y is measured from the base: with the base at 9, a y from 0 to 12 gives 9 to
    // 21.
    return {m_heights.low + box.min.y, m_heights.low + box.max.y};
}

Trf VWall::getProfileFrame() const {
    const XYZ along = getPathCurve().getEndTangent(0);
    // The third axis, along times up, points to the right of the path. Start and base fix the
    // origin, so a stored profile moves with them.
    return Trf::frame(getPathCurve().getEnd(0).withZ(m_heights.low), along, kZAxis, along.cross(kZAxis));
}

void VWall::setElevationProfile(const OwnerArr<CurveLoop>& loops) {
    if (!loops.empty() && getPathCurve().curveType() != CurveType::Line) {
        throw ArgumentException("loops", "Only a straight wall can have a profile.");
    }
    // Work goes on in a copy, so a throw below leaves the old profile in place.
    OwnerArr<CurveLoop> profile = transformedLoops(loops, getProfileFrame().inverse());
    for (const Owner<CurveLoop>& loop : profile) {
        const Outline box = loop->getOutline();
        // In the profile's own plane z must vanish. The size is tested as well because x and y are
        // not covered by the z tests.
        if (!loop->isContinuous() || !box.size().isFinite() || !almostZero(box.min.z, kVertexTolerance) ||
            !almostZero(box.max.z, kVertexTolerance)) {
            throw ArgumentException("loops", "The profile must be loops in the centre plane of the wall.");
        }
    }
    if (failed(checkAndFlipCurveLoops(profile, kZAxis).error)) {
        throw ArgumentException("loops", "The loops of a profile must be closed and clear of each other.");
    }
    numberCurves(profile);
    preTouchElement();
    m_profile = std::move(profile);
    markAtomTouched(AtomKind::curve);
}

OwnerArr<CurveLoop> VWall::getCenterLoops() const {
    if (hasElevationSketch()) {
        return transformedLoops(m_profile, getProfileFrame());
    }
    const Owner<GCurve> base = getPathCurveAt(m_heights.low);
    const Owner<GCurve> top = getPathCurveAt(m_heights.high);
    auto loop = std::make_unique<CurveLoop>();
    // The top is reversed so that each curve starts where the last one ended; this order also
    // gives the tags 0 to 3.
    loop->append(*base);
    loop->append(GLine(base->getEnd(1), top->getEnd(1)));
    loop->append(top->createReversed());
    loop->append(GLine(top->getEnd(0), base->getEnd(0)));
    OwnerArr<CurveLoop> loops;
    loops.push_back(std::move(loop));
    numberCurves(loops);
    return loops;
}

Owner<Surface> VWall::getCenterSurface() const {
    return createSurfaceFromCurves(*getPathCurveAtBaseHeight(), GLine::unbound(kOrigin, kZAxis));
}

Owner<Geometry> VWall::getCenterFace() const {
    auto sheet = std::make_unique<Geometry>();
    return sheet->addFace(getCenterLoops(), *getCenterSurface()) ? std::move(sheet) : nullptr;
}

int VWall::getSideFaceId(WallSide side) const {
    const Geometry* solid = getGeometry();
    if (!solid) {
        return kNoTag;
    }
    // Exterior is left when unflipped and right when flipped; interior is the opposite in both
    // cases.
    const bool left = (side == WallSide::Exterior) != m_flipped;
    for (const Face* face : solid->getFaces()) {
        const FaceHist& history = face->getHistory();
        // With a profile the wall's sides are the caps of the solid, the start cap being the left
        // one. Without one they are recognised by the tags of the band's left and right edges.
        if (hasElevationSketch() ? history.kind == (left ? FaceOrigin::StartCap : FaceOrigin::EndCap)
                                 : history == FaceHist{FaceOrigin::Side, left ? kBandLeftTag : kBandRightTag}) {
            return face->getTag();
        }
    }
    return kNoTag;
}

}  // namespace brelm
