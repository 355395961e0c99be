// The parameters that a column has beyond those of any family instance.

#include "analysis/AnalyticalModel.h"
#include "columns/StructColumnUserData.h"
#include "database/ADocument.h"
#include "database/Setter.h"
#include "database/ids/ParamId.h"
#include "database/modules/DLLAccess_LoadwiseDB.h"
#include "database/regeneration/Atom.h"
#include "families/drivers/StructColumnCurveDriver.h"
#include "families/instances/FamInstUtil.h"
#include "families/instances/FamilyInstance.h"
#include "families/types/Family.h"
#include "shared/ScalarCompare.h"
#include "steel/SteelElementCell.h"

namespace trabeon {

namespace {

/// Which end a parameter of this pair is about; nothing for any other parameter.
std::optional<int> endOfParameter(ElementId paramId, ElementId baseParamId, ElementId topParamId) {
    // An id outside the pair gives no end, which lets callers try one pair after another. Reading
    // and writing share this mapping and so agree on the ends.
    if (paramId != baseParamId && paramId != topParamId) {
        return std::nullopt;
    }
    return paramId == baseParamId ? kBaseEnd : kTopEnd;
}

std::optional<int> endOfGridParameter(ElementId paramId) {
    return endOfParameter(paramId, ParamId::baseMovesWithGrids, ParamId::topMovesWithGrids);
}

std::optional<int> endOfConnectionParameter(ElementId paramId) {
    return endOfParameter(paramId, ParamId::baseConnectionType, ParamId::topConnectionType);
}

}  // namespace

ElementId StructColumnUserData::getUserDefinedParamId(const AString& name) const {
    return getInstance().getFamily().getDefaultParams().lookup(name);
}

bool StructColumnUserData::isFabricated() const {
    return SteelElementCell::getSteelElementProperties(getInstance()) != nullptr;
}

void StructColumnUserData::listParams(Arr<ElementId>& ids) const {
    const FamilyInstance& column = getInstance();
    // The driver may be absent, in which case there are no attachment parameters to list.
    if (const StructColumnCurveDriver* driver = column.getStructColumnCurveDriver()) {
        driver->attachmentData().listAttachmentParams(ids);
    }
    // Connection types matter only where the stick is drawn from the project settings, and they
    // are offered for steel alone.
    if (fromProjectSettings() && column.structMaterial() == StructuralMaterialType::Steel) {
        ids.insert(ids.end(), {ParamId::topConnectionType, ParamId::baseConnectionType});
    }
    if (!column.isInPlace()) {
        ids.push_back(ParamId::instanceLength);
    }
    // The result is kept because the steel quantities can be listed from two places.
    const bool isSteel = FamInstUtil::isStructuralSteelElement(column);
    if (isSteel) {
        listSteelQuantityParams(ids);
    }
    if (isFabricated()) {
        ids.insert(ids.end(), {ParamId::steelMemberFinish, ParamId::steelMemberLength});
        // A steel column has its quantities already, so a fabricated one would list them twice. A
        // fabricated column that is not structural steel gets them here, once.
        if (!isSteel) {
            listSteelQuantityParams(ids);
        }
    }
    if (isCoped(column)) {
        ids.push_back(ParamId::copingDistance);
    }
}

ParameterValue StructColumnUserData::getParameterValue(ElementId paramId) const {
    const FamilyInstance& column = getInstance();
    // The length is read only when the weight is asked for; any other parameter passes an empty
    // value.
    const std::optional<double> weighedLength =
        paramId == ParamId::weight ? column.getDoubleParam(ParamId::instanceLength) : std::nullopt;
    // The shared steel parameters are asked first, and whatever they handle is returned without
    // reaching the cases below.
    if (ParameterValue value = getSteelMemberParameter(column, paramId, weighedLength); value.isHandled()) {
        return value;
    }
    if (paramId == ParamId::analyzeAs) {
        return getAnalyzeAsParameter();
    }
    // The test asks whether there is an end, not what its index is, so an index of 0 is not
    // mistaken for no match.
    if (const std::optional<int> end = endOfGridParameter(paramId)) {
        return m_attachToGrid[*end];
    }
    if (paramId == ParamId::copingDistance) {
        return readCopingDistance(getDocument(), m_copingDistance);
    }
    if (const std::optional<int> end = endOfConnectionParameter(paramId)) {
        return m_connectionType[*end];
    }
    if (paramId == ParamId::associatedAnalyticalRole || paramId == ParamId::associatedAnalyticalAnalysis) {
        return getAssociatedElementParameter(column, paramId);
    }
    // Anything that is not special to columns is left to the base class.
    return FamInstUserData::getParameterValue(paramId);
}

ParameterValue StructColumnUserData::getAnalyzeAsParameter() const {
    if (const AnalyticalModel* model = getInstance().getAnalyticalModel()) {
        return model->getParameterValue(ParamId::analyzeAs);
    }
    // Without a model, the stored m_analyzesAs is reported only if the element's analysis flag is
    // set. Otherwise the answer is NotForAnalysis, while the stored value stays as it is.
    return DLLAccess_LoadwiseDB::getInstance().getElementAnalysisFlag(getInstance()) ? m_analyzesAs
                                                                                     : AnalyzesAsType::NotForAnalysis;
}

Err StructColumnUserData::setParameterValue(ElementId paramId, const ParameterValue& value) {
    FamilyInstance& column = getInstance();
    const auto setGridFlag = [&](int end) {
        // The comparison matters because setAttachToGrid touches the element and may detach the
        // end on each call. Setting a flag to the value it already has therefore changes nothing.
        if (value.asBool() != m_attachToGrid[end]) {
            setAttachToGrid(end, value.asBool());
        }
    };
    if (const std::optional<int> gridEnd = endOfGridParameter(paramId)) {
        setGridFlag(*gridEnd);
    } else if (paramId == ParamId::movesWithGrids && column.isCurveDrivenColumnSlanted()) {
        // One yes or no covers the offset position and both ends of a slanted column. If the base
        // already follows its grids and the top does not, a yes changes just the top's flag. For a
        // column that is not slanted, the parameter falls through to NotMine.
        column.setUseOffsetPos(value.asBool());
        setGridFlag(kBaseEnd);
        setGridFlag(kTopEnd);
    } else if (paramId == ParamId::copingDistance) {
        // A difference within the tolerance is not worth a change and would only cause needless
        // regeneration.
        if (!scalarAlmostEqual(value.asDouble(), m_copingDistance)) {
            setParameterField(*this, m_copingDistance, value.asDouble(), paramId);
        }
    } else if (const std::optional<int> connectionEnd = endOfConnectionParameter(paramId)) {
        setConnectionType(*connectionEnd, value.asElementId());
    } else {
        // This tells the caller that the parameter was not handled here, which is different from a
        // failure.
        return Err::NotMine;
    }
    return Err::Ok;
}

Err StructColumnUserData::getParameterValueAtoms(ElementId paramId, Arr<Atom>& atoms) const {
    // Among the column's parameters only the coping distance names an atom here, and that is the
    // atom of the parameter itself.
    if (paramId != ParamId::copingDistance) {
        return Err::NotMine;
    }
    atoms.push_back(Atom::parameter(getElementId(), paramId));
    return Err::Ok;
}

}  // namespace trabeon
