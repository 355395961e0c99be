/*
 * Registers the cantilever and footing extension parameters as lengths, through a static object
 * whose function fills the parameter table it is given.
 */
#include "building/BuildingParams.h"

#include "database/parameters/ParamTable.h"

namespace brelm {

namespace {

const ParamTableInit kBuildingParams{[](ParamTable& table) {
    for (const ElementId id : {ParamId::concreteCantilever, ParamId::steelCantilever, ParamId::footingStartExtension,
                               ParamId::footingEndExtension}) {
        table.add<ParamDefValue>(id, SpecTypeId::Length);
    }
}};

}  // namespace

}  // namespace brelm
