/*
 * Tests whether the analytical models of two members meet, within a tolerance. One set of tests
 * takes physical members and chooses by class, the other takes models and chooses by category.
 * Each ranks its two arguments by kind and swaps them if needed, so that a mixed pair runs the
 * same test in either order. Pairs of one kind keep the order given, which can change the answer,
 * and `checkAnalyticalIntersectionBothWays` returns both answers for them. An empty optional means
 * that a helper needed for the test was not to be had.
 */
#include "analytical/checks/ElementIntersection.h"

#include <algorithm>

#include "analysis/AnalyticalModel.h"
#include "analysis/steps/AnalyticalGStep.h"
#include "analytical/checks/CheckSettings.h"
#include "analytical/geometry/CurveLimiting.h"
#include "analytical/geometry/HorizontalFaces.h"
#include "analytical/geometry/WallGeometry.h"
#include "analytical/supports/AnalyticalSupportHelper.h"
#include "analytical/supports/SupportRules.h"
#include "building/floors/Floor.h"
#include "building/walls/VWall.h"
#include "database/ids/CategoryId.h"
#include "database/modules/DLLAccess_LoadwiseDB.h"
#include "families/instances/FamilyInstance.h"
#include "foundation/InlineArr.h"
#include "geometry/curves/GLine.h"
#include "geometry/intersection/SurfaceIntersection.h"
#include "geometry/loops/CurveLoop.h"
#include "geometry/surfaces/Plane.h"

