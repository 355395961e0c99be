// The parts of a truss that its layout defines, until the layout is there: a provider that lays out nothing, type
// infos that make no member, and no geometry steps.

#include "database/regeneration/GeomStep.h"
#include "trusses/TrussParts.h"

namespace trabeon {

// Not yet available: the truss layout, its member type infos and its geometry steps

Owner<LayoutProviderBase> newTrussLayoutProvider(ElementId /*trussTypeId*/, ElementId /*layoutFamilyInstanceId*/) {
    return std::make_unique<LayoutProviderBase>();
}

Owner<ElemTypeInfo> newTrussChordInfo(ElementTypeKey kind, ElementId symbolId) {
    return std::make_unique<ElemTypeInfo>(kind, symbolId);
}

Owner<ElemTypeInfo> newTrussWebInfo(ElementTypeKey kind, ElementId symbolId) {
    return std::make_unique<ElemTypeInfo>(kind, symbolId);
}

Owner<GeomStep> newTrussGStep() {
    return nullptr;
}

Owner<GeomStep> newTrussUserDefinedMembersGStep() {
    return nullptr;
}

void copyCurvesToGRep(const TrussElement& /*truss*/, GRep& /*gRep*/) {}

void transformLaidOutCurves(TrussElement& /*truss*/, const Trf& /*trf*/) {}

}  // namespace trabeon
