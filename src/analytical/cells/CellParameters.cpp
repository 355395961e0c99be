// The definitions of the parameters that say how a member is analysed, and where it is projected to in plan.
#include "analysis/AnalyticalParamDefGridsAndNamedRefPlanes.h"
#include "analytical/cells/ParamDefAnalyzesAs.h"
#include "database/ids/ParamId.h"
#include "database/parameters/ParamTable.h"
#include "foundation/DebugModes.h"

namespace trabeon {
namespace {

const ParamTableInit kPlanProjectionParams{[](ParamTable& table) {
    using Def = AnalyticalParamDefGridsAndNamedRefPlanes;
    for (const ElementId id :
         {ParamId::wallHorizontalProjection, ParamId::beamHorizontalProjection, ParamId::columnHorizontalProjection}) {
        table.add<Def>(id, Def::AnalyticalParameterType::Member);
    }
    table.add<Def>(ParamId::floorEdgeProjection, Def::AnalyticalParameterType::FloorEdge);
}};

const ParamTableInit kAnalyzesAsParams{[](ParamTable& table) {
    if (DebugModes::EnableOldAnalyticalModel) {
        table.add<ParamDefAnalyzesAs>(ParamId::analyzeAs);
    }
    table.add<ParamDefAnalyzesAs>(ParamId::floorAnalyzeAs);
}};

}  // namespace
}  // namespace trabeon
