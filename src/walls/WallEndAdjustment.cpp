// How far an end of a wall's analytical line must move to reach what the user has picked.

#include "analysis/AnalyticalModel.h"
#include "analysis/steps/AnalyticalGStep.h"
#include "analytical/geometry/WallGeometry.h"
#include "building/walls/VWall.h"
#include "database/ADocument.h"
#include "database/regeneration/GeomTable.h"
#include "essentials/datums/RefPlane.h"
#include "families/instances/FamilyInstance.h"
#include "foundation/DebugModes.h"
#include "geometry/curves/GLine.h"
#include "geometry/intersection/SurfaceIntersection.h"
#include "graphics/Pick.h"
#include "shared/AnalyticalPick.h"
#include "walls/StructVWallUserData.h"

namespace trabeon {

namespace {

/// Where the end is to go, or why it goes nowhere.
struct EndTarget {
    // Both constructors convert implicitly, so the functions below can return either an error or a
    // point. A third state exists too: Err::Ok without a point, which means success with no move.
    EndTarget(Err why) : result(why) {}
    EndTarget(const XYZ& where) : point(where) {}

    Err result = Err::Ok;
    std::optional<XYZ> point;
};

/// One end of the wall's analytical driver curve.
class WallEnd {
public:
    // The driver is held by reference and must outlive this object, while the end point is a copy.
    WallEnd(const GCurve& driver, int end) : m_driver(driver), m_point(driver.getEnd(end)) {}

    const XYZ& getPoint() const { return m_point; }

    EndTarget findTarget(const Element* picked, const Pick& pick) const {
        // With the debug mode off, a picked reference plane is not recognised here and goes
        // through the model lookup like other elements.
        const auto* refPlane = DebugModes::AMEnableToNewWorkflow ? dynamic_cast<const RefPlane*>(picked) : nullptr;
        if (refPlane && m_driver.curveType() == CurveType::Line) {
            // This is the nearest point on the plane, not where the driver would meet it. An end
            // at (3, 2, 10) goes to (5, 2, 10) for the plane x = 5. With a sloping plane the
            // height changes as well.
            return refPlane->getPlane()->projectPntToPlane(m_point);
        }
        const Element* member = AnalyticalModel::getAnalyticalModelParent(picked);
        const AnalyticalModel* model = AnalyticalModel::getAnalyticalModelFromElement(picked);
        if (!member || !model) {
            return Err::BadArguments;
        }
        const int tag = pick.first().getTag();
        // A host point with the picked tag takes precedence over curves, whatever kind of member
        // the model belongs to.
        if (const std::optional<XYZ> hostPoint = model->getHostPoint(tag)) {
            return level(*hostPoint);
        }
        const AnalyticalPick decoded = decodeAnalyticalPick(picked->getDocument(), pick);
        const GCurve* edge = findCurve(*model, tag);
        // The model's own geometry is looked up by tag first, and the decoded curve serves when
        // that finds no curve.
        edge = edge ? edge : decoded.curve;
        if (edge && dynamic_cast<const FamilyInstance*>(member)) {
            return targetOnInstance(decoded, *edge);
        }
        const auto* wall = dynamic_cast<const VWall*>(member);
        return wall && edge ? targetOnWall(*wall, *edge) : Err::Failed;
    }

private:
    static const GCurve* findCurve(const Element& element, int tag) {
        return element.getGeomTable() ? dynamic_cast<const GCurve*>(element.getGeomTable()->getGNode(tag)) : nullptr;
    }

    // Takes the position in plan from the point and the height from the wall end: (4, 6, 12)
    // becomes (4, 6, 0) for an end at height 0.
    XYZ level(const XYZ& point) const { return point.withZ(m_point.z); }

    EndTarget targetOnInstance(const AnalyticalPick& pick, const GCurve& edge) const {
        const auto* line = dynamic_cast<const GLine*>(&edge);
        if (!line) {
            return Err::NotFound;
        }
        switch (pick.kind) {
            case AnalyticalPick::Kind::Column:
            // The start of the line is enough, as its height is dropped anyway.
            case AnalyticalPick::Kind::Footing: return level(line->getEnd(0));
            case AnalyticalPick::Kind::Framing: return targetOnFraming(*line, pick.end);
            // Other kinds succeed without a point, so the end stays where it is.
            default: return Err::Ok;
        }
    }

