/*
 * Answers where the curves and the section of a structural member lie, reading from its curve
 * driver and falling back to the instance where there is none. Drivers of the
 * StructCurveDriverBase kind hold separate location and insertion curves; for other drivers the
 * drive curve stands in for both. The justified curve starts from a copy of the insertion curve,
 * and the extended one trims that copy by the shortenings in the positioning cell. Raw curve
 * pointers are only borrowed, while Owner results belong to the caller. Nearly everything here
 * just reads; computeInsertionCurve updates the instance's placement.
 */
#include "families/positioning/GeomPosUtil.h"

#include <algorithm>

#include "database/ids/ParamId.h"
#include "families/drivers/FamInstCurveDriver.h"
#include "families/instances/FamilyInstance.h"
#include "families/positioning/GeomPositioningCell.h"
#include "families/types/FamilySymbol.h"

namespace brelm {

DebugModes::DebugMode DebugModes::EnableGeometricJustification{
    "EnableGeometricJustification", DebugModeCategory::General, "Justify framing in both directions of its section.",
    true};

namespace GeomPosUtil {

bool isGeomJustificationEnabledForElement(const Element& element) {
    return GeomPos::isGeomJustificationEnabled() && element.getCell<GeomPositioningCell>();
}

bool isParameterizedJoinCutbackEnabledForElement(const Element& element) {
    const auto* instance = classCast<const FamilyInstance*>(&element);
    return instance && instance->isCurveDrivenFramer() &&
           instance->structMaterial() != StructuralMaterialType::Concrete;
}

bool isLocationCurveOffsettingEnabledForElement(const Element& element) {
    return DebugModes::EnableLocationLineOffsetting && hasInsertionCurve(element);
}

bool findExtensionParamFormulasInFamily(const Family& family) {
    return family.getDefaultParams().has(ParamId::startExtension) ||
           family.getDefaultParams().has(ParamId::endExtension);
}

Owner<GCurve> getDefinitionCurve(const FamilyInstance& instance) {
    // Without a driver only a column yields a curve; other instances get null, which
    // computeJustifiedCurve passes on.
    return instance.getCurveDriver() || instance.getStructType() == StructType::Column ? instance.getCurve() : nullptr;
}

bool hasInsertionCurve(const Element& element) {
    return classCast<const StructCurveDriverBase*>(element.getCurveDriver()) != nullptr;
}

const GCurve* getLocationCurve(const CurveDriver& driver) {
    const auto* member = classCast<const StructCurveDriverBase*>(&driver);
    return member ? &member->getLocationCurve() : driver.getDriveCurve();
}

const GCurve* getInsertionCurve(const CurveDriver& driver) {
    const auto* member = classCast<const StructCurveDriverBase*>(&driver);
    return member ? &member->getInsertionCurve() : driver.getDriveCurve();
}

Owner<GCurve> getInsertionCurveCopy(const CurveDriver& driver) {
    const GCurve* curve = getInsertionCurve(driver);
    return curve ? curve->copy() : nullptr;
}

XYZ getInsertionCurveTangentAtControl(const CurveDriver& driver, int end) {
    // The driver must have a curve, as the result of getInsertionCurve is used here without a null
    // test.
    return getInsertionCurve(driver)->getEndTangent(end);
}

Err computeInsertionCurve(FamilyInstance& instance) {
    // Placement is updated before the driver is looked at, so it happens even when BadArguments is
    // returned.
    instance.updatePlacement();
    return instance.getCurveDriver() ? Err::Ok : Err::BadArguments;
}

Owner<GCurve> computeJustifiedCurve(const FamilyInstance& instance) {
    return instance.getCurveDriver() ? getInsertionCurveCopy(*instance.getCurveDriver()) : getDefinitionCurve(instance);
}

Owner<GCurve> computeExtendedInsertionCurve(const FamilyInstance& instance) {
    Owner<GCurve> curve = computeJustifiedCurve(instance);
    const auto* cell = instance.getCell<GeomPositioningCell>();
    const FamInstCurveDriver* driver = instance.getFamInstCurveDriver();
    if (!cell || !driver) {
        return curve;
    }
    const double start =
        curve->findNextParamGivenDist(curve->getEndParam(0), cell->getShortening(0, driver->getAddCutback(0)));
    const double end =
        curve->findNextParamGivenDist(curve->getEndParam(1), -cell->getShortening(1, driver->getAddCutback(1)));
    // A range that the curve refuses gives null, not the untrimmed curve, so callers must test the
    // result.
    return curve->boundCurve(start, end) ? std::move(curve) : nullptr;
}

Owner<GCurve> getInsertionCurveShifted(const CurveDriver& driver, VCurveShiftDir vertical, HCurveShiftDir horizontal) {
    return driver.getCenterCurve(vertical, horizontal);
}

Owner<GCurve> getCurveShifted(const FamilyInstance& instance, const GCurve& curve, OffsetYReferenceType y,
                              OffsetZReferenceType z) {
    const StructCurveDriverBase* driver = instance.getStructCurveDriverBase();
    if (!driver) {
        return nullptr;
    }
    const MemberSection section = driver->getSectionOn(curve, 0);
    // Turns the enum's number into a fraction: 1 gives 0, 2 gives 0.5 and 3 gives 1. Renumbering
    // either enum would therefore shift the curves.
    const double toRight = (static_cast<int>(y) - 1) / 2.0;
    const double toBottom = (static_cast<int>(z) - 1) / 2.0;
    // Mirroring swaps the sides: for y = 1, across.at receives 1 normally and 0 when mirrored.
    // Height has no such swap.
    const XYZ point =
        section.at(section.across.at(instance.isMirrored() ? toRight : 1 - toRight), section.up.at(1 - toBottom));
    return shiftCurve(curve, point - section.frame.origin);
}

OwnerArr<GCurve> getJustifiedBoundingCurves(const FamilyInstance& instance) {
    return instance.getCurveDriver() ? instance.getStructCurveDriverBase()->getBoundingCurves() : OwnerArr<GCurve>();
}

XYZ getCurveZDir(const FamilyInstance& instance, const GCurve& curve) {
    const StructCurveDriverBase* driver = instance.getStructCurveDriverBase();
    return driver ? driver->getSectionOn(curve, 0).frame.basis[2] : getInsertionCurveZDir(instance);
}

XYZ getInsertionCurveZDir(const FamilyInstance& instance) {
    if (const StructCurveDriverBase* driver = instance.getStructCurveDriverBase()) {
        return driver->getSection(0).frame.basis[2];
    }
    return instance.getTrf().basis[instance.getStructType() == StructType::Column ? 1 : 2];
}

UV computeOriginOffset(const FamilyInstance& instance) {
    const FamilySymbol& symbol = instance.getComputedSymbol();
    // An empty box has no usable centre, so the offset is then zero.
    const XYZ offset = symbol.getBBox().isEmpty() ? XYZ{} : symbol.getBBox().center() - symbol.getOrigin();
    // A column's section lies in its local x and y, that of other members in y and z. For the
    // latter y changes sign: an offset of (0, 2, 3) gives (-2, 3).
    return instance.getStructType() == StructType::Column ? UV{offset.x, offset.y} : UV{-offset.y, offset.z};
}

std::optional<SectionSize> getStructFramSectionSize(const Element& element) {
    const auto* instance = classCast<const FamilyInstance*>(&element);
    if (!instance || !instance->getFamily().getLengthAxis() || instance->getLocalBox().isEmpty()) {
        return std::nullopt;
    }
    const XYZ size = instance->getLocalBox().size();
    return instance->getStructType() == StructType::Column ? SectionSize{size.x, size.y} : SectionSize{size.y, size.z};
}

Arr<ElementId> getJoinedElemsAtEnd(const FamilyInstance& instance, int end) {
    const StructCurveDriverBase* driver = instance.getStructCurveDriverBase();
    Arr<ElementId> ids = driver ? driver->getReferencedElements(end) : Arr<ElementId>();
    // The driver's list may name the instance itself, which does not count as joined to itself.
    std::erase(ids, instance.getId());
    return ids;
}

std::optional<int> isJoinedAtEnd(const FamilyInstance& instance, ElementId otherId) {
    for (const int end : {0, 1}) {
        // End 0 is tried first, so an element joined at both ends reports 0. Callers must test
        // whether the optional holds a value, since end 0 is itself a valid answer.
        if (std::ranges::count(getJoinedElemsAtEnd(instance, end), otherId) > 0) {
            return end;
        }
    }
    return std::nullopt;
}

}  // namespace GeomPosUtil

}  // namespace brelm