namespace trabeon::AnalyticalUtil {
namespace {

/// A member's model has a line or two, kept in the list itself.
using ModelLines = InlineArr<const GLine*, 2>;

// Curves other than straight lines are left out, so a member whose active curves are all arcs
// yields an empty list and meets no other instance. The list holds plain pointers to the model's
// curves and does not own them.
ModelLines linesOfModel(const AnalyticalModel& model) {
    ModelLines lines;
    model.forEachCurve(AnalyticalCurveType::Active, [&](const GCurve* curve) {
        if (const auto* line = classCast<const GLine*>(curve)) {
            lines.push_back(line);
        }
    });
    return lines;
}

bool columnStandsOnInPlaceFooting(const AnalyticalModel& column, const AnalyticalModel& foundation, double tol) {
    const auto* line = classCast<const GLine*>(column.getCurve());
    const auto* footing = classCast<const FamilyInstance*>(foundation.getMember());
    // Without a straight column line, a family instance as footing, or loops from its faces, the
    // answer is no.
    const std::optional<OwnerArr<CurveLoop>> tops = line && footing ? getActiveCurveLoops(*footing) : std::nullopt;
    return tops && intersectAnalyticalLineAndPlane(*line, *tops, tol).found;
}

// Physical members, each of which has a model

/// Such a footing has no analytical line: its faces stand for it.
bool isColumnOverBareFooting(const FamilyInstance& column, const FamilyInstance& footing) {
    // The footing's model is used without a null test. That holds because `kindOrderOf` ranks an
    // instance as such only if it has a model.
    return column.getStructType() == StructType::Column && footing.getStructType() == StructType::Footing &&
           footing.isInPlace() && !footing.getAnalyticalModel()->getCurve();
}

/// Only the ends of the first lines are held against the others where two are parallel.
bool anyLinesMeet(const ModelLines& first, const ModelLines& second, double tol) {
    return std::ranges::any_of(first, [&](const GLine* lineA) {
        return std::ranges::any_of(second,
                                   [&](const GLine* lineB) { return analyticalLinesMeet(*lineA, *lineB, tol); });
    });
}

/// Nothing unless one is a column over the other, an in-place footing without a line, which either order finds alike.
std::optional<bool> columnOverBareFootingMeets(const FamilyInstance& a, const FamilyInstance& b, double tol) {
    // Both orders are tried, and the column is passed first in each case, since the test below
    // takes its line from the first and its faces from the second.
    if (isColumnOverBareFooting(a, b)) {
        return columnStandsOnInPlaceFooting(*a.getAnalyticalModel(), *b.getAnalyticalModel(), tol);
    }
    if (isColumnOverBareFooting(b, a)) {
        return columnStandsOnInPlaceFooting(*b.getAnalyticalModel(), *a.getAnalyticalModel(), tol);
    }
    return std::nullopt;
}

bool instanceMeetsInstance(const FamilyInstance& a, const FamilyInstance& b, double tol) {
    // This comes before the line test, which would find no line in such a footing and would answer
    // no.
    if (const std::optional<bool> onFooting = columnOverBareFootingMeets(a, b, tol)) {
        return *onFooting;
    }
    const ModelLines linesB = linesOfModel(*b.getAnalyticalModel());
    return anyLinesMeet(linesOfModel(*a.getAnalyticalModel()), linesB, tol);
}

// Gathers the lines of each model once and compares them in both orders, to the same effect as two
// calls of `instanceMeetsInstance`.
MeetingBothWays instanceMeetsInstanceBothWays(const FamilyInstance& a, const FamilyInstance& b, double tol) {
    if (const std::optional<bool> onFooting = columnOverBareFootingMeets(a, b, tol)) {
        return {onFooting, onFooting};
    }
    const ModelLines linesA = linesOfModel(*a.getAnalyticalModel());
    const ModelLines linesB = linesOfModel(*b.getAnalyticalModel());
    // The two answers can differ for parallel lines. If one runs from 0 to 10 and the other from 4
    // to 6 close beside it, the ends of the short line lie on the long one, but the ends of the
    // long line do not lie on the short one.
    return {anyLinesMeet(linesA, linesB, tol), anyLinesMeet(linesB, linesA, tol)};
}

/// The floor counts as going on beyond its outline.
std::optional<bool> instanceMeetsFloor(const FamilyInstance& instance, const Floor& floor, double tol) {
    // A footing is not tested against a floor and counts as not meeting it.
    if (instance.getStructType() == StructType::Footing) {
        return false;
    }
    // The helper comes from this local cache and is used no longer than the cache lives.
    AnalyticalSupportHelperCache cache(floor.getDocument());
    const AnalyticalSupportHelper* slab = cache.getHelper(floor.getAnalyticalModelId());
    if (!slab) {
        return std::nullopt;
    }
    // Takes active curves of each type, arcs included, unlike the tests that go through
    // `linesOfModel`.
    return std::ranges::any_of(instance.getAnalyticalModel()->getCurves(AnalyticalCurveType::Active),
                               [&](const GCurve* curve) {
                                   return !analyticalIntersectCurveWithinFace(*curve, *slab->getFace(), tol).empty();
                               });
}

/// For a line that keeps its distance from the plane, or lies in it.
bool lineAlongWallCrossesOutline(const GLine& line, const Plane& plane, const OwnerArr<GCurve>& outline, double tol) {
    const auto [start, end] = line.getEnds();
    // With both ends within the tolerance of the plane, the points between them are too, so no
    // further points need testing.
    if (distPointToPlane(start, plane) > tol || distPointToPlane(end, plane) > tol) {
        return false;
    }
    // The line may still hover slightly off the plane. It is laid into the plane first, so that it
    // can be intersected with the outline there.
    const GLine projected(plane.projectPntToPlane(start), plane.projectPntToPlane(end));
    return intersectAnalyticalLineAndCurveArray(projected, outline, tol).found();
}

// Lines that pierce the wall's surface leave crossing points, which are judged together at the
// end. A line that runs along a plane wall leaves no such point and is tested against the outline
// at once. A wall without an analytical surface is met by nothing.
bool instanceMeetsWall(const FamilyInstance& instance, const VWall& wall, double tol) {
    const Owner<Surface> surface = getWallAnalyticalSurface(wall);
    if (!surface) {
        return false;
    }
    const auto* plane = classCast<const Plane*>(surface.get());
    const OwnerArr<GCurve> outline = wall.getAnalyticalModel()->copyCurves();
    Arr<XYZ> crossings;
    for (const GLine* line : linesOfModel(*instance.getAnalyticalModel())) {
        const SurfaceCurveIntersection meeting = intersectSurfWithCurve(*surface, *line, Extent::Unbounded);
        for (const SurfaceCrossing& crossing : meeting.points) {
            // The intersection is sought without bounds, so it can lie beyond the ends of the
            // line. For parameters from 0 to 10 and a tolerance of 0.1, a crossing at 10.05 is
            // kept and one at 10.2 is dropped.
            if (line->getEndParams().contains(crossing.param, tol)) {
                crossings.push_back(crossing.point);
            }
        }
        // A failed intersection also yields no crossing, but says nothing about how the line runs,
        // so it must not count as running along.
        const bool runsAlong = !meeting.crosses() && meeting.result != SetComparisonResult::Failure;
        if (plane && runsAlong && lineAlongWallCrossesOutline(*line, *plane, outline, tol)) {
            return true;
        }
    }
    // The surface may reach past the wall itself, so each crossing is still placed against the
    // wall's outline. One point on the wall is enough; without crossings or placements the answer
    // is no.
    const std::optional<Arr<WallPlacement>> placements = determinePlacementOfPoints(*surface, outline, tol, crossings);
    return placements && std::ranges::any_of(*placements, &WallPlacement::isOnWall);
}

/// They meet when the support rules find that one could rest on the other.
std::optional<bool> wallMeetsWallOrFloor(const VWall& wall, const HostObj& other, double tol) {
    AnalyticalSupportHelperCache cache(wall.getDocument());
    AnalyticalSupportHelper* wallHelper = cache.getHelper(wall.getAnalyticalModelId());
    AnalyticalSupportHelper* otherHelper = cache.getHelper(other.getAnalyticalModelId());
    // A missing helper leaves the question open, and the update stage then keeps the gap warning
    // as it is.
    if (!wallHelper || !otherHelper) {
        return std::nullopt;
    }
    if (classCast<const VWall*>(&other)) {
        // The walls are passed in the order given, and this order can matter to the answer.
        return SupportRules::wallMeetsWall(*wallHelper, *otherHelper, tol);
    }
    // Either may carry the other, so the wall is tried on the slab first and then the floor on the
    // wall.
    return SupportRules::wallMeetsSlab(*wallHelper, *otherHelper, tol) ||
           SupportRules::floorMeetsWall(*otherHelper, *wallHelper, tol);
}

/// The order in which the tests take their members.
enum class MemberKindOrder { Instance, Wall, Floor, Untested };

MemberKindOrder kindOrderOf(const Element& member) {
    const AnalyticalModel* model = member.getAnalyticalModel();
    // An instance needs a model but no curve, which lets an in-place footing without a line
    // through to its own test. Walls and floors must have a curve as well.
    if (model && classCast<const FamilyInstance*>(&member)) {
        return MemberKindOrder::Instance;
    }
    if (!model || !model->getCurve()) {
        return MemberKindOrder::Untested;
    }
    return classCast<const VWall*>(&member)   ? MemberKindOrder::Wall
           : classCast<const Floor*>(&member) ? MemberKindOrder::Floor
                                              : MemberKindOrder::Untested;
}

// Models

/// The order in which the models' own tests take them: the earlier is asked about the later.
enum class ModelKindOrder { Stick, VerticalPlane, HorizontalPlane, IsolatedFoundation, Untested };

ModelKindOrder kindOrderOfModel(const AnalyticalModel& model) {
    // Built once, on the first call. A category that is not listed becomes `Untested`, which ranks
    // last, so after the swap such a model is in second place.
    static const Map<ElementId, ModelKindOrder> kKinds{
        {CategoryId::analyticalBeams, ModelKindOrder::Stick},
        {CategoryId::analyticalBraces, ModelKindOrder::Stick},
        {CategoryId::analyticalColumns, ModelKindOrder::Stick},
        {CategoryId::analyticalWalls, ModelKindOrder::VerticalPlane},
        {CategoryId::analyticalFloors, ModelKindOrder::HorizontalPlane},
        {CategoryId::analyticalFoundationSlabs, ModelKindOrder::HorizontalPlane},
        {CategoryId::analyticalIsolatedFoundations, ModelKindOrder::IsolatedFoundation},
    };
    const auto found = kKinds.find(model.getCategoryId());
    return found == kKinds.end() ? ModelKindOrder::Untested : found->second;
}

const GLine* findFoundationLine(const AnalyticalModel& model) {
    const auto* step = classCast<const AnalyticalIsolatedFoundationGStep*>(model.getMainGeomStep());
    return step ? step->getAnalyticalLine() : nullptr;
}

// The foundation comes second, as the caller has ranked the pair; the first model may be of an
// earlier kind or a foundation too. A column over an in-place foundation is held against its
// faces, and other kinds ask the model itself.
bool modelMeetsIsolatedFoundation(const AnalyticalModel& model, const AnalyticalModel& foundation, double tol) {
    DLLAccess_LoadwiseDB& analysis = DLLAccess_LoadwiseDB::getInstance();
    const bool inPlace = analysis.isInPlaceModel(foundation);
    if (inPlace && model.getCategoryId() == CategoryId::analyticalColumns) {
        return columnStandsOnInPlaceFooting(model, foundation, tol);
    }
    if (kindOrderOfModel(model) != ModelKindOrder::IsolatedFoundation) {
        return model.checkIsoFoundIntersection(foundation, tol);
    }
    const GLine* first = findFoundationLine(model);
    const GLine* second = findFoundationLine(foundation);
    // Two foundations meet when the midpoints of their lines are closer than the tolerance: at a
    // tolerance of 0.1, 0.05 apart is a meeting and exactly 0.1 is not. Two in-place ones are
    // never reported as meeting.
    return !(inPlace && analysis.isInPlaceModel(model)) && first && second &&
           vecDist(first->getMidpoint(), second->getMidpoint()) < tol;
}

}  // namespace

std::optional<bool> checkAnalyticalIntersection(const Element& a, const Element& b) {
    const MemberKindOrder kindA = kindOrderOf(a);
    const MemberKindOrder kindB = kindOrderOf(b);
    // The swapped call finds the kinds in order, so this recursion goes one level deep.
    if (kindB < kindA) {
        return checkAnalyticalIntersection(b, a);
    }
    // After the swap, an untested member is in second place, and a floor in first place means that
    // the other is a floor too. Neither pair has a test.
    if (kindB == MemberKindOrder::Untested || kindA == MemberKindOrder::Floor) {
        return false;
    }
    const double tol = getAnalyticalSupportTolerance(a.getDocument());
    if (kindA == MemberKindOrder::Wall) {
        // The casts here and below rest on `kindOrderOf`, which has already checked the classes.
        // The second member can be a wall or a floor at this point.
        return wallMeetsWallOrFloor(static_cast<const VWall&>(a), static_cast<const HostObj&>(b), tol);
    }
    const auto& instance = static_cast<const FamilyInstance&>(a);
    switch (kindB) {
        case MemberKindOrder::Instance:
            return instanceMeetsInstance(instance, static_cast<const FamilyInstance&>(b), tol);
        case MemberKindOrder::Wall: return instanceMeetsWall(instance, static_cast<const VWall&>(b), tol);
        // Only a floor is left for this branch, since untested kinds have returned above.
        default: return instanceMeetsFloor(instance, static_cast<const Floor&>(b), tol);
    }
}

// The tests of members of two kinds take them in the order of their kinds, so that both orders run the same test. Two
// walls are asked in each order, each test with helpers of its own.
MeetingBothWays checkAnalyticalIntersectionBothWays(const Element& a, const Element& b) {
    const MemberKindOrder kind = kindOrderOf(a);
    // Two instances get a test of their own, because parallel lines can answer differently from
    // each side and their lines need gathering only once.
    if (kind == MemberKindOrder::Instance && kindOrderOf(b) == kind) {
        return instanceMeetsInstanceBothWays(static_cast<const FamilyInstance&>(a),
                                             static_cast<const FamilyInstance&>(b),
                                             getAnalyticalSupportTolerance(a.getDocument()));
    }
    if (kind == MemberKindOrder::Wall && kindOrderOf(b) == kind) {
        return {checkAnalyticalIntersection(a, b), checkAnalyticalIntersection(b, a)};
    }
    const std::optional<bool> meet = checkAnalyticalIntersection(a, b);
    return {meet, meet};
}

bool checkAnalyticalIntersection(const AnalyticalModel& a, const AnalyticalModel& b, double tol) {
    const ModelKindOrder kindA = kindOrderOfModel(a);
    const ModelKindOrder kindB = kindOrderOfModel(b);
    if (kindB < kindA) {
        return checkAnalyticalIntersection(b, a, tol);
    }
    // The later kind selects the test, and the earlier model is asked. For `Stick` this means that
    // both are sticks, since no kind ranks before it.
    switch (kindB) {
        case ModelKindOrder::Stick: return a.checkStickIntersection(b, tol);
        case ModelKindOrder::VerticalPlane: return a.checkVPlaneIntersection(b, tol);
        // Two horizontal planes are not tested against each other and count as not meeting.
        case ModelKindOrder::HorizontalPlane: return kindA != kindB && a.checkHPlaneIntersection(b, tol);
        case ModelKindOrder::IsolatedFoundation: return modelMeetsIsolatedFoundation(a, b, tol);
        case ModelKindOrder::Untested: break;
    }
    return false;
}

}  // namespace trabeon::AnalyticalUtil
