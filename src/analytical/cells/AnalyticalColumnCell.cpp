// The column cell's data, parameters and atoms, and its autofix: the target that its axis meets, the passes that
// choose its leaders, and the tests by which columns stack.
#include "analytical/cells/AnalyticalColumnCell.h"

#include <algorithm>

#include "analysis/AnalyticalAutodetectTarget.h"
#include "analysis/AnalyticalHelper.h"
#include "analysis/AnalyticalModel.h"
#include "analytical/autofix/AnalyticalAutofixTracker.h"
#include "analytical/cells/AnalyticalFloorCell.h"
#include "analytical/cells/AnalyticalFramingCell.h"
#include "analytical/chains/AnalyticalChainRef.h"
#include "analytical/geometry/AnalyticalBoxes.h"
#include "analytical/octree/AnalyticalOctreeTracker.h"
#include "analytical/tracking/AnalyticalSetTracker.h"
#include "analytical/tracking/AnalyticalTrackUtil.h"
#include "building/floors/Floor.h"
#include "database/ADocument.h"
#include "database/Setter.h"
#include "database/deletion/DeletionArgs.h"
#include "database/failures/PostedWarning.h"
#include "database/ids/ParamId.h"
#include "database/ids/SpecialIds.h"
#include "database/modules/DLLAccess_LoadwiseDB.h"
#include "families/instances/FamilyInstance.h"
#include "foundation/Diagnostics.h"
#include "geometry/intersection/CurveIntersection.h"
#include "geometry/intersection/SurfaceIntersection.h"
#include "geometry/surfaces/Plane.h"

