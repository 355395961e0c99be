/*
 * Answers parameter questions about steel members by asking several sources in turn, with
 * `Err::NotMine` passing the question on to the next. Quantities worked out from the section and
 * length come first, then the steel element properties, then the nominal weight. A process-wide
 * option decides whether weight goes by density or by the nominal method. Separate helpers read
 * parameters from the associated analytical element and settle the coping distance.
 */
#include "shared/MemberParameters.h"

#include <algorithm>

#include "analysis/AnalyticalToPhysicalAssociationManager.h"
#include "database/ADocument.h"
#include "database/ids/ParamId.h"
#include "database/parameters/ParameterSource.h"
#include "database/units/AUnits.h"
#include "families/instances/FamInstUtil.h"
#include "families/instances/FamilyInstance.h"
#include "families/solids/CutPairGStep.h"
#include "foundation/Options.h"
#include "framing/StructuralFramingUtils.h"
#include "steel/SteelElementCell.h"

namespace trabeon {

namespace {

constexpr double kStandardGravity = 9.80665;
// One inch, in feet like the other lengths here.
constexpr double kImperialCopingDistance = 1.0 / 12;
/// 20 mm.
constexpr double kMetricCopingDistance = 0.06561679790026247;

/// The choice holds for the life of the process.
bool usesNominalWeight() {
    // Read once, on the first call. Any setting but 1 leaves the weight to be computed by density.
    static const bool nominal = Options::getProfileInt("Misc", "NominalWeightCalculationMethod", 0) == 1;
    return nominal;
}

/// What is worked out before the steel element properties are asked.
ParameterValue computeSteelQuantity(const FamilyInstance& member, ElementId paramId,
                                    std::optional<double> weighedLength) {
    // With the nominal method, or without a length to weigh, this falls through to `Err::NotMine`,
    // so the steel element properties are asked next.
    if (paramId == ParamId::weight && !usesNominalWeight() && weighedLength) {
        return FamInstUtil::getMaterialDensity(member) * StructuralFramingUtils::getSectionArea(&member) *
               *weighedLength;
    }
    // Perimeter times length covers the sides but not the end faces. It stands in only for a
    // member without steel element properties; otherwise those answer.
    if (paramId == ParamId::surfaceArea && !SteelElementCell::getSteelElementProperties(member)) {
        if (const std::optional<double> length = member.getDoubleParam(ParamId::instanceLength)) {
            return StructuralFramingUtils::getPerimeter(&member) * *length;
        }
    }
    return paramId == ParamId::exactWeight ? ParameterValue(FamInstUtil::getExactWeight(member)) : Err::NotMine;
}

ParameterValue computeNominalWeight(const FamilyInstance& member) {
    const std::optional<double> length = member.getDoubleParam(ParamId::instanceLength);
    if (!length) {
        return Err::NotMine;
    }
    // The factor must be per meter while the length is in feet: 10 ft becomes 3.048 m, so the
    // result is the nominal weight times 3.048 / 9.80665, about 0.311.
    const double meters = UnitUtils::convert(*length, UnitTypeId::Feet, UnitTypeId::Meters);
    return StructuralFramingUtils::getNominalWeight(&member) * meters / kStandardGravity;
}

}  // namespace

void listSteelQuantityParams(Arr<ElementId>& ids) {
    ids.insert(ids.end(), {ParamId::weight, ParamId::exactWeight, ParamId::surfaceArea});
}

ParameterValue getSteelMemberParameter(const FamilyInstance& member, ElementId paramId,
                                       std::optional<double> weighedLength) {
    const bool isQuantity =
        paramId == ParamId::weight || paramId == ParamId::exactWeight || paramId == ParamId::surfaceArea;
    const bool isComputed = isQuantity && FamInstUtil::isStructuralSteelElement(member);
    if (ParameterValue value = isComputed ? computeSteelQuantity(member, paramId, weighedLength) : Err::NotMine;
        value.hasValue()) {
        return value;
    }
    if (const ParameterSource* properties = SteelElementCell::getSteelElementProperties(member)) {
        // An empty value is an answer too and ends the search; only an error lets the nominal
        // weight have its turn.
        if (ParameterValue value = properties->getParameterValue(paramId); value.hasValue() || value.isEmpty()) {
            return value;
        }
    }
    // Comes last, so that a weight held by the steel element properties wins over the nominal one.
    return isComputed && paramId == ParamId::weight && usesNominalWeight() ? computeNominalWeight(member)
                                                                           : Err::NotMine;
}

ParameterValue getAssociatedElementParameter(const FamilyInstance& member, ElementId paramId) {
    const ADocument& doc = member.getDocument();
    const auto* associations = doc.getAppInfo<AnalyticalToPhysicalAssociationManager>();
    const Element* associated =
        associations ? doc.getElement(associations->getAssociatedElementId(member.getId())) : nullptr;
    return associated ? associated->getParameterValue(paramId) : Err::NothingToDo;
}

bool isCoped(const FamilyInstance& member) {
    return std::ranges::any_of(CutPairGStep::getAllCutPairSteps(member),
                               [](const CutPairGStep* step) { return step->getFlags().coped; });
}

double readCopingDistance(const ADocument& doc, double& distance) {
    // The default is written back through the reference, so a later change of units does not alter
    // a distance already filled in. Zero is kept as a real distance.
    if (distance < 0) {
        distance = doc.getAUnits().isImperial() ? kImperialCopingDistance : kMetricCopingDistance;
    }
    return distance;
}

}  // namespace trabeon
