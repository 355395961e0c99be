// What the host asks of copy and monitor.

#include "copy_monitor/CopyWatchModeMgr.h"
#include "copy_monitor/LevelBasedCopy.h"
#include "database/ADocument.h"
#include "essentials/copywatch/CopyWatchProperties.h"
#include "essentials/datums/DatumPlane.h"
#include "essentials/links/BlmLink.h"
#include "families/instances/FamilyInstance.h"
#include "geometry/surfaces/Surface.h"
#include "module/DLLAccess_TrabeonImpl.h"

namespace trabeon {

bool DLLAccess_TrabeonImpl::getInstanceTrfOrigin(const ADocument& doc, ElementId id, XYZ& origin) {
    if (const auto* instance = doc.get<FamilyInstance>(id)) {
        origin = instance->getTrf().origin;
        return true;
    }
    if (const auto* link = doc.get<BlmLinkInstance>(id)) {
        origin = link->getTrf().origin;
        return true;
    }
    return false;
}

bool DLLAccess_TrabeonImpl::getCurvedDatumPlaneMidPoint(const Element& element, XYZ& point) {
    const auto* datum = dynamic_cast<const DatumPlane*>(&element);
    if (!datum || !datum->isCurved()) {
        return false;
    }
    const Owner<Surface> surface = datum->getSurface();
    if (!surface || !surface->isEnvelopeSet()) {
        return false;
    }
    point = surface->evaluate(surface->getEnvelope().center());
    return true;
}

Err DLLAccess_TrabeonImpl::getLinkedElementPick(const Element& link, ElementId linkedId, Pick& pick) {
    const auto* instance = dynamic_cast<const BlmLinkInstance*>(&link);
    if (!instance) {
        return Err::Failed;
    }
    pick = instance->makePickThrough(linkedId);
    return Err::Ok;
}

CopyWatchProperties* DLLAccess_TrabeonImpl::getCopyWatchPropertiesForLink(ADocument& doc, ElementId linkId) {
    return CopyWatchModeMgr::getCopyWatchPropertiesForLink(doc, linkId);
}

CopyWatchProperties* DLLAccess_TrabeonImpl::getCopyWatchPropertiesForLink(const ADocument& doc, ElementId linkId) {
    return CopyWatchModeMgr::getCopyWatchPropertiesForLink(&doc, linkId);
}

const CopyWatchProperties* DLLAccess_TrabeonImpl::getCurrentCopyWatchProperties(const ADocument& doc) {
    return CopyWatchModeMgr::getCurrentCopyWatchProperties(doc);
}

bool DLLAccess_TrabeonImpl::updateCopySettingsLow(CopyWatchProperties& settings) {
    return CopyWatchModeMgr::updateCopySettingsLow(&settings);
}

Err DLLAccess_TrabeonImpl::copyWatchCopyLevelFunction(ADocument& host, const ADocument& source,
                                                      const Arr<ElementId>& originals, Arr<ElementId>& newIds,
                                                      Map<ElementId, ElementId>& copyMap,
                                                      const CopyWatchProperties& settings) {
    return trabeon::copyWatchCopyLevelFunction(&host, &source, &originals, &newIds, &copyMap, &settings);
}

ElementId DLLAccess_TrabeonImpl::addWatchElementToADoc(ADocument& doc, Owner<Element> watch) {
    return trabeon::addWatchElementToADoc(doc, std::move(watch));
}

}  // namespace trabeon
