// How a wall takes part in autofix: in plan it follows the leader of its run of walls, and its top and base edges
// follow the floors and other planes above and below them. Also the rules by which walls chain.
#include <algorithm>

#include "analysis/AnalyticalAutodetectTarget.h"
#include "analysis/AnalyticalHelper.h"
#include "analysis/AnalyticalModel.h"
#include "analytical/autofix/AnalyticalAutofixTracker.h"
#include "analytical/cells/AnalyticalWallCell.h"
#include "analytical/cells/FloorFootprint.h"
#include "analytical/chains/AnalyticalChainHelper.h"
#include "analytical/chains/AnalyticalChainRef.h"
#include "analytical/geometry/WallGeometry.h"
#include "analytical/octree/AnalyticalOctreeTracker.h"
#include "analytical/tracking/AnalyticalSetTracker.h"
#include "analytical/tracking/AnalyticalTrackUtil.h"
#include "building/walls/VWall.h"
#include "database/ADocument.h"
#include "database/Setter.h"
#include "database/failures/FailureMessage.h"
#include "database/failures/HostFailures.h"
#include "database/failures/PostedWarning.h"
#include "database/modules/DLLAccess_LoadwiseDB.h"
#include "foundation/Diagnostics.h"
#include "geometry/loops/CurveLoop.h"
#include "geometry/surfaces/Plane.h"
#include "module/DLLAccess_TrabeonImpl.h"

namespace trabeon {
namespace {

/// The best leader of one edge, and the one after it.
struct EdgeChoice {
    ElementId best;
    double bestDistance = kHuge;
    // May be the same floor as the best, since a floor makes one offer for each end that it
    // reaches.
    ElementId second;
    double secondDistance = kHuge;
    /// Whether the best plane lies above the top end that chose it.
    bool above = false;

