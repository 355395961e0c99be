// Cutting a truss in two at a point of its base line. The first part keeps the truss and its members; the second is a
// copy with a hidden instance and members of its own.

#include "database/ADocument.h"
#include "database/parameters/CopyParams.h"
#include "families/instances/FamilyInstance.h"
#include "foundation/Diagnostics.h"
#include "trusses/TrussCurveDriver.h"
#include "trusses/TrussElement.h"
#include "trusses/TrussParts.h"

namespace trabeon {

namespace {

/// What the two parts share, and the copy therefore keeps: the truss type, the reference level, what the ends meet and
/// the framing types of the members.
IdSet collectSharedReferences(const TrussElement& truss, const FamilyInstanceKeeper& keeper,
                              const TrussCurveDriver& driver) {
    IdSet shared{keeper.getSymbolId()};
    if (driver.getRefLevelId().isElement()) {
        shared.insert(driver.getRefLevelId());
    }
    for (const int end : {0, 1}) {
        for (const ElementId id : driver.getReferencedElements(end)) {
            if (id.isValid()) {
                shared.insert(id);
            }
        }
    }
    for (const Owner<ElemTypeInfo>& info : truss.getTypeInfos()) {
        if (info->getDefaultSymbolId().isValid()) {
            shared.insert(info->getDefaultSymbolId());
        }
    }
    return shared;
}

}  // namespace

bool TrussElement::canSplit(const XYZ& point) const {
    return !hasProfileSketch() && m_pCurveDriver && m_pCurveDriver->canSplit(point);
}

Err TrussElement::splitElem(ADocument* doc, const XYZ& point, ElementId* newId) {
    if (!doc || !canSplit(point)) {
        return Err::BadArguments;
    }
    return splitElem(*doc, newId, m_pCurveDriver->getDriveCurve()->projectPoint(point).param);
}

Err TrussElement::splitElem(ADocument& doc, ElementId* newId, double param) {
    const LayoutProviderBase* provider = getLayoutProvider();
    const FamilyInstanceKeeper* keeper = provider ? provider->getFamInstKeeper() : nullptr;
    const auto* layoutInstance = keeper ? doc.get<FamilyInstance>(keeper->getFamInstId()) : nullptr;
    if (!layoutInstance) {
        dbgWarn("No Truss Family");
        return Err::Failed;
    }
    Owner<Element> instanceCopy = doc.copyElement(*layoutInstance, [](ElementId) { return false; });
    if (!dynamic_cast<FamilyInstance*>(instanceCopy.get())) {
        dbgWarn("Cannot Copy Truss Family Instance");
        return Err::Failed;
    }
    auto& newInstance = static_cast<FamilyInstance&>(doc.addElement(std::move(instanceCopy)));
    TrussCurveDriver* driver = getTrussCurveDriverFW();
    if (!driver) {
        dbgWarn("No Truss Curve Driver");
        return Err::Failed;
    }
    const ElementId trussTypeId = keeper->getSymbolId();
    const IdSet shared = collectSharedReferences(*this, *keeper, *driver);
    Owner<Element> trussCopy =
        doc.copyElement(*this, [&](ElementId id) { return id.isValid() && !shared.contains(id); });
    auto& second = static_cast<TrussElement&>(doc.addElement(std::move(trussCopy)));
    if (newId) {
        *newId = second.getId();
    }
    newInstance.setOwnerElemId(second.getId());
    second.setLayoutProvider(newTrussLayoutProvider(trussTypeId, newInstance.getId()));
    second.resetMembers();
    copyParams(*this, second);

    // The parts meet at the cut, where neither is joined to anything, not even to the other's members; their outer
    // ends keep what they meet.
    driver->detachFromJoinedElems(*this, 1, true);
    driver->setNoJoinAtEnd(1, true);
    TrussCurveDriver* secondDriver = second.getTrussCurveDriverFW();
    secondDriver->detachFromJoinedElems(second, 0, true);
    secondDriver->setNoJoinAtEnd(0, true);
    preTouchElement();
    driver->setCurveEndParam(1, param);
    second.preTouchElement();
    secondDriver->setCurveEndParam(0, param);
    if (const Err err = second.makeConsistent(); failed(err)) {
        dbgWarn("MakeConsistent failed for TrussElement");
        return err;
    }
    return Err::Ok;
}

}  // namespace trabeon
