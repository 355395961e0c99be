#include "families/columns/SlantedColumnUtil.h"

#include "database/ADocument.h"
#include "database/ids/ParamId.h"
#include "database/modules/DLLAccess_Trabeon.h"
#include "database/regeneration/AtomKind.h"
#include "families/drivers/StructColumnCurveDriver.h"
#include "families/instances/FamilyInstance.h"
#include "geometry/intersection/SurfaceIntersection.h"

namespace brelm {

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
    const MemberSection section = beamDriver->getSection(0);
    XYZ origin = beamDriver->getStart();
    switch (driver->columnAttachmentData().getEndGeometryAlignment(end)) {
        case EndGeometryAlignment::TopOfBeam: origin = section.at(0, section.up.high); break;
        case EndGeometryAlignment::CenterOfBeam: origin = section.at(0, section.up.middle()); break;
        case EndGeometryAlignment::BottomOfBeam: origin = section.at(0, section.up.low); break;
        case EndGeometryAlignment::LocationLine: break;
    }
    const XYZ& up = section.frame.basis[2];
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
