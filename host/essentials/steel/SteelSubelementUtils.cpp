/*
 * Answers questions about the parts of a steel element by finding the factory and the element's
 * steel cell afresh and passing the cell and the part's key to the factory. The static functions
 * keep no state. Category, box and GUID are read from the part's item, while sketch editing goes
 * further, to the model's own object, which it reaches by that GUID. The helper class forwards to
 * the static functions for its own element, and for listing, reading and setting parameters it
 * also turns to SubelementHelper.
 */
#include "essentials/steel/SteelSubelementUtils.h"

#include "database/ADocument.h"
#include "database/ids/CategoryId.h"
#include "database/steel/SteelElementCellBase.h"
#include "essentials/steel/ISteelElement.h"
#include "essentials/steel/SteelModelManager.h"
#include "essentials/steel/SteelSubelementFactory.h"
#include "essentials/steel/SubelementItems.h"
#include "graphics/Pick.h"

namespace brelm {

namespace {

/// The factory and the element's steel cell, or nulls.
struct Parts {
    SteelSubelementFactory* factory = nullptr;
    const SteelElementCellBase* cell = nullptr;

    // Borrows both pointers and owns neither, so it is made for one call and not kept.
    explicit Parts(const Element& element)
        : factory(SteelSubelementFactory::getFactory()), cell(SteelElementCellBase::find(element)) {}
    explicit operator bool() const { return factory && cell; }
    // The item belongs to the factory's cache, not to Parts, so it may be used after a temporary
    // Parts is gone, but not after the factory drops the element's parts.
    SubelementItem* item(int key) const { return *this ? factory->getSubelementItem(cell, key) : nullptr; }
};

// Needs no check of the GUID: a key without a part gives the invalid GUID, for which the manager
// returns null.
Owner<ISteelElement> partObject(const Element& element, int key) {
    const GUIDvalue guid = SteelSubelementUtils::getExtId(element, key);
    return element.hasDocument() ? SteelModelManager::getInstance().getObject(element.getDocument(), guid) : nullptr;
}

}  // namespace

Arr<ElementId> SteelSubelementUtils::listPossibleSubelementCategories(const Element& element) {
    // Only the cell is asked for, so the list is the same whether or not a factory exists.
    if (!SteelElementCellBase::find(element)) {
        return {};
    }
    return {CategoryId::structuralConnections, CategoryId::modifierConnections, CategoryId::steelProfiles,
            CategoryId::steelPlates,           CategoryId::steelAnchors,        CategoryId::steelBolts,
            CategoryId::steelOtherParts,       CategoryId::steelShearStuds,     CategoryId::steelHoles,
            CategoryId::steelJoiningParts,     CategoryId::steelModifiers};
}

Arr<int> SteelSubelementUtils::getSubelements(const Element& element) {
    const Parts parts(element);
    // Two nulls are possible here: no factory or cell, and a cell whose element has no object in
    // the model. Both end as an empty list.
    const SubelementItems* items = parts ? parts.factory->getSubelementItems(parts.cell) : nullptr;
    return items ? items->getKeys() : Arr<int>{};
}

int SteelSubelementUtils::getSubelementKey(const Element& element, const Pick& pick) {
    const Parts parts(element);
    // -1 means that the pick names no part, and also that there was no factory or cell to ask.
    return parts ? parts.factory->getSubelementKey(parts.cell, &pick) : -1;
}

Owner<Pick> SteelSubelementUtils::getSubelementPick(const Element& element, int key) {
    const Parts parts(element);
    Owner<Pick> pick = parts ? parts.factory->getSubelementPick(parts.cell, key) : nullptr;
    // An empty pick becomes null, so callers have one case to test. The explicit move is needed
    // because a local inside a conditional expression is not moved from implicitly.
    return pick && !pick->isEmpty() ? std::move(pick) : nullptr;
}

bool SteelSubelementUtils::canCopySubelement(const Element& /*element*/, int /*key*/) {
    return false;
}

int SteelSubelementUtils::copySubelement(Element& /*element*/, int /*key*/) {
    // No copy is made, so there is no new key to return.
    return -1;
}

ElementId SteelSubelementUtils::getCategoryId(const Element& element, int key) {
    const SubelementItem* item = Parts(element).item(key);
    return item ? item->getCategoryId() : kInvalidId;
}

void SteelSubelementUtils::listParams(const Element& element, int key, Arr<ElementId>* params) {
    if (const Parts parts(element); parts && params) {
        // The factory's error is dropped here; a caller that must tell a missing part from one
        // without parameters has to ask for the part itself.
        parts.factory->listParams(parts.cell, key, params);
    }
}

void SteelSubelementUtils::listAllParams(const Element& element, int key, Arr<ElementId>* params) {
    if (const Parts parts(element); parts && params) {
        parts.factory->listAllParams(parts.cell, key, params);
    }
}

bool SteelSubelementUtils::isParameterModifiable(const Element& element, int key, ElementId paramId,
                                                 bool /*keepOtherOverrides*/) {
    const Parts parts(element);
    bool modifiable = false;
    // The flag counts only when the call succeeded, so a part that is not found reads as not
    // modifiable.
    return parts && parts.factory->isParameterModifiable(parts.cell, key, paramId, &modifiable) == Err::Ok &&
           modifiable;
}

Owner<ParameterValue> SteelSubelementUtils::getParameterValue(const Element& element, int key, ElementId paramId) {
    const Parts parts(element);
    Owner<ParameterValue> value;
    if (!parts || parts.factory->getParameterValue(parts.cell, key, paramId, &value) != Err::Ok) {
        // On an error the result is null even if the factory had already put something in value.
        return nullptr;
    }
    return value;
}

Err SteelSubelementUtils::setParameterValue(Element& element, int key, ElementId paramId, const ParameterValue* value) {
    // The factory takes the element here rather than its cell, so no cell is looked up and only a
    // missing factory is answered on the spot.
    SteelSubelementFactory* factory = SteelSubelementFactory::getFactory();
    return factory ? factory->setParameterValue(&element, key, paramId, value) : Err::NotMine;
}

bool SteelSubelementUtils::deleteSubelement(const Element& element, int key) {
    const Parts parts(element);
    return parts && parts.factory->deleteSubelement(parts.cell, key);
}

bool SteelSubelementUtils::isSketchEditEnabled(const Element& element, int key) {
    // Key -1 must be turned away first, because partObject would take it for the element itself
    // and open the element's own object.
    if (key == -1 || !Parts(element).item(key)) {
        return false;
    }
    // Held only for this question; the object is let go of on return.
    const Owner<ISteelElement> object = partObject(element, key);
    return object && object->isSketchEditable();
}

Owner<Outline> SteelSubelementUtils::getBoundingBox(const Element& element, int key) {
    const SubelementItem* item = Parts(element).item(key);
    auto box = std::make_unique<Outline>();
    // The box is filled in place and handed over only if the item reports one; otherwise it is
    // freed and the result is null.
    return item && item->getBoundingBox(*box) ? std::move(box) : nullptr;
}

GUIDvalue SteelSubelementUtils::getExtId(const Element& element, int key) {
    const SteelElementCellBase* cell = SteelElementCellBase::find(element);
    if (!cell) {
        return GUIDvalue::invalidGUIDvalue();
    }
    // The element's own GUID comes from the cell alone, so key -1 is answered even without a
    // factory, while a key such as 3 then gives the invalid GUID.
    if (key == -1) {
        return cell->getExtId();
    }
    const SubelementItem* item = Parts(element).item(key);
    return item ? item->getUniqueId() : GUIDvalue::invalidGUIDvalue();
}

// The plain helper

Arr<ElementId> SteelSubelementHelper::listPossibleSubelementCategories() const {
    return SteelSubelementUtils::listPossibleSubelementCategories(getElement());
}

Arr<int> SteelSubelementHelper::getSubelements() const {
    return SteelSubelementUtils::getSubelements(getElement());
}

int SteelSubelementHelper::getSubelementKey(const Pick& pick) const {
    return SteelSubelementUtils::getSubelementKey(getElement(), pick);
}

Owner<Pick> SteelSubelementHelper::getSubelementPick(int key) const {
    return SteelSubelementUtils::getSubelementPick(getElement(), key);
}

bool SteelSubelementHelper::canCopySubelement(int key) const {
    return SteelSubelementUtils::canCopySubelement(getElement(), key);
}

ElementId SteelSubelementHelper::getCategoryId(int key) const {
    return SteelSubelementUtils::getCategoryId(getElement(), key);
}

void SteelSubelementHelper::listParams(int key, Arr<ElementId>* params) const {
    // The part's parameters are asked for first, then those of the base helper, both with the same
    // list.
    SteelSubelementUtils::listParams(getElement(), key, params);
    SubelementHelper::listParams(key, params);
}

void SteelSubelementHelper::listAllParams(int key, Arr<ElementId>* params) const {
    SteelSubelementUtils::listAllParams(getElement(), key, params);
    SubelementHelper::listAllParams(key, params);
}

bool SteelSubelementHelper::isParameterModifiable(int key, ElementId paramId, bool keepOtherOverrides) const {
    return SteelSubelementUtils::isParameterModifiable(getElement(), key, paramId, keepOtherOverrides);
}

Owner<ParameterValue> SteelSubelementHelper::getParameterValue(int key, ElementId paramId) const {
    Owner<ParameterValue> value = SteelSubelementUtils::getParameterValue(getElement(), key, paramId);
    // The part's own value wins; the base helper is asked only when the part gives none.
    return value ? std::move(value) : SubelementHelper::getParameterValue(key, paramId);
}

Err SteelSubelementHelper::setParameterValue(int key, ElementId paramId, const ParameterValue* value) {
    // Any result but Ok, including NotMine without a factory, leads to the base helper, whose
    // result is then the one returned; the part's own error is not passed on.
    if (SteelSubelementUtils::setParameterValue(getElement(), key, paramId, value) == Err::Ok) {
        return Err::Ok;
    }
    return SubelementHelper::setParameterValue(key, paramId, value);
}

bool SteelSubelementHelper::deleteSubelement(int key) {
    return SteelSubelementUtils::deleteSubelement(getElement(), key);
}

int SteelSubelementHelper::copySubelement(int key) {
    return SteelSubelementUtils::copySubelement(getElement(), key);
}

bool SteelSubelementHelper::isSketchEditEnabled(int key) const {
    return SteelSubelementUtils::isSketchEditEnabled(getElement(), key);
}

Owner<Outline> SteelSubelementHelper::getBoundingBox(int key) const {
    return SteelSubelementUtils::getBoundingBox(getElement(), key);
}

}  // namespace brelm
