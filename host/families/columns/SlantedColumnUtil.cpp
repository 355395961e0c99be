#include "families/columns/SlantedColumnUtil.h"

#include "database/ADocument.h"
#include "database/ids/ParamId.h"
#include "database/modules/DLLAccess_Trabeon.h"
#include "database/regeneration/AtomKind.h"
#include "families/drivers/StructColumnCurveDriver.h"
#include "families/instances/FamilyInstance.h"
#include "geometry/intersection/SurfaceIntersection.h"

namespace brelm {

namespace {

/// Where a beam's top and bottom lie: the direction from its bottom to its top, and how far along it from the
/// insertion curve each one is.
struct BeamDepth {
    XYZ origin;
    XYZ up;
    Interval span;

    XYZ at(double height) const { return origin + up * height; }
};

/// The top and bottom of a beam are the faces of its section that lie nearest to level, and its top is the one above.
/// A beam turned on its side has them across its section, and one turned over has its section's top below; a column
/// that stands on it or hangs from it is cut there, as it is under any other beam, rather than along the faces that
/// stand upright beside it or on the far side of the beam.
BeamDepth depthOf(const MemberSection& section) {
    const XYZ& up = section.frame.basis[2];
    const XYZ& across = section.frame.basis[1];
    // Turned by 45 degrees both slope alike, and the section's own depth serves whatever the last digits say.
    const bool isOnItsSide = std::abs(across.z) > std::abs(up.z) + kEpsilon;
    const XYZ& depth = isOnItsSide ? across : up;
    const Interval& span = isOnItsSide ? section.across : section.up;
    if (depth.z >= 0) {
        return {section.frame.origin, depth, span};
    }
    return {section.frame.origin, -depth, {-span.high, -span.low}};
}

}  // namespace

std::optional<Plane> SlantedColumnUtil::getOffsetEndCutPlane(const FamilyInstance& column, int end) {
    if (!isEndIndex(end) || !DLLAccess_Trabeon::isLoaded()) {
        return std::nullopt;
    }
    XYZ normal;
    XYZ point;
    bool isSquare = true;
    bool isImpossible = false;
    const Err err = DLLAccess_Trabeon::getInstance().getSlantedColumnEndCutPlane(column, end, normal, point, isSquare,
                                                                                 isImpossible);
    const XYZ outward = column.getPlacementNormal() * (end == kTopEnd ? 1 : -1);
    if (isImpossible) {
        return Plane(outward, column.getEnds()[end]);
    }
    if (failed(err) || vecIsNull(normal)) {
        return std::nullopt;
    }
    const double extension =
        column.getDoubleParam(end == kTopEnd ? ParamId::topCutExtension : ParamId::baseCutExtension).value_or(0);
    return Plane(isSquare ? outward : normal, point + outward * extension);
}

std::optional<Plane> SlantedColumnUtil::getTopOrBottomPntForAttachColumnToBeam(const FamilyInstance& column, int end,
                                                                               const Element& beam) {
    const StructColumnCurveDriver* driver = column.getStructColumnCurveDriver();
    const auto* beamDriver = dynamic_cast<const StructCurveDriverBase*>(beam.getCurveDriver());
    if (!driver || !beamDriver || !isEndIndex(end)) {
        return std::nullopt;
    }
    const BeamDepth depth = depthOf(beamDriver->getSection(0));
    XYZ origin = beamDriver->getStart();
    switch (driver->columnAttachmentData().getEndGeometryAlignment(end)) {
        case EndGeometryAlignment::TopOfBeam: origin = depth.at(depth.span.high); break;
        case EndGeometryAlignment::CenterOfBeam: origin = depth.at(depth.span.middle()); break;
        case EndGeometryAlignment::BottomOfBeam: origin = depth.at(depth.span.low); break;
        case EndGeometryAlignment::LocationLine: break;
    }
    const XYZ& up = depth.up;
    const SurfaceCurveIntersection hits =
        intersectSurfWithCurve(Plane(up, origin), *driver->getDriveCurve(), Extent::Unbounded);
    if (!hits.crosses()) {
        return std::nullopt;
    }
    const bool isAlongBeam = driver->columnAttachmentData().getJustification(end) == ColumnJustification::Tangent;
    return Plane(isAlongBeam ? up : driver->getTangAtEnd(end), hits.points.front().point);
}

bool SlantedColumnUtil::wasEndSquareAtBeam(const FamilyInstance& beam) {
    return beam.structMaterial() == StructuralMaterialType::Concrete;
}

void StructColumnJoinOrderUtils::updateGeomStepsForSlantedColumnJoin(const ADocument& doc, const CDJoinInfo& join) {
    for (const EndInfo& elem : join.getElems()) {
        const auto* member = doc.get<FamilyInstance>(elem.id);
        if (member && !elem.isAtSide()) {
            member->markAtomTouched(member->isSlantedColumn() ? AtomKind::columnEndGeometry : AtomKind::endJoin,
                                    elem.end);
        }
    }
}

}  // namespace brelm
