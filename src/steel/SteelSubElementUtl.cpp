/*
 * Resolves picks, member ids and model ids into one another by way of the host document and the
 * steel fabrication model. A SteelElementCell links an element to its object in the model; from
 * there come part keys, connected members and graphics. Boxes and categories take one of two
 * paths: a whole element is answered by the host, a part by its key or its model object. Lookups
 * that fail end in an empty or default value, mostly after a debug warning, so callers must test
 * the result. The pointer versions at the end check their argument and pass on to the reference
 * versions.
 */
#include "steel/SteelSubElementUtl.h"

#include <utility>

#include "connections/StructuralConnectionHandler.h"
#include "database/ADocument.h"
#include "database/helpers/SubelementHelper.h"
#include "essentials/steel/SteelElementGeometryData.h"
#include "essentials/steel/SteelSubelementFactory.h"
#include "essentials/steel/SubelementItems.h"
#include "foundation/Diagnostics.h"
#include "foundation/Exceptions.h"
#include "graphics/GOutliner.h"
#include "graphics/GRep.h"
#include "graphics/Pick.h"
#include "steel/SteelElementCell.h"
#include "steel/SteelModelAccess.h"
#include "steel/SteelProxyElement.h"

namespace trabeon::SteelSubElementUtl {

namespace {

/// The member's element, with the warning that says why there is none.
const Element* memberElement(const ADocument& doc, const InputMemberId& member) {
    // The two ways to fail get separate warnings, but callers see the same null for both and
    // answer it with an invalid category or an empty box.
    if (!member.getElementId().isValid()) {
        dbgWarn("Invalid Brelm Element Id");
        return nullptr;
    }
    const Element* element = doc.getElement(member.getElementId());
    if (!element) {
        dbgWarn("Can't open Brelm Element");
    }
    return element;
}

}  // namespace

InputMemberId convert(const ADocument& doc, const Pick& pick) {
    // A whole-element pick is taken over without opening the element, so the id returned here may
    // name nothing in the document; only picks of parts are checked below.
    if (pick.isWholeElement()) {
        return {pick.getElementId(), InputMemberId::kWholeElement};
    }
    const Element* element = doc.getElement(pick.getElementId());
    if (!element) {
        dbgWarn("Can't get Element");
        return {};
    }
    if (!dynamic_cast<const StructuralConnectionHandler*>(element)) {
        dbgWarn("Can't get Connection");
        return {};
    }
    SteelSubelementFactory* factory = SteelSubelementFactory::getFactory();
    const SteelElementCell* cell = SteelElementCell::getSteelElementProperties(element);
    // A missing factory, a missing cell and an unknown part all come out as -1, which the single
    // test below turns into the default id.
    const int key = factory && cell ? factory->getSubelementKey(cell, &pick) : -1;
    if (key == -1) {
        dbgWarn("Subelement not found");
        return {};
    }
    return {element->getId(), key};
}

ElementId getInputMemberCategory(const ADocument& doc, const InputMemberId& member) {
    const Element* element = memberElement(doc, member);
    if (!element) {
        return kInvalidId;
    }
    if (!member.isSubelement()) {
        return element->getCategoryId();
    }
    // An element without a sub-element helper has no parts to tell.
    return SubelementHelper::getCategoryId(*element, member.getSubelementKey());
}

Outline getInputMemberOutline(const ADocument& doc, const InputMemberId& member) {
    const Element* element = memberElement(doc, member);
    if (!element) {
        return {};
    }
    if (!member.isSubelement()) {
        return getElementOutline(*element);
    }
    return getKXObjectOutline(doc, member.toFabricationUniqueId(doc));
}

// Builds the box in the object's own coordinates first, as the union over the fine nodes, and
// moves the finished box once at the end. Null nodes are skipped. An empty box is returned as it
// is, and so is one whose transform is missing, null or the identity.
Outline getKXObjectOutline(const ADocument& doc, const GUIDvalue& externalId) {
    // The model reads the document only; it asks for a writable one as all its entries do.
    const Owner<ISteelElement> object = steelObject(const_cast<ADocument&>(doc), externalId);
    SteelElementGeometryData data;
    if (!object || !object->getGraphics(false, data)) {
        return {};
    }
    Outline box;
    for (const Owner<GNode>& node : data.fine) {
        if (node) {
            box.add(GOutliner::computeOutline(*node));
        }
    }
    if (!box.isEmpty() && data.transform && !data.transform->isNull() && !data.transform->isIdentity()) {
        box = box.transformed(*data.transform);
    }
    return box;
}

Outline getElementOutline(const Element& element) {
    // A proxy's box is that of its object, which the mirrored parts keep.
    if (const auto* proxy = dynamic_cast<const SteelProxyElement*>(&element)) {
        return proxy->getBoundingBox();
    }
    const GRep* graphics = element.getGRep();
    return graphics ? GOutliner::computeOutline(*graphics) : Outline{};
}

Arr<int> getSubelementKeys(const Element& element) {
    const SteelElementCell* cell = SteelElementCell::getSteelElementProperties(element);
    if (!cell) {
        return {};
    }
    const Owner<ISteelElement> object = steelObject(const_cast<ADocument&>(element.getDocument()), cell->getExtId());
    if (!object) {
        dbgWarn("No Ext object returned");
        return {};
    }
    // One call fills all three lists. The ids and parent ids are needed for the call alone; the
    // keys are what getInputMemberCategory and convert work with.
    Arr<GUIDvalue> ids;
    Arr<int> keys;
    Arr<GUIDvalue> parentIds;
    object->getSubelementsIds(ids, keys, parentIds);
    return keys;
}

Arr<InputMemberId> getConnectedElements(const SteelProxyElement* pProxyElem) {
    // Checked ahead of publicEntry, so the exception for a null proxy is thrown outside that
    // wrapper.
    requireNonNull(pProxyElem, "pProxyElem");
    return publicEntry([&] { return getConnectedElements_(*pProxyElem); });
}

Arr<InputMemberId> getConnectedElements_(const SteelProxyElement& proxy) {
    const SteelElementCell* cell = SteelElementCell::getSteelElementProperties(proxy);
    if (!cell) {
        dbgWarn("Steel Cell doesn't exist");
        return {};
    }
    ADocument& doc = proxy.getDocument();
    const Owner<ISteelElement> object = steelObject(doc, cell->getExtId());
    if (!object) {
        dbgWarn("getObject failed");
        return {};
    }
    ISteelModelCallback* callback = steelModelCallback();
    if (!callback) {
        return {};
    }
    Arr<InputMemberId> members;
    // Each id is first looked up as a host element, and the callback is asked for a part only when
    // that fails. The key is put back to whole element after a failed call, since the callback
    // receives it by reference and may have written to it. An id that neither lookup knows still
    // adds an entry, so three connected ids give three members in the same order.
    for (const GUIDvalue& guid : object->getConnectedElementsUids()) {
        ElementId elementId = SteelElementCell::getBrelmId(&doc, guid);
        int key = InputMemberId::kWholeElement;
        if (!elementId.isValid() && !callback->getSubelementInfo(doc, guid, elementId, key)) {
            key = InputMemberId::kWholeElement;
        }
        members.emplace_back(elementId, key);
    }
    return members;
}

Outline getElementOutline(const Element* pElement) {
    // requireNonNull yields a reference, so this picks the overload that takes a reference and
    // does not call itself. The three functions below pass on in the same way.
    return getElementOutline(requireNonNull(pElement, "pElement"));
}

ElementId getInputMemberCategory(const ADocument* pDoc, const InputMemberId& member) {
    return getInputMemberCategory(requireNonNull(pDoc, "pDoc"), member);
}

Outline getInputMemberOutline(const ADocument* pDoc, const InputMemberId& member) {
    return getInputMemberOutline(requireNonNull(pDoc, "pDoc"), member);
}

Arr<int> getSubelementKeys(Element* steelElement) {
    return getSubelementKeys(std::as_const(requireNonNull(steelElement, "steelElement")));
}

}  // namespace trabeon::SteelSubElementUtl
