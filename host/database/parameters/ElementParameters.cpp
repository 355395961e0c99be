// How an element lists, reads and writes its parameters.

#include <algorithm>
#include <cmath>

#include "database/ADocument.h"
#include "database/Cell.h"
#include "database/deletion/DeletionArgs.h"
#include "database/failures/FailureMessage.h"
#include "database/ids/ParamId.h"
#include "database/parameters/ParamElem.h"
#include "database/parameters/ParamSet.h"
#include "database/parameters/ParamTable.h"
#include "database/parameters/WorkPlaneLookup.h"
#include "database/regeneration/Atom.h"
#include "foundation/Exceptions.h"

namespace brelm {

namespace {

// Without a document only the built-in table can be asked. The result may be null, and callers
// must allow for that.
const ParamDef* findDefinition(const Element& element, ElementId paramId) {
    return element.hasDocument() ? getParamDef(element.getDocument(), paramId)
                                 : ParamTable::get().findParamDef(paramId);
}

bool hasProjectParam(const Element& element, ElementId paramId) {
    const auto* param = element.hasDocument() ? element.getDocument().get<ParamElemProject>(paramId) : nullptr;
    return param && param->appliesTo(element);
}

/// Where no definition says what kind of value it takes, the present value does.
std::optional<AString> whyUnfit(const ParamDef* def, const ParameterValue& present, const ParameterValue& value) {
    const StorageType wanted = def ? def->getStorageType() : present.getStorageType();
    // Without content, only the empty value passes, as a request to clear; an unhandled one is
    // refused. With neither a definition nor a present value there is nothing to compare with, so
    // any kind gets through.
    if (value.hasValue() ? (def || present.hasValue()) && value.getStorageType() != wanted : !value.isEmpty())
        return "The value is not of the kind that the parameter takes.";
    if (!std::isfinite(value.asDouble()))
        return "The value must be a finite number.";
    return std::nullopt;
}

// The parameter is marked even on an element outside a document; the atoms mapped to it are marked
// only inside one.
void touchParameter(const Element& element, ElementId paramId) {
    element.markParameterTouched(paramId);
    if (!element.isInDocument())
        return;
    Map<ElementId, Arr<Atom>> mapped;
    element.getAtomsMappedToParameters(mapped);
    for (const Atom& atom : mapped[paramId])
        element.getDocument().markAtomTouched(atom);
}

}  // namespace

Arr<ElementId> Element::getParameterIds() const {
    Arr<ElementId> ids;
    listParams(ids);
    filterParams(ids);
    IdSet seen;
    // Keeps the first occurrence and the order: 7, 3, 7 becomes 7, 3. Repeats are normal, since a
    // project parameter with a stored value is listed from both sources.
    std::erase_if(ids, [&](ElementId id) { return !seen.insert(id).second; });
    return ids;
}

// Applies no `filterParams`, so an id that a cell filters out of `getParameterIds` can still
// appear here and count for `hasParameter`.
Arr<ElementId> Element::getAllParameterIds() const {
    Arr<ElementId> ids;
    listAllParams(ids);
    IdSet seen;
    std::erase_if(ids, [&](ElementId id) { return !seen.insert(id).second; });
    return ids;
}

void Element::listParams(Arr<ElementId>& ids) const {
    for (const Owner<Cell>& cell : m_cells)
        cell->listParams(ids);
    std::ranges::copy(getStoredParams().getParamIds(), std::back_inserter(ids));
    if (!hasDocument())
        return;
    for (const ParamElemProject* param : getDocument().getAll<ParamElemProject>()) {
        if (param->appliesTo(*this))
            ids.push_back(param->getId());
    }
}

void Element::filterParams(Arr<ElementId>& ids) const {
    for (const Owner<Cell>& cell : m_cells)
        cell->filterParams(ids);
}

bool Element::hasParameter(ElementId paramId) const {
    return getParameterValue(paramId).isHandled() || std::ranges::count(getAllParameterIds(), paramId) > 0;
}

// The first source that handles the id wins: phases, then cells in their order, then the work
// plane's name, then the stored values.
ParameterValue Element::getParameterValueImpl(ElementId paramId) const {
    // Without a valid created phase both phase ids fall through to the sources below.
    if (m_createdPhaseId.isValid() && (paramId == ParamId::phaseCreated || paramId == ParamId::phaseDemolished))
        return paramId == ParamId::phaseCreated ? m_createdPhaseId : m_demolishedPhaseId;
    for (const Owner<Cell>& cell : m_cells) {
        if (ParameterValue value = cell->getParameterValue(paramId); value.isHandled())
            return value;
    }
    if (paramId == ParamId::workPlaneName && hasDocument()) {
        if (const Element* plane = getDocument().getElement(findWorkPlaneId(*this)))
            return plane->getName();
    }
    ParameterValue stored = getStoredParams().getParameterValue(paramId);
    // A project parameter that applies but has nothing stored reads as empty rather than
    // unhandled, so the element still counts as having it.
    return !stored.isHandled() && hasProjectParam(*this, paramId) ? ParameterValue() : stored;
}

AString Element::getParameterText(ElementId paramId) const {
    const ParamDef* def = findDefinition(*this, paramId);
    const ParameterValue value = getParameterValue(paramId);
    return def ? def->formatString(getDocument(), value) : value.asString();
}

// The first cell that claims the parameter names the atoms; the element's own parameter atom
// stands in only when no cell does.
void Element::getParameterValueAtoms(ElementId paramId, Arr<Atom>& atoms) const {
    for (const Owner<Cell>& cell : m_cells) {
        if (cell->getParameterValueAtoms(paramId, atoms) != Err::NotMine)
            return;
    }
    atoms.push_back(Atom::parameter(getId(), paramId));
}

// Reports failure by its result, where `editParameter` throws with a reason. It does not ask
// whether the parameter is modifiable.
Err Element::setParameterValue(ElementId paramId, const ParameterValue& value) {
    const ParameterValue before = getParameterValue(paramId);
    if (whyUnfit(findDefinition(*this, paramId), before, value))
        return Err::BadArguments;
    // Only a stored value can be emptied: a class or a cell would take the empty value for 0.
    if (value.isEmpty() && !getStoredParams().has(paramId))
        return before.isEmpty() ? Err::Ok : Err::BadArguments;

    const Err result = setParameterValueImpl(paramId, value);
    // Compares the value read back, not the result, so a change is marked even if the setter
    // reported an error, and setting 5 over 5 marks nothing here.
    if (getParameterValue(paramId) != before)
        touchParameter(*this, paramId);
    return result;
}

Err Element::setParameterValueImpl(ElementId paramId, const ParameterValue& value) {
    for (const Owner<Cell>& cell : m_cells) {
        // Any answer but NotMine is final: an error from a cell is returned, and the stored values
        // are not tried.
        if (const Err result = cell->setParameterValue(paramId, value); result != Err::NotMine)
            return result;
    }
    // A new entry can arise only for a project parameter that applies; any other id must be stored
    // already.
    if (!getStoredParams().has(paramId) && !hasProjectParam(*this, paramId))
        return Err::NotMine;
    addParam(paramId, value);
    return Err::Ok;
}

bool Element::isParameterModifiable(ElementId paramId) const {
    const ParamDef* def = findDefinition(*this, paramId);
    return !(def && def->isReadOnly()) && isParameterModifiableImpl(paramId);
}

bool Element::isParameterModifiableImpl(ElementId paramId) const {
    // Each cell has a veto, and an element without cells allows the change.
    return std::ranges::all_of(m_cells, [&](const Owner<Cell>& cell) { return cell->isParameterModifiable(paramId); });
}

bool Element::isValidParameterValueImpl(ElementId, const ParameterValue& value, Owner<FailureMessage>*) const {
    // Only a value that names an element is tested; all others pass.
    return !value.asElementId().isElement() || getDocument().isElementValid(value.asElementId());
}

// All checks come before the change, from the broadest to the most specific, so the caller gets
// the reason that fits.
void Element::editParameter(ElementId paramId, const ParameterValue& value) {
    if (!hasParameter(paramId))
        throw ArgumentException("paramId", "The element has no such parameter.");
    if (!isParameterModifiable(paramId))
        throw ArgumentException("paramId", "The parameter is read-only.");

    const ParamDef* def = findDefinition(*this, paramId);
    if (const auto why = whyUnfit(def, getParameterValue(paramId), value))
        throw ArgumentException("value", *why);
    // Clearing skips the checks of the value; `setParameterValue` decides whether there is a
    // stored value to empty.
    if (value.hasValue()) {
        // The element speaks first, since it can give the better reason.
        Owner<FailureMessage> failure;
        if (!isValidParameterValueImpl(paramId, value, &failure))
            throw ArgumentException("value", failure ? failure->getText() : "The element cannot take this value.");
        if (const auto why = def ? def->whyRefused(*this, value) : std::nullopt)
            throw ArgumentException("value", *why);
    }
    if (setParameterValue(paramId, value) != Err::Ok)
        throw ArgumentException("value", "The parameter cannot be set to this value.");
}

void Element::editParameterText(ElementId paramId, const AString& text) {
    const ParamDef* def = findDefinition(*this, paramId);
    // Without a definition the text itself becomes the value; for an unknown parameter
    // `editParameter` throws.
    if (!def || !hasParameter(paramId))
        return editParameter(paramId, text);
    AString error;
    const std::optional<ParameterValue> value = def->scanString(*this, text, &error);
    // Empty text that does not scan clears the parameter, while other text that does not scan,
    // such as letters for a number, is an error.
    if (!value && !text.empty())
        throw ArgumentException("text", error);
    editParameter(paramId, value.value_or(ParameterValue()));
}

// The shared empty set spares readers a null check; `m_params` is created only by the first
// `addParam`.
const ParamSet& Element::getStoredParams() const {
    static const ParamSet kNone;
    return m_params ? *m_params : kNone;
}

void Element::addParam(ElementId paramId, const ParameterValue& value) {
    // An equal value returns before anything is touched.
    if (getStoredParams().getParameterValue(paramId) == value)
        return;
    preTouchElement();
    if (!m_params)
        m_params = std::make_unique<ParamSet>();
    m_params->setParameterValue(paramId, value);
    markParameterTouched(paramId);
}

void Element::removeParam(ElementId paramId) {
    if (!getStoredParams().has(paramId))
        return;
    preTouchElement();
    m_params->remove(paramId);
    markParameterTouched(paramId);
}

void Element::addStoredParamParents(DeletionParents& parents) const {
    // A copy needs the parameters themselves, while elements named by values are only watched.
    // `updateStoredParamsForDeletion` deals with the loss of either.
    getStoredParams().forEachParamId([&](ElementId paramId) { parents.addEssentialForCopy(paramId); });
    for (const auto& [paramId, valueId] : getStoredParams().getElementIdValues())
        parents.addWatched(valueId);
}

void Element::updateStoredParamsForDeletion(const UpdateForDeletionArgs& args) {
    for (const ElementId paramId : getStoredParams().getParamIds()) {
        // A deleted parameter takes its entry along. If only the element named by the value goes,
        // the entry stays and holds `kInvalidId`.
        if (args.isDeleted(paramId))
            removeParam(paramId);
        else if (args.isDeleted(getStoredParams().getParameterValue(paramId).asElementId()))
            addParam(paramId, kInvalidId);
    }
}

}  // namespace brelm
