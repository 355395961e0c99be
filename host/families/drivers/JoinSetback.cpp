#include "families/drivers/JoinSetback.h"

#include <algorithm>

#include "database/ADocument.h"
#include "database/modules/DLLAccess_Trabeon.h"
#include "database/regeneration/Atom.h"
#include "database/regeneration/GeomStepList.h"
#include "families/drivers/FamInstCurveDriver.h"
#include "families/instances/FamilyInstance.h"
#include "geometry/surfaces/Plane.h"

namespace brelm {

namespace {

/// Members that meet at less than about ten degrees run on into each other; no face lies between them.
constexpr double kLeastJoinSine = 0.17;

/// A neighbour near the join: its direction there and the corners of its section.
struct Obstacle {
    XYZ along;
    std::array<XYZ, 4> corners;
};

Obstacle obstacleOfColumn(const FamilyInstance& column) {
    const Outline& box = column.getLocalBox();
    Obstacle obstacle{column.getPlacementNormal(), {}};
    for (int i = 0; i < 4; ++i) {
        obstacle.corners[i] = column.getTrf().transformPoint(box.getCorner(i));
    }
    return obstacle;
}

Obstacle obstacleOfMember(const StructCurveDriverBase& driver, const XYZ& point) {
    // The section where the join is, as the start of the rest of the curve.
    const Owner<GCurve> rest = driver.getInsertionCurve().copy();
    const double param = rest->projectPoint(point).param;
    if (driver.isCurvedBeam()) {
        rest->boundCurve(param, param + kAngleTolerance);
    }
    const MemberSection section = driver.getSectionOn(*rest, 0);
    return {section.frame.basis[0], section.getCorners()};
}

/// A wall is met by its faces, whatever the slope of the member, so it counts as standing along Z.
std::optional<Plane> nearFaceOfWall(const CurveDriver& wall, const XYZ& point, const XYZ& outward) {
    const CurveProjection foot = wall.getDriveCurve()->projectPoint(point);
    const XYZ across = vecPerpendicular(wall.getDriveCurve()->getTangent(foot.param));
    const XYZ inward = across.dot(outward) < 0 ? -across : across;
    return Plane(inward, foot.point - inward * (wall.getWidth() / 2));
}

/// The near or the far face of a neighbour, with its normal pointing the way that the member runs into it.
std::optional<Plane> findFaceOf(const Element& neighbour, const XYZ& point, const XYZ& outward, bool far) {
    const auto* instance = classCast<const FamilyInstance*>(&neighbour);
    if (!instance) {
        return nearFaceOfWall(*neighbour.getCurveDriver(), point, outward);
    }
    const StructCurveDriverBase* driver = instance->getStructCurveDriverBase();
    if (!driver && instance->getLocalBox().isEmpty()) {
        return std::nullopt;
    }
    const Obstacle obstacle = driver ? obstacleOfMember(*driver, point) : obstacleOfColumn(*instance);
    const std::optional<XYZ> normal = vecUnit(vecDecompose(outward, obstacle.along).across);
    if (!normal) {
        return std::nullopt;
    }
    const auto [nearest, furthest] =
        std::ranges::minmax(obstacle.corners, {}, [&](const XYZ& corner) { return corner.dot(*normal); });
    return Plane(*normal, far ? furthest : nearest);
}

/// How far back the end must lie for no corner of it to pass the plane.
std::optional<double> setbackToPlane(const MemberSection& section, const XYZ& outward,
                                     const std::optional<Plane>& face) {
    const double approach = face ? face->getNorm().dot(outward) : 0;
    if (std::abs(approach) < kLeastJoinSine) {
        return std::nullopt;
    }
    double setback = -kHuge;
    for (const XYZ& corner : section.getCorners()) {
        setback = std::max(setback, face->signedDistance(corner) / approach);
    }
    return setback;
}

}  // namespace

bool hasEndFittingStep(const Element& member, int end) {
    const GeomStepList* steps = member.getGeomSteps();
    return steps && std::ranges::any_of(steps->findAll<EndFittingStep>(),
                                        [end](const EndFittingStep* step) { return step->getEnd() == end; });
}

bool isBeamEndExtended(const FamilyInstance& beam, int end) {
    return DLLAccess_Trabeon::isLoaded() && DLLAccess_Trabeon::getInstance().isExtendedAtEnd(beam, end, true);
}

EndReferences findSetbackNeighbours(const FamInstCurveDriver& driver, int end) {
    EndReferences ids;
    const ADocument& doc = driver.getDocument();
    if (const Pick* reference = driver.getEndRef(end); reference && doc.isElementValid(reference->getElementId())) {
        ids.push_back(reference->getElementId());
        return ids;
    }
    if (driver.findSupport(end)) {
        ids.push_back(driver.getStructRef(end));
        return ids;
    }
    for (const EndInfo& elem : driver.getElemsAtControlJoin(end)) {
        const auto* other = doc.get<FamilyInstance>(elem.id);
        if (other && other != &driver.getInstance() && other->getStructType() == driver.getInstance().getStructType()) {
            ids.push_back(elem.id);
        }
    }
    return ids;
}

void addSetbackParentsOf(const Element& neighbour, Arr<Atom>& parents) {
    const ElementId id = neighbour.getId();
    const auto* instance = classCast<const FamilyInstance*>(&neighbour);
    if (instance && !instance->getCurveDriver()) {
        parents.insert(parents.end(),
                       {{AtomKind::position, id}, {AtomKind::orientation, id}, {AtomKind::instanceType, id}});
    } else {
        parents.emplace_back(AtomKind::definition, id);
    }
}

JoinSetback computeJoinSetback(const FamInstCurveDriver& driver, int end) {
    if (hasEndFittingStep(driver.getInstance(), end)) {
        return {};
    }
    const MemberSection section = driver.getSection(end);
    const XYZ outward = section.frame.basis[0] * (end == 0 ? -1 : 1);
    if (const std::optional<double> distance = setbackToPlane(section, outward, driver.getEndRefPlane(end))) {
        return {*distance, true};
    }
    if (driver.isAttachedToWall(end) && driver.support(end) == EndSupport::Extended) {
        return {};
    }
    // An end runs on across the beams of a corner, and over a slanted column that ends there.
    const bool mayRunOn = !driver.isEndAtSideJoin(end) && !driver.blocksEndExtension(end);
    const bool runsOn = mayRunOn && isBeamEndExtended(driver.getInstance(), end);
    std::optional<double> setback;
    for (const ElementId id : findSetbackNeighbours(driver, end)) {
        const Element& neighbour = *driver.getDocument().getElement(id);
        const std::optional<Plane> face = findFaceOf(neighbour, section.frame.origin, outward, runsOn);
        if (const std::optional<double> distance = setbackToPlane(section, outward, face)) {
            setback = !setback ? *distance : runsOn ? std::min(*setback, *distance) : std::max(*setback, *distance);
        }
    }
    return {setback.value_or(0), setback && !runsOn};
}

}  // namespace brelm