namespace trabeon {

// The quoted names identify the stored fields, so renaming a member must leave its string as it
// is. The last entry has no member behind it: a stored m_bAutodetectXY value is handed to
// readOldAutodetectXY while the cell is being read.
const PersistentClass<AnalyticalColumnCell, AnalyticalCell> AnalyticalColumnCell::kClass{
    "AnalyticalColumnCell",
    Version{7},
    {
        field("m_leaders", &AnalyticalColumnCell::m_leaders),
        field("m_topLeader", &AnalyticalColumnCell::m_topLeader),
        field("m_bottomLeader", &AnalyticalColumnCell::m_bottomLeader),
        detachedField<bool>("m_bAutodetectXY",
                            [](AnalyticalColumnCell& self, bool autodetect) { self.readOldAutodetectXY(autodetect); }),
    }};

namespace {

// Ties a projection direction to the parameter that shows it. setParameterValue looks a row up by
// its parameter, and markAnalyticalProjectionAtom looks it up by its direction.
struct ColumnDirection {
    AnalyticalDirection direction;
    ElementId projectionParam;
};

// The atom and deletion code below also walks this table, so a row added here takes part in
// parameter atoms, watched datum planes and the release of deleted datums.
constexpr ColumnDirection kColumnDirections[]{
    {AnalyticalDirection::Top, ParamId::columnTopProjection},
    {AnalyticalDirection::Bottom, ParamId::columnBottomProjection},
    {AnalyticalDirection::Horizontal, ParamId::columnHorizontalProjection},
};

/// Whether the column stands beside the other: neither covers the height range of the other within t.
bool stacks(const GLine& own, const GLine& other, double t) {
    const double a0 = own.getEnd(0).z;
    const double a1 = own.getEnd(1).z;
    const double b0 = other.getEnd(0).z;
    const double b1 = other.getEnd(1).z;
    // Ends come in curve order, so the second half repeats the first for another line that runs
    // downward. With t 0.1, a column from 0 to 3 stacks with one from 3 to 6, because 3 is not
    // below 0.1; with another one from 0 to 3 it does not, because 3 > 2.9 and 0 < 0.1.
    return !(b1 > a1 - t && b0 < a0 + t) && !(b1 < a0 + t && b0 > a1 - t);
}

// The line may be missing although getAnalyticalLine succeeds, namely when the instance's curve is
// not straight. Callers therefore test the optional and need no error code.
std::optional<GLine> lineOf(const AnalyticalCell* cell) {
    std::optional<GLine> line;
    return cell && succeeded(cell->getAnalyticalLine(line)) ? line : std::nullopt;
}

const AnalyticalSetTracker* setTrackerOf(const ADocument& doc) {
    return AnalyticalTrackUtil::getAnalyticalSetTracker(doc);
}

/// Whether the model's end lies on its physical end and autodetects both in plan and in height.
bool autodetectsEndZ(const AnalyticalModel& model, int end) {
    const auto selector = end == 0 ? AnalyticalElementSelector::Start : AnalyticalElementSelector::End;
    // An end that was moved off its physical position, even along one axis, is left out of the
    // choice of leaders in height.
    const XYZ offset = model.getOffset(selector);
    return std::abs(offset.x) < kEpsilon && std::abs(offset.y) < kEpsilon && std::abs(offset.z) < kEpsilon &&
           model.getAlignmentMethod(selector, AnalyticalDirection::EndXY) == AnalyticalAlignmentMethod::Autodetect &&
           model.getAlignmentMethod(selector, AnalyticalDirection::ColumnEndZ) == AnalyticalAlignmentMethod::Autodetect;
}

/// Where a column's end meets the beam: where its axis crosses the beam, or for a slanted column the end's foot on the
/// beam within its length.
std::optional<XYZ> footOnBeam(const GCurve& beam, const FamilyInstance& column, const GLine& axis, const XYZ& end) {
    if (!column.isSlantedColumn()) {
        if (const auto crossing = intersectCurvesNearPnt(beam, axis, end)) {
            return crossing->point;
        }
    } else if (const CurveProjection projection = beam.projectPoint(end); projection.within) {
        return projection.point;
    }
    // There is no fallback between the two ways: a vertical column whose axis misses the beam gets
    // no foot, even if its end would project onto the beam. chooseLeadersZ then passes over this
    // beam for that end.
    return std::nullopt;
}

/// Whether a leader updated in this pass is a structural floor with a new outline or a beam.
bool aLeaderIsRenewed(const ADocument& doc, const AnalyticalSetTracker& sets, const ElementId (&leaders)[2]) {
    for (const ElementId leaderId : leaders) {
        // The ids may be invalid, since an end without a leader is passed in as it is. The lookup
        // in the updated set drops those before the document is asked.
        if (!sets.getUpdatedElements().contains(leaderId)) {
            continue;
        }
        const Element* leader = doc.getElement(leaderId);
        const Element* physical = AnalyticalModel::getAnalyticalModelParent(leader);
        if (const auto* floor = classCast<const Floor*>(physical); floor && floor->isStructuralFloor()) {
            const AnalyticalModel* floorModel = floor->getAnalyticalModel();
            const AnalyticalOutline* outline =
                floorModel ? DLLAccess_LoadwiseDB::getInstance().getAnalyticalOutline(*floorModel) : nullptr;
            // For a floor, being updated is not enough: its outline must exist and carry exactly
            // the kNew flag. A beam below counts as renewed by the update alone.
            if (outline && outline->getChangeFlags() == AnalyticalOutline::kNew) {
                return true;
            }
        }
        if (const auto* instance = classCast<const FamilyInstance*>(physical);
            instance && instance->getStructType() == StructType::Beam) {
            return true;
        }
    }
    return false;
}

}  // namespace

const FamilyInstance* AnalyticalColumnCell::getInstance() const {
    return classCast<const FamilyInstance*>(getHostElement());
}

// processAutofixXY takes the result as its sign that the leaders have changed.
bool AnalyticalColumnCell::setLeaders(const IdSet& leaders) {
    return setField(*this, m_leaders, leaders);
}

// Writes without comparing, so the element is touched and true is returned even for the same
// leader. processAutofixZImpl does not use the result; it compares the old and new ids itself.
bool AnalyticalColumnCell::setTopLeader(ElementId leaderId) {
    preTouchElement();
    m_topLeader = leaderId;
    return true;
}

bool AnalyticalColumnCell::setBottomLeader(ElementId leaderId) {
    return setField(*this, m_bottomLeader, leaderId);
}

// Goes through the horizontal projection instead of a flag of its own; switching off selects the
// default horizontal plane.
void AnalyticalColumnCell::setAutodetectXY(bool autodetect) {
    setAnalyticalProjection(AnalyticalDirection::Horizontal,
                            translateAnalyticalProjection(
                                AnalyticalDirection::Horizontal,
                                autodetect ? AnalyticalPlaneId::autodetect : AnalyticalPlaneId::defaultHorizontal));
}

// Runs the Z pass with the document's own tracker and without the warning. False covers failures
// as well as a pass that found nothing to change.
bool AnalyticalColumnCell::upgradeVerticalLeadersForBeamAutodetect() {
    Element* element = getElement();
    return element && processAutofixZImpl(*element, nullptr, false) == Err::Ok;
}

// A column is set up by its ends, so a selector for the whole member is refused whatever the
// direction.
bool AnalyticalColumnCell::isValidSelectorAndDirection(AnalyticalElementSelector selector,
                                                       AnalyticalDirection direction) const {
    return selector != AnalyticalElementSelector::Whole &&
           (direction == AnalyticalDirection::ColumnEndZ || direction == AnalyticalDirection::EndXY ||
            direction == AnalyticalDirection::EndZ);
}

// One autodetecting end is enough. The settings are read from the element that holds the cell, so
// a cell that does not sit on an analytical model reports false for both passes.
bool AnalyticalColumnCell::isAutofixEnabled(bool xy) const {
    const auto* model = classCast<const AnalyticalModel*>(getElement());
    if (!model) {
        return false;
    }
    const AnalyticalDirection direction = xy ? AnalyticalDirection::EndXY : AnalyticalDirection::ColumnEndZ;
    return model->getAlignmentMethod(AnalyticalElementSelector::Start, direction) ==
               AnalyticalAlignmentMethod::Autodetect ||
           model->getAlignmentMethod(AnalyticalElementSelector::End, direction) ==
               AnalyticalAlignmentMethod::Autodetect;
}

// In plan, the chain leader joins the recorded leaders. For the top and the bottom the stored id
// is returned as it is, so the set may hold an invalid id when that end has no leader.
AutodetectLeaders AnalyticalColumnCell::getElementsAutodetectingTo(AnalyticalDirection direction) const {
    switch (direction) {
        case AnalyticalDirection::Horizontal: {
            AutodetectLeaders leaders(m_leaders.begin(), m_leaders.end());
            if (getChainRef()) {
                leaders.insert(getChainRef()->getChainLeaderId());
            }
            return leaders;
        }
        case AnalyticalDirection::Top: return {m_topLeader};
        case AnalyticalDirection::Bottom: return {m_bottomLeader};
        default: return {};
    }
}

// The model's own curve comes first, and the instance is asked for one when the model has none.
// Callers must check both the result and the line, because Ok does not promise that a line was
// set.
Err AnalyticalColumnCell::getAnalyticalLine(std::optional<GLine>& line) const {
    if (!getElement()) {
        return Err::BadArguments;
    }
    const AnalyticalModel* model = getAnalyticalModel();
    if (!model) {
        return Err::Failed;
    }
    if (const GCurve* curve = model->getCurve()) {
        const auto* first = classCast<const GLine*>(curve);
        if (!first) {
            return Err::Failed;
        }
        line = *first;
        return Err::Ok;
    }
    const auto* instance = classCast<const FamilyInstance*>(model->getMember());
    if (!instance) {
        return Err::NotMine;
    }
    Owner<GCurve> curve = DLLAccess_LoadwiseDB::getInstance().getInstanceAnalyticalCurve(*instance);
    if (!curve) {
        return Err::Failed;
    }
    // A curved instance leaves the line empty and still gives Ok, unlike a curved model curve
    // above, which is a failure.
    if (const auto* straight = classCast<const GLine*>(curve.get())) {
        line = *straight;
    }
    return Err::Ok;
}

std::optional<AnalyticalColumnCell::Ends> AnalyticalColumnCell::getEnds() const {
    const FamilyInstance* instance = getInstance();
    const AnalyticalModel* model = getAnalyticalModel();
    if (!instance || !model) {
        return std::nullopt;
    }
    std::array<XYZ, 2> ends;
    // Without a main geometry step there is no analytical curve to rely on, so the physical ends
    // of the instance stand in for it.
    if (!model->getMainGeomStep()) {
        ends = instance->getEnds();
    } else if (Owner<GCurve> curve = DLLAccess_LoadwiseDB::getInstance().getInstanceAnalyticalCurve(*instance)) {
        ends = curve->getEnds();
    } else {
        return std::nullopt;
    }
    // Top and bottom are sorted by height, while end keeps the curve's order so that its index
    // still matches Start and End. For heights 3 and 0 the top is ends[0] and end stays {3, 0}.
    // Level ends make index 1 the top, a tie that processAutofixZImpl breaks in the same way.
    const bool oneIsTop = ends[0].z <= ends[1].z;
    return Ends{.top = oneIsTop ? ends[1] : ends[0], .bottom = oneIsTop ? ends[0] : ends[1], .end = {ends[0], ends[1]}};
}

// Autodetection

Err AnalyticalColumnCell::getAutodetectTarget(const AnalyticalHelper& helper,
                                              AnalyticalAutodetectTarget& target) const {
    if (!getElement() || !getInstance() || !getAnalyticalModel()) {
        return Err::Failed;
    }
    // The column's own line is the first curve of the helper; no curve means nothing to adjust,
    // whereas a curve that is not straight is a failure.
    if (helper.getCurves().empty()) {
        return Err::NothingToDo;
    }
    const auto* own = classCast<const GLine*>(helper.getCurves().front().get());
    if (!own) {
        return Err::Failed;
    }
    // The tracker is not used further here; its absence just ends the search for a target.
    if (!AnalyticalTrackUtil::getAnalyticalAutofixTracker(getDocument())) {
        return Err::NothingToDo;
    }
    return target.isXY() ? getAutodetectTargetXY(*own, target) : getAutodetectTargetZ(*own, target);
}

// Works from the top or bottom leader that processAutofixZImpl has stored, so that pass has to run
// first. The end to be adjusted is chosen by height and not by its index on the curve.
Err AnalyticalColumnCell::getAutodetectTargetZ(const GLine& own, AnalyticalAutodetectTarget& target) const {
    const std::optional<Ends> ends = getEnds();
    if (!ends) {
        return Err::NothingToDo;
    }
    const double tolZ = getToleranceZ();
    const ElementId leaderId = target.isTop() ? m_topLeader : m_bottomLeader;
    const XYZ& point = target.isTop() ? ends->top : ends->bottom;
    const AnalyticalCell* leader = getOtherCell(leaderId);
    if (!leader) {
        return Err::NothingToDo;
    }
    if (classCast<const AnalyticalFloorCell*>(leader)) {
        Owner<Surface> surface;
        if (failed(leader->getAnalyticalSurface(surface))) {
            return Err::Failed;
        }
        if (!surface) {
            return Err::NothingToDo;
        }
        // The surface is handed over only if the end lies within tolerance, but the outline, the
        // tolerance and Ok follow either way. Ok alone therefore does not tell that the target has
        // a surface.
        if (surface->projectPntToSurf(point).distance <= tolZ) {
            target.setSurface(std::move(surface));
        }
        target.setOutline(AnalyticalOctreeOps::getOutline(getDocument(), leaderId));
        target.setTolerance(tolZ);
        return Err::Ok;
    }
    if (classCast<const AnalyticalFramingCell*>(leader)) {
        const AnalyticalModel* leaderModel = AnalyticalModel::getAnalyticalModelFromElement(leader->getElement());
        const GCurve* curve = leaderModel ? leaderModel->getCurve() : nullptr;
        if (!curve) {
            return Err::Failed;
        }
        // The crossing nearest to the end is wanted, as a curved beam may meet the axis more than
        // once.
        const std::optional<CurveCrossing> crossing = intersectCurvesNearPnt(*curve, own, point);
        if (!crossing) {
            return Err::NothingToDo;
        }
        // As with a floor, an end that is too far away leaves the geometry unset and still gives
        // Ok. The target gets a copy because the curve belongs to the beam's model.
        if (vecDist(point, crossing->point) <= tolZ) {
            target.setCurve(curve->copy());
        }
        target.setTolerance(tolZ);
        return Err::Ok;
    }
    return Err::NothingToDo;
}

// Recorded leaders outrank the chain, which is asked when there are none. One leader gives its
// surface; with more, a corner of two walls is preferred, since it fixes the column in both plan
// directions, and the nearest surface comes last. The tolerance is set before the split, so the
// helpers need not set it.
Err AnalyticalColumnCell::getAutodetectTargetXY(const GLine& own, AnalyticalAutodetectTarget& target) const {
    if (!isAutofixEnabled(true)) {
        return Err::NothingToDo;
    }
    target.setTolerance(getToleranceXY());
    if (m_leaders.empty()) {
        return getChainLeaderTarget(target);
    }
    if (m_leaders.size() == 1) {
        return getSingleLeaderTarget(own, target);
    }
    if (setWallCornerTarget(own, target)) {
        return Err::Ok;
    }
    return getNearestSurfaceTarget(own, target);
}

Err AnalyticalColumnCell::getChainLeaderTarget(AnalyticalAutodetectTarget& target) const {
    const ElementId leaderId = getChainRef() ? getChainRef()->getChainLeaderId() : kInvalidId;
    // The leader of a chain has no one to follow, and following itself would give its own line
    // back as the target.
    if (!leaderId.isValid() || leaderId == getElementId()) {
        return Err::NothingToDo;
    }
    const AnalyticalCell* leader = getOtherCell(leaderId);
    if (!leader) {
        return Err::Failed;
    }
    std::optional<GLine> line;
    if (failed(leader->getAnalyticalLine(line)) || !line) {
        return Err::Failed;
    }
    // The distance to the leader is not measured here; the target carries the tolerance that
    // getAutodetectTargetXY has set.
    target.setLine(*line);
    target.setOutline(AnalyticalOctreeOps::getOutline(getDocument(), leaderId));
    return Err::Ok;
}

// Reads the first leader without a check, so the set must not be empty; getAutodetectTargetXY
// calls this for exactly one leader.
Err AnalyticalColumnCell::getSingleLeaderTarget(const GLine& own, AnalyticalAutodetectTarget& target) const {
    const double tolXY = getToleranceXY();
    const ElementId leaderId = *m_leaders.begin();
    const AnalyticalCell* leader = getOtherCell(leaderId);
    if (!leader) {
        return Err::Failed;
    }
    Owner<Surface> surface;
    if (failed(leader->getAnalyticalSurface(surface))) {
        return Err::Ok;
    }
    if (!surface) {
        return Err::NothingToDo;
    }
    // The distance is taken at the origin of the column's line and not at both ends.
    if (surface->projectPntToSurf(own.getOrigin()).distance > tolXY) {
        return Err::NothingToDo;
    }
    // A surface such as a plane runs on past the member it belongs to, so being close to it proves
    // little. The boxes must also meet within tolerance, or a column far beyond the end of a wall
    // would be drawn to it.
    const Outline* leaderBox = AnalyticalOctreeOps::getOutline(getDocument(), leaderId);
    if (!leaderBox || !leaderBox->intersects(Outline::around(own.getEnd(0), own.getEnd(1)), tolXY)) {
        return Err::NothingToDo;
    }
    target.setSurface(std::move(surface));
    target.setOutline(leaderBox);
    return Err::Ok;
}

// Needs at least one leader, because std::next is taken before the end is tested; the caller gets
// here with two or more. False leaves the target's line and outline untouched, so that
// getNearestSurfaceTarget can still fill it.
bool AnalyticalColumnCell::setWallCornerTarget(const GLine& own, AnalyticalAutodetectTarget& target) const {
    // A corner of two walls that follow one another among the leaders.
    OwnerArr<GCurve> corners;
    // Only neighbours in the set's order are paired: leaders A, B and C give A with B and B with
    // C, but not A with C.
    for (auto it = m_leaders.begin(); std::next(it) != m_leaders.end(); ++it) {
        const AnalyticalCell* first = getOtherCell(*it);
        const AnalyticalCell* second = getOtherCell(*std::next(it));
        if (!first || !second || first->getXYPriority() != kWallRank.xyPriority ||
            second->getXYPriority() != kWallRank.xyPriority) {
            continue;
        }
        Owner<Surface> a;
        Owner<Surface> b;
        if (succeeded(first->getAnalyticalSurface(a)) && a && succeeded(second->getAnalyticalSurface(b)) && b) {
            SurfaceIntersection meeting = intersectSurfaces(*a, *b);
            std::ranges::move(meeting.curves, std::back_inserter(corners));
        }
    }
    const double tolXY = getToleranceXY();
    const GLine* corner = nullptr;
    double best = kHuge;
    for (const Owner<GCurve>& curve : corners) {
        const auto* line = classCast<const GLine*>(curve.get());
        const double distance = line ? line->projectPoint(own.getOrigin()).distance : kHuge;
        // Curved intersections are skipped. The strict comparison keeps the first of two corners
        // at the same distance.
        if (line && distance < tolXY && distance < best) {
            best = distance;
            corner = line;
        }
    }
    if (!corner) {
        return false;
    }
    // The corner line may run on past the column, so the outline covers just the stretch beside
    // the column. The swap puts the lower point first when the column is drawn downward.
    XYZ low = corner->projectPoint(own.getEnd(0)).point;
    XYZ high = corner->projectPoint(own.getEnd(1)).point;
    if (high.z < low.z) {
        std::swap(low, high);
    }
    target.setLine(*corner);
    target.setOutline(Outline::around(low, high));
    return true;
}

Err AnalyticalColumnCell::getNearestSurfaceTarget(const GLine& own, AnalyticalAutodetectTarget& target) const {
    const double tolXY = getToleranceXY();
    const Outline ownBox = Outline::around(own.getEnd(0), own.getEnd(1));
    Owner<Surface> nearest;
    Outline nearestBox;
    double best = kHuge;
    // Leaders without a cell or a surface are passed over, so one of them does not spoil the
    // choice among the rest.
    for (const ElementId leaderId : m_leaders) {
        const AnalyticalCell* leader = leaderId.isValid() ? getOtherCell(leaderId) : nullptr;
        Owner<Surface> surface;
        if (!leader || failed(leader->getAnalyticalSurface(surface)) || !surface) {
            continue;
        }
        const double distance = surface->projectPntToSurf(own.getOrigin()).distance;
        // Testing the distance first spares the bounding box of a leader that could not win
        // anyway.
        if (distance >= best || distance >= tolXY) {
            continue;
        }
        const std::optional<Outline> box = AnalyticalUtil::getAnalyticalBBox(*leader->getElement());
        if (!box) {
            return Err::NothingToDo;
        }
        // The best distance is updated only after the boxes meet. With a tolerance of 0.5, a
        // surface at 0.1 whose box misses the column is ignored, and one at 0.2 whose box meets it
        // still wins.
        if (box->intersects(ownBox, tolXY)) {
            best = distance;
            nearest = std::move(surface);
            nearestBox = *box;
        }
    }
    if (!nearest) {
        return Err::NothingToDo;
    }
    target.setSurface(std::move(nearest));
    target.setOutline(nearestBox);
    return Err::Ok;
}

// The passes

Err AnalyticalColumnCell::processAutofixXY(Element& element, AnalyticalAutofixTracker& tracker) {
    if (!isAutofixEnabled(true)) {
        // Both results are stored before they are combined; written directly into the condition, a
        // change of the leaders would skip clearing the chain.
        const bool leaders = setLeaders({});
        const bool chain = clearChainRef();
        return leaders || chain ? Err::Ok : Err::NothingToDo;
    }
    const AnalyticalModel* model = AnalyticalModel::getAnalyticalModelFromElement(&element);
    // Leader data is filed under the analytical model when the geometry step sits there, and
    // otherwise under the element; the wrong key would find no data.
    const ElementId key = AnalyticalModel::geomStepOnAnalyticalModel(model) ? model->getId() : element.getId();
    const AnalyticalLeaderData* data = tracker.getAnalyticalLeaderData(key);
    const AnalyticalSetTracker* sets = setTrackerOf(getDocument());
    if (!data || !sets) {
        return Err::NothingToDo;
    }
    const std::span<const ElementId> recorded = data->getLeaders(true);
    // An equal list skips the write, so an unchanged column is not touched.
    bool leadersChanged =
        !std::ranges::equal(m_leaders, recorded) && setLeaders(IdSet(recorded.begin(), recorded.end()));
    if (!leadersChanged && !m_leaders.empty()) {
        // The same leaders may have moved, so one that was updated in this cycle counts as a
        // change although the set is equal.
        leadersChanged =
            std::ranges::any_of(m_leaders, [&](ElementId id) { return sets->getUpdateCycleElements().contains(id); });
    }

    const ElementId id = getElementId();
    // The status has to be read before the next line removes it. It serves the two consistency
    // warnings below and does not affect the result.
    const ElementAnalyticalChainStatus status = tracker.getAnalyticalChainStatus(id);
    tracker.removeAnalyticalChainStatusElement(id);
    const int chainId = tracker.getChainId(id);
    bool chainChanged = false;
    Owner<AnalyticalChainRef> record = AnalyticalChainRef::makeFromChain(tracker, chainId, true);
    if (getChainRef()) {
        // The chain may have been dissolved since the last pass. A negative id, an unknown chain
        // or a missing record each means that the stored reference has to go.
        if (chainId < 0 || !tracker.getChain(chainId) || !record) {
            chainChanged = clearChainRef();
        } else {
            const auto isUpdated = [&](ElementId leader) { return sets->getUpdatedElements().contains(leader); };
            // Every pass renews the record, and a renewed record counts as a change.
            chainChanged = AnalyticalChainRef::compareForChange(getChainRef(), record.get(), isUpdated);
            // The record is moved away here, so the comparison above must come first.
            chainChanged |= setChainRef(std::move(record));
        }
    } else if (record) {
        chainChanged = setChainRef(std::move(record));
    }
    // A chain change settles the result by itself, whether or not the leaders changed as well.
    if (chainChanged) {
        if (status == ElementAnalyticalChainStatus::NoChange) {
            dbgWarn("Chain has changed, but chain status reflects NO CHANGE", DebugSeverity::Low);
        }
        return Err::Ok;
    }
    if (status != ElementAnalyticalChainStatus::NoChange) {
        dbgWarn("Chain has not changed, but chain status reflects something other than NO CHANGE", DebugSeverity::Low);
    }
    return leadersChanged ? Err::Ok : Err::NothingToDo;
}

// Chooses and stores a leader for the top and one for the bottom. Ok means that one of them
// changed or was renewed; NothingToDo also covers absent leader data. The tracker may be null, in
// which case the document's own is used.
Err AnalyticalColumnCell::processAutofixZImpl(Element& element, AnalyticalAutofixTracker* tracker, bool withWarning) {
    const auto* parent = classCast<const FamilyInstance*>(AnalyticalModel::getAnalyticalModelParent(&element));
    const AnalyticalModel* model = AnalyticalModel::getAnalyticalModelFromElement(&element);
    if (!tracker) {
        tracker = AnalyticalTrackUtil::getAnalyticalAutofixTracker(getDocument());
    }
    if (!parent || !model || !tracker) {
        return Err::BadArguments;
    }
    const ElementId key = AnalyticalModel::geomStepOnAnalyticalModel(model) ? model->getId() : parent->getId();
    const AnalyticalLeaderData* data = tracker->getAnalyticalLeaderData(key);
    if (!data) {
        return Err::NothingToDo;
    }
    const std::span<const ElementId> leadersZ = data->getLeaders(false);
    // Index 0 is Start and 1 is End, the same order as in Ends::end and candidate; the three
    // arrays have to stay in step.
    const bool autodetects[2] = {autodetectsEndZ(*model, 0), autodetectsEndZ(*model, 1)};

    ElementId candidate[2] = {kInvalidId, kInvalidId};
    std::optional<Ends> ends;
    // Without recorded leaders both candidates stay invalid, and the setters below then clear
    // whatever was stored before.
    if (!leadersZ.empty()) {
        ends = getEnds();
        if (!ends) {
            return Err::NothingToDo;
        }
        chooseLeadersZ(leadersZ, *parent, *ends, autodetects, candidate);
    }
    // Maps curve ends to top and bottom as getEnds does. For heights 3 and 0 this is false, so
    // candidate[0] becomes the top leader. Without ends both candidates are invalid and the choice
    // does not matter.
    const bool oneIsTop = !ends || ends->end[0].z <= ends->end[1].z;
    const ElementId newTop = candidate[oneIsTop ? 1 : 0];
    const ElementId newBottom = candidate[oneIsTop ? 0 : 1];
    // The old ids must be saved before the setters overwrite them, or the comparison below would
    // find no change.
    const ElementId oldTop = m_topLeader;
    const ElementId oldBottom = m_bottomLeader;
    setTopLeader(newTop);
    setBottomLeader(newBottom);

    // No leader before and none now: the warning is due only if an end still wants one. Losing a
    // leader does not come here, because an old id is valid then; it counts as a change below.
    if (!newTop.isValid() && !newBottom.isValid() && !oldTop.isValid() && !oldBottom.isValid()) {
        if (isAutofixEnabled(false) && withWarning) {
            BasicWarning{getElementId(), WarningType::endNotAdjusted}.updateWarning(getDocument(), false);
        }
        return Err::NothingToDo;
    }
    if (newTop != oldTop || newBottom != oldBottom) {
        return Err::Ok;
    }
    const AnalyticalSetTracker* sets = setTrackerOf(getDocument());
    if (!sets) {
        return Err::NothingToDo;
    }
    // With the same leaders, the column needs new geometry just when one of them has new geometry
    // itself.
    return aLeaderIsRenewed(getDocument(), *sets, candidate) ? Err::Ok : Err::NothingToDo;
}

// Measures each recorded leader against both ends, so one leader may win both. An entry without a
// match keeps what the caller put there, which is kInvalidId in processAutofixZImpl. Ends that do
// not autodetect are left out.
void AnalyticalColumnCell::chooseLeadersZ(std::span<const ElementId> leadersZ, const FamilyInstance& parent,
                                          const Ends& ends, const bool (&autodetects)[2],
                                          ElementId (&candidate)[2]) const {
    // A floor beats every beam at its end, so a floor is measured only against the other floors.
    double best[2] = {kHuge, kHuge};
    double bestFloor[2] = {kHuge, kHuge};
    bool floorFound[2] = {false, false};
    const double tolZ = getToleranceZ();
    const GLine axis(ends.end[0], ends.end[1]);
    for (const ElementId leaderId : leadersZ) {
        const AnalyticalCell* leader = getOtherCell(leaderId);
        if (classCast<const AnalyticalFloorCell*>(leader)) {
            Owner<Surface> surface;
            // The plane points into the surface, which must live as long as the loop over the
            // ends. A floor whose surface is not a plane cannot become a leader.
            const auto* plane =
                succeeded(leader->getAnalyticalSurface(surface)) ? classCast<const Plane*>(surface.get()) : nullptr;
            for (const int end : {0, 1}) {
                if (!plane || !autodetects[end]) {
                    continue;
                }
                const double distance = plane->projectPntToSurf(ends.end[end]).distance;
                // The distance is compared with other floors alone, so the order of the leaders
                // does not matter. With a tolerance of 0.3, a beam at 0.05 gives way to a floor at
                // 0.2 that comes later.
                if (distance < tolZ && distance < bestFloor[end]) {
                    candidate[end] = leaderId;
                    bestFloor[end] = distance;
                    floorFound[end] = true;
                }
            }
        } else if (classCast<const AnalyticalFramingCell*>(leader)) {
            const AnalyticalModel* beam = AnalyticalModel::getAnalyticalModelFromElement(leader->getElement());
            const GCurve* curve = beam ? beam->getCurve() : nullptr;
            if (!curve) {
                continue;
            }
            for (const int end : {0, 1}) {
                // The other half of the rule: once a floor holds this end, a later beam is not
                // measured at all, however near it is.
                if (!autodetects[end] || floorFound[end]) {
                    continue;
                }
                const std::optional<XYZ> foot = footOnBeam(*curve, parent, axis, ends.end[end]);
                const double distance = foot ? vecDist(ends.end[end], *foot) : kHuge;
                // The strict comparison keeps the first of two beams at the same distance.
                if (foot && distance < best[end] && distance < tolZ) {
                    candidate[end] = leaderId;
                    best[end] = distance;
                }
            }
        }
    }
}

// Stacks of columns

ElementId AnalyticalColumnCell::determineOtherElementInChain(const IdSet& candidates) const {
    // A candidate is compared by line, so a column without a straight line can find no partner.
    const std::optional<GLine> own = lineOf(this);
    if (candidates.empty() || !own) {
        return kInvalidId;
    }
    const double t = getChainTolerance();
    for (const ElementId id : candidates) {
        const std::optional<GLine> other = lineOf(getOtherCell(id));
        // The first match in the set's order is returned, not the nearest. One tolerance serves
        // both the distance to the axis and the heights.
        if (other && other->projectPoint(own->getOrigin()).distance <= t && stacks(*own, *other, t)) {
            return id;
        }
    }
    return kInvalidId;
}

// Ok with isMember false is a plain no, while an error means that the question could not be
// answered. The flag is cleared first, so it is defined on every return.
Err AnalyticalColumnCell::testForChainMembership(const AnalyticalAutofixTracker& /*tracker*/,
                                                 const AnalyticalChain& chain, double tolerance, const Outline* box,
                                                 bool& isMember) const {
    isMember = false;
    if (!getElement()) {
        return Err::BadArguments;
    }
    // A cheap test on boxes comes first and spares the lines of columns that are nowhere near the
    // chain.
    if (!chain.intersectsOtherMember(getElementId(), box, tolerance)) {
        return Err::Ok;
    }
    const std::optional<GLine> own = lineOf(this);
    if (!own) {
        return Err::Failed;
    }
    // The leader cannot be tested against itself: equal height ranges do not stack, so it would
    // drop out of its own chain. It is measured against the next leader instead.
    const ElementId referenceId =
        chain.getLeaderId() == getElementId() ? chain.determineNextLeaderId(*this) : chain.getLeaderId();
    const std::optional<GLine> reference = lineOf(getOtherCell(referenceId));
    if (!reference) {
        return Err::Failed;
    }
    for (const int end : {0, 1}) {
        // Both ends must lie near the reference axis. Testing one point would admit a slanted
        // column that merely touches the axis there.
        if (reference->projectPoint(own->getEnd(end)).distance > tolerance) {
            return Err::Ok;
        }
    }
    isMember = stacks(*own, *reference, tolerance);
    return Err::Ok;
}

// Atoms and parameters

void AnalyticalColumnCell::addPlaneAtoms(const FamilyInstance& instance, Arr<Atom>& atoms) const {
    for (const auto& [plane, direction] :
         {std::pair{instance.getTopAnalyticalPlane(), AnalyticalDirection::Top},
          std::pair{instance.getBottomAnalyticalPlane(), AnalyticalDirection::Bottom}}) {
        // The keptInCell value is a marker and not a plane; the cell then holds the real datum.
        // Any other value is taken as the plane itself.
        const ElementId datum =
            plane == AnalyticalPlaneId::keptInCell ? getAnalyticalProjectionDatumPlane(direction) : plane;
        // Special plane ids that are not elements give no atom, since there is no datum whose
        // change could matter.
        if (datum.isElement()) {
            atoms.emplace_back(AtomKind::datumPlane, datum);
        }
    }
}

// Starts from the element that holds the cell and adds three parameter atoms when there is a
// model. The plane atoms come from the parent instance and may be there without a model. All
// parameters are keyed by the model's id.
void AnalyticalColumnCell::addAutofixPropertyAtoms(Arr<Atom>& atoms) const {
    if (const AnalyticalModel* model = getAnalyticalModel()) {
        for (const ColumnDirection& row : kColumnDirections) {
            atoms.push_back(Atom::parameter(model->getId(), row.projectionParam));
        }
    }
    if (const auto* instance =
            classCast<const FamilyInstance*>(AnalyticalModel::getAnalyticalModelParent(getElement()))) {
        addPlaneAtoms(*instance, atoms);
    }
}

// Gives the same kinds of atoms as addAutofixPropertyAtoms, but reaches the model through the host
// instance and adds nothing at all without that instance.
void AnalyticalColumnCell::addLeaderPropertyAtoms(Arr<Atom>& atoms) const {
    const FamilyInstance* instance = getInstance();
    if (!instance) {
        return;
    }
    if (const AnalyticalModel* model = instance->getAnalyticalModel()) {
        for (const ColumnDirection& row : kColumnDirections) {
            atoms.push_back(Atom::parameter(model->getId(), row.projectionParam));
        }
    }
    addPlaneAtoms(*instance, atoms);
}

// startsAutofix looks a touched parameter up in this set, so this id leads to the XY step.
Err AnalyticalColumnCell::getAutofixXYProperties(IdSet& paramIds) const {
    paramIds.insert(ParamId::columnHorizontalProjection);
    return Err::Ok;
}

// Either id starts the one Z step; there is no separate step for each end, as a single pass
// chooses both leaders.
Err AnalyticalColumnCell::getAutofixZProperties(IdSet& paramIds) const {
    paramIds.insert({ParamId::columnTopProjection, ParamId::columnBottomProjection});
    return Err::Ok;
}

// Without an instance the error makes startsAutofix report no match.
Err AnalyticalColumnCell::getAutofixZAtoms(Arr<Atom>& atoms) const {
    const FamilyInstance* instance = getInstance();
    if (!instance) {
        return Err::BadArguments;
    }
    addPlaneAtoms(*instance, atoms);
    return Err::Ok;
}

void AnalyticalColumnCell::getAutodetectParents(Arr<Atom>& parents) const {
    const auto* model = classCast<const AnalyticalModel*>(getElement());
    if (!model) {
        return;
    }
    using enum AnalyticalElementSelector;
    const auto method = [&](AnalyticalElementSelector selector, AnalyticalDirection direction) {
        return model->getAlignmentMethod(selector, direction);
    };
    const bool startXY = method(Start, AnalyticalDirection::EndXY) == AnalyticalAlignmentMethod::Autodetect;
    const bool endXY = method(End, AnalyticalDirection::EndXY) == AnalyticalAlignmentMethod::Autodetect;
    // The second call adds atoms just for leaders whose insertion curve differs from their
    // geometry curve, as may happen with a justified beam.
    const auto addLeader = [&](ElementId leaderId) {
        getAllAnalyticalGeomStepAtoms(leaderId, parents);
        getGeomJustificationGeomStepAtoms(leaderId, parents);
    };
    // A leader is a parent only while an end still autodetects in its direction; a stored id alone
    // creates no dependency. The top leader goes with End and the bottom leader with Start.
    if (startXY || endXY) {
        for (const ElementId leaderId : m_leaders) {
            if (leaderId.isValid()) {
                addLeader(leaderId);
            }
        }
    }
    if (method(End, AnalyticalDirection::ColumnEndZ) == AnalyticalAlignmentMethod::Autodetect &&
        m_topLeader.isValid()) {
        addLeader(m_topLeader);
    }
    if (method(Start, AnalyticalDirection::ColumnEndZ) == AnalyticalAlignmentMethod::Autodetect &&
        m_bottomLeader.isValid()) {
        addLeader(m_bottomLeader);
    }
    if (startXY || endXY) {
        // The base class adds the chain leader, which matters in plan alone and therefore depends
        // on the same condition as the XY leaders.
        AnalyticalCell::getAutodetectParents(parents);
    }
}

void AnalyticalColumnCell::dumpAutofix(ADumpContext& dc) const {
    dc.print("Analytical Column Cell:\n");
    dc.indent(2);
    AnalyticalCell::dumpAutofix(dc);
    dc.printf("Top Leader ID:  %I64d\n", m_topLeader.value());
    dc.printf("Bottom Leader ID:  %I64d\n", m_bottomLeader.value());
    dc.print("XY Leaders (priority over chain):\n");
    if (m_leaders.empty()) {
        dc.print("No leaders\n");
    } else {
        for (const ElementId id : m_leaders) {
            dc.printf("%I64d, ", id.value());
        }
        dc.print("\n");
    }
    // Undoes the indent from above; a return between the two would shift all later output.
    dc.indent(-2);
}

// Watches the same references that updateForDeletion lets go: leaders, top, bottom and datum
// planes. A new reference in this cell has to be added in both places.
void AnalyticalColumnCell::addDeletionParents(DeletionParents& parents) const {
    AnalyticalCell::addDeletionParents(parents);
    for (const ElementId id : m_leaders) {
        parents.addWatched(id);
    }
    parents.addWatched(m_topLeader);
    parents.addWatched(m_bottomLeader);
    for (const ColumnDirection& row : kColumnDirections) {
        parents.addWatched(getAnalyticalProjectionDatumPlane(row.direction));
    }
}

void AnalyticalColumnCell::updateForDeletion(UpdateForDeletionArgs& args) {
    // The test comes before the copy, so a deletion that touches no leader does not write the set.
    if (std::ranges::any_of(m_leaders, args.getDeletionTest())) {
        IdSet kept = m_leaders;
        std::erase_if(kept, args.getDeletionTest());
        setLeaders(kept);
    }
    if (!m_leaders.empty()) {
        requestAutofix(true);
    }
    for (ElementId* leader : {&m_topLeader, &m_bottomLeader}) {
        if (args.isDeleted(*leader)) {
            // The stored id is cleared before the autofix is requested, so the pass does not start
            // from an element that is gone.
            setField(*this, *leader, kInvalidId);
            requestAutofix(false);
        }
    }
    setChainIndex(-1);
    // Unlike the request in the loop, this one is made whichever reference was deleted.
    requestAutofix(false);
    for (const ColumnDirection& row : kColumnDirections) {
        releaseDeletedDatum(args, row.direction);
    }
    markBaseAnalyticalGStep();
    AnalyticalCell::updateForDeletion(args);
}

// A pasted column drops the leaders of its source and has none until a pass chooses them for its
// new place.
Err AnalyticalColumnCell::updateAfterPasteInto(const UpdateAfterPasteArgs& args) {
    setLeaders({});
    for (ElementId* leader : {&m_topLeader, &m_bottomLeader}) {
        setField(*this, *leader, kInvalidId);
    }
    return AnalyticalCell::updateAfterPasteInto(args);
}

Err AnalyticalColumnCell::setParameterValue(ElementId paramId, const ParameterValue& value) {
    const auto row = std::ranges::find(kColumnDirections, paramId, &ColumnDirection::projectionParam);
    const std::optional<ElementId> id = value.get<ElementId>();
    const FamilyInstance* instance = getInstance();
    // The row must be tested before it is read, as a parameter from outside the table gives the
    // end iterator. Such parameters go to the base class.
    if (row == std::end(kColumnDirections) || !instance) {
        return AnalyticalCell::setParameterValue(paramId, value);
    }
    if (!id) {
        return Err::BadArguments;
    }
    ElementId chosen = *id;
    // A slanted column cannot autodetect its top or bottom through this parameter; the request is
    // stored as the fixed top or bottom plane. Autodetection in plan passes through unchanged.
    if (instance->isSlantedColumn() && chosen == AnalyticalPlaneId::autodetect) {
        if (row->direction == AnalyticalDirection::Top) {
            chosen = AnalyticalPlaneId::top;
        } else if (row->direction == AnalyticalDirection::Bottom) {
            chosen = AnalyticalPlaneId::bottom;
        }
    }
    setAnalyticalProjection(row->direction, translateAnalyticalProjection(row->direction, chosen));
    return Err::Ok;
}

// Directions outside the table, such as EndXY, have no parameter here and mark nothing. A marked
// parameter can in turn start the autofix through propagateStep.
void AnalyticalColumnCell::markAnalyticalProjectionAtom(AnalyticalDirection direction) {
    const auto row = std::ranges::find(kColumnDirections, direction, &ColumnDirection::direction);
    if (row != std::end(kColumnDirections)) {
        markParameterTouched(row->projectionParam);
    }
}

}  // namespace trabeon
