#include "framing/FramingAnalysisParameters.h"

#include "analysis/AnalyticalModel.h"
#include "database/ids/ParamId.h"
#include "database/modules/DLLAccess_LoadwiseDB.h"
#include "families/instances/FamilyInstance.h"
#include "foundation/Diagnostics.h"

namespace trabeon {

namespace {

std::optional<AnalyzesAsType> restrictAnalyzeAs(StructType member, AnalyzesAsType value) {
    const bool suitsBoth = value == AnalyzesAsType::Lateral || value == AnalyzesAsType::NotForAnalysis;
    switch (member) {
        case StructType::Beam: return suitsBoth ? value : AnalyzesAsType::Gravity;
        case StructType::Brace: return suitsBoth ? value : AnalyzesAsType::Lateral;
        default: return std::nullopt;
    }
}

}  // namespace

ParameterValue getFramingAnalyzeAs(const FamilyInstance& member) {
    if (const AnalyticalModel* model = member.getAnalyticalModel()) {
        return model->getParameterValue(ParamId::analyzeAs);
    }
    if (!DLLAccess_LoadwiseDB::getInstance().getElementAnalysisFlag(member)) {
        return AnalyzesAsType::NotForAnalysis;
    }
    return Err::NotMine;
}

Err setFramingAnalyzeAs(FamilyInstance& member, AnalyzesAsType value) {
    if (!member.getAnalyticalModel()) {
        return Err::Ok;
    }
    const std::optional<AnalyzesAsType> restricted = restrictAnalyzeAs(member.getStructType(), value);
    if (!restricted) {
        dbgWarn("Tried to set Analyzes As for a structural type without the parameter");
        return Err::Ok;
    }
    if (!member.getAnalyticalModel()->isAnalyzeAsValid(convertAnalyzeAs(*restricted))) {
        return Err::Failed;
    }
    member.getAnalyticalModelForWrite()->setAnalyzeAs(convertAnalyzeAs(*restricted));
    return Err::Ok;
}

}  // namespace trabeon
