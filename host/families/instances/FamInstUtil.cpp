/*
 * Answers questions about a family instance from what its type, driver, parameters and stored
 * graphics already hold, without changing the instance. Most answers stand alone, but the weight
 * runs through a chain: the material is looked up on the instance before the type, its density is
 * read, and that is multiplied by the volume of the stored solids. A missing driver, material or
 * set of graphics gives an empty or zero answer.
 */
#include "families/instances/FamInstUtil.h"

#include "database/ADocument.h"
#include "database/categories/MaterialElem.h"
#include "database/ids/ParamId.h"
#include "essentials/datums/SketchPlane.h"
#include "families/drivers/StructCurveDriverBase.h"
#include "families/instances/FamilyInstance.h"
#include "families/types/FamilySymbol.h"
#include "geometry/solids/Geometry.h"
#include "graphics/GRep.h"
#include "graphics/GVisitor.h"

namespace brelm {

double computeVolume(const Element& element, DetailLevel level) {
    double volume = 0;
    if (const GRep* graphics = element.getGRep()) {
        for (const PlacedNode<Geometry>& placed : parseForGeometry(*graphics, GFilterTestData::model(level))) {
            // A copy, so that the stored solid stays compact.
            volume += Geometry(*placed.node).volume();
        }
    }
    return volume;
}

namespace FamInstUtil {

const EndJoin& getLogicalEndJoins(const FamilyInstance& instance, int end) {
    // Static because a reference is returned, which must still be good after the call when there
    // is no driver.
    static const EndJoin kNone;
    return instance.getCurveDriver() ? instance.getCurveDriver()->getElemsAtControlJoin(end) : kNone;
}

std::optional<EndInfo> isSideJoinReallyEndJoin(const FamilyInstance& member, const XYZ& point) {
    const CurveDriver* driver = member.getCurveDriver();
    // End 0 is tried first, so it wins on a member so short that both ends lie within the
    // tolerance.
    for (const int end : {0, 1}) {
        if (driver && !driver->isJoinedAtEnd(end) &&
            vecAlmostEqual(driver->getControlPnt(end), point, kShortCurveTolerance)) {
            return EndInfo{member.getId(), end};
        }
    }
    return std::nullopt;
}

std::optional<Plane> getSketchOrComputedPlaneParams(const FamilyInstance& instance) {
    // An id that leads to no sketch plane counts as having none, and the driver is asked instead.
    if (const auto* plane = instance.getDocument().get<SketchPlane>(instance.getAssocSketchPlaneId())) {
        return plane->getPlane();
    }
    const StructCurveDriverBase* driver = instance.getStructCurveDriverBase();
    return driver ? std::optional(driver->getComputedSketchPlaneParams()) : std::nullopt;
}

Interval getColumnLevelElevations(const FamilyInstance& column) {
    return {column.getRefElevation(kBaseEnd), column.getRefElevation(kTopEnd)};
}

std::optional<Outline> getSymbolBBox(const FamilyInstance& instance) {
    return instance.getLocalBox().isEmpty() ? std::nullopt : std::optional(instance.getLocalBox());
}

bool doesEndZSpanIntersectBBox(const Outline& endsBox, const XYZ& point, const Outline& symbolBox,
                               const Trf& toInstance, double tolerance) {
    // Both heights are carried over at the same place in plan. A transform that turns z over swaps
    // which of them is lower, so the interval is made from the pair without assuming an order.
    const Interval span = Interval::between(toInstance.transformPoint(point.withZ(endsBox.min.z)).z,
                                            toInstance.transformPoint(point.withZ(endsBox.max.z)).z);
    return intersectTwoIntervals(span, symbolBox.span(2), -tolerance);
}

bool isStructuralSteelElement(const Element& element) {
    const auto* instance = classCast<const FamilyInstance*>(&element);
    return instance && instance->getFamily().getLengthAxis() &&
           instance->structMaterial() == StructuralMaterialType::Steel;
}

ElementId getMaterialId(const FamilyInstance& instance) {
    const ElementId own = instance.getStoredParams().getParameterValue(ParamId::structuralMaterial).asElementId();
    // An instance value that is present but holds no valid id also falls back to the type.
    return own.isValid() ? own : instance.getPrimaryFamilySymbol().getElementIdParam(ParamId::structuralMaterial);
}

double getMaterialDensity(const FamilyInstance& instance) {
    const auto* material = instance.getDocument().get<MaterialElem>(getMaterialId(instance));
    // A material without a density counts like no material, so getExactWeight gives 0 for both.
    return material ? material->getDensity().value_or(0) : 0;
}

double getExactWeight(const FamilyInstance& instance) {
    return getMaterialDensity(instance) * computeVolume(instance);
}

}  // namespace FamInstUtil

}  // namespace brelm