    EndTarget targetOnFraming(const GLine& line, int pickedEnd) const {
        if (pickedEnd != AnalyticalPick::kNoEnd) {
            return isEndIndex(pickedEnd) ? EndTarget(level(line.getEnd(pickedEnd))) : Err::Failed;
        }
        // The member's line is swept vertically so that a driver at another height still meets it.
        // For a beam from (10, 0, 12) to (10, 20, 12) the surface is the plane x = 10, and a
        // driver along x at y = 5 and height 0 crosses it at (10, 5, 0).
        const Owner<Surface> upright = createSurfaceFromCurves(line, GLine::unbound(line.getOrigin(), kZAxis));
        if (!upright) {
            return Err::Failed;
        }
        // The crossing is sought unbounded because the driver may stop short of the member, and
        // reaching it is the purpose of the move.
        const Arr<SurfaceCrossing> crossings = intersectSurfWithCurve(*upright, m_driver, Extent::Unbounded).points;
        return crossings.empty() ? Err::NotFound : chooseCrossing(crossings, line);
    }

    EndTarget targetOnWall(const VWall& wall, const GCurve& edge) const {
        // A vertical edge already fixes a position in plan, so the wall's surface is not needed.
        if (const auto* line = dynamic_cast<const GLine*>(&edge); line && vecsAreParallel(line->getDirVec(), kZAxis)) {
            return level(line->getOrigin());
        }
        const Owner<Surface> surface = AnalyticalUtil::getWallAnalyticalSurface(wall);
        if (!surface) {
            return Err::Failed;
        }
        const Arr<SurfaceCrossing> crossings = intersectSurfWithCurve(*surface, m_driver, Extent::Unbounded).points;
        if (crossings.size() == 1) {
            // A single crossing is taken as found: it is not levelled, and it need not lie beside
            // the picked wall. Several crossings go through chooseCrossing, which does both.
            return crossings.front().point;
        }
        return crossings.empty() ? Err::NothingToDo : chooseCrossing(crossings, wall.getPathCurve());
    }

    /// The nearest of those that lie beside the picked member, or of all when none does; the later of two equally near.
    EndTarget chooseCrossing(const Arr<SurfaceCrossing>& crossings, const GCurve& member) const {
        Arr<SurfaceCrossing> beside = crossings;
        std::erase_if(beside,
                      [&](const SurfaceCrossing& crossing) { return !member.projectPoint(crossing.point).within; });
        EndTarget nearest = Err::NotFound;
        double least = kHuge;
        for (const SurfaceCrossing& crossing : beside.empty() ? crossings : beside) {
            // The distance is measured to the crossing before it is levelled. One that lies 3
            // across and 4 above the end counts as 5, although the resulting move is 3.
            if (const double distance = vecDist(crossing.point, m_point); distance < least + kEpsilon) {
                least = distance;
                nearest = level(crossing.point);
            }
        }
        return nearest;
    }

    const GCurve& m_driver;
    XYZ m_point;
};

// Each component is tested by itself. A component that is not a number fails its comparison, so
// such a vector is refused too.
bool isWithinModelSpace(const XYZ& v) {
    return std::abs(v.x) < kHuge && std::abs(v.y) < kHuge && std::abs(v.z) < kHuge;
}

}  // namespace

Err StructVWallUserData::determineNewAdjustments(const Pick& pick, int end, XYZ& adjustment) const {
    const auto* wall = dynamic_cast<const VWall*>(getElement());
    // On this return the caller's adjustment keeps its old value, as it is zeroed below.
    if (!wall || !isEndIndex(end)) {
        return Err::BadArguments;
    }
    adjustment = {};
    const AnalyticalModel* model = wall->getAnalyticalModel();
    const auto* step = model ? dynamic_cast<const AnalyticalWallProjectionGStep*>(model->getMainGeomStep()) : nullptr;
    // A wall that is not structural, or whose model has no projection step, has nothing to adjust.
    // That is a success with a zero move, not an error.
    if (!step || !wall->isStructural()) {
        return Err::Ok;
    }
    // The curve is owned here and has to live as long as wallEnd, which refers to it.
    const Owner<GCurve> driver = step->getAnalyticalDriverCurve();
    if (!driver || !pick.getElementId().isValid()) {
        return Err::BadArguments;
    }
    const WallEnd wallEnd(*driver, end);
    const EndTarget target = wallEnd.findTarget(getDocument().getElement(pick.getElementId()), pick);
    // A move outside the range is dropped without an error: the adjustment stays zero and the
    // result is still that of the target.
    if (target.point && isWithinModelSpace(*target.point - wallEnd.getPoint())) {
        adjustment = *target.point - wallEnd.getPoint();
    }
    return target.result;
}

}  // namespace trabeon
