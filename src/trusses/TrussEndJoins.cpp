// The free ends of a truss and what they are joined to.

#include "trusses/TrussEndJoins.h"

#include "building/BuildingFailures.h"
#include "building/walls/VWall.h"
#include "database/ADocument.h"
#include "database/failures/FailureMessage.h"
#include "database/failures/HostFailures.h"
#include "database/failures/PostedWarnings.h"
#include "database/ids/ParamId.h"
#include "database/regeneration/DoNothingStep.h"
#include "database/regeneration/RegenStepRepository.h"
#include "essentials/drivers/CDUtil.h"
#include "essentials/joins/JoinErrors.h"
#include "families/instances/FamInstUtil.h"
#include "families/instances/FamilyInstance.h"
#include "foundation/Resources.h"
#include "geometry/curves/GLine.h"
#include "geometry/intersection/CurveIntersection.h"
#include "geometry/intersection/CurveRelations.h"
#include "geometry/intersection/SurfaceIntersection.h"
#include "geometry/solids/Face.h"
#include "geometry/solids/Geometry.h"
#include "geometry/surfaces/Plane.h"
#include "shared/NearestPoint.h"
#include "trusses/TrussCDRegenSteps.h"
#include "trusses/TrussCurveDriver.h"
#include "trusses/TrussElement.h"
#include "trusses/TrussEndSupports.h"

