// The parameters that a beam or brace has beyond those of its family.

#include <algorithm>

#include "database/ADocument.h"
#include "database/ids/ParamId.h"
#include "database/modules/DLLAccess_Trabeon.h"
#include "database/regeneration/Atom.h"
#include "families/drivers/FamInstCurveDriver.h"
#include "families/instances/FamInstUtil.h"
#include "families/instances/FamilyInstance.h"
#include "framing/FramingAnalysisParameters.h"
#include "framing/StructFramUserData.h"
#include "shared/NearSetter.h"
#include "steel/SteelElementCell.h"
#include "trusses/TrussElement.h"

namespace trabeon {

namespace {

/// What a truss decides for the members that it holds in place.
constexpr ElementId kTrussDrivenParams[] = {
    ParamId::beamZJustification,
    ParamId::startLevelOffset,
    ParamId::endLevelOffset,
    ParamId::referenceLevel,
    ParamId::stickSymbolLocation,
    ParamId::structuralUsage,
    ParamId::beamVerticalProjection,
    ParamId::analyzeAs,
    ParamId::beamHorizontalProjection,
    ParamId::crossSectionRotation,
    ParamId::startExtension,
    ParamId::endExtension,
    ParamId::startJoinCutback,
    ParamId::endJoinCutback,
    ParamId::yzJustification,
    ParamId::yJustification,
    ParamId::yOffset,
    ParamId::zJustification,
    ParamId::zOffset,
    ParamId::startYJustification,
    ParamId::startYOffset,
    ParamId::startZJustification,
    ParamId::startZOffset,
    ParamId::endYJustification,
    ParamId::endYOffset,
    ParamId::endZJustification,
    ParamId::endZOffset,
};

// Lists, filters, reads and writes the built-in parameters of a beam or brace, and says which may
// be edited. Reading and writing go through the ids one by one and end in `NotMine` for an id that
// is not answered here, so that the caller can look elsewhere. What is listed depends on the
// family's symbol source, the steel data, the joist system, the curve driver and the coping. The
// values kept here are the stick location, the coping distance and the connection types; others
// are fetched from the steel, analysis and truss code.
bool isCamberOrStuds(ElementId paramId) {
    return paramId == ParamId::camberSize || paramId == ParamId::numberOfStuds;
}

bool displayCamberNumberOfStudsParams(const FamilyInstance& instance) {
    return instance.structMaterial() == StructuralMaterialType::Steel;
}

// The result indexes the connection types directly, so an id that is neither of the two must give
// nothing and not a default end.
std::optional<int> endOfConnectionParam(ElementId paramId) {
    if (paramId != ParamId::startConnectionType && paramId != ParamId::endConnectionType) {
        return std::nullopt;
    }
    return paramId == ParamId::startConnectionType ? 0 : 1;
}

void listCurveParams(const FamilyInstance& instance, Arr<ElementId>& ids) {
    for (const ElementId lengthId : {ParamId::instanceLength, ParamId::cutLength}) {
        // The list comes in with ids from earlier steps, and a length may be among them. The
        // search keeps it from being listed twice.
        if (std::ranges::find(ids, lengthId) == ids.end()) {
            ids.push_back(lengthId);
        }
    }
    if (instance.getStructType() == StructType::Beam || instance.getStructType() == StructType::Brace) {
        ids.push_back(ParamId::structuralUsage);
    }
    if (FamInstUtil::isStructuralSteelElement(instance)) {
        listSteelQuantityParams(ids);
    }
    if (const FamInstCurveDriver* driver = instance.getFamInstCurveDriver()) {
        driver->attachmentData().listAttachmentParams(ids);
    }
}

}  // namespace

void StructFramUserData::listParams(Arr<ElementId>& ids) const {
    const FamilyInstance& instance = getInstance();
    // The connection types go to braces as well as beams, while the stick location is for beams
    // alone.
    if (fromProjectSettings()) {
        if (instance.getStructType() == StructType::Beam) {
            ids.push_back(ParamId::stickSymbolLocation);
        }
        ids.insert(ids.end(), {ParamId::startConnectionType, ParamId::endConnectionType});
    }
    if (SteelElementCell::getSteelElementProperties(instance)) {
        ids.push_back(ParamId::steelMemberFinish);
        // This is the reverse of the test in `listCurveParams`, so the steel quantities are added
        // at most once.
        if (!FamInstUtil::isStructuralSteelElement(instance)) {
            listSteelQuantityParams(ids);
        }
    }
    if (instance.isJoistSystemBeam()) {
        ids.push_back(ParamId::workPlaneName);
    }
    if (instance.getCurveDriver()) {
        listCurveParams(instance, ids);
    }
    if (isCoped(instance)) {
        ids.push_back(ParamId::copingDistance);
    }
}

void StructFramUserData::filterParams(Arr<ElementId>& ids) const {
    // Both conditions must hold for the two parameters to stay: a steel beam keeps them, while a
    // steel brace and a concrete beam lose them.
    if (getInstance().getStructType() != StructType::Beam || !displayCamberNumberOfStudsParams(getInstance())) {
        std::erase_if(ids, isCamberOrStuds);
    }
}

ParameterValue StructFramUserData::getParameterValue(ElementId paramId) const {
    const FamilyInstance& instance = getInstance();
    // The cut length is fetched for the weight alone, which spares that lookup for other ids. A
    // member without a cut length is weighed with length 0.
    const double weighedLength =
        paramId == ParamId::weight ? instance.getDoubleParam(ParamId::cutLength).value_or(0) : 0;
    // The steel parameters are asked first, so a value handled there wins over the cases below.
    if (ParameterValue value = getSteelMemberParameter(instance, paramId, weighedLength); value.isHandled()) {
        return value;
    }
    if (paramId == ParamId::analyzeAs) {
        return getFramingAnalyzeAs(instance);
    }
    // A member that is not steel answers with a blank, which still counts as handled. For a steel
    // one these ids run on to `NotMine`.
    if (isCamberOrStuds(paramId) && !displayCamberNumberOfStudsParams(instance)) {
        return "";
    }
    // A beam of a joist system has its work plane named by the system that it refers to, not by
    // itself.
    if (paramId == ParamId::workPlaneName && DLLAccess_Trabeon::getInstance().isJoistSystem(instance.getRef())) {
        return instance.getRef()->getParameterValue(paramId);
    }
    if (paramId == ParamId::stickSymbolLocation) {
        return m_stickSymbolLocation;
    }
    if (paramId == ParamId::copingDistance) {
        return readCopingDistance(getDocument(), m_copingDistance);
    }
    if (const std::optional<int> end = endOfConnectionParam(paramId)) {
        return m_connectionType[*end];
    }
    if (paramId == ParamId::associatedAnalyticalRole || paramId == ParamId::associatedAnalyticalAnalysis) {
        return getAssociatedElementParameter(instance, paramId);
    }
    return Err::NotMine;
}

// The location can be set through the built-in parameter or through the family's own, and
// `paramId` says which of them the change came by.
void StructFramUserData::setStickSymbolLocation(StickSymbolLocation location, ElementId paramId) {
    setParameterField(*this, m_stickSymbolLocation, location, paramId);
}

Err StructFramUserData::setParameterValue(ElementId paramId, const ParameterValue& value) {
    if (paramId == ParamId::stickSymbolLocation) {
        setStickSymbolLocation(value.asEnum<StickSymbolLocation>(), paramId);
        return Err::Ok;
    }
    if (paramId == ParamId::analyzeAs) {
        return setFramingAnalyzeAs(getInstance(), value.asEnum<AnalyzesAsType>());
    }
    if (paramId == ParamId::copingDistance) {
        setNearParameterField(*this, m_copingDistance, value.asDouble(), paramId);
        return Err::Ok;
    }
    if (const std::optional<int> end = endOfConnectionParam(paramId)) {
        setConnectionType(*end, value.asElementId());
        return Err::Ok;
    }
    // The validity test is needed because the lookup gives the invalid id for a family without
    // that parameter, and an invalid `paramId` would then match. Yes becomes `Top` and no becomes
    // `Center`; the other two locations cannot be reached this way.
    if (paramId.isValid() && !fromProjectSettings() && paramId == getUserDefinedParamId(kStickViewOnTop)) {
        // The instance still stores the value, since it is the family's parameter.
        setStickSymbolLocation(value.asBool() ? StickSymbolLocation::Top : StickSymbolLocation::Center, paramId);
    }
    return Err::NotMine;
}

bool StructFramUserData::isParameterModifiable(ElementId paramId) const {
    // Stays false unless the truss reports the member as locked, so a member that its truss does
    // not hold in place keeps its parameters editable. On a locked member the start extension is
    // refused, for example, while the camber size is not in the table and passes.
    bool isLocked = false;
    TrussElement::isTrussMember(getInstance(), nullptr, &isLocked);
    return paramId != ParamId::workPlaneName && !(isLocked && std::ranges::count(kTrussDrivenParams, paramId) > 0);
}

Err StructFramUserData::getParameterValueAtoms(ElementId paramId, Arr<Atom>& atoms) const {
    // The coping distance is the one parameter here that names its own atom; for others the caller
    // gets `NotMine` and an unchanged list.
    if (paramId != ParamId::copingDistance) {
        return Err::NotMine;
    }
    atoms.push_back(Atom::parameter(getElementId(), paramId));
    return Err::Ok;
}

void StructFramUserData::getAtomsMappedToParameters(Map<ElementId, Arr<Atom>>& atoms) const {
    // The work plane name of such a beam is mapped to the atom of its host name, so the atom's
    // parameter differs from the key it is filed under.
    if (getInstance().isJoistSystemBeam()) {
        atoms[ParamId::workPlaneName].push_back(Atom::parameter(getElementId(), ParamId::hostName));
    }
}

}  // namespace trabeon
