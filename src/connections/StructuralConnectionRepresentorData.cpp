// The origin of a connection, found where its members meet, and the directions in which they leave it.

#include "connections/StructuralConnectionRepresentorData.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "building/floors/Floor.h"
#include "building/walls/VWall.h"
#include "connections/ConnectedMemberGeometry.h"
#include "connections/StructuralConnectionHandler.h"
#include "database/ADocument.h"
#include "database/ids/CategoryId.h"
#include "database/regeneration/Atom.h"
#include "essentials/datums/Level.h"
#include "families/instances/FamilyInstance.h"
#include "foundation/Diagnostics.h"
#include "geometry/curves/GLine.h"
#include "geometry/intersection/CurveIntersection.h"
#include "geometry/surfaces/Projection.h"
#include "steel/SteelModelAccess.h"

namespace trabeon {

namespace {

// Compares element ids alone, so any part of an element counts. addParentsOfMembers uses it to
// find out whether a member connection lists this one in return.
bool listsAsMember(const StructuralConnectionHandler& connection, ElementId memberId) {
    return std::ranges::any_of(connection.getInputMemberIds(),
                               [&](const InputMemberId& member) { return member.getElementId() == memberId; });
}

/// Two connections that are members of each other would each wait for the other. Such a member is followed through
/// its other members, which move it; connections among those are left out.
void addParentsOfOtherMembers(const StructuralConnectionHandler& other, ElementId connectionId, bool detailed,
                              Arr<Atom>& parents) {
    const ADocument& doc = other.getDocument();
    for (const InputMemberId& member : other.getInputMemberIds()) {
        const Element* element = doc.getElement(member.getElementId());
        // Skips members that no longer exist, the asking connection itself and any further
        // connection. The walk therefore goes one step deep and cannot run in a circle.
        if (element && member.getElementId() != connectionId &&
            !dynamic_cast<const StructuralConnectionHandler*>(element)) {
            ConnectedMemberGeometry(*element, member.getSubelementKey()).getParents(parents, detailed, std::nullopt);
        }
    }
}

constexpr double kOriginTolerance = 1e-9;
constexpr double kParallelAngle = 0.0017453292519943279;
constexpr double kParallelAngleFullTurn = 6.281439977927586;
constexpr double kPassThroughFactor = 1.5;
constexpr double kDefaultMemberSize = 0.5;
constexpr double kCubeHalfSize = 1.8;
constexpr double kBoxHalfSize = 0.75;
constexpr double kInsertionLevelReach = 3.0;

using Records = Arr<ConnectedMemberGeometry>;

bool isCategory(const ConnectedMemberGeometry& member, ElementId category) {
    return member.getElement().getCategoryId() == category;
}

bool isSurfaceMember(const ConnectedMemberGeometry& member) {
    return isCategory(member, CategoryId::walls) || isCategory(member, CategoryId::floors) ||
           isCategory(member, CategoryId::structuralFoundations);
}

// Works on a copy because the curve belongs to the member's record, which later steps still read
// at its true place.
Owner<GCurve> movedCopy(const GCurve& curve, const XYZ& offset) {
    Owner<GCurve> copy = curve.copy();
    copy->transform(Trf::translation(offset));
    return copy;
}

/// Where two curves meet or pass each other. On the first curve when `onFirstCurve`, else midway between them.
std::optional<XYZ> calculateCurvesIntersection(const GCurve& c1, const GCurve& c2, bool onFirstCurve,
                                               const XYZ* normal) {
    // A normal whose three components are all near zero gives no direction to look along and is
    // treated as if none had been passed.
    const bool hasNormal =
        normal && (std::abs(normal->x) >= kOriginTolerance || std::abs(normal->y) >= kOriginTolerance ||
                   std::abs(normal->z) >= kOriginTolerance);
    // If a step of this branch yields nothing, control drops to the plain closest-point search
    // below.
    if (onFirstCurve && hasNormal) {
        // Across the normal: where the first curve, seen along the normal, crosses the second.
        if (Owner<GCurve> projected = projectCurveOnToPlane(c1, c2.getMidpoint(), *normal)) {
            // With a beam at height 10, a wall line at height 0 and an upward normal, the beam is
            // first flattened to height 0 and its nearest point to the wall line is found there.
            // The vertical probe through that point then meets the beam at height 10, so the
            // result lies on the beam itself.
            const ClosestPoints closest = closestPointsOnCurves(*projected, c2);
            if (closest.status == ClosestPoints::Status::Found && !closest.pairs.empty()) {
                const GLine probe = GLine::unbound(closest.pairs.front().firstPoint, *normal);
                const CurveIntersection crossing = intersectCurves(probe, c1, Extent::Bounded, Extent::Unbounded);
                if (crossing.crosses() && !crossing.points.empty()) {
                    return crossing.points.front().point;
                }
            }
        }
    }
    // Both curves are taken beyond their ends, so members that stop short of each other still get
    // a meeting point.
    const ClosestPoints closest = closestPointsOnCurves(c1, c2, Extent::Unbounded, Extent::Unbounded);
    if (closest.status == ClosestPoints::Status::Found) {
        if (closest.pairs.empty()) {
            return std::nullopt;
        }
        const CurvePointPair& pair = closest.pairs.front();
        // Curves that pass at a distance have two different closest points. The first is kept when
        // the origin must stay on the through or higher member, else the middle is taken.
        return onFirstCurve ? pair.firstPoint : midpoint(pair.firstPoint, pair.secondPoint);
    }
    // Parallel: the middle of the stretch along which they overlap.
    Arr<double> params{c1.getEndParam(0), c1.getEndParam(1)};
    // All four ends are expressed as parameters of c1, and after sorting the middle two bound the
    // overlap. If c1 runs from 0 to 10 and c2 projects to 6 and 14, the order is 0, 6, 10, 14 and
    // t is 8.
    const CurveProjection start2 = c1.projectPoint(c2.getEnd(0));
    const CurveProjection end2 = c1.projectPoint(c2.getEnd(1));
    params.push_back(start2.param);
    params.push_back(end2.param);
    // A curve without finite ends has no middle, and an infinite parameter would spoil the
    // average.
    if (std::ranges::any_of(params, [](double t) { return !std::isfinite(t); })) {
        return std::nullopt;
    }
    std::ranges::sort(params);
    double t = (params[1] + params[2]) / 2;
    // Without an overlap the middle falls in the gap: 0 to 10 against 12 to 20 gives t = 11. A
    // point that must lie on the first curve is then pulled back to its end at 10.
    if (onFirstCurve) {
        if (t < c1.getEndParam(0) - kOriginTolerance) {
            t = c1.getEndParam(0);
        } else if (t > c1.getEndParam(1) + kOriginTolerance) {
            t = c1.getEndParam(1);
        }
        return c1.evaluate(t);
    }
    // Moves the point half of the offset from c1 to the start of c2, so it lies midway between the
    // parallels: with c2 0.4 to the side, it moves by 0.2.
    return c1.evaluate(t) + (c2.getEnd(0) - start2.point) / 2;
}

/// On the member of higher priority.
std::optional<XYZ> calculateMembersIntersection(const ConnectedMemberGeometry& higher,
                                                const ConnectedMemberGeometry& lower) {
    const GCurve* h = higher.getCurve();
    const GCurve* l = lower.getCurve();
    if (!h || !l) {
        return std::nullopt;
    }
    // The wall's curve is brought to the height of the floor curve's start before they are
    // intersected, so the point comes out at the floor and not at the height of the wall's own
    // curve.
    if (isCategory(higher, CategoryId::walls) && isCategory(lower, CategoryId::floors)) {
        const Owner<GCurve> wall = movedCopy(*h, {0, 0, l->getEnd(0).z - h->getEnd(0).z});
        return calculateCurvesIntersection(*wall, *l, true, nullptr);
    }
    // Against a wall of lower priority the crossing is sought as seen from above, so a difference
    // in height does not shift the point along the higher member.
    if (isCategory(lower, CategoryId::walls)) {
        const XYZ up{0, 0, 1};
        return calculateCurvesIntersection(*h, *l, true, &up);
    }
    return calculateCurvesIntersection(*h, *l, true, nullptr);
}

bool isBetweenAngles(double angle, double low, double high) {
    return angle > low && angle < high;
}

/// 0 when `b` frames into `a`, which runs through; 1 the other way round; -1 when neither, or not two beams.
int orderTeeMembers(const ConnectedMemberGeometry& a, const ConnectedMemberGeometry& b) {
    if (!isCategory(a, CategoryId::structuralFraming) || !isCategory(b, CategoryId::structuralFraming)) {
        return -1;
    }
    const auto* lineA = dynamic_cast<const GLine*>(a.getCurve());
    const auto* lineB = dynamic_cast<const GLine*>(b.getCurve());
    if (!lineA || !lineB) {
        return -1;
    }
    // Both widths start at the default, so there is a size to compare with even when a section
    // reports none.
    double widthA = kDefaultMemberSize;
    double widthB = kDefaultMemberSize;
    a.getSectionSize(&widthA, nullptr);
    b.getSectionSize(&widthB, nullptr);
    const double size = std::max(widthA, widthB);
    const double angle = vecAngle(lineA->getDirVec(), lineB->getDirVec());
    // The two bands leave out beams that run nearly parallel, whether in the same or in opposite
    // directions. A right angle, about 1.571, falls in the first band.
    if (!isBetweenAngles(angle, 0.314159265358979, 2.827433388230811) &&
        !isBetweenAngles(angle, 3.455751918948769, 5.969026041820601)) {
        return -1;
    }
    const auto framesInto = [size](const GLine& stem, const GLine& through) {
        for (const XYZ& end : stem.getEnds()) {
            const CurveProjection foot = through.projectPoint(end);
            // The stem must end close to the through beam and away from both of its ends, else the
            // joint is a corner. With size 0.5 and a through beam from 0 to 10, a stem ending 0.2
            // from it at 4 counts, and one at 0.3 does not.
            if (foot.within && foot.distance < size && vecDist(foot.point, through.getEnd(0)) > size &&
                vecDist(foot.point, through.getEnd(1)) > size) {
                return true;
            }
        }
        return false;
    };
    // This way round is tested first, so `a` is the through member if both tests would hold.
    if (framesInto(*lineB, *lineA)) {
        return 0;
    }
    return framesInto(*lineA, *lineB) ? 1 : -1;
}

// Pairs each of the first m records with the later ones among the first k, as priorityGroups
// counts them, and takes the origin from the points found. The records must be sorted and must not
// be empty, since the fallback reads the first one.
bool calculateOrigin(const Records& records, int m, int k, int endIndex, XYZ& origin) {
    Arr<XYZ> points;
    for (int a = 0; a < m; ++a) {
        for (int b = a + 1; b < k; ++b) {
            const ConnectedMemberGeometry& ra = records[a];
            const ConnectedMemberGeometry& rb = records[b];
            const int pa = ra.getPriority();
            const int pb = rb.getPriority();
            // A priority of -1 takes no part in the meeting. With priorities 5 and -1 no pair is
            // left, and the origin falls back to an end of the first member.
            if (pa == -1 || pb == -1) {
                continue;
            }
            std::optional<XYZ> point;
            if (pa != pb) {
                point = pa > pb ? calculateMembersIntersection(ra, rb) : calculateMembersIntersection(rb, ra);
            } else {
                // Between equals, a tee puts the point on the beam that runs through. Without a
                // tee, neither member leads and the point lies midway between the curves.
                const int through = orderTeeMembers(ra, rb);
                const ConnectedMemberGeometry& first = through == 1 ? rb : ra;
                const ConnectedMemberGeometry& second = through == 1 ? ra : rb;
                if (first.getCurve() && second.getCurve()) {
                    point = calculateCurvesIntersection(*first.getCurve(), *second.getCurve(), through != -1, nullptr);
                }
            }
            if (point) {
                points.push_back(*point);
            }
        }
    }
    if (!points.empty()) {
        Outline box;
        for (const XYZ& point : points) {
            box.addPoint(point);
        }
        // The centre of the box around the points, not their mean: points at x = 0, 0 and 6 give
        // 3, not 2, so several pairs that meet at one place do not outweigh a single one
        // elsewhere.
        origin = box.min + (box.max - box.min) / 2;
        return true;
    }
    const GCurve* curve = records.front().getCurve();
    if (!curve) {
        return false;
    }
    // Only an index of 1 selects the far end; any other value gives the start.
    origin = curve->getEnd(endIndex == 1 ? 1 : 0);
    return true;
}

/// How far the member's ends lie from where it crosses the curve; a member wholly on one side has 0 for its near end.
bool getEndDistancesFromCrossing(const XYZ& origin, const GCurve& curve, const XYZ& a0, const XYZ& a1, double& d0,
                                 double& d1) {
    const CurveProjection p = curve.projectPoint(origin);
    if (!p.point.isFinite()) {
        return false;
    }
    // The crossing is taken where the member's nearer end projects on the curve, not where the
    // origin does. The origin only decides which end is nearer, and a tie goes to a1.
    const XYZ& nearer = vecDist(a1, p.point) <= vecDist(a0, p.point) ? a1 : a0;
    const CurveProjection q = curve.projectPoint(nearer);
    if (!q.point.isFinite()) {
        return false;
    }
    d0 = vecDist(q.point, a0);
    d1 = vecDist(q.point, a1);
    // Both ends lying in the same direction from the crossing means that the member does not
    // cross. With ends at 2 and 10 the distances become 0 and 10, which fails the clearance test
    // in calculatePassesThrough.
    if (vecsAreParallel((a0 - q.point).unit(), (a1 - q.point).unit()) == 1) {
        (d1 > d0 ? d0 : d1) = 0;
    }
    return true;
}

// A foundation placed as a family instance does not count as flat.
bool isFlatMember(const ConnectedMemberGeometry& member) {
    return isCategory(member, CategoryId::floors) || (isCategory(member, CategoryId::structuralFoundations) &&
                                                      !dynamic_cast<const FamilyInstance*>(&member.getElement()));
}

/// Whether `a` goes on well beyond `b` on both sides of the origin.
bool calculatePassesThrough(const ConnectedMemberGeometry& a, const XYZ& origin, const ConnectedMemberGeometry* b) {
    // There is nothing to pass through without a second member, when both records are parts of one
    // element, or when either has no curve.
    if (!b || &a.getElement() == &b->getElement() || !a.getCurve() || !b->getCurve()) {
        return false;
    }
    const GCurve& curveA = *a.getCurve();
    const GCurve& curveB = *b->getCurve();
    const double angle = vecAngle(curveB.getEnd(0) - curveB.getEnd(1), curveA.getEnd(0) - curveA.getEnd(1));
    if (angle <= kParallelAngle || angle >= kParallelAngleFullTurn) {
        return false;
    }
    Owner<GCurve> movedB;
    std::array<XYZ, 2> endsA = curveA.getEnds();
    const auto currentB = [&]() -> const GCurve& { return movedB ? *movedB : curveB; };
    // Shifts `b` along one axis until its first end is level with the origin. Each call starts
    // from the last moved copy, so shifts along different axes add up.
    const auto alignB = [&](int axis) {
        XYZ offset;
        offset[axis] = origin[axis] - currentB().getEnd(0)[axis];
        movedB = movedCopy(currentB(), offset);
    };
    // Starts from the unmoved curve each time, so a second call would drop the first shift. Walls
    // and flat members are different categories, so at most one call is made.
    const auto alignA = [&](int axis) {
        XYZ offset;
        offset[axis] = origin[axis] - curveA.getEnd(0)[axis];
        endsA = movedCopy(curveA, offset)->getEnds();
    };
    constexpr int kZ = 2;
    constexpr int kY = 1;
    // The curves of walls and flat members need not run at the origin's height or depth. Without
    // these shifts the distances would include that offset and overstate how far the member goes
    // on.
    if (isCategory(*b, CategoryId::walls)) {
        alignB(kZ);
    }
    if (isCategory(a, CategoryId::walls)) {
        alignA(kZ);
        alignB(kZ);
    }
    if (isFlatMember(*b)) {
        alignB(kY);
    }
    if (isFlatMember(a)) {
        alignA(kY);
        alignB(kY);
    }
    double d0 = 0;
    double d1 = 0;
    if (!getEndDistancesFromCrossing(origin, currentB(), endsA[0], endsA[1], d0, d1)) {
        return false;
    }
    // The size of `b` sets how far `a` must go on. Columns use their larger extent in plan,
    // framing the larger side of its section and walls their width; the rest keep the default. A
    // column without a box or a beam without a section gives false, not the default.
    double size = kDefaultMemberSize;
    if (isCategory(*b, CategoryId::structuralColumns)) {
        XYZ min;
        XYZ max;
        if (!b->getBBox(min, max)) {
            return false;
        }
        size = std::max(max.x - min.x, max.y - min.y);
    } else if (isCategory(*b, CategoryId::structuralFraming)) {
        double width = 0;
        double height = 0;
        if (!b->getSectionSize(&width, &height)) {
            return false;
        }
        size = std::max(width, height);
    } else if (isCategory(*b, CategoryId::walls)) {
        const auto* wall = dynamic_cast<const VWall*>(&b->getElement());
        size = wall ? wall->getWidth() : kDefaultMemberSize;
    }
    // For a wall 0.4 wide the clearance is 0.6, so ends at 0.5 and 8 do not pass through, while
    // ends at 0.7 and 8 do.
    const double clearance = kPassThroughFactor * size + kOriginTolerance;
    return d0 > clearance && d1 > clearance;
}

/// How many members share the highest priority, and how many the second when one member stands alone at the top.
/// The records are sorted by falling priority; a top priority of -1 makes no group.
std::pair<int, int> priorityGroups(const Records& records) {
    // Priorities 5, 5, 3 give m = 2 and k = 2, so only the top two meet. Priorities 5, 3, 3, 1
    // give m = 1 and k = 3, so the first meets each of the two at 3. The records must not be
    // empty.
    const int count = static_cast<int>(records.size());
    const int top = records.front().getPriority();
    int m = 0;
    if (top != -1) {
        while (m < count && records[m].getPriority() == top) {
            ++m;
        }
    }
    int k = m;
    if (m == 1 && count >= 2) {
        const int second = records[1].getPriority();
        k = 1;
        for (int i = 1; i < count && records[i].getPriority() == second; ++i) {
            ++k;
        }
    }
    return {m, k};
}

void addParentsOfMembers(const Records& records, const StructuralConnectionHandler& connection,
                         const std::optional<XYZ>& origin, Arr<Atom>& parents) {
    const bool detailed = !connection.isGeneric();
    for (const ConnectedMemberGeometry& record : records) {
        // Only a connection that lists this one in return takes the detour; one that does not is
        // followed like any other member.
        if (const auto* other = dynamic_cast<const StructuralConnectionHandler*>(&record.getElement());
            other && listsAsMember(*other, connection.getId())) {
            addParentsOfOtherMembers(*other, connection.getId(), detailed, parents);
            continue;
        }
        record.getParents(parents, detailed, origin);
    }
}

/// For each input member in order, its direction away from the origin and whether it passes through the connection:
/// the primary member is measured against the first other one, every other member against the primary.
Arr<ConnectedMemberDirection> memberDirections(const Records& records, const Arr<InputMemberId>& members,
                                               const XYZ& origin) {
    const ElementId primaryId = members.front().getElementId();
    const auto primary =
        std::ranges::find_if(records, [&](const auto& r) { return r.getElement().getId() == primaryId; });
    // In computeImpl the records are already sorted by falling priority, so this is the
    // highest-ranked other element, which need not be the second input member.
    const auto other =
        std::ranges::find_if(records, [&](const auto& r) { return r.getElement().getId() != primaryId; });
    const ConnectedMemberGeometry* primaryRecord = primary == records.end() ? nullptr : &*primary;
    const ConnectedMemberGeometry* otherRecord = other == records.end() ? nullptr : &*other;

    Map<ElementId, std::pair<XYZ, bool>> found;
    for (const ConnectedMemberGeometry& record : records) {
        XYZ direction;
        if (!record.calculateDirectionFromOrigin(origin, direction)) {
            continue;
        }
        const bool isPrimary = record.getElement().getId() == primaryId;
        const bool through = calculatePassesThrough(record, origin, isPrimary ? otherRecord : primaryRecord);
        // Keyed by element, so when two members are parts of one element the later record wins and
        // both get its direction.
        found[record.getElement().getId()] = {direction, through};
    }
    Arr<ConnectedMemberDirection> directions;
    for (const InputMemberId& member : members) {
        const auto entry = found.find(member.getElementId());
        if (entry == found.end()) {
            // A member without a direction still gets an entry, which keeps the list in step with
            // the input members.
            directions.push_back({member.getElementId(), {}, false});
        } else {
            directions.push_back({member.getElementId(), entry->second.first, entry->second.second});
        }
    }
    return directions;
}

}  // namespace

ComputeStructuralConnectionRepresentorData::ComputeStructuralConnectionRepresentorData(ADocument& doc,
                                                                                       ElementId connectionId)
    : m_doc(doc), m_connectionId(connectionId) {}

ComputeStructuralConnectionRepresentorData::~ComputeStructuralConnectionRepresentorData() = default;

Arr<ConnectedMemberGeometry> ComputeStructuralConnectionRepresentorData::populateMemberGeometries() const {
    const auto* connection = m_doc.get<StructuralConnectionHandler>(m_connectionId);
    if (!connection) {
        dbgWarn("Cannot open steel connection !");
        return {};
    }
    // The records are built anew for each call and are not sorted here; computeImpl sorts its own.
    return ConnectedMemberGeometry::recordsOf(m_doc, connection->getInputMemberIds());
}

bool ComputeStructuralConnectionRepresentorData::compute(Arr<Atom>* parents) {
    return computeImpl(parents, false);
}

bool ComputeStructuralConnectionRepresentorData::computeOrigin() {
    return computeImpl(nullptr, true);
}

XYZ ComputeStructuralConnectionRepresentorData::getMemberDirection(ElementId elementId) const {
    for (const ConnectedMemberDirection& record : m_memberDirections) {
        if (record.elementId == elementId) {
            return record.direction;
        }
    }
    return {};
}

bool ComputeStructuralConnectionRepresentorData::computeImpl(Arr<Atom>* parents, bool originOnly) {
    m_noMembers = 0;
    const auto* connection = m_doc.get<StructuralConnectionHandler>(m_connectionId);
    if (!connection) {
        dbgWarn("Cannot open steel connection !");
        return false;
    }
    Records records = populateMemberGeometries();
    if (records.empty()) {
        m_noMembers = 1;
        return false;
    }
    // Equal priorities keep their order. The fallback to the first record and the choice between
    // equal members depend on it.
    std::ranges::stable_sort(records, std::greater<>(), &ConnectedMemberGeometry::getPriority);

    XYZ origin;
    bool found = false;
    // A point given by the user settles the origin, and the members' geometry is not consulted.
    if (!connection->getInputPoints().empty()) {
        origin = connection->getInputPoints().front().getPoint();
        found = true;
    } else {
        const auto [m, k] = priorityGroups(records);
        found = calculateOrigin(Records(records), m, k, connection->getSingleElementEndIndex(), origin);
    }

    // The call ends here, with the stored origin and directions untouched, and succeeds even when
    // no origin was found.
    if (parents) {
        addParentsOfMembers(records, *connection, found ? std::optional<XYZ>(origin) : std::nullopt, *parents);
        return true;
    }
    if (!found) {
        // If the steel model accepts the connection for a later refresh, the call goes on with the
        // zero point as origin and returns true. It fails only when there is no model or the model
        // declines.
        ISteelModelCallback* model = steelModelCallback();
        if (!model || !model->addConnectionIdRequiringRefresh(m_doc, m_connectionId)) {
            dbgWarn("Can not find good connection origin");
            return false;
        }
        origin = {};
    }
    m_origin = origin;
    const Arr<InputMemberId>& members = connection->getInputMemberIds();
    // memberDirections reads the first input member, so an empty list must stop here.
    if (members.empty() || originOnly || (connection->needsInputPoints() && members.size() < 2)) {
        return true;
    }
    m_memberDirections = memberDirections(records, members, m_origin);
    return true;
}

// Uses the stored origin, so compute or computeOrigin must have run first.
bool ComputeStructuralConnectionRepresentorData::computeHypotheticalBBox(std::array<XYZ, 2>& bbox) const {
    const Records records = populateMemberGeometries();
    const bool anySurface = std::ranges::any_of(records, isSurfaceMember);
    const ConnectedMemberGeometry* chosen = nullptr;
    XYZ bmin;
    XYZ bmax;
    double h = 0;
    XYZ d;
    // Searches from the back and takes the first record that has a box, a section size and a
    // direction; that member shapes the result.
    for (auto it = records.rbegin(); it != records.rend(); ++it) {
        double width = 0;
        double height = 0;
        XYZ min;
        XYZ max;
        XYZ direction;
        if (it->getBBox(min, max) && it->getSectionSize(&width, &height) &&
            it->calculateDirectionFromOrigin(m_origin, direction)) {
            chosen = &*it;
            bmin = min;
            bmax = max;
            h = height;
            d = direction;
            break;
        }
    }
    const std::size_t count = records.size();
    if (!anySurface && count >= 1 && count <= 3) {
        if (!chosen) {
            return false;
        }
        bmin = projectOnPlane(bmin, m_origin, d);
        bmax = projectOnPlane(bmax, m_origin, d);
        // Not a unit vector: the growth across the member scales with the distance between the
        // projected corners as well as with h. For a single member with a distance of 2 and h =
        // 0.5, each corner moves out by 2.4.
        const XYZ g = bmin - bmax;
        if (count == 1) {
            bmin += g * (2.4 * h);
            bmax -= g * (2.4 * h);
            // Along the member, h = 0.5 moves one corner 0.3 with the direction and the other 0.9
            // against it.
            bmin += d * (0.6 * h);
            bmax -= d * (1.8 * h);
        } else {
            const bool columnPair = count == 2 && std::ranges::any_of(records, [](const auto& r) {
                                        return isCategory(r, CategoryId::structuralColumns);
                                    });
            bmax -= g * (0.2 * h);
            bmin += g * ((columnPair ? 1.5 : 0.2) * h);
            double firstHeight = 0;
            // From here on h is the height of the first record, if it has one. The growth across,
            // just above, must use the chosen member's height and so comes first.
            if (records.front().getSectionSize(nullptr, &firstHeight)) {
                h = firstHeight;
            }
            bmax += d * ((columnPair ? 4.6 : 1.0) * h);
            bmin -= d * h;
        }
    } else {
        // Surface members, more than three members or none at all give a cube with sides of 3.6
        // about the origin.
        const XYZ half{kCubeHalfSize, kCubeHalfSize, kCubeHalfSize};
        bmin = m_origin - half;
        bmax = m_origin + half;
    }
    bbox = {bmin, bmax};
    return true;
}

bool ComputeStructuralConnectionRepresentorData::getBoxPts(Arr<XYZ>& boxPts) const {
    const Records records = populateMemberGeometries();
    if (records.empty()) {
        return false;
    }
    // The box follows the first member that is a family instance, and the world axes when there is
    // none.
    std::array<XYZ, 3> axes{kXAxis, kYAxis, kZAxis};
    for (const ConnectedMemberGeometry& record : records) {
        if (const auto* instance = dynamic_cast<const FamilyInstance*>(&record.getElement())) {
            axes = instance->getTrf().getVectors();
            break;
        }
    }
    for (XYZ& axis : axes) {
        const std::optional<XYZ> unit = vecUnit(axis);
        if (!unit) {
            return false;
        }
        axis = *unit;
    }
    const auto& [x, y, z] = axes;
    constexpr double kSide = 2 * kBoxHalfSize;
    // Starts at the corner +x, -y, -z. Each face then goes up, across to -x and down again, so its
    // four points follow its outline.
    const XYZ p = m_origin + x * kBoxHalfSize - y * kBoxHalfSize - z * kBoxHalfSize;
    for (const XYZ& face : {p, p + y * kSide}) {
        boxPts.push_back(face);
        boxPts.push_back(face + z * kSide);
        boxPts.push_back(face + z * kSide - x * kSide);
        boxPts.push_back(face - x * kSide);
    }
    return true;
}

bool ComputeStructuralConnectionRepresentorData::findInsertionLevel(ElementId& level) const {
    // Set before anything can fail, so the caller never keeps an old level after a false result.
    level = kInvalidId;
    const auto* connection = m_doc.get<StructuralConnectionHandler>(m_connectionId);
    if (!connection) {
        dbgWarn("Cannot open steel connection !");
        return false;
    }
    Set<ElementId> levels;
    for (const InputMemberId& member : connection->getInputMemberIds()) {
        if (const Element* element = m_doc.getElement(member.getElementId())) {
            if (const ElementId id = element->getAssocLevelId(); id.isValid()) {
                levels.insert(id);
            }
        }
    }
    double best = 1e30;
    ElementId bestLevel = kInvalidId;
    for (const ElementId id : levels) {
        const auto* candidate = m_doc.get<Level>(id);
        if (!candidate) {
            continue;
        }
        const double d = std::abs(candidate->getElevation() - m_origin.z);
        // A later level must be nearer by more than the tolerance, so between equally near levels
        // the first one visited stays.
        if (best - kOriginTolerance > d) {
            best = d;
            bestLevel = id;
        }
        if (d <= kOriginTolerance) {
            break;
        }
    }
    // With levels at 0 and 10, an origin at 11.2 takes the one at 10, and an origin at 6 gets none
    // because the nearest is 4 away.
    if (!bestLevel.isValid() || best + kOriginTolerance >= kInsertionLevelReach) {
        return false;
    }
    level = bestLevel;
    return true;
}

Owner<GCurve> ComputeStructuralConnectionRepresentorData::getElementCurve(const Element& elem, int subelementIndex) {
    const ConnectedMemberGeometry member(elem, subelementIndex);
    const GCurve* curve = member.getCurve();
    // The curve is reached through a local record, so the caller gets a copy of its own.
    return curve ? curve->copy() : nullptr;
}

}  // namespace trabeon
