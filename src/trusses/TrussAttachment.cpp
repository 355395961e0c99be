// The attachment of a truss's chords to roofs and floors.

#include "trusses/TrussAttachment.h"

#include "building/HostObj.h"
#include "building/floors/Floor.h"
#include "database/ADocument.h"
#include "database/deletion/DeletionArgs.h"
#include "database/failures/FailureMessage.h"
#include "database/ids/CategoryId.h"
#include "database/ids/ParamId.h"
#include "database/regeneration/GeomStepList.h"
#include "foundation/Diagnostics.h"
#include "geometry/solids/EdgeLoop.h"
#include "geometry/solids/Face.h"
#include "geometry/solids/Geometry.h"
#include "geometry/surfaces/Plane.h"
#include "trusses/TrussFailures.h"

namespace trabeon {

// Shapes a truss chord after the roof or floor that it is attached to, and keeps the attachment
// itself. On regeneration the step clips the host's geometry to the truss's length, cuts it with
// the vertical plane of the chord and takes the side of the outline that faces the chord as
// `m_curves`. The truss's methods add, retarget and remove these steps, looked up by chord kind,
// and pre-touch the truss before they change a step. A cut that fails is posted as a failure with
// detaching as its resolution.
const PersistentClass<TrussAttachToGStep, GeomStep> TrussAttachToGStep::kClass{
    "TrussAttachToGStep",
    Version{1},
    {
        field("m_attachToId", &TrussAttachToGStep::m_attachToId),
        field("m_attachType", &TrussAttachToGStep::m_attachType),
        field("m_curves", &TrussAttachToGStep::m_curves),
    }};

namespace {

/// In the section's parameters and in model feet alike.
constexpr double kSectionTolerance = 0.0005233832795;

/// A point of the section's outline, in parameters that put the chord's side of the section below.
struct OutlinePoint {
    double x = 0;
    double y = 1e30;
    UV uv;
    int use = -1;
    bool first = false;
    bool last = false;
};

/// The lowest point furthest along the outline to one side; at a corner, the point at which an edge starts (`min`) or
/// ends (the other).
void keepExtreme(OutlinePoint& kept, const OutlinePoint& point, bool min) {
    // Positive when the new point lies further out on the side asked for: for `min`, a kept x of 5
    // and a new x of 3 give 2.
    const double along = min ? kept.x - point.x : point.x - kept.x;
    if (along > kSectionTolerance) {
        kept = point;
        return;
    }
    if (along < -kSectionTolerance) {
        return;
    }
    if (point.y < kept.y - kSectionTolerance) {
        kept = point;
    } else if (point.y <= kept.y + kSectionTolerance && (min ? point.first : point.last)) {
        // Neighbouring edges share their corner, so the same place comes twice. Taking it as the
        // start of an edge for `min`, and as the end of one for the other, lets `addChordSide` use
        // those edges whole and not begin or end with a piece of no length.
        kept = point;
    }
}

const Face* cutThrough(const Geometry& shape, bool hadPiece, const XYZ& origin, const XYZ& across,
                       Owner<Geometry>& piece) {
    CutWithPlaneOptions options;
    options.keep = PlaneSide::Behind;
    PlaneCut cut = shape.cutWithPlane(Plane::fromAxes(origin, across, kZAxis), options);
    // The other side is tried only when an end plane has already cut the shape; an untouched shape
    // gets the one attempt.
    if (cut.outcome != CutOutcome::Cut && hadPiece) {
        cut = shape.cutWithPlane(Plane::fromAxes(origin, -across, kZAxis), options);
    }
    if (cut.outcome != CutOutcome::Cut) {
        return nullptr;
    }
    piece = std::move(cut.piece);
    return cut.cutFace;
}

/// What of the shape lies between the planes through the truss's ends, into `piece` when they cut it. Nothing when
/// nothing of it does.
const Geometry* keepBetweenEnds(const Geometry& geometry, const XYZ& d, const XYZ& p0, const XYZ& p1,
                                Owner<Geometry>& piece) {
    const Geometry* shape = &geometry;
    // The two normals point towards each other along the truss. When neither plane cuts, `piece`
    // stays null and the result is the host's own geometry, which the caller tells apart by that.
    for (const Plane& end : {Plane(d, p0), Plane(-d, p1)}) {
        PlaneCut cut = shape->cutWithPlane(end);
        if (cut.outcome == CutOutcome::WhollyRemoved) {
            return nullptr;
        }
        if (cut.outcome == CutOutcome::Cut) {
            // The second cut has read the first piece before this assignment destroys it, and
            // `shape` must then be set anew.
            piece = std::move(cut.piece);
            shape = piece.get();
        }
    }
    return shape;
}

/// Where the chord's line, from `q` one step `d` along, lies in the section's parameters. False when it lies off the
/// section.
bool chordEndsOnSection(const Face& section, XYZ q, const XYZ& d, std::array<UV, 2>& ends) {
    for (UV& end : ends) {
        const SurfaceProjection foot = section.projectPntToSurf(q);
        if (foot.distance > kSectionTolerance) {
            return false;
        }
        end = section.pntxyzWithinFace(q).uv;
        q += d;
    }
    return true;
}

/// The extreme points of the loop on the chord's side. Not found when the loop reaches past the chord's line.
Err outlineExtremes(const Face& section, const EdgeLoop& loop, const UV& start, const UV& dir, double sign,
                    OutlinePoint& min, OutlinePoint& max) {
    for (int k = 0; k < loop.size(); ++k) {
        const Arr<XYZ> points = loop[k].evaluatePnts();
        for (size_t j = 0; j < points.size(); ++j) {
            const UV uv = section.projectPntToSurf(points[j]).uv;
            // The first point of an edge is skipped because it closes the edge before, where it is
            // checked. With `dir` (-10, 0), a point (-4, 0.5) from `start` gives -4 * 0 - 0.5 *
            // -10 = 5 and passes, while (-4, -0.5) gives -5 and ends the search.
            if (j > 0 && vecCross2d(UV{uv.u - start.u, uv.v - start.v}, dir) < -kSectionTolerance) {
                return Err::NotFound;
            }
            // For a bottom chord both parameters change sign, a half turn that keeps the sense of
            // the loop: v values of 8 and 10 become -8 and -10, so the greater one now counts as
            // the lowest.
            const OutlinePoint point{uv.u * sign, uv.v * sign, uv, k, j == 0, j + 1 == points.size()};
            keepExtreme(min, point, true);
            keepExtreme(max, point, false);
        }
    }
    return Err::Ok;
}

/// Adds the loop's curves from the one extreme to the other along the chord's side, round past the loop's start when
/// need be, moved by the offset.
Err addChordSide(const Face& section, const EdgeLoop& loop, const OutlinePoint& min, const OutlinePoint& max,
                 const XYZ& offset, OwnerArr<GCurve>& curves) {
    for (int step = 0; step < loop.size(); ++step) {
        // With four edges, `min` on edge 3 and `max` on edge 1, the walk takes 3, 0, 1. The loop's
        // bound stops it after one full turn.
        const int k = (min.use + step) % loop.size();
        Owner<GCurve> curve = loop[k].convertToCrv();
        if (!curve) {
            return Err::NotFound;
        }
        if (k == min.use && !min.first) {
            const double param = curve->closestPoint(section.evaluate(min.uv)).param;
            curve->boundCurve(param, curve->getEndParam(1));
        }
        if (k == max.use && !max.last) {
            // If both extremes lie on this edge, its start may have been trimmed already, and
            // `getEndParam(0)` is then the new start.
            const double param = curve->closestPoint(section.evaluate(max.uv)).param;
            curve->boundCurve(curve->getEndParam(0), param);
        }
        curves.push_back(curve->createTransformed(Trf::translation(offset)));
        if (k == max.use) {
            break;
        }
    }
    return Err::Ok;
}

/// Whether the curves reach both of the truss's ends along its line.
bool reachesBothEnds(const OwnerArr<GCurve>& curves, const XYZ& p0, const XYZ& p1, const XYZ& d) {
    const XYZ u = d.unit();
    bool reachesStart = false;
    bool reachesEnd = false;
    for (const Owner<GCurve>& curve : curves) {
        for (const XYZ& end : curve->getEnds()) {
            reachesStart = reachesStart || (end - p0).dot(u) < kSectionTolerance;
            reachesEnd = reachesEnd || (end - p1).dot(u) > -kSectionTolerance;
        }
    }
    return reachesStart && reachesEnd;
}

TrussElement* trussOwning(const GeomStep& step) {
    return dynamic_cast<TrussElement*>(step.getElement());
}

}  // namespace

// The step

void TrussAttachToGStep::getParents(Arr<Atom>& parents) const {
    const TrussElement* truss = trussOwning(*this);
    const Element* host = getOtherElement(m_attachToId);
    if (!truss || !host) {
        return;
    }
    const ElementId id = truss->getId();
    // These are what `computeChordCurves` takes from the truss; without them a moved or shifted
    // truss would keep its old chord.
    parents.emplace_back(AtomKind::curve, id);
    parents.emplace_back(AtomKind::curveEnd, id, 0);
    parents.emplace_back(AtomKind::curveEnd, id, 1);
    parents.push_back(Atom::parameter(id, ParamId::trussHorizontalOffset));
    parents.emplace_back(AtomKind::workPlane, id);
    const GeomStepList* steps = host->getGeomSteps();
    int index = GeomStep::kNoId;
    if (steps && dynamic_cast<const Floor*>(host)) {
        index = steps->lastBRepGStepFromType(GStepType::form);
    } else if (steps && host->getCategoryId() == CategoryId::roofs) {
        // A roof depends on the step found for plane cuts unless the look-up for solid cuts gives
        // the same one. A negative index, as for other hosts or a host without steps, falls back
        // to the snapshot atom.
        index = steps->lastBRepGStepFromType(GStepType::planeCut);
        if (index == steps->lastBRepGStepFromType(GStepType::solidCut)) {
            index = GeomStep::kNoId;
        }
    }
    parents.push_back(index >= 0 ? Atom::geomStep(host->getId(), index)
                                 : GeomStepList::snapshotAtom(*host, GStepType::adjustment));
}

Err TrussAttachToGStep::regen(Element& element) {
    auto* truss = dynamic_cast<TrussElement*>(&element);
    if (!truss) {
        return Err::Ok;
    }
    if (succeeded(computeChordCurves(*truss))) {
        return Err::Ok;
    }
    // The cut failed: the chord lies as if it were free until the user detaches it.
    FailureMessage message(TrussFailures::TrussIsAttachedTo, truss->getId());
    message.addResolution(FailureResolutionType::detachElements,
                          std::make_unique<UnjoinTrussProfile>(truss->getId(), static_cast<int>(m_attachType)));
    truss->getDocument().postFailure(std::move(message));
    return Err::Ok;
}

Err TrussAttachToGStep::computeChordCurves(const TrussElement& truss) {
    // Cleared first, so that a return before the cut leaves no chord from the last pass.
    m_curves.clear();
    const GLine* line = truss.getBaseLine();
    if (!line) {
        return Err::NotFound;
    }
    const XYZ p0 = line->getEnd(0);
    const XYZ p1 = line->getEnd(1);
    const XYZ d = (p1 - p0).withZ(0);
    // A point-like or upright line has no level direction, and the unit vector below would divide
    // by nearly nothing.
    if (d.length() <= 1e-9) {
        return Err::NotFound;
    }
    const XYZ n = d.cross(kZAxis).unit();
    // Level and opposite to `d`: with `d` (10, 0, 0), `n` is (0, -1, 0) and `w` is (-1, 0, 0).
    const XYZ w = n.cross(kZAxis);
    XYZ offset = n * truss.getHorizOffset(false);
    XYZ q = p0 + offset;

    const auto* host = dynamic_cast<const HostObj*>(getOtherElement(m_attachToId));
    if (!host) {
        dbgWarn("No AttachTo Element exist");
        return Err::NotFound;
    }
    const Geometry* geometry = host->getGeometry();
    if (!geometry) {
        return Err::NotFound;
    }

    // Keep what lies between the truss's ends, then cut it in the truss's plane.
    Owner<Geometry> piece;
    const Geometry* shape = keepBetweenEnds(*geometry, d, p0, p1, piece);
    if (!shape) {
        return Err::NotFound;
    }
    Owner<Geometry> sectioned;
    const Face* section = cutThrough(*shape, piece != nullptr, q, w, sectioned);
    if (!section) {
        return Err::NotFound;
    }
    const Outline box = sectioned->computeBBoxes();
    if (box.isEmpty()) {
        return Err::NotFound;
    }
    const bool top = m_attachType != TrussAttachmentType::Bottom;
    // With a box from 10 to 12, a top chord's line lies at 10, against the underside, and a bottom
    // chord's at 12.
    q.z = top ? box.getMinimumPoint().z : box.getMaximumPoint().z;
    std::array<UV, 2> ends;
    if (!chordEndsOnSection(*section, q, d, ends)) {
        return Err::Failed;
    }
    UV dir{ends[1].u - ends[0].u, ends[1].v - ends[0].v};
    const double sign = top ? 1.0 : -1.0;
    dir = UV{dir.u * sign, dir.v * sign};
    // The section was cut in the shifted plane; the curves are moved back by the same amount to
    // the base line's plane.
    offset = -offset;

    for (const EdgeLoop& loop : section->getLoops()) {
        // The edge of an opening in the section is no outline of the host.
        if (!section->isOuterLoop(loop)) {
            continue;
        }
        // The far start values make the first point win on both sides.
        OutlinePoint min{1e30};
        OutlinePoint max{-1e30};
        if (const Err err = outlineExtremes(*section, loop, ends[0], dir, sign, min, max); err != Err::Ok) {
            return err;
        }
        if (min.use < 0 || max.use < 0) {
            continue;
        }
        if (const Err err = addChordSide(*section, loop, min, max, offset, m_curves); err != Err::Ok) {
            return err;
        }
    }
    if (m_curves.empty()) {
        return Err::NotFound;
    }
    // The outer loops are judged together, so a host in several pieces can still carry the whole
    // chord. A chord that falls short is dropped rather than kept in part.
    if (!reachesBothEnds(m_curves, p0, p1, d)) {
        m_curves.clear();
        return Err::NotFound;
    }
    return Err::Ok;
}

void TrussAttachToGStep::addDeletionParentsGStep(DeletionParents& parents) const {
    parents.addWatched(m_attachToId);
}

bool TrussAttachToGStep::updateForDeletionGStep(UpdateForDeletionArgs& args) {
    if (m_attachToId.isValid() && !args.isDeleted(m_attachToId)) {
        return false;
    }
    if (TrussElement* truss = trussOwning(*this)) {
        TrussElement::touchTrussAttachmentAtoms(truss);
    }
    m_attachToId = kInvalidId;
    return true;
}

// The truss's side

Err TrussElement::apiAttachToCheck(ElementId hostId) const {
    // An id without an element gives a null host, which is refused below like a host of another
    // category.
    const auto* host = dynamic_cast<const HostObj*>(getDocument().getElement(hostId));
    if (!host || (host->getCategoryId() != CategoryId::roofs && host->getCategoryId() != CategoryId::floors) ||
        !host->getGeometry()) {
        return Err::Failed;
    }
    return Err::Ok;
}

bool TrussElement::attachChord(ADocument* doc, ElementId hostId, TrussChordLocation location, bool removeSketch) {
    if (!doc) {
        dbgWarn("Need ADocument!");
        return false;
    }
    // Checked before the sketch is removed, so a refused host does not cost the truss its sketch.
    if (failed(apiAttachToCheck(hostId))) {
        return false;
    }
    const Element* host = doc->getElement(hostId);
    if (!host) {
        return false;
    }
    if (removeSketch && hasProfileSketch()) {
        removeElevationSketch(doc);
    }
    joinToElem(host, location == TrussChordLocation::Bottom ? TrussAttachmentType::Bottom : TrussAttachmentType::Top);
    return true;
}

void TrussElement::joinToElem(const Element* host, TrussAttachmentType kind) {
    if (!host) {
        return;
    }
    if (kind != TrussAttachmentType::Bottom && kind != TrussAttachmentType::Top) {
        dbgWarn("Can only attach the truss Top/Bottom chord");
        return;
    }
    // This keeps a chord to one step: a new host is written into the existing step, which keeps
    // its id, and the same host again touches nothing.
    if (const TrussAttachToGStep* existing = getAttachToGStep(kind)) {
        auto* step = static_cast<TrussAttachToGStep*>(getGeomStepsForWrite().findGStepForWrite(existing->getId()));
        if (step->getAttachToId() != host->getId()) {
            preTouchElement();
            step->setAttachToId(host->getId());
            getDocument().markAtomTouched(step->getAtom());
        }
        return;
    }
    preTouchElement();
    const TrussAttachToGStep& step =
        getGeomStepsForWrite().addGStep(std::make_unique<TrussAttachToGStep>(host->getId(), kind));
    touchTrussAttachmentAtoms(this);
    getDocument().markAtomTouched(step.getAtom());
}

const TrussAttachToGStep* TrussElement::getAttachToGStep(TrussAttachmentType kind) const {
    for (const TrussAttachToGStep* step : getAllAttachToGSteps()) {
        if (step->getAttachType() == kind) {
            return step;
        }
    }
    return nullptr;
}

Arr<const TrussAttachToGStep*> TrussElement::getAllAttachToGSteps() const {
    const GeomStepList* steps = getGeomSteps();
    return steps ? steps->findAll<TrussAttachToGStep>() : Arr<const TrussAttachToGStep*>();
}

bool TrussElement::detachChord(TrussChordLocation location) {
    const TrussAttachmentType kind =
        location != TrussChordLocation::Bottom ? TrussAttachmentType::Top : TrussAttachmentType::Bottom;
    removeJoinToGStep(kind);
    // Also true when there was nothing to detach.
    return !isAttachedImpl(kind, nullptr);
}

void TrussElement::removeJoinToGStep(TrussAttachmentType kind) {
    if (const TrussAttachToGStep* step = getAttachToGStep(kind)) {
        preTouchElement();
        getGeomStepsForWrite().removeGStep(step->getId());
        touchTrussAttachmentAtoms(this);
    }
}

void TrussElement::removeAllJoinToGSteps() {
    // The steps are gathered into an array of their own, so removing one does not disturb the
    // walk.
    for (const TrussAttachToGStep* step : getAllAttachToGSteps()) {
        preTouchElement();
        getGeomStepsForWrite().removeGStep(step->getId());
        touchTrussAttachmentAtoms(this);
    }
}

bool TrussElement::isAttachedImpl(TrussAttachmentType kind, ElementId* out) const {
    const TrussAttachToGStep* step = getAttachToGStep(kind);
    if (!step) {
        return false;
    }
    if (out) {
        *out = step->getAttachToId();
    }
    // A step with an invalid host id still counts as attached, so `detachChord` judges by the
    // step's presence and not by its id.
    if (!step->getAttachToId().isValid()) {
        dbgWarn("Top Attached to an invalid element id");
    }
    return true;
}

bool TrussElement::isAttached(ElementId* out) const {
    if (out) {
        *out = kInvalidId;
    }
    // The first step in the list decides; if its host id is invalid, the answer is still true and
    // `out` stays invalid.
    for (const TrussAttachToGStep* step : getAllAttachToGSteps()) {
        if (step->getAttachToId().isValid()) {
            if (out) {
                *out = step->getAttachToId();
            }
            return true;
        }
        dbgWarn("Attached to an invalid element id");
        return true;
    }
    return false;
}

bool TrussElement::isAttachedTo(ElementId hostId, TrussAttachmentType* kind) const {
    // Without this, an invalid id would match a step whose host was deleted, since that step holds
    // `kInvalidId`.
    if (!hostId.isValid()) {
        return false;
    }
    // A host that carries both chords is reported as the top one's.
    for (const TrussAttachmentType candidate : {TrussAttachmentType::Top, TrussAttachmentType::Bottom}) {
        const TrussAttachToGStep* step = getAttachToGStep(candidate);
        if (step && step->getAttachToId() == hostId) {
            if (kind) {
                *kind = candidate;
            }
            return true;
        }
    }
    return false;
}

}  // namespace trabeon
