// What the host asks about trusses.

#include "database/ADocument.h"
#include "essentials/annotation/TempDimData.h"
#include "families/instances/FamilyInstance.h"
#include "module/DLLAccess_TrabeonImpl.h"
#include "trusses/TrussCurveDriver.h"
#include "trusses/TrussElement.h"
#include "trusses/TrussEndSupports.h"
#include "trusses/TrussProfile.h"

namespace trabeon {

bool DLLAccess_TrabeonImpl::isTrussElement(const Element* element) {
    return dynamic_cast<const TrussElement*>(element) != nullptr;
}

// A member locked back to the truss loses the user's offsets and takes the type's values again.
void DLLAccess_TrabeonImpl::setTrussMemberLockedToSystem(Element& element, ElementId memberId, bool locked) {
    auto* truss = dynamic_cast<TrussElement*>(&element);
    if (!truss || !truss->getHeldElemByElemId(memberId)) {
        return;
    }
    truss->preTouchElement();
    // The record is looked up again after preTouchElement, so that the reference written through
    // is one taken after the touch.
    HeldElement& record = *truss->getHeldElemByElemId(memberId);
    record.setLockedToSystem(locked);
    if (locked) {
        if (ElemTypeInfo* info = truss->getTypeInfoFW(record.getElemType())) {
            // The type info works from a copy, so what it reads stays the same even if the update
            // changes the truss's records.
            const HeldElement copy = record;
            info->updateElementProperties(truss->getDocument(), copy);
        }
    }
}

bool DLLAccess_TrabeonImpl::isReferencedByTrussEnd(const Element& element, ElementId trussId) {
    // getDocument is called only once the element is known to have a document. An id that finds no
    // truss, or a truss without a curve driver, gives false in the same way.
    if (!element.hasDocument()) {
        return false;
    }
    const auto* truss = element.getDocument().get<TrussElement>(trussId);
    const TrussCurveDriver* driver = truss ? truss->getTrussCurveDriver() : nullptr;
    if (!driver) {
        return false;
    }
    for (const int end : {0, 1}) {
        const Arr<ElementId> referenced = driver->getReferencedElements(end);
        if (std::ranges::find(referenced, element.getId()) != referenced.end()) {
            return true;
        }
    }
    return false;
}

void DLLAccess_TrabeonImpl::joinTrussEndToColumn(ADocument& doc, Element& truss, Element& column,
                                                 Set<EndInfo>* joinedEnds, bool* joined) {
    // The qualified name reaches the free function. Unqualified, the name would find this method,
    // which takes the same arguments, and it would call itself without end.
    trabeon::joinTrussEndToColumn(doc, truss, column, joinedEnds, joined);
}

void DLLAccess_TrabeonImpl::addTrussFamilyInstanceAtom(const Element& element, Arr<Atom>& atoms) {
    const auto* truss = dynamic_cast<const TrussElement*>(&element);
    // The atom is added only while the id still finds a layout family instance in the document, so
    // an element that is no truss, or a truss without that instance, leaves the list as it was.
    if (truss && truss->getDocument().get<FamilyInstance>(truss->getLayoutFamilyInstanceId())) {
        atoms.emplace_back(AtomKind::computedSymbol, truss->getLayoutFamilyInstanceId());
    }
}

Owner<UserElemCurveData> DLLAccess_TrabeonImpl::createTrussSystemCurveData(ElementId categoryId) {
    return std::make_unique<TrussSystemCurveData>(categoryId);
}

bool DLLAccess_TrabeonImpl::isTrussSystemCurveData(const UserElemCurveData* data) {
    return dynamic_cast<const TrussSystemCurveData*>(data) != nullptr;
}

bool DLLAccess_TrabeonImpl::canSplitTrussElem(const Element& element, const XYZ& point) {
    const auto* truss = dynamic_cast<const TrussElement*>(&element);
    return truss && truss->canSplit(point);
}

Err DLLAccess_TrabeonImpl::splitTrussElem(Element& element, ADocument& doc, const XYZ& point, ElementId* newId) {
    auto* truss = dynamic_cast<TrussElement*>(&element);
    // An element that is no truss reports Err::Ok and leaves newId untouched, so success alone
    // does not tell the caller that a new element exists.
    return truss ? truss->splitElem(&doc, point, newId) : Err::Ok;
}

Err DLLAccess_TrabeonImpl::getTrussTempDimData(Element& element, const XYZ& direction, double value, bool flag,
                                               Arr<TempDimData>& dims) {
    const auto* truss = dynamic_cast<const TrussElement*>(&element);
    Pick whole;
    // getWholeElementPick refuses a truss with a profile sketch, so such a truss ends here as
    // Err::Failed, with nothing added to dims.
    if (!truss || failed(truss->getWholeElementPick(whole))) {
        return Err::Failed;
    }
    const GeomRef wholeRef(whole);
    for (const int end : {0, 1}) {
        // Both references carry the tag and intermediate tags of the whole pick and differ only in
        // the end index. The start takes the reversed direction: for (1, 0, 0), end 0 gets (-1, 0,
        // 0) and end 1 gets (1, 0, 0), with the same flag and value.
        GeomRef ref(truss->getId(), wholeRef.getTag(), end);
        ref.setIntermediateTags(wholeRef.getIntermediateTags());
        dims.push_back({GeomSegInPlaneRef(ref), end == 0 ? -direction : direction, flag, value});
    }
    return Err::Ok;
}

void DLLAccess_TrabeonImpl::getTrussSketchPlaneParams(const Element* element, XYZ& origin, XYZ& normal) {
    const auto* truss = dynamic_cast<const TrussElement*>(element);
    const TrussCurveDriver* driver = truss ? truss->getTrussCurveDriver() : nullptr;
    // The driver's computed plane is used only when there is a driver and the truss has such a
    // plane; otherwise the truss answers itself. The test for a truss comes first because the
    // other two branches dereference it.
    const Err err = !truss                                      ? Err::Failed
                    : driver && truss->hasComputedSketchPlane() ? driver->getComputedSketchPlaneParams(origin, normal)
                                                                : truss->getSketchPlaneParams(&origin, &normal);
    // Both outputs are set again on failure, so the caller gets a default origin and an upward
    // normal rather than a half-filled pair.
    if (failed(err)) {
        origin = XYZ();
        normal = kZAxis;
    }
}

}  // namespace trabeon