namespace trabeon {

namespace {

/// How near the members joined at a truss end must come to it.
constexpr double kJoinedEndTolerance = 0.0005233832795;

/// Whether the end meets the side of another: then only those met at their sides count.
bool meetsSides(const EndJoin& joined, ElementId trussId) {
    // The join lists the truss itself too, so its own entry is passed over.
    return std::ranges::any_of(joined, [&](const EndInfo& info) { return info.id != trussId && info.isAtSide(); });
}

// Reads only the parents from listParents; order-only parents don't count here, unlike in
// listsParent.
bool hasParentOfKind(const ADocument& doc, const RegenStep& step, AtomKind kind) {
    Arr<Atom> parents;
    step.listParents(doc, parents);
    return std::ranges::any_of(parents, [&](const Atom& atom) { return atom.getKind() == kind; });
}

// Order-only parents count as well, because either sort would close a cycle if the parent were
// then made to depend on this step's atom.
bool listsParent(const ADocument& doc, const RegenStep& step, const Atom& parent) {
    Arr<Atom> parents;
    step.listParents(doc, parents);
    step.getOrderOnlyParents(doc, parents);
    return std::ranges::find(parents, parent) != parents.end();
}

}  // namespace

// Looks at one end, or at both when `end` is -1. A beam counts as off the plane when its sketch
// plane is computed or doesn't coincide with the truss's plane; joined elements that aren't beams
// with a curve driver are ignored.
bool hasJoinedBeamOffTrussPlane(const TrussElement& truss, int end) {
    const TrussCurveDriver* driver = truss.getTrussCurveDriver();
    if (!driver) {
        return false;
    }
    XYZ origin;
    XYZ normal;
    // Without a truss plane there is nothing to compare with, and only a computed sketch plane of
    // a beam can still give true.
    const bool hasPlane = getTrussPlaneParams(&truss, origin, normal) == Err::Ok;
    const ADocument& doc = truss.getDocument();
    for (const int each : {0, 1}) {
        if (end != -1 && end != each) {
            continue;
        }
        const EndJoin& joined = driver->getElemsAtControlJoin(each);
        const bool firstOnly = meetsSides(joined, truss.getId());
        for (const EndInfo& info : joined) {
            if (info.id == truss.getId()) {
                continue;
            }
            const auto* beam = doc.get<FamilyInstance>(info.id);
            if (beam && beam->getStructType() == StructType::Beam && beam->getFamInstCurveDriver()) {
                if (beam->hasComputedSketchPlane()) {
                    return true;
                }
                const std::optional<Plane> plane = FamInstUtil::getSketchOrComputedPlaneParams(*beam);
                // Parallel normals aren't enough, since the planes may lie side by side: with both
                // normals (0, 1, 0), the truss's origin at y = 0 and the beam's plane at y = 2,
                // the distance of 2 puts the beam off the plane.
                if (plane && hasPlane &&
                    (!vecsAreParallel(plane->getNorm(), normal) ||
                     std::abs(distPointToPlane(origin, *plane)) > kEpsilon)) {
                    return true;
                }
            }
            // The truss's own entry never gets this far, so it is the first other element that
            // decides.
            if (firstOnly) {
                break;
            }
        }
    }
    return false;
}

// The steps of the free ends

namespace {

// Ties the trussFreeEnd atom of this end to the curves of the elements it is joined to. The step
// itself changes nothing; it lets a change of such a curve reach TrussCurveDriver::propagateStep,
// which then schedules the real move.
void addFreeEndSteps(const TrussElement& truss, const TrussCurveDriver& driver, int end, OwnerArr<RegenStep>& steps) {
    const ElementId id = truss.getId();
    const EndJoin& joined = driver.getElemsAtControlJoin(end);
    const bool sidesOnly = meetsSides(joined, id);
    Arr<Atom> parents;
    for (const EndInfo& info : joined) {
        // Once the end meets the side of some element, those that merely end there no longer steer
        // it and are left out.
        if (info.id.isValid() && info.id != id && (!sidesOnly || info.isAtSide())) {
            parents.emplace_back(AtomKind::curve, info.id);
        }
    }
    parents.emplace_back(AtomKind::heldBeamPosition, id);
    parents.emplace_back(AtomKind::trussMember, id);
    steps.push_back(std::make_unique<DoNothingStep>(Atom(AtomKind::trussFreeEnd, id, end), parents));
}

}  // namespace

// Sorts the ends into attached ones, free ones that may leave the truss's plane, and the rest,
// which may be set by their neighbours. An end falls into one group only, so that two steps don't
// both try to place it.
void TrussCurveDriver::getDetermRegenSteps(OwnerArr<RegenStep>& steps) const {
    const auto* truss = dynamic_cast<const TrussElement*>(getElement());
    if (truss) {
        const ElementId id = truss->getId();
        const ADocument& doc = truss->getDocument();
        const bool isLine = dynamic_cast<const GLine*>(getDriveCurve()) != nullptr;
        if (isLine) {
            steps.push_back(std::make_unique<CheckTrussEndsAttachedStep>(id));
        }
        // Marks the ends dealt with in the first loop, so that the join loop further down passes
        // over them.
        std::array<bool, 2> hasOwnSteps{};
        for (const int end : {0, 1}) {
            // There are two support slots for an end: 0 and 2 belong to end 0, 1 and 3 to end 1.
            // The end is free only when both of its slots are empty.
            if (!m_structRefs[end].isValid() && !m_structRefs[end + 2].isValid()) {
                // A free end follows what it is joined to, where that may take it off the truss's plane.
                if (truss->hasComputedSketchPlane() || hasJoinedBeamOffTrussPlane(*truss, end)) {
                    addFreeEndSteps(*truss, *this, end, steps);
                    hasOwnSteps[end] = true;
                }
                continue;
            }
            const auto slantedColumn = [&](ElementId supportId) {
                const auto* column = doc.get<FamilyInstance>(supportId);
                return column && column->isCurveDrivenColumn();
            };
            if (isLine) {
                const bool slanted = slantedColumn(m_structRefs[end]) || slantedColumn(m_structRefs[end + 2]);
                steps.push_back(std::make_unique<KeepTrussEndsAttachedStep>(id, end, slanted));
                // Passes a change of the attached end on to the end point, so whatever depends on
                // the point comes after the attachment is settled.
                steps.push_back(std::make_unique<DoNothingStep>(Atom(AtomKind::curveEndPoint, id, end),
                                                                Atom(AtomKind::trussAttachedEnd, id, end)));
            }
            // Set for a truss that isn't straight as well: its attached end gets no step here, yet
            // the join loop must still leave it alone.
            hasOwnSteps[end] = true;
        }
        for (const int end : getControlJoinIds()) {
            Arr<Atom> atoms;
            // The own-step test comes first, so neighbours aren't asked about an end already
            // taken. The call fills `atoms` with the parents that the new step takes over.
            if (!hasOwnSteps[end] && isEndDetermByNbrs(end, atoms)) {
                steps.push_back(std::make_unique<CurveEndParamByIntStep>(id, end, std::move(atoms)));
            }
        }
        steps.push_back(std::make_unique<CheckTrussWallJoinStep>(id));
        steps.push_back(std::make_unique<TrussSketchPlaneStep>(id));
        steps.push_back(std::make_unique<TrussRefLevelStep>(id));
        if (truss->hasComputedSketchPlane()) {
            steps.push_back(std::make_unique<TrussRefLevelHeightStep>(id));
        }
    }
    // Runs for an element that isn't a truss too, which gets the base class's steps alone.
    CurveDriver::getDetermRegenSteps(steps);
}

// Propagation

bool TrussElement::propagateStep(const Atom& atom, RegenStepRepository& repository) {
    // The driver's answer is kept in a variable so that the base call below runs in either case.
    // With the two sides of the `||` swapped, a true answer here would skip it.
    const bool added = m_pCurveDriver && m_pCurveDriver->propagateStep(atom, repository);
    return ElementSystemBase::propagateStep(atom, repository) || added;
}

// Schedules the step that moves a free end after the one joined element that is moving, or that
// checks the join when several meet. It returns true only if the repository took something, and
// backs out wherever the target would be ambiguous or the end already has a step.
bool TrussCurveDriver::propagateEndPoint(const TrussElement& truss, int end, bool atomIsGeometry,
                                         RegenStepRepository& repository) {
    const ElementId id = truss.getId();
    const ADocument& doc = truss.getDocument();
    const Atom curve(AtomKind::curve, id);
    const bool geometryTouched = repository.isTouched(curve);
    const EndJoin& joined = getElemsAtControlJoin(end);
    const bool sidesOnly = meetsSides(joined, id);
    // A join of two is the truss and one other element, which gives a clear target. So does
    // meeting a side, however many entries there are, as long as one candidate remains below.
    if (!sidesOnly && joined.size() != 2) {
        // Several meet here: the step only checks that they still do.
        const RegenStep* own = repository.findStep(curve);
        // If the curve's step doesn't work from its end points, the line may have moved as a whole
        // and away from its neighbours. The check has the curve as its parent, so it measures the
        // line after that move.
        if (geometryTouched && own && !hasParentOfKind(doc, *own, AtomKind::curveEndPoint)) {
            auto check = std::make_unique<TrussCurveEndPointStep>(id, end, kInvalidId, -1, true, Arr<Atom>{curve});
            check->setAmbiguous();
            return repository.addStep(std::move(check));
        }
        return false;
    }
    Arr<EndInfo> candidates;
    std::optional<EndInfo> fallback;
    for (const EndInfo& info : joined) {
        const Element* other = doc.getElement(info.id);
        if (!info.id.isValid() || info.id == id || !other || !other->getCurveDriver() ||
            (sidesOnly && !info.isAtSide())) {
            continue;
        }
        // A joined element whose curve is touched may move without a step of its own.
        const Atom otherCurve(AtomKind::curve, info.id);
        const RegenStep* otherStep = repository.findStep(otherCurve);
        // Nothing moves this element, so it is only kept in reserve; if there are several such,
        // the last one stays.
        if (!otherStep && !repository.isScheduled(otherCurve)) {
            fallback = info;
            continue;
        }
        // When the other's curve is built from its end points, it matters which of them moves. A
        // member joined here by its end 0 whose end 1 alone has a step stays put at this join and
        // is no candidate; one met at its side may shift with either end.
        if (otherStep && hasParentOfKind(doc, *otherStep, AtomKind::curveEndPoint)) {
            if (info.isAtSide() || repository.findStep(Atom(AtomKind::curveEndPoint, info.id, info.end))) {
                candidates.push_back(info);
            }
        } else {
            candidates.push_back(info);
        }
    }
    // Here the truss itself was changed while its neighbours rest, so its end is brought back to
    // the resting one.
    if (candidates.empty() && geometryTouched && fallback) {
        candidates.push_back(*fallback);
    }
    // With no candidate there is nothing to follow, and with two or more no single place to go.
    if (candidates.size() != 1) {
        return false;
    }
    const Atom point(AtomKind::curveEndPoint, id, end);
    const Atom endAtom(AtomKind::curveEnd, id, end);
    // An end point already in the pass keeps the step it has; a second one for the same atom would
    // compete with it.
    if (repository.isScheduled(point) || repository.isScheduled(endAtom)) {
        return false;
    }
    RegenSteps steps;
    // Nothing drives the curve yet, so it is made to depend on both end points; otherwise the
    // moved end wouldn't reach those that depend on the curve.
    if (!repository.findStep(curve) && !geometryTouched) {
        steps.push_back(std::make_unique<DoNothingStep>(
            curve, Arr<Atom>{Atom(AtomKind::curveEndPoint, id, 0), Atom(AtomKind::curveEndPoint, id, 1)}));
    } else if (atomIsGeometry && !sidesOnly) {
        // The change came in through the curve, and that curve is already built from its end
        // points. A further end step would answer a move that the ends themselves caused.
        const RegenStep* own = repository.findStep(curve);
        if (own && hasParentOfKind(doc, *own, AtomKind::curveEndPoint)) {
            return false;
        }
    }
    steps.push_back(std::make_unique<DoNothingStep>(endAtom, point));
    // The trussFreeEnd parent makes this step wait for the curves of the joined elements, which
    // addFreeEndSteps listed under that atom.
    steps.push_back(std::make_unique<TrussCurveEndPointStep>(id, end, candidates.front().id, candidates.front().end,
                                                             geometryTouched,
                                                             Arr<Atom>{Atom(AtomKind::trussFreeEnd, id, end)}));
    return repository.addSteps(std::move(steps));
}

// Handles the truss's own atoms: a moved end point is passed on to the curve and the curve end, a
// changed reference level height to the curve, and a changed curve or free end to
// propagateEndPoint. Atoms of other elements go straight to the base class.
bool TrussCurveDriver::propagateStep(const Atom& atom, RegenStepRepository& repository) {
    const ElementId id = getElementId();
    const auto* truss = dynamic_cast<const TrussElement*>(getElement());
    if (!truss || atom.getElementId() != id) {
        return CurveDriver::propagateStep(atom, repository);
    }
    const ADocument& doc = truss->getDocument();
    bool added = false;
    const Atom curve(AtomKind::curve, id);
    for (const int end : {0, 1}) {
        const Atom point(AtomKind::curveEndPoint, id, end);
        const Atom endAtom(AtomKind::curveEnd, id, end);
        if (atom != point || repository.isScheduled(endAtom)) {
            continue;
        }
        const RegenStep* incoming = repository.findStep(point);
        // The curve step is left out if the curve is already touched or has a step, and also if
        // the end point's own step waits for the curve, since each would then wait for the other.
        if (!repository.findStep(curve) && !repository.isTouched(curve) &&
            !(incoming && listsParent(doc, *incoming, curve))) {
            added |= repository.addStep(std::make_unique<DoNothingStep>(
                curve, Arr<Atom>{Atom(AtomKind::curveEndPoint, id, 0), Atom(AtomKind::curveEndPoint, id, 1)}));
        }
        added |= repository.addStep(std::make_unique<DoNothingStep>(endAtom, point));
    }
    if (atom == Atom(AtomKind::trussRefLevelHeight, id)) {
        added |= repository.addStep(std::make_unique<DoNothingStep>(curve, atom));
    }
    // Asks about both ends at once with -1, so a truss that lies in one plane with its beams is
    // done here without the loop.
    if ((atom == curve || atom.getKind() == AtomKind::trussFreeEnd) &&
        (truss->hasComputedSketchPlane() || hasJoinedBeamOffTrussPlane(*truss, -1))) {
        for (const int end : {0, 1}) {
            // A change of the curve concerns both ends, but a free end atom only the end in its
            // other data: with 1 there, end 0 is passed over.
            const bool selected = atom == curve || atom.getOtherData() == end;
            if (selected && (truss->hasComputedSketchPlane() || hasJoinedBeamOffTrussPlane(*truss, end))) {
                added |= propagateEndPoint(*truss, end, atom == curve, repository);
            }
        }
    }
    return CurveDriver::propagateStep(atom, repository) || added;
}

// Following what an end is joined to

TrussCurveEndPointStep::TrussCurveEndPointStep(ElementId trussId, int end, ElementId otherId, int otherEnd,
                                               bool geometryTouched, Arr<Atom> extraParents)
    : RegenStep(AtomKind::curveEndPoint, trussId, end),
      m_otherId(otherId),
      m_otherEnd(otherEnd),
      m_geometryTouched(geometryTouched),
      m_extraParents(std::move(extraParents)) {}

// The work plane and the reference level height are settled first when they are in the same pass,
// because the move below is worked out from the truss's plane and line.
void TrussCurveEndPointStep::getOrderOnlyParents(const ADocument& /*doc*/, Arr<Atom>& parents) const {
    parents.emplace_back(AtomKind::workPlane, getElementId());
    parents.emplace_back(AtomKind::trussRefLevelHeight, getElementId());
}

// Lists the parents chosen by propagateEndPoint, or does the work in one of three ways: with no
// other element it checks the join, with a wall it goes to the wall's centre face, and with
// anything else it follows a family instance.
Err TrussCurveEndPointStep::executeOrGetParents(ADocument& doc, Arr<Atom>* parents) {
    if (parents) {
        parents->insert(parents->end(), m_extraParents.begin(), m_extraParents.end());
        return Err::Ok;
    }
    auto* truss = doc.get<TrussElement>(getElementId());
    if (!truss || !truss->getBaseLine()) {
        setStepDidNothing();
        return Err::Ok;
    }
    if (!m_otherId.isValid()) {
        checkJoinedElementsMeet(doc, *truss);
        // The check can post an unjoin request but doesn't touch the line, so the step reports no
        // change.
        setStepDidNothing();
    } else if (doc.get<VWall>(m_otherId)) {
        followWall(doc, *truss);
    } else {
        followMember(doc, *truss);
    }
    return Err::Ok;
}

// Offers to unjoin the end when a joined family instance is met at its side or its control point
// lies farther from the end than the tolerance. Elements of other kinds aren't measured, though
// they are named among the ids.
void TrussCurveEndPointStep::checkJoinedElementsMeet(ADocument& doc, const TrussElement& truss) {
    const EndJoin& joined = truss.getTrussCurveDriver()->getElemsAtControlJoin(end());
    const XYZ at = truss.getBaseLine()->getEnd(end());
    IdSet ids{truss.getId()};
    std::optional<EndInfo> neighbour;
    bool mismatched = false;
    for (size_t i = 0; i < joined.size(); ++i) {
        const EndInfo& info = joined[i];
        ids.insert(info.id);
        if (info.id == truss.getId()) {
            // Takes the entry before the truss's own, going round from the first to the last: for
            // index 0 of 3 this is (0 + 3 - 1) % 3 = 2. Adding the size first keeps the unsigned
            // index from dropping below zero.
            neighbour = joined[(i + joined.size() - 1) % joined.size()];
            continue;
        }
        const auto* member = doc.get<FamilyInstance>(info.id);
        const CurveDriver* driver = member ? member->getCurveDriver() : nullptr;
        if (driver && (info.isAtSide() || vecDist(driver->getControlPnt(info.end), at) > kJoinedEndTolerance)) {
            mismatched = true;
        }
    }
    // The truss's own id is in the set from the start, so a size above 1 means that another
    // element is there too.
    if (ids.size() > 1 && mismatched) {
        const EndInfo own{truss.getId(), end()};
        Arr<EndInfo> unjoined{own};
        if (neighbour && *neighbour != own) {
            unjoined.push_back(*neighbour);
        }
        postUnjoinCallback(doc, own, ids, std::make_unique<SilentUnjoin>(own),
                           std::make_unique<UnjoinWalls>(std::move(unjoined)));
    }
}

// Slides the end along the truss's line to the wall's centre face and keeps its height. With the
// end at (10, 0, 3) and the face moved to x = 12, a line along x gives (12, 0, 3). No crossing
// within the face leaves the end where it is.
void TrussCurveEndPointStep::followWall(ADocument& doc, TrussElement& truss) {
    const VWall& wall = doc.require<VWall>(m_otherId);
    const GLine& line = *truss.getBaseLine();
    const XYZ current = line.getEnd(end());
    // The faces point into this geometry, so it must live as long as they are used.
    const Owner<Geometry> sheet = wall.getCenterFace();
    const Arr<const Face*> faces = sheet ? std::as_const(*sheet).getFaces() : Arr<const Face*>{};
    Arr<XYZ> within;
    if (!faces.empty()) {
        // The line is taken as endless because a wall that moved away is no longer reached by the
        // truss as it stands.
        for (const SurfaceCrossing& crossing :
             intersectSurfWithCurve(faces.front()->getSurface(), line, Extent::Unbounded).points) {
            if (faces.front()->pntxyzWithinFace(crossing.point).position != FacePosition::Outside) {
                within.push_back(crossing.point);
            }
        }
    }
    std::optional<XYZ> target = nearestTo(current, within);
    // Compared at the end's own height, so a difference in z alone doesn't count as a move.
    if (!target || vecAlmostEqual(target->withZ(current.z), current)) {
        setStepDidNothing();
        return;
    }
    CDUtil::setLineEnd(truss, end(), target->withZ(current.z));
}

namespace {

struct MemberMeeting {
    XYZ point;
    /// The point lies on the truss's line and the member's curve alike, and keeps its height.
    bool onBothCurves = false;
};

/// Where a truss's line meets the member that its end is joined to: where the truss's upright plane, if it has one,
/// cuts the member's line or curve; else, when both lie in one plane, the foot of the end on a line that runs on along
/// the truss's, or where the two cross nearest the end.
std::optional<MemberMeeting> meetMember(const GLine& line, const XYZ& current, const GCurve& otherCurve,
                                        const std::optional<GLine>& otherLine, const std::optional<Plane>& cut) {
    std::optional<MemberMeeting> meeting;
    // The member's line is endless here, so the truss can meet it beyond its ends. A line lying in
    // the plane has no single crossing and is left to the coplanar cases below.
    if (cut && otherLine) {
        const SurfaceCurveIntersection hit = intersectPlaneWithLine(*cut, *otherLine, Extent::Unbounded);
        if (hit.crosses() && hit.points.size() == 1) {
            meeting = MemberMeeting{hit.points.front().point};
        }
    } else if (cut) {
        Arr<XYZ> points;
        for (const SurfaceCrossing& crossing : intersectSurfWithCurve(*cut, otherCurve).points) {
            points.push_back(crossing.point);
        }
        if (const std::optional<XYZ> nearest = nearestTo(current, points)) {
            meeting = MemberMeeting{*nearest};
        }
    }
    // For a straight member the cut is final. For a curved one it is only a fallback, as a
    // crossing of the two curves themselves comes first.
    if (meeting && otherLine) {
        return meeting;
    }
    const std::optional<CommonPlane> common = curvesAreCoplanar(line, otherCurve);
    if (common && common->collinear && otherLine) {
        // Lines on one line meet all along it: nearest to the end, at the end's foot.
        return MemberMeeting{projectOnLine(current, otherLine->getEnd(0), otherLine->getDirVec()), true};
    }
    // Unless the curves are collinear, their common plane must be upright: a normal of (0, 1, 0)
    // passes, while (0, 0, 1), a level plane, does not.
    if (common && (common->collinear || std::abs(common->plane.getNorm().z) <= kEpsilon)) {
        if (const std::optional<CurveCrossing> crossing = intersectCurvesNearPnt(line, otherCurve, current)) {
            return MemberMeeting{crossing->point, true};
        }
    }
    // Empty if there was no plane to cut with, or the cut missed as well.
    return meeting;
}

}  // namespace

// Finds where the truss's line meets the member through meetMember, settles the height, and then
// moves the end, posts a join error, or puts the move off until after the pass when it would leave
// the sketch plane.
void TrussCurveEndPointStep::followMember(ADocument& doc, TrussElement& truss) {
    const auto* other = doc.get<FamilyInstance>(m_otherId);
    const CurveDriver* otherDriver = other ? other->getCurveDriver() : nullptr;
    const GCurve* otherCurve = otherDriver ? otherDriver->getDriveCurve() : nullptr;
    if (!otherCurve) {
        setStepDidNothing();
        return;
    }
    const GLine& line = *truss.getBaseLine();
    const XYZ current = line.getEnd(end());
    const bool ownEnd = isEndIndex(m_otherEnd);
    std::optional<GLine> otherLine;
    if (const auto* straight = dynamic_cast<const GLine*>(otherCurve)) {
        otherLine = *straight;
    } else if (ownEnd) {
        // A curved member joined at its end is treated as the straight line between its two ends,
        // so the truss can also run past them.
        const auto [a, b] = other->getEnds();
        otherLine.emplace(a, b);
    }
    XYZ origin;
    XYZ normal;
    const bool hasPlane = getTrussPlaneParams(&truss, origin, normal) == Err::Ok;
    // A truss on a level cuts with its own upright plane.
    if (hasPlane && std::abs(normal.z) > kEpsilon) {
        // A level plane would cut the member in the wrong direction, so it is replaced by one that
        // holds the truss's line: with normal (0, 0, 1) and direction (1, 0, 0) the cross product
        // is (0, 1, 0).
        normal = normal.cross(line.getDirVec()).unit();
    }
    const auto reportError = [&] {
        reportJoinError(doc, {truss.getId(), m_otherId},
                        std::make_unique<UnjoinWalls>(Arr<EndInfo>{{truss.getId(), end()}, {m_otherId, m_otherEnd}}));
        setStepDidNothing();
    };
    std::optional<Plane> cut;
    if (hasPlane) {
        cut.emplace(normal, line.getEnd(0));
    }
    const std::optional<MemberMeeting> meeting = meetMember(line, current, *otherCurve, otherLine, cut);
    if (!meeting) {
        reportError();
        return;
    }
    XYZ target = meeting->point;
    // Chooses the height where the plane only cut the member. Say the cut is at z = 10.5, the
    // member's end at 12 and the truss's end at 10: an untouched truss goes to 12, a touched one
    // with a computed plane stays at 10, and a touched one on a sketch plane takes 10.5.
    if (!meeting->onBothCurves && ownEnd) {
        if (!m_geometryTouched) {
            target.z = other->getEnds()[m_otherEnd].z;
        } else if (truss.hasComputedSketchPlane()) {
            target.z = current.z;
        }
    }
    if (vecDist(target, current) <= kEpsilon) {
        setStepDidNothing();
        return;
    }
    // The end would fall on the truss's other end and leave a line of no length.
    if (vecDist(target, line.getEnd(1 - end())) <= kEpsilon) {
        reportError();
        return;
    }
    XYZ planeOrigin;
    XYZ planeNormal;
    // The plane is read afresh because `normal` may have been replaced above, and the test needs
    // the truss's real plane. A truss without a plane, or with a computed one, isn't bound to it
    // and moves at once.
    if (getTrussPlaneParams(&truss, planeOrigin, planeNormal) != Err::Ok || truss.hasComputedSketchPlane() ||
        std::abs((target - planeOrigin).dot(planeNormal)) <= kEpsilon) {
        CDUtil::setLineEnd(truss, end(), target);
        return;
    }
    // The end leaves the sketch plane, and so does the truss, after the pass.
    doc.postAfterExecutionCallback(std::make_unique<DetachTrussFromSketchPlaneCB>(truss.getId(), end(), target));
    DetachTrussFromSketchPlaneWarning(truss.getId(), truss.getAssocSketchPlaneId()).updateWarning(doc, true);
    // The line is unchanged in this pass; the callback holds the target and moves it later.
    setStepDidNothing();
}

// Walls that bear nothing

namespace {

// Gathers the walls joined at either end; a wall met at both is listed once.
IdSet joinedWalls(const ADocument& doc, const TrussElement& truss) {
    IdSet walls;
    if (const TrussCurveDriver* driver = truss.getTrussCurveDriver()) {
        for (const int end : CurveDriver::getControlJoinIds()) {
            for (const EndInfo& info : driver->getElemsAtControlJoin(end)) {
                if (doc.get<VWall>(info.id)) {
                    walls.insert(info.id);
                }
            }
        }
    }
    return walls;
}

}  // namespace

CheckTrussWallJoinStep::CheckTrussWallJoinStep(ElementId trussId) : RegenStep(AtomKind::trussWallJoinCheck, trussId) {}

Err CheckTrussWallJoinStep::executeOrGetParents(ADocument& doc, Arr<Atom>* parents) {
    if (parents) {
        const auto* truss = doc.get<TrussElement>(getElementId());
        if (!truss) {
            return Err::Ok;
        }
        // Depends on the very settings that decide the warning, so changing a wall's use runs the
        // check again.
        for (const ElementId wall : joinedWalls(doc, *truss)) {
            parents->push_back(Atom::parameter(wall, ParamId::wallIsStructural));
            // A shear wall made bearing stays structural.
            parents->push_back(Atom::parameter(wall, ParamId::wallStructuralUsage));
        }
        // The joins are parents too, so a wall newly joined or let go is noticed.
        for (const int end : CurveDriver::getControlParamIds()) {
            parents->emplace_back(AtomKind::endJoin, getElementId(), end);
        }
        return Err::Ok;
    }
    const auto* truss = doc.get<TrussElement>(getElementId());
    if (!truss) {
        setStepDidNothing();
        return Err::Ok;
    }
    if (auto* warnings = doc.getAppInfo<PostedWarnings>()) {
        // This truss's old warnings go first, so a wall that has since become bearing or was
        // unjoined doesn't keep one. The test on the truss id spares the warnings of other
        // trusses.
        warnings->clear(WarningType::trussWallJoin, [&](const PostedWarning& warning) {
            const auto* ofWall = dynamic_cast<const TrussWallJoinWarning*>(&warning);
            return ofWall && ofWall->getTrussId() == getElementId();
        });
    }
    for (const ElementId id : joinedWalls(doc, *truss)) {
        const VWall& wall = doc.require<VWall>(id);
        if (!wall.isStructural() || wall.getWallStructuralUsage() == StructuralWallUsage::Shear) {
            // 0 stands for a wall that isn't structural; createBasicFailureMessage picks its text
            // by it.
            const int usage = wall.isStructural() ? static_cast<int>(wall.getWallStructuralUsage()) : 0;
            TrussWallJoinWarning(getElementId(), id, usage).updateWarning(doc, true);
        }
    }
    return Err::Ok;
}

const PersistentClass<TrussWallJoinWarning, PostedWarning> TrussWallJoinWarning::kClass{
    "TrussWallJoinWarning",
    Version{1},
    {
        field("m_instId", &TrussWallJoinWarning::m_instId),
        field("m_wallId", &TrussWallJoinWarning::m_wallId),
        field("m_wallStructuralUsage", &TrussWallJoinWarning::m_wallStructuralUsage),
    }};

int TrussWallJoinWarning::internalCompare(const PostedWarning& other) const {
    // The cast isn't checked, so the other warning must be of this same class.
    const auto& that = static_cast<const TrussWallJoinWarning&>(other);
    return compareValues(std::tie(m_instId, m_wallId, m_wallStructuralUsage),
                         std::tie(that.m_instId, that.m_wallId, that.m_wallStructuralUsage));
}

std::optional<FailureMessage> TrussWallJoinWarning::createBasicFailureMessage(ADocument& /*doc*/) const {
    FailureMessage message(TrussFailures::IncorrectWallUsageWithAttachedStruct, IdSet{m_instId, m_wallId});
    message.setMessageString(loadString(m_wallStructuralUsage == 0 ? "IDS_NON_BEARING" : "IDS_STRUCTURAL_SHEAR"));
    // The resolution works on the wall alone; the truss is named in the message but not changed.
    message.addResolution(FailureResolutionType::fixElements, std::make_unique<MakeWallBearing>(m_wallId));
    return message;
}

void TrussWallJoinWarning::addDeletionParents(IdSet& parents) const {
    parents.insert(m_instId);
    parents.insert(m_wallId);
}

const PersistentClass<DetachTrussFromSketchPlaneWarning, PostedWarning> DetachTrussFromSketchPlaneWarning::kClass{
    "DetachTrussFromSketchPlaneWarning",
    Version{1},
    {
        field("m_instId", &DetachTrussFromSketchPlaneWarning::m_instId),
        field("m_spId", &DetachTrussFromSketchPlaneWarning::m_spId),
    }};

int DetachTrussFromSketchPlaneWarning::internalCompare(const PostedWarning& other) const {
    const auto& that = static_cast<const DetachTrussFromSketchPlaneWarning&>(other);
    // Orders by truss first and by sketch plane second, so the same pair compares as equal.
    return compareValues(std::tie(m_instId, m_spId), std::tie(that.m_instId, that.m_spId));
}

std::optional<FailureMessage> DetachTrussFromSketchPlaneWarning::createBasicFailureMessage(ADocument& /*doc*/) const {
    // Offers no resolution: the message only tells that the truss is about to leave the plane, and
    // names both.
    return FailureMessage(JoinElementsFailures::ElementWillBeDetachedFromPlane, IdSet{m_instId, m_spId});
}

void DetachTrussFromSketchPlaneWarning::addDeletionParents(IdSet& parents) const {
    parents.insert(m_instId);
    parents.insert(m_spId);
}

}  // namespace trabeon
