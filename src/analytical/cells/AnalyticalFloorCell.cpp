// The floor cell's data, parameters and atoms, the rules by which slabs chain and choose their leader, its autofix in
// height, and the handing out of its leaders in plan to the edges of its sketch.
#include "analytical/cells/AnalyticalFloorCell.h"

#include <algorithm>

#include "analysis/AnalyticalAutodetectTarget.h"
#include "analysis/AnalyticalHelper.h"
#include "analysis/AnalyticalModel.h"
#include "analysis/FloorEdges.h"
#include "analytical/autofix/AnalyticalAutofixTracker.h"
#include "analytical/chains/AnalyticalChainRef.h"
#include "analytical/octree/AnalyticalOctreeTracker.h"
#include "analytical/tracking/AnalyticalSetTracker.h"
#include "analytical/tracking/AnalyticalTrackUtil.h"
#include "building/floors/Floor.h"
#include "building/floors/SlopeOffsetCurveData.h"
#include "database/ADocument.h"
#include "database/Setter.h"
#include "database/deletion/DeletionArgs.h"
#include "database/failures/FailureMessage.h"
#include "database/failures/HostFailures.h"
#include "database/ids/ParamId.h"
#include "database/ids/SpecialIds.h"
#include "essentials/sketches/CurveElem.h"
#include "essentials/sketches/Sketch.h"
#include "foundation/Diagnostics.h"
#include "geometry/intersection/SurfaceIntersection.h"
#include "geometry/loops/CurveLoop.h"
#include "geometry/solids/Face.h"
#include "geometry/surfaces/Plane.h"

