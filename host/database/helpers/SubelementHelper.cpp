/*
 * Answers questions about the parts of an element by asking the helper registered for its class,
 * and supplies the default handling of the parts' parameter values. The static lookups make a
 * helper for one question and drop it again. The default members hold no values themselves: they
 * read and write the element's `SubelementParametersCell`, so a value outlives the helper that set
 * it.
 */
#include "database/helpers/SubelementHelper.h"

#include <algorithm>

#include "database/ADocument.h"
#include "database/parameters/ParamElem.h"
#include "database/parameters/SubelementParametersCell.h"
#include "graphics/Pick.h"

namespace brelm {

namespace {

// Keeps the order of first arrival, so a parameter that is both bound to the part's category and
// stored in the cell is listed once.
void appendOnce(Arr<ElementId>& params, ElementId id) {
    if (std::ranges::find(params, id) == params.end()) {
        params.push_back(id);
    }
}

}  // namespace

Owner<SubelementHelper> SubelementHelper::createHelper(const Element& element) {
    return brelm::createHelper<SubelementHelper>(element);
}

bool SubelementHelper::isSubelement(const Pick& pick) {
    return pick.isSubelement();
}

ElementId SubelementHelper::getCategoryId(const Element& element, int key) {
    if (key == -1) {
        return element.getCategoryId();
    }
    const Owner<SubelementHelper> helper = createHelper(element);
    return helper ? helper->getCategoryId(key) : kInvalidId;
}

ElementId SubelementHelper::getCategoryId(const ADocument& doc, const Pick& pick) {
    const Element* element = doc.getElement(pick.getElementId());
    if (!element) {
        return kInvalidId;
    }
    const Owner<SubelementHelper> helper = createHelper(*element);
    if (!helper) {
        return kInvalidId;
    }
    const int key = helper->getSubelementKey(pick);
    // Here -1 says that the pick names no part, so the answer is invalid; passed to the overload
    // that takes an element, it would yield the element's own category.
    return key == -1 ? kInvalidId : helper->getCategoryId(key);
}

Owner<Pick> SubelementHelper::getSubelementPick(int /*key*/) const {
    return nullptr;
}

void SubelementHelper::listParams(int key, Arr<ElementId>* params) const {
    if (!params) {
        return;
    }
    const Element& element = getElement();
    const ElementId categoryId = getCategoryId(key);
    if (element.hasDocument() && categoryId.isValid()) {
        for (const ParamElemProject* param : element.getDocument().getAll<ParamElemProject>()) {
            if (param->isBoundTo(categoryId)) {
                appendOnce(*params, param->getId());
            }
        }
    }
    // The qualified name runs this class's version even where a derived class overrides it; an
    // override that itself calls `listParams` would otherwise recurse without end.
    SubelementHelper::listAllParams(key, params);
}

void SubelementHelper::listAllParams(int key, Arr<ElementId>* params) const {
    if (!params) {
        return;
    }
    if (const SubelementParametersCell* cell = SubelementParametersCell::getCell(getElement())) {
        for (const ElementId id : cell->getSubelementParamIds(key)) {
            appendOnce(*params, id);
        }
    }
}

bool SubelementHelper::isParameterModifiable(int /*key*/, ElementId /*paramId*/, bool /*keepOtherOverrides*/) const {
    return false;
}

Owner<ParameterValue> SubelementHelper::getParameterValue(int key, ElementId paramId) const {
    const SubelementParametersCell* cell = SubelementParametersCell::getCell(getElement());
    if (!cell) {
        return nullptr;
    }
    ParameterValue value = cell->getSubelementParameterValue(key, paramId);
    return value.isHandled() ? std::make_unique<ParameterValue>(std::move(value)) : nullptr;
}

Err SubelementHelper::setParameterValue(int key, ElementId paramId, const ParameterValue* value) {
    Element& element = getElement();
    // These tests come before the cell is fetched, so a refused parameter does not leave a newly
    // made cell on the element.
    if (!value || !element.hasDocument() || !element.getDocument().get<ParamElemProject>(paramId)) {
        return Err::NotMine;
    }
    return SubelementParametersCell::getOrCreateCell(element).setSubelementParameterValue(key, paramId, *value);
}

void SubelementHelper::removeParameterValue(int key, ElementId paramId) {
    // Uses the lookup that does not create, so that removing from an element without a cell leaves
    // it without one.
    if (auto* cell = const_cast<SubelementParametersCell*>(SubelementParametersCell::getCell(getElement()))) {
        cell->removeParameterValue_(key, paramId);
    }
}

void SubelementHelper::removeAllParameterValues(int key) {
    if (auto* cell = const_cast<SubelementParametersCell*>(SubelementParametersCell::getCell(getElement()))) {
        cell->removeAllParametersValues_(key);
    }
}

Owner<ScheduleHelper> ScheduleHelper::createHelper(const Element& element) {
    return brelm::createHelper<ScheduleHelper>(element);
}

}  // namespace brelm
