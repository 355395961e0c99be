// New beams and columns once started with a switch for autodetection in plan, which has become a projection.
#include "database/ADocument.h"
#include "database/ids/CategoryId.h"
#include "database/ids/ParamId.h"
#include "database/ids/SpecialIds.h"
#include "database/records/SymbolIdMgr.h"
#include "database/upgrades/Upgrades.h"
#include "shared/Trabeon.h"

namespace trabeon {
namespace {

// Does nothing for a null set or one without the old switch, so a second run over the same set
// finds nothing to change. A switch of 1 becomes autodetect and 0 becomes defaultHorizontal.
void replaceAutodetectSwitch(ParamSet* params, ElementId projectionParamId) {
    const std::optional<int> on =
        params ? params->getParameterValue(ParamId::beamAutodetectHorizontal).get<int>() : std::nullopt;
    if (on) {
        params->setParameterValue(projectionParamId,
                                  *on ? AnalyticalPlaneId::autodetect : AnalyticalPlaneId::defaultHorizontal);
        // The switch goes only after its value has been carried over; its absence marks the set as
        // converted.
        params->remove(ParamId::beamAutodetectHorizontal);
    }
}

// Beams and columns share the one old switch but get a projection parameter each, hence the two
// calls. A document without a SymbolIdMgr is left as it is.
void upgradeAnalyticalCellHorizontalAutoDetectParameter(ADocument& doc) {
    if (SymbolIdMgr* defaults = doc.getAppInfo<SymbolIdMgr>()) {
        replaceAutodetectSwitch(
            defaults->getParamSetForWrite({.categoryId = CategoryId::structuralFraming, .variant = ParamSetKey::kBeam}),
            ParamId::beamHorizontalProjection);
        replaceAutodetectSwitch(defaults->getParamSetForWrite({.categoryId = CategoryId::structuralColumns}),
                                ParamId::columnHorizontalProjection);
    }
}

const NumberedUpgrade kUpgradeAnalyticalCellHorizontalAutoDetectParameter{
    2349, onDocument(upgradeAnalyticalCellHorizontalAutoDetectParameter)};

}  // namespace
}  // namespace trabeon