namespace trabeon {

// Places a slab in height by chaining it to other slabs, and leaves its position in plan to the
// edges of its sketch. The autofix tracker holds the working chains: membership is tested by
// measuring this slab's end points against a reference member's surface, and processAutofixZ then
// turns the tracker's chain into the stored chain reference. The autodetect target is read from
// the tracker's chain, not from that stored reference, and is validated against the curves before
// use. Two parameter schemes coexist, so code that asks whether the slab autodetects or is fixed
// has to look at the scheme in force. Parameter writes go through the analytical model when there
// is one.
const PersistentClass<AnalyticalFloorCell, AnalyticalCell> AnalyticalFloorCell::kClass{
    "AnalyticalFloorCell", Version{12}, {field("m_analyzesAs", &AnalyticalFloorCell::m_analyzesAs)}};

namespace {

constexpr AnalyticalDirection kHeight = AnalyticalDirection::Vertical;
/// A tenth of a degree.
constexpr double kParallelAngle = 0.0017453292519943279;

const Floor* floorOf(const Element* element) {
    return dynamic_cast<const Floor*>(AnalyticalModel::getAnalyticalModelParent(element));
}

// Hands the caller a plane of its own, or null when there is no cell, no surface, or a surface
// that is not a plane.
Owner<Plane> planeOf(const AnalyticalCell* cell) {
    Owner<Surface> surface;
    if (!cell || failed(cell->getAnalyticalSurface(surface))) {
        return nullptr;
    }
    auto* plane = dynamic_cast<Plane*>(surface.get());
    // The type is tested before the surface is released, so a surface that is not a plane still
    // has an owner and is freed on return.
    return plane ? Owner<Plane>(static_cast<Plane*>(surface.release())) : nullptr;
}

// In the newer scheme the alignment method says whether a projection applies and the type says
// which. In the older one the type carries both meanings, so Autodetect has to be ruled out as
// well as None.
bool isFixedByProjection(const AnalyticalCell& cell) {
    if (AnalyticalModel::useNewProjectionParameters()) {
        return cell.getAlignmentMethod(kHeight) == AnalyticalAlignmentMethod::Projection &&
               cell.getAnalyticalProjectionType(kHeight) != AnalyticalProjectionType::None;
    }
    const AnalyticalProjectionType type = cell.getAnalyticalProjectionType(kHeight);
    return type != AnalyticalProjectionType::Autodetect && type != AnalyticalProjectionType::None;
}

bool autodetectsByScheme(const AnalyticalCell& cell) {
    return AnalyticalModel::useNewProjectionParameters()
               ? cell.getAlignmentMethod(kHeight) == AnalyticalAlignmentMethod::Autodetect
               : cell.getAnalyticalProjectionType(kHeight) == AnalyticalProjectionType::Autodetect;
}

}  // namespace

// The map is initialised even when the element leads to no floor; the slab then starts as
// autodetecting and m_analyzesAs keeps its default.
AnalyticalFloorCell::AnalyticalFloorCell(Element* element) {
    if (const Floor* floor = floorOf(element)) {
        m_analyzesAs = floor->getAnalyzesAs();
    }
    initializeProjectionMap(element);
}

const Floor* AnalyticalFloorCell::getFloor() const {
    return floorOf(getElement());
}

void AnalyticalFloorCell::setAnalyzesAs(AnalyzesAsType value) {
    if (getElement()) {
        setParameterField(*this, m_analyzesAs, value, ParamId::floorAnalyzeAs);
    }
}

bool AnalyticalFloorCell::autodetects() const {
    return autodetectsByScheme(*this);
}

// Answers false for plan, since alignment there belongs to the edges. For height it asks the
// alignment method under either scheme, while autodetects() follows the scheme in force.
bool AnalyticalFloorCell::isAutofixEnabled(bool xy) const {
    return !xy && getAlignmentMethod(kHeight) == AnalyticalAlignmentMethod::Autodetect;
}

bool AnalyticalFloorCell::shouldUpgradeChainTagToChainRef() const {
    const auto* floor = dynamic_cast<const Floor*>(getHostElement());
    return floor && floor->isStructuralFloor();
}

// Gives at most one leader, taken from the stored chain reference. It can be this slab's own id,
// because a leader stores a reference to the chain it leads.
AutodetectLeaders AnalyticalFloorCell::getElementsAutodetectingTo(AnalyticalDirection direction) const {
    return direction == kHeight && getChainRef() ? AutodetectLeaders{getChainRef()->getChainLeaderId()}
                                                 : AutodetectLeaders{};
}

// The atoms that are watched and the parameter that is marked as touched both take their id from
// here; they have to agree, or a change of projection would be marked under one id and watched
// under another.
ElementId AnalyticalFloorCell::getProjectionParamId() const {
    return AnalyticalModel::useNewProjectionParameters() ? ParamId::floorAlignmentProjection : ParamId::floorProjection;
}

// Projections

void AnalyticalFloorCell::initializeProjectionMap(Element* element) {
    // The cast is needed because the floor is told at the end that its projections have been taken
    // over, and floorOf gives only a const pointer.
    auto* floor = const_cast<Floor*>(floorOf(element));
    const ElementId plane = floor ? floor->getAnalyticalPlane() : AnalyticalPlaneId::autodetect;
    // When the floor says that the plane is kept in the cell, there is nothing to translate and
    // the map stays as it is.
    if (plane != AnalyticalPlaneId::keptInCell) {
        const AnalyticalProjection projection = plane == Floor::kDefaultAnalyticalPlane
                                                    ? AnalyticalProjection{AnalyticalProjectionType::Default}
                                                    : translateAnalyticalProjection(kHeight, plane);
        // Only the autodetect id gives the Autodetect method. The default plane, like any other
        // id, is stored as a Projection, so a floor on its default plane does not follow a chain.
        insertToProjectionMap(kHeight, projection,
                              plane == AnalyticalPlaneId::autodetect ? AnalyticalAlignmentMethod::Autodetect
                                                                     : AnalyticalAlignmentMethod::Projection);
    }
    if (floor) {
        floor->setAnalyticalProjectionsMigrated();
    }
}

// Splits the older single value into a type and a method. A stored Autodetect becomes the type
// Default with the method Autodetect; a stored DatumPlane keeps its type and its datum and gets
// the method Projection. With nothing stored, nothing is added.
void AnalyticalFloorCell::upgradeProjectionMapForProjectionParams() {
    const AnalyticalProjection* stored = getAnalyticalProjection(kHeight);
    if (stored && stored->type == AnalyticalProjectionType::Autodetect) {
        insertToProjectionMap(kHeight, {AnalyticalProjectionType::Default}, AnalyticalAlignmentMethod::Autodetect);
    } else if (stored) {
        // An explicit copy is passed, so that the insert does not read through the pointer while
        // replacing the entry it may point to.
        insertToProjectionMap(kHeight, AnalyticalProjection(*stored), AnalyticalAlignmentMethod::Projection);
    }
}

// The surface is a copy that the caller owns, so it can be moved into a target without touching
// the model's face. A model without a main face answers NotMine and leaves the argument alone.
Err AnalyticalFloorCell::getAnalyticalSurface(Owner<Surface>& surface) const {
    const AnalyticalModel* model = getAnalyticalModel();
    const Face* face = model ? model->getMainFace() : nullptr;
    if (!face) {
        return Err::NotMine;
    }
    surface = face->getSurface().copy();
    return Err::Ok;
}

// Chains

int AnalyticalFloorCell::getChainLeaderRank(ElementId member) const {
    // Ranks 1 for a slab that autodetects, 0 for one fixed by a projection, and -1 for an id
    // without a cell or a slab that is neither, such as one whose projection is None.
    const AnalyticalCell* cell = getOtherCell(member);
    if (!cell) {
        return -1;
    }
    if (autodetectsByScheme(*cell)) {
        return 1;
    }
    return isFixedByProjection(*cell) ? 0 : -1;
}

// Answers kInvalidId when the two cannot be compared. The result depends on which side asks, since
// the last step looks only at the other slab's alignment.
ElementId AnalyticalFloorCell::compareForChainLeader(const AnalyticalCell* other) const {
    if (!other || !getElement() || !other->getElement() || !dynamic_cast<const AnalyticalModel*>(other->getElement())) {
        return kInvalidId;
    }
    // The base comparison is final only when it picks the other slab. When it does not, an other
    // slab that does not autodetect still wins, and this one is chosen only against an other that
    // autodetects.
    if (AnalyticalCell::compareForChainLeader(other) == other->getElementId()) {
        return other->getElementId();
    }
    return other->getAlignmentMethod(kHeight) != AnalyticalAlignmentMethod::Autodetect ? other->getElementId()
                                                                                       : getElementId();
}

// Takes the first candidate in the set's order whose plane is parallel to this one, not the
// nearest. Height is not compared here: a parallel slab a storey higher passes as well.
ElementId AnalyticalFloorCell::determineOtherElementInChain(const IdSet& candidates) const {
    const Owner<Plane> own = candidates.empty() ? nullptr : planeOf(this);
    if (!own) {
        return kInvalidId;
    }
    const XYZ normal = own->getNorm();
    for (const ElementId id : candidates) {
        const Owner<Plane> other = planeOf(getOtherCell(id));
        // Normals 0.05 degrees apart count as parallel, those 0.2 degrees apart do not. Candidates
        // without a plane are passed over.
        if (other && vecAngle(normal, other->getNorm()) <= kParallelAngle) {
            return id;
        }
    }
    return kInvalidId;
}

Err AnalyticalFloorCell::testForChainMembership(const AnalyticalAutofixTracker& /*tracker*/,
                                                const AnalyticalChain& chain, double tolerance, const Outline* box,
                                                bool& isMember) const {
    if (!getElement()) {
        return Err::BadArguments;
    }
    // Set before the early returns below, so that a slab whose box misses the chain is reported as
    // a plain "no" with Err::Ok and not as a failure.
    isMember = false;
    // The boxes are compared first because that is cheaper than fetching surfaces. The chain's
    // outline alone is not enough: it can also cover the empty space between members that lie far
    // apart.
    if (!box || !chain.getOutline() || !chain.getOutline()->intersects(*box, tolerance) ||
        !chain.intersectsOtherMember(getElementId(), box, tolerance)) {
        return Err::Ok;
    }
    Owner<Surface> own;
    if (failed(getAnalyticalSurface(own))) {
        return Err::Failed;
    }
    // A leader measured against its own surface would always be within tolerance, so when this
    // slab leads the chain, the next leader in line serves as the reference.
    const ElementId referenceId =
        chain.getLeaderId() == getElementId() ? chain.determineNextLeaderId(*this) : chain.getLeaderId();
    const AnalyticalCell* reference = getOtherCell(referenceId);
    Owner<Surface> surface;
    if (!reference || failed(reference->getAnalyticalSurface(surface)) || !surface) {
        return Err::Failed;
    }
    AnalyticalAutodetectTarget target = AnalyticalAutodetectTarget::inHeight(1, tolerance);
    target.setSurface(std::move(surface));
    isMember = doAMPointsChainWithinTolerance(target);
    return Err::Ok;
}

// Every end point has to reach the plane, so one corner out of tolerance keeps the slab out. A
// target that is not a plane gives false.
bool AnalyticalFloorCell::doAMPointsChainWithinTolerance(const AnalyticalAutodetectTarget& target) const {
    const Plane* plane = target.getPlane();
    const Element* element = getElement();
    if (!plane || !element) {
        return false;
    }
    const Arr<XYZ> points = AnalyticalTrackUtil::getAnalyticalCurveEndPoints(*element);
    // Without this test all_of would answer true for an empty list, and a slab without curves
    // would join any chain whose box it meets.
    if (points.empty()) {
        return false;
    }
    return std::ranges::all_of(points, [&](const XYZ& point) {
        // The line through the point is vertical and the plane unbounded, so the distance is
        // measured straight up or down, even beyond the edges of the other slab. With a tolerance
        // of 1, a point at height 10 passes against a level plane at 11 and fails against one at
        // 12. A vertical plane gives no single crossing and is refused.
        const SurfaceCurveIntersection hit =
            intersectPlaneWithLine(*plane, GLine::unbound(point, {0, 0, 1}), Extent::Unbounded);
        return hit.crosses() && hit.points.size() == 1 &&
               vecDist(point, hit.points.front().point) <= target.getTolerance() + kEpsilon;
    });
}

// Autofix

Err AnalyticalFloorCell::processAutofixZ(Element& element, AnalyticalAutofixTracker& tracker) {
    // Compares the stored chain reference with the tracker's present chain, stores the new one,
    // and answers Ok only when something changed. A slab with neither a stored reference nor a new
    // record gets NothingToDo.
    const ElementId id = element.getId();
    tracker.removeAnalyticalChainStatusElement(id);
    const int chainId = tracker.getChainId(id);
    Owner<AnalyticalChainRef> record = AnalyticalChainRef::makeFromChain(tracker, chainId, false);
    bool changed = false;
    bool ledOldChain = false;
    if (!getChainRef()) {
        changed = record != nullptr;
    } else if (chainId >= 0) {
        // Both the old and the new chain may exist and still differ, or have a leader touched in
        // this update cycle. Without the set tracker that cannot be told and counts as no change.
        const AnalyticalSetTracker* sets = AnalyticalTrackUtil::getAnalyticalSetTracker(getDocument());
        changed = sets && AnalyticalChainRef::compareForChange(getChainRef(), record.get(), [&](ElementId leader) {
                      return sets->getUpdateCycleElements().contains(leader);
                  });
    } else {
        // The slab has dropped out of its chain, which is always a change. Whether it was the
        // leader has to be read now, before setChainRef replaces the stored reference.
        changed = true;
        ledOldChain = getChainRef()->getChainLeaderId() == id;
    }
    // The warning tells the user that the slab no longer follows a leader. A slab that led the old
    // chain itself had nobody to follow, so it gets none. The test has to come before the move
    // below, which empties the record.
    if (!record && changed && !ledOldChain && !AnalyticalModel::useNewProjectionParameters()) {
        getDocument().postFailure(FailureMessage(AnalyticalModelFailures::AutoDetectIgnoreLeaderWarning, id));
    }
    // The reference is replaced even when nothing counted as changed, and a null record clears the
    // old one. The call is skipped only when both sides are empty.
    if (record || getChainRef()) {
        setChainRef(std::move(record));
    }
    return changed ? Err::Ok : Err::NothingToDo;
}

Err AnalyticalFloorCell::getAutodetectTarget(const AnalyticalHelper& /*helper*/,
                                             AnalyticalAutodetectTarget& target) const {
    if (target.isXY()) {
        return Err::NothingToDo;
    }
    if (!getElement()) {
        return Err::BadArguments;
    }
    const ADocument& doc = getDocument();
    const AnalyticalAutofixTracker* tracker = AnalyticalTrackUtil::getAnalyticalAutofixTracker(doc);
    const int chainId = tracker ? tracker->getChainId(getElementId()) : -1;
    // A missing tracker and a slab outside any chain are treated alike: there is no target, but
    // also no error. From here on the slab is in a chain, and a leader without a surface is a
    // failure.
    if (chainId < 0) {
        return Err::NothingToDo;
    }
    const AnalyticalChain* chain = tracker->getChain(chainId);
    const AnalyticalCell* leader = chain ? getOtherCell(chain->getLeaderId()) : nullptr;
    Owner<Surface> surface;
    if (!leader || failed(leader->getAnalyticalSurface(surface)) || !surface) {
        return Err::Failed;
    }
    target.setSurface(std::move(surface));
    target.setOutline(AnalyticalOctreeOps::getOutline(doc, chain->getLeaderId()));
    target.setTolerance(getToleranceZ());
    return Err::Ok;
}

Err AnalyticalFloorCell::validateAutodetectTarget(const AnalyticalHelper& helper,
                                                  AnalyticalAutodetectTarget& target) const {
    if (!target.getPlane() || helper.getCurves().empty()) {
        return Err::NothingToDo;
    }
    if (target.isXY()) {
        return AnalyticalCell::validateAutodetectTarget(helper, target);
    }
    const Floor* floor = getFloor();
    if (!floor) {
        return Err::NothingToDo;
    }
    // A sketch whose first loop gives no plane leaves only the check of the boxes.
    const Sketch* sketch = floor->getSketch();
    OwnerArr<CurveLoop> loops;
    if (!sketch || failed(sketch->getCurveLoops(loops)) || loops.empty() || !loops.front()->getPlane()) {
        return AnalyticalCell::validateAutodetectTarget(helper, target);
    }
    const double tolZ = getToleranceZ();
    // Accepts the target only when both ends of every curve lie within tolerance of it; the course
    // of a curve between its ends is not measured. The distance is that of the projection onto the
    // plane, not the vertical one used for chaining: on a plane sloped at 45 degrees, a point 1
    // below it is only about 0.71 away.
    for (const Owner<GCurve>& curve : helper.getCurves()) {
        for (const XYZ& end : curve->getEnds()) {
            if (target.getPlane()->projectPntToSurf(end).distance > tolZ) {
                return Err::NothingToDo;
            }
        }
    }
    return Err::Ok;
}

Arr<ElementId> AnalyticalFloorCell::getSketchCurveIds() const {
    Arr<ElementId> ids;
    for (const CurveElem* curve : getEdgeElements(getFloor())) {
        ids.push_back(curve->getId());
    }
    return ids;
}

// Shares out the slab's leaders in plan among its edges by overlap of boxes. The result goes into
// the tracker's data for the edges and into the set of curves, which is added to and not cleared;
// the cell itself is unchanged.
Err AnalyticalFloorCell::processAutofixSketch(AnalyticalAutofixTracker& tracker, const IdSet& candidates,
                                              IdSet& curves) const {
    const Floor* floor = getFloor();
    const AnalyticalModel* model = getAnalyticalModel();
    const ADocument& doc = getDocument();
    const AnalyticalSetTracker* sets = AnalyticalTrackUtil::getAnalyticalSetTracker(doc);
    const AnalyticalOctreeTracker* octree = AnalyticalTrackUtil::getAnalyticalOctreeTracker(doc);
    if (!floor || !model || !sets || !octree) {
        return Err::BadArguments;
    }
    // The leaders are filed under the model when the geometry step sits on it, and under this
    // cell's element otherwise. Looking under the wrong id would find no data and end the work
    // with NothingToDo.
    const ElementId key = AnalyticalModel::geomStepOnAnalyticalModel(model) ? model->getId() : getElementId();
    const AnalyticalLeaderData* data = tracker.getAnalyticalLeaderData(key);
    if (!data) {
        return Err::NothingToDo;
    }
    IdSet updated;
    // Only leaders that were also updated are offered to the edges. The algorithm needs both sets
    // in the same sorted order.
    std::ranges::set_intersection(data->getLeaders(true), sets->getUpdatedElements(),
                                  std::inserter(updated, updated.end()));
    if (!floor->getSketch()) {
        return Err::Failed;
    }
    const double t = getToleranceXY();
    for (const CurveElem* curve : getEdgeElements(floor)) {
        // Data for an edge is made on demand, as it has to exist before updateLeaders is called
        // for that edge below.
        if (!tracker.getAnalyticalLeaderData(curve->getId()) && !tracker.createAnalyticalLeaderData(curve->getId())) {
            return Err::Failed;
        }
        IdSet leaders;
        // The box covers only the edge's own segment. A straight edge along an axis has a box
        // without thickness, so the margin is what lets it meet a leader that stands beside it
        // within tolerance.
        Outline box = curve->getGeomCurve().computeSegmentBBox(curve->getGeomCurve().getEndParams());
        box.addMargin(t);
        for (const ElementId leader : updated) {
            const AnalyticalOutline* outline = octree->getAnalyticalOutline(leader);
            if (outline && outline->outlinesIntersect(box, kEpsilon)) {
                leaders.insert(leader);
            }
        }
        const Err err = tracker.updateLeaders(true, curve->getId(), leaders);
        // An edge is reported when updateLeaders answers anything but NothingToDo, or when one of
        // its leaders is a candidate. The second test catches a leader that has itself changed
        // while the edge's set of leaders stayed the same.
        if (err != Err::NothingToDo ||
            std::ranges::any_of(leaders, [&](ElementId id) { return candidates.contains(id); })) {
            curves.insert(curve->getId());
        }
    }
    return Err::Ok;
}

// Atoms and parameters

void AnalyticalFloorCell::addAutofixPropertyAtoms(Arr<Atom>& atoms) const {
    const Floor* floor = floorOf(getElement());
    if (!floor) {
        return;
    }
    for (const ElementId id : getSketchCurveIds()) {
        atoms.emplace_back(AtomKind::sketchCurve, id);
    }
    if (const AnalyticalModel* model = floor->getAnalyticalModel()) {
        atoms.push_back(Atom::parameter(model->getId(), getProjectionParamId()));
    }
    // Only an id that refers to an element gives a datum atom; special values, such as the one for
    // autodetect, add none.
    if (floor->getAnalyticalPlane().isElement()) {
        atoms.emplace_back(AtomKind::datumPlane, floor->getAnalyticalPlane());
    }
}

// Names the edges' alignment parameters where addAutofixPropertyAtoms names the curves themselves.
// A slab with four edges, a model and a datum plane gives 4 * 3 + 1 + 1 = 14 atoms.
void AnalyticalFloorCell::addLeaderPropertyAtoms(Arr<Atom>& atoms) const {
    const auto* floor = dynamic_cast<const Floor*>(getHostElement());
    if (!floor) {
        return;
    }
    for (const ElementId id : getSketchCurveIds()) {
        for (const ElementId paramId :
             {ParamId::floorEdgeAlignmentMethod, ParamId::floorEdgeProjection, ParamId::floorEdgeOffset}) {
            atoms.push_back(Atom::parameter(id, paramId));
        }
    }
    if (const AnalyticalModel* model = floor->getAnalyticalModel()) {
        atoms.push_back(Atom::parameter(model->getId(), getProjectionParamId()));
    }
    if (floor->getAnalyticalPlane().isElement()) {
        atoms.emplace_back(AtomKind::datumPlane, floor->getAnalyticalPlane());
    }
}

// Whether the floor is structural matters under both schemes. The newer one splits the setting in
// two, so both the projection and the method have to be named.
Err AnalyticalFloorCell::getAutofixZProperties(IdSet& paramIds) const {
    paramIds.insert(ParamId::floorIsStructural);
    if (AnalyticalModel::useNewProjectionParameters()) {
        paramIds.insert({ParamId::floorAlignmentProjection, ParamId::floorAlignmentMethod});
    } else {
        paramIds.insert(ParamId::floorProjection);
    }
    return Err::Ok;
}

Err AnalyticalFloorCell::getAutofixZAtoms(Arr<Atom>& atoms) const {
    const auto* floor = dynamic_cast<const Floor*>(getHostElement());
    if (!floor) {
        return Err::BadArguments;
    }
    // NotMine means a valid floor that simply has no datum plane to watch, as opposed to
    // BadArguments for a host that is not a floor.
    if (!floor->getAnalyticalPlane().isElement()) {
        return Err::NotMine;
    }
    atoms.emplace_back(AtomKind::datumPlane, floor->getAnalyticalPlane());
    return Err::Ok;
}

Err AnalyticalFloorCell::getAutofixXYAtoms(Arr<Atom>& atoms) const {
    if (!getHostElement()) {
        return Err::BadArguments;
    }
    const Arr<ElementId> ids = getSketchCurveIds();
    if (ids.empty()) {
        return Err::NotMine;
    }
    for (const ElementId id : ids) {
        atoms.emplace_back(AtomKind::sketchCurve, id);
    }
    return Err::Ok;
}

// Gathers parents in plan from the edges and in height from the base class. An edge with
// autodetection switched off is skipped even if it still holds leaders, and the base is asked only
// while the slab autodetects in height.
void AnalyticalFloorCell::getAutodetectParents(Arr<Atom>& parents) const {
    for (const CurveElem* curve : getEdgeElements(getFloor())) {
        const SlopeOffsetCurveData& edge = getEdgeData(*curve);
        if (edge.isAutodetectDisabled()) {
            continue;
        }
        for (const ElementId leader : {edge.getPrimaryLeader(), edge.getSecondaryLeader()}) {
            if (leader.isElement()) {
                getAllAnalyticalGeomStepAtoms(leader, parents);
            }
        }
    }
    if (getAlignmentMethod(kHeight) == AnalyticalAlignmentMethod::Autodetect) {
        AnalyticalCell::getAutodetectParents(parents);
    }
}

void AnalyticalFloorCell::dumpAutofix(ADumpContext& dc) const {
    dc.print(">> Floor Leaders:\n");
    dc.indent(2);
    AnalyticalCell::dumpAutofix(dc);
    for (const CurveElem* curve : getEdgeElements(getFloor())) {
        const SlopeOffsetCurveData& edge = getEdgeData(*curve);
        // Both strings have to keep exactly one %d, since the curve's tag is passed to whichever
        // is chosen.
        dc.printf(edge.isAutodetectDisabled() ? "Auto-detect for Curve with tag %d is disabled\n"
                                              : "Auto-detect for Curve with tag %d is enabled\n",
                  curve->getTag());
        dc.printf("Leader Elements = (%I64d, %I64d)\n", edge.getPrimaryLeader().value(),
                  edge.getSecondaryLeader().value());
    }
    dc.indent(-2);
}

// The datum plane is watched so that its deletion reaches this cell; updateForDeletion then
// releases the reference to it before the base class does its part.
void AnalyticalFloorCell::addDeletionParents(DeletionParents& parents) const {
    AnalyticalCell::addDeletionParents(parents);
    parents.addWatched(getAnalyticalProjectionDatumPlane(kHeight));
}

void AnalyticalFloorCell::updateForDeletion(UpdateForDeletionArgs& args) {
    markBaseAnalyticalGStep();
    releaseDeletedDatum(args, kHeight);
    AnalyticalCell::updateForDeletion(args);
}

ParameterValue AnalyticalFloorCell::getParameterValue(ElementId paramId) const {
    if (!getFloor() && !dynamic_cast<const Floor*>(getElement())) {
        return Err::NotMine;
    }
    // The values come from the model, which may differ from what the cell's own fields hold.
    // Without a model, the parameters below fall through to the base class.
    const AnalyticalModel* model = getAnalyticalModel();
    if (model && paramId == ParamId::floorAnalyzeAs) {
        return static_cast<int>(convertAnalyzeAs(model->getAnalyzeAs()));
    }
    // The older and the newer projection parameter are answered with the same value, whichever
    // scheme is in force.
    if (model && (paramId == ParamId::floorProjection || paramId == ParamId::floorAlignmentProjection)) {
        return model->getProjectionParameterValue(kHeight);
    }
    if (model && paramId == ParamId::floorAlignmentMethod) {
        return getAlignmentMethod(kHeight);
    }
    return AnalyticalCell::getParameterValue(paramId);
}

Err AnalyticalFloorCell::setParameterValue(ElementId paramId, const ParameterValue& value) {
    if (!getFloor()) {
        return Err::NotMine;
    }
    AnalyticalModel* model = AnalyticalModel::getAnalyticalModelFromElement(getElement());
    if (!model) {
        return AnalyticalCell::setParameterValue(paramId, value);
    }
    if (paramId == ParamId::floorAnalyzeAs) {
        const std::optional<int> number = value.get<int>();
        if (!number) {
            return Err::BadArguments;
        }
        const AnalyzeAs now = model->getAnalyzeAs();
        const AnalyzeAs wanted = convertAnalyzeAs(static_cast<AnalyzesAsType>(*number));
        const auto within = [](AnalyzeAs a, AnalyzeAs b, AnalyzeAs value) { return value == a || value == b; };
        // A slab may change only within its own pair: one-way with two-way, or mat with slab on
        // grade. One-way to two-way gets past this test, one-way to mat is refused. A slab in
        // neither pair is not held back here, but the model still has to accept the value.
        const bool refused = (within(AnalyzeAs::SlabOneWay, AnalyzeAs::SlabTwoWay, now) &&
                              !within(AnalyzeAs::SlabOneWay, AnalyzeAs::SlabTwoWay, wanted)) ||
                             (within(AnalyzeAs::Mat, AnalyzeAs::SlabOnGrade, now) &&
                              !within(AnalyzeAs::Mat, AnalyzeAs::SlabOnGrade, wanted));
        if (refused || !model->isAnalyzeAsValid(wanted)) {
            return Err::Failed;
        }
        model->setAnalyzeAs(wanted);
        return Err::Ok;
    }
    if (paramId == ParamId::floorProjection || paramId == ParamId::floorAlignmentProjection) {
        const std::optional<ElementId> id = value.get<ElementId>();
        if (!id) {
            return Err::BadArguments;
        }
        const AnalyticalProjection projection = translateAnalyticalProjection(kHeight, *id);
        // A datum plane has to be stored together with its id, so it takes a different setter; for
        // the other kinds the type alone is enough.
        projection.type == AnalyticalProjectionType::DatumPlane
            ? model->setProjectionDatumPlane(kHeight, projection.datumId)
            : model->setProjectionType(kHeight, projection.type);
        return Err::Ok;
    }
    if (paramId == ParamId::floorAlignmentMethod) {
        const std::optional<int> method = value.get<int>();
        if (!method) {
            return Err::BadArguments;
        }
        model->setAlignmentMethod(kHeight, static_cast<AnalyticalAlignmentMethod>(*method));
        return Err::Ok;
    }
    return AnalyticalCell::setParameterValue(paramId, value);
}

// The projection can be edited only while the alignment method is Projection, because under
// Autodetect the chain decides the height. The older projection parameter is left to the base
// class.
bool AnalyticalFloorCell::isParameterModifiable(ElementId paramId) const {
    if (paramId == ParamId::floorAlignmentProjection) {
        return getAlignmentMethod(kHeight) == AnalyticalAlignmentMethod::Projection;
    }
    return AnalyticalCell::isParameterModifiable(paramId);
}

void AnalyticalFloorCell::markAnalyticalProjectionAtom(AnalyticalDirection direction) {
    if (direction == kHeight) {
        markParameterTouched(getProjectionParamId());
    }
}

// The method has a single parameter id, so unlike the projection it does not depend on the scheme.
// Directions other than height are ignored, as the cell has no parameter for them.
void AnalyticalFloorCell::markAlignmentMethodAtom(AnalyticalDirection direction) {
    if (direction == kHeight) {
        markParameterTouched(ParamId::floorAlignmentMethod);
    }
}

}  // namespace trabeon