    // An offer must be nearer by more than kEpsilon to change anything, so the earlier of two
    // equal offers stays. Offers of A at 0.4, B at 0.3 and C at 0.35 leave B as the best and C as
    // the second.
    void offer(ElementId id, double distance, bool isAbove) {
        if (distance < bestDistance - kEpsilon) {
            above = isAbove;
            // The old best moves down before it is overwritten. The flag for lying above goes with
            // the best alone and is not kept for the second.
            second = best;
            secondDistance = bestDistance;
            best = id;
            bestDistance = distance;
        } else if (distance < secondDistance - kEpsilon) {
            second = id;
            secondDistance = distance;
        }
    }
};

/// A floor among the leaders in height offers itself to the wall's top and base edges at every end of theirs that lies
/// over its footprint and within the tolerance of its plane.
void offerFloorLeader(const AnalyticalCell& leader, ElementId leaderId, const AnalyticalUtil::BaseAndTopCurves& edges,
                      double tolZ, EdgeChoice& top, EdgeChoice& bottom) {
    Owner<Surface> surface;
    if (failed(leader.getAnalyticalSurface(surface))) {
        return;
    }
    const auto* plane = dynamic_cast<const Plane*>(surface.get());
    // The model is looked up only if the surface is a plane, so a model that is present also
    // proves that the plane may be dereferenced below.
    const AnalyticalModel* leaderModel =
        plane ? AnalyticalModel::getAnalyticalModelFromElement(leader.getHostElement()) : nullptr;
    if (!leaderModel || leaderModel->getLoops().empty() || leaderModel->getLoops().front()->numCurves() < 2) {
        return;
    }
    // The footprint refers to the plane that the local surface owns, so the surface must stay
    // alive until the loops below are done.
    const FloorFootprint footprint(*leaderModel->getLoops().front(), *plane);
    for (const auto& [edgeCurves, choice, isTop] :
         {std::tuple{&edges.top, &top, true}, std::tuple{&edges.base, &bottom, false}}) {
        for (const GCurve* curve : *edgeCurves) {
            if (!curve) {
                continue;
            }
            // Asked once for the whole curve: an edge that crosses the floor's outline counts at
            // both of its ends, even at one that lies outside the floor.
            const bool over = footprint.isCrossedBy(*curve);
            for (const XYZ& end : curve->getEnds()) {
                const SurfaceProjection foot = plane->projectPntToSurf(end);
                const bool within = over || footprint.covers(end, tolZ);
                if (within && foot.distance < tolZ) {
                    // Only the top records which side the plane is on. A top end at height 10
                    // under a plane at 10.2 offers a distance of 0.2 and is marked as above; a
                    // plane at 9.8 offers the same distance without the mark.
                    choice->offer(leaderId, foot.distance, isTop && foot.point.z - end.z > kEpsilon);
                }
            }
        }
    }
}

/// The top and bottom leaders that the edges chose. One floor that both chose leads the top only when its plane lies
/// above the top; the other end then takes its second choice, unless that is the same floor.
std::pair<ElementId, ElementId> topAndBottomLeaders(const EdgeChoice& top, const EdgeChoice& bottom) {
    ElementId newTop = top.best;
    ElementId newBottom = bottom.best;
    // Also true when neither edge chose anything; the second choices are then invalid too, and
    // both results stay invalid.
    if (bottom.best == top.best) {
        if (!top.above) {
            // If floor A is the best for both edges and does not lie above the top, A goes to the
            // bottom and the top takes its second choice, B. If the second choice is A again,
            // offered by another end, the top gets no leader.
            newTop = top.second == bottom.best ? kInvalidId : top.second;
            newBottom = bottom.best;
        } else {
            newBottom = bottom.second == top.best ? kInvalidId : bottom.second;
            newTop = top.best;
        }
    }
    return {newTop, newBottom};
}

}  // namespace

// In plan the target is the leader of the wall's chain, read from the tracker at this moment and
// not from the stored chain record; in height it is the stored top or bottom leader. The target
// gets its outline together with its surface in both cases.
Err AnalyticalWallCell::getAutodetectTarget(const AnalyticalHelper& /*helper*/,
                                            AnalyticalAutodetectTarget& target) const {
    if (!getElement() || !getWall()) {
        return Err::Failed;
    }
    const ADocument& doc = getDocument();
    if (target.isXY()) {
        const AnalyticalAutofixTracker* tracker = AnalyticalTrackUtil::getAnalyticalAutofixTracker(doc);
        if (!tracker) {
            return Err::NothingToDo;
        }
        target.setTolerance(getToleranceXY());
        const AnalyticalChain* chain = tracker->getChain(tracker->getChainId(getElementId()));
        const ElementId leaderId = chain ? chain->getLeaderId() : kInvalidId;
        // The leader of a chain has nobody to follow, so it gets no target in plan.
        const AnalyticalCell* leader =
            leaderId.isValid() && leaderId != getElementId() ? getOtherCell(leaderId) : nullptr;
        if (!leader) {
            return Err::NothingToDo;
        }
        Owner<Surface> surface;
        const Err err = leader->getAnalyticalSurface(surface);
        target.setSurface(std::move(surface));
        target.setOutline(AnalyticalOctreeOps::getOutline(doc, leaderId));
        // The result of the surface query is handed on as it is, after the target has been filled
        // in.
        return err;
    }
    const ElementId leaderId = target.isTop() ? m_topLeader : m_bottomLeader;
    if (!leaderId.isValid()) {
        return Err::NothingToDo;
    }
    const AnalyticalCell* leader = getOtherCell(leaderId);
    if (!leader) {
        return Err::Failed;
    }
    Owner<Surface> surface;
    if (failed(leader->getAnalyticalSurface(surface))) {
        return Err::Failed;
    }
    target.setSurface(std::move(surface));
    target.setOutline(AnalyticalOctreeOps::getOutline(doc, leaderId));
    target.setTolerance(getToleranceZ());
    return Err::Ok;
}

// In height the base check decides. In plan the wall must have a straight path, and every end of
// its curves must lie within the tolerance of the target plane.
Err AnalyticalWallCell::validateAutodetectTarget(const AnalyticalHelper& helper,
                                                 AnalyticalAutodetectTarget& target) const {
    if (!target.getPlane() || helper.getCurves().empty()) {
        return Err::NothingToDo;
    }
    if (!target.isXY()) {
        return AnalyticalCell::validateAutodetectTarget(helper, target);
    }
    const double t = getToleranceXY();
    const VWall* wall = getWall();
    const auto* path = wall ? dynamic_cast<const GLine*>(&wall->getPathCurve()) : nullptr;
    if (!path) {
        return Err::NothingToDo;
    }
    const XYZ d = path->getDirVec();
    // The path's direction turned by a right angle in plan: (1, 0, 0) becomes (0, 1, 0). It serves
    // only to reject a path that is vertical or has no length, for which it is null.
    const XYZ normal{-d.y, d.x, 0};
    if (vecIsNull(normal)) {
        return Err::NothingToDo;
    }
    for (const Owner<GCurve>& curve : helper.getCurves()) {
        // A missing curve yields two placeholder points so that the loop has something to run
        // over; the test below skips them.
        for (const XYZ& end : curve ? curve->getEnds() : std::array<XYZ, 2>{}) {
            if (curve && target.getPlane()->projectPntToSurf(end).distance > t) {
                return Err::NothingToDo;
            }
        }
    }
    return Err::Ok;
}

// Brings the stored chain record into line with the chain that the tracker now holds for the wall:
// the record is dropped when the chain is gone, replaced when its leader is another or has moved,
// and made when there was none. Ok is returned only if the stored record changed.
Err AnalyticalWallCell::processAutofixXY(Element& element, AnalyticalAutofixTracker& tracker) {
    const ElementId id = element.getId();
    tracker.removeAnalyticalChainStatusElement(id);
    const int chainId = tracker.getChainId(id);
    const AnalyticalChain* chain = tracker.getChain(chainId);
    bool changed = false;
    // Made before the stored record is looked at, because both the comparison and the first
    // storing need it.
    Owner<AnalyticalChainRef> record = AnalyticalChainRef::makeFromChain(tracker, chainId, true);
    if (const AnalyticalChainRef* old = getChainRef()) {
        if (chainId < 0) {
            const ElementId oldLeader = old->getChainLeaderId();
            changed = clearChainRef();
            // A wall that led its own chain had nobody to follow, so it returns before the warning
            // about a lost leader is posted.
            if (oldLeader == id) {
                return changed ? Err::Ok : Err::NothingToDo;
            }
        } else if (!chain || !record) {
            changed = clearChainRef();
        } else if (const AnalyticalSetTracker* sets = AnalyticalTrackUtil::getAnalyticalSetTracker(getDocument())) {
            // A record with the same leader, which has not moved, stands as it is.
            if (AnalyticalChainRef::compareForChange(
                    old, record.get(), [&](ElementId leader) { return sets->getUpdatedElements().contains(leader); })) {
                changed = setChainRef(std::move(record));
            }
        }
    } else {
        if (!chain) {
            return Err::NothingToDo;
        }
        if (record) {
            changed = setChainRef(std::move(record));
        }
    }
    // Posted only when a record was removed in this call and only under the old projection
    // parameters.
    if (changed && !getChainRef() && !AnalyticalModel::useNewProjectionParameters()) {
        getDocument().postFailure(FailureMessage(AnalyticalModelFailures::AutoDetectIgnoreLeaderWarning, id));
    }
    return changed ? Err::Ok : Err::NothingToDo;
}

// Lets every leader in height make its offers to both edges, and only then decides who leads what,
// because one floor may be the best for top and bottom alike.
Err AnalyticalWallCell::processAutofixZ(Element& element, AnalyticalAutofixTracker& tracker) {
    const AnalyticalModel* model = AnalyticalModel::getAnalyticalModelFromElement(&element);
    const auto* wall = dynamic_cast<const VWall*>(AnalyticalModel::getAnalyticalModelParent(&element));
    if (!wall || !model) {
        return Err::NothingToDo;
    }
    const ElementId key = AnalyticalModel::geomStepOnAnalyticalModel(model) ? model->getId() : element.getId();
    const AnalyticalLeaderData* data = tracker.getAnalyticalLeaderData(key);
    if (!data) {
        return Err::NothingToDo;
    }
    const double tolZ = getToleranceZ();
    const OwnerArr<GCurve> curves = model->copyCurves();
    // A wall's outline needs at least three curves before it is split into base and top.
    if (curves.size() < 3) {
        return Err::NothingToDo;
    }
    const std::optional<AnalyticalUtil::BaseAndTopCurves> edges =
        AnalyticalUtil::getBaseAndTopWallCurves(*wall, curves, tolZ);
    if (!edges) {
        return Err::Failed;
    }
    EdgeChoice top;
    EdgeChoice bottom;
    for (const ElementId leaderId : data->getLeaders(false)) {
        if (const AnalyticalCell* leader = getOtherCell(leaderId)) {
            offerFloorLeader(*leader, leaderId, *edges, tolZ, top, bottom);
        }
    }
    const auto [newTop, newBottom] = topAndBottomLeaders(top, bottom);
    return storeLeadersZ(element, newTop, newBottom);
}

// Stores the pair and reports whether anything changed. The autofix switch governs only the
// warning here; both setters are called either way.
Err AnalyticalWallCell::storeLeadersZ(Element& element, ElementId newTop, ElementId newBottom) {
    const ADocument& doc = getDocument();
    const ElementId memberId = getElementId();
    if (!m_topLeader.isValid() && !m_bottomLeader.isValid() && !newTop.isValid() && !newBottom.isValid()) {
        if (isAutofixEnabled(false)) {
            BasicWarning{memberId, WarningType::endNotAdjusted}.updateWarning(element.getDocument(), false);
        }
        return Err::NothingToDo;
    }
    if (isAutofixEnabled(false)) {
        // Compared with the stored leaders, so this has to come before the setters replace them.
        // Losing either one is enough, even if the other edge gains a leader.
        const bool lost =
            (m_topLeader.isValid() && !newTop.isValid()) || (m_bottomLeader.isValid() && !newBottom.isValid());
        if (!AnalyticalModel::useNewProjectionParameters()) {
            BasicWarning{memberId, WarningType::endNotAdjusted}.updateWarning(element.getDocument(), lost);
        }
    }
    // Both results are taken before they are joined, since a short-circuiting "or" would skip the
    // bottom setter once the top had changed.
    const bool topChanged = setTopLeader(newTop);
    const bool bottomChanged = setBottomLeader(newBottom);
    if (topChanged || bottomChanged) {
        return Err::Ok;
    }
    const AnalyticalSetTracker* sets = AnalyticalTrackUtil::getAnalyticalSetTracker(doc);
    if (!sets) {
        return Err::NothingToDo;
    }
    const IdSet& cycle = sets->getUpdateCycleElements();
    // Unchanged leaders still give Ok when one of them is in the update cycle, because the wall
    // then has to follow it again.
    return cycle.contains(newBottom) || cycle.contains(newTop) ? Err::Ok : Err::NothingToDo;
}

// Runs of walls

int AnalyticalWallCell::getChainLeaderRank(ElementId member) const {
    // Gives 1 for a member that autodetects, 0 for one with a fixed projection, and -1 for any
    // other setting or for a member without a cell. The old and the new parameters are mapped to
    // the same three numbers, so ranks can be compared under either.
    const AnalyticalCell* cell = AnalyticalCell::getCell(getDocument().getElement(member));
    if (!cell) {
        return -1;
    }
    if (AnalyticalModel::useNewProjectionParameters()) {
        const AnalyticalAlignmentMethod method = cell->getAlignmentMethod(AnalyticalDirection::Horizontal);
        if (method == AnalyticalAlignmentMethod::Projection) {
            return 0;
        }
        return method == AnalyticalAlignmentMethod::Autodetect ? 1 : -1;
    }
    using enum AnalyticalProjectionType;
    const AnalyticalProjectionType type = cell->getAnalyticalProjectionType(AnalyticalDirection::Horizontal);
    if (type == Center || type == SideOne || type == SideTwo || type == DatumPlane) {
        return 0;
    }
    return type == Autodetect ? 1 : -1;
}

ElementId AnalyticalWallCell::compareForChainLeader(const AnalyticalCell* other) const {
    if (!getElement() || !other || !other->getElement()) {
        return kInvalidId;
    }
    // The base comparison can settle the matter only in favour of the other member. If it does
    // not, the other still leads unless it autodetects: a member with a fixed position makes a
    // better reference than one that looks for its own.
    if (AnalyticalCell::compareForChainLeader(other) == other->getElementId()) {
        return other->getElementId();
    }
    const bool otherAutodetects =
        AnalyticalModel::useNewProjectionParameters()
            ? other->getAlignmentMethod(AnalyticalDirection::Horizontal) == AnalyticalAlignmentMethod::Autodetect
            : other->getAnalyticalProjectionType(AnalyticalDirection::Horizontal) ==
                  AnalyticalProjectionType::Autodetect;
    return otherAutodetects ? getElementId() : other->getElementId();
}

// Returns the first candidate whose plane both ends of this wall's path lie close to, in the order
// of the set, not the nearest one. Only a straight wall with a planar surface can find a partner.
ElementId AnalyticalWallCell::determineOtherElementInChain(const IdSet& candidates) const {
    const VWall* wall = getWall();
    const auto* path = wall ? dynamic_cast<const GLine*>(&wall->getPathCurve()) : nullptr;
    Owner<Surface> surface;
    if (candidates.empty() || !path || failed(getAnalyticalSurface(surface))) {
        return kInvalidId;
    }
    const auto* plane = dynamic_cast<const Plane*>(surface.get());
    if (!plane) {
        return kInvalidId;
    }
    const double t = getChainTolerance();
    // The ends are first moved onto the wall's own analytical plane, so that the distances below
    // are between analytical planes and do not depend on where the path lies within the wall.
    const XYZ first = plane->projectPntToPlane(path->getEnd(0));
    const XYZ second = plane->projectPntToPlane(path->getEnd(1));
    for (const ElementId id : candidates) {
        const AnalyticalCell* cell = getOtherCell(id);
        Owner<Surface> other;
        if (!cell || failed(cell->getAnalyticalSurface(other)) || !dynamic_cast<const Plane*>(other.get())) {
            continue;
        }
        // Both ends must pass, which keeps out walls that merely meet at a corner: with a
        // tolerance of 0.5, ends at 0.1 and 6 from the other plane are refused.
        if (other->projectPntToSurf(first).distance <= t && other->projectPntToSurf(second).distance <= t) {
            return id;
        }
    }
    return kInvalidId;
}

Err AnalyticalWallCell::testForChainMembership(const AnalyticalAutofixTracker& /*tracker*/,
                                               const AnalyticalChain& chain, double tolerance, const Outline* box,
                                               bool& isMember) const {
    // Cleared first, so every early return leaves the answer at no.
    isMember = false;
    const AnalyticalModel* model = getAnalyticalModel();
    if (!model) {
        return Err::BadArguments;
    }
    DLLAccess_LoadwiseDB& analysis = DLLAccess_LoadwiseDB::getInstance();
    if (analysis.isExcludedFromWallChain(*model)) {
        return Err::NothingToDo;
    }
    // The leader cannot be measured against itself, so it is tested against the member that would
    // lead next.
    const ElementId referenceId =
        chain.getLeaderId() == getElementId() ? chain.determineNextLeaderId(*this) : chain.getLeaderId();
    if (!referenceId.isElement()) {
        return Err::Failed;
    }
    const auto* referenceModel = getDocument().get<AnalyticalModel>(referenceId);
    const auto* reference = dynamic_cast<const AnalyticalWallCell*>(AnalyticalCell::getCell(referenceModel));
    if (!referenceModel || !reference) {
        return Err::Failed;
    }
    if (analysis.isExcludedFromWallChain(*referenceModel)) {
        return Err::NothingToDo;
    }
    Owner<Surface> surface;
    if (failed(reference->getAnalyticalSurface(surface)) || !surface) {
        return Err::Failed;
    }
    AnalyticalAutodetectTarget target = AnalyticalAutodetectTarget::inPlan(1, tolerance);
    target.setSurface(std::move(surface));
    // Lying in the same plane is not enough, since two walls in line may be far apart; the wall
    // must also meet another member of the chain. That test runs only if the points pass.
    isMember = doAMPointsChainWithinTolerance(target) && chain.intersectsOtherMember(getElementId(), box, tolerance);
    return Err::Ok;
}

bool AnalyticalWallCell::doAMPointsChainWithinTolerance(const AnalyticalAutodetectTarget& target) const {
    const Plane* plane = target.getPlane();
    const Element* host = getHostElement();
    if (!plane || !host) {
        return false;
    }
    const Arr<XYZ> points = AnalyticalTrackUtil::getAnalyticalCurveEndPoints(*host);
    // all_of is true for an empty list, so a wall without points has to be refused separately.
    return !points.empty() && std::ranges::all_of(points, [&](const XYZ& point) {
        return plane->projectPntToSurf(point).distance <= target.getTolerance();
    });
}

void DLLAccess_TrabeonImpl::updateWallAutofixChain(ADocument& doc, Element* wall) {
    AnalyticalModel* model = wall ? wall->getAnalyticalModelForWrite() : nullptr;
    auto* cell = dynamic_cast<AnalyticalWallCell*>(AnalyticalCell::getCellFW(model));
    if (!cell) {
        return;
    }
    // Takes the wall out of its chain and keeps the former index, which says where to add it again
    // below. An index of -1 means that it was in no chain, and nothing remains to be done.
    const int chainId = cell->setChainIndex(-1);
    if (chainId == -1) {
        return;
    }
    // While updates are switched off the chain is not rebuilt. The sets are marked as out of date
    // instead, and the wall's index stays at -1.
    if (!AnalyticalTrackUtil::isAnalyticalSupportUpdateEnabled()) {
        if (AnalyticalSetTracker* sets = AnalyticalTrackUtil::getAnalyticalSetTracker(doc)) {
            sets->setOutOfDate(true);
        }
        return;
    }
    AnalyticalAutofixTracker* tracker = AnalyticalTrackUtil::getAnalyticalAutofixTracker(doc);
    if (AnalyticalChain* chain = tracker ? tracker->getChainFW(chainId) : nullptr) {
        AnalyticalChainHelper helper(tracker, doc);
        chain->addElementToChain(helper, model->getId(), nullptr);
    }
}

}  // namespace trabeon
