/*
 * Answers questions about single parts of a steel connection, each addressed by an integer key.
 * For parameters, the shared steel utilities are asked first and the base helper last, with the
 * connection's own rules in between. The mark parameter runs through three methods that must agree
 * on it: it is listed, reported as modifiable, and written to a cell on the connection when the
 * utilities don't take it. Questions about types and sketches go through the connection's steel
 * cell or the model manager instead. The class adds no fields of its own, so each answer reflects
 * the current state of the document.
 */
#include "connections/StructuralConnectionHandlerSubelementHelper.h"

#include "connections/StructuralConnectionHandler.h"
#include "connections/StructuralConnectionHandlerType.h"
#include "connections/StructuralConnectionUtil.h"
#include "database/ADocument.h"
#include "database/ids/CategoryId.h"
#include "database/ids/ParamId.h"
#include "database/parameters/ParamElem.h"
#include "database/parameters/SubelementParametersCell.h"
#include "database/regeneration/AtomKind.h"
#include "database/steel/SteelElementCellBase.h"
#include "essentials/steel/ISteelElement.h"
#include "essentials/steel/SteelModelManager.h"
#include "essentials/steel/SteelSubelementFactory.h"
#include "essentials/steel/SubelementItems.h"
#include "steel/InputMemberId.h"
#include "steel/SteelConnectionUtil.h"

namespace trabeon {

namespace {

const HelperFactory<SubelementHelper, StructuralConnectionHandler, StructuralConnectionHandlerSubelementHelper>
    kConnectionSubelementHelper;
const HelperFactory<ScheduleHelper, StructuralConnectionHandler, StructuralConnectionHandlerScheduleHelper>
    kConnectionScheduleHelper;

}  // namespace

bool StructuralConnectionHandlerSubelementHelper::areSubelementsEnabled() const {
    const Element& element = getElement();
    // An element outside a document has no edit mode to ask about, so its parts count as enabled.
    // The null argument is there because it does not matter here which connection is being edited.
    return !element.hasDocument() || !SteelConnectionUtil::isCustomConnectionInEditMode(element.getDocument(), nullptr);
}

void StructuralConnectionHandlerSubelementHelper::listParams(int key, Arr<ElementId>* params) const {
    SteelSubelementUtils::listParams(getElement(), key, params);
    // The check covers only the mark; a null list is still handed to both other calls.
    if (params) {
        params->push_back(ParamId::mark);
    }
    SubelementHelper::listParams(key, params);
}

bool StructuralConnectionHandlerSubelementHelper::isParameterModifiable(int key, ElementId paramId,
                                                                        bool keepOtherOverrides) const {
    // The mark is tested first, so it stays modifiable whatever the utilities answer for it.
    if (paramId == ParamId::mark ||
        SteelSubelementUtils::isParameterModifiable(getElement(), key, paramId, keepOtherOverrides)) {
        return true;
    }
    const Element& element = getElement();
    // An id that is no project parameter gives null here and goes on to the base helper. A project
    // parameter that is not external passes at once. An external one passes only if users may
    // modify it, and otherwise the base helper still has the last word.
    if (const auto* param = element.hasDocument() ? element.getDocument().get<ParamElemProject>(paramId) : nullptr) {
        const auto* external = dynamic_cast<const ParamElemExternal*>(param);
        if (!external || external->isUserModifiable()) {
            return true;
        }
    }
    return SubelementHelper::isParameterModifiable(key, paramId, keepOtherOverrides);
}

Err StructuralConnectionHandlerSubelementHelper::setParameterValue(int key, ElementId paramId,
                                                                   const ParameterValue* value) {
    Element& element = getElement();
    // Any result other than Ok counts as "not taken": the error code is dropped and the next
    // handler gets its turn.
    if (SteelSubelementUtils::setParameterValue(element, key, paramId, value) == Err::Ok) {
        return Err::Ok;
    }
    if (paramId == ParamId::mark) {
        // The cell stores a value, not its absence, so a null mark is turned away before a cell
        // could be created for it.
        if (!value) {
            return Err::NotMine;
        }
        return SubelementParametersCell::getOrCreateCell(element).setSubelementParameterValue(key, paramId, *value);
    }
    return SubelementHelper::setParameterValue(key, paramId, value);
}

bool StructuralConnectionHandlerSubelementHelper::isTypeAllowed(int key, const Element& candidateType) const {
    const Element& element = getElement();
    const SteelElementCellBase* cell = SteelElementCellBase::find(element);
    SteelSubelementFactory* factory = SteelSubelementFactory::getFactory();
    // Without a steel cell or a factory there is no item to judge, and the type is refused.
    const SubelementItem* item = cell && factory ? factory->getSubelementItem(cell, key) : nullptr;
    if (!item || (item->getCategoryId() != CategoryId::structuralConnections &&
                  item->getCategoryId() != CategoryId::modifierConnections)) {
        return false;
    }
    const auto* type = dynamic_cast<const StructuralConnectionHandlerType*>(&candidateType);
    // Comparing pointers demands the very object that this document holds under the id. A type of
    // another document is refused even if its id happens to exist here too.
    if (!type || !element.hasDocument() || element.getDocument().getElement(type->getId()) != type ||
        type->isCustom()) {
        return false;
    }
    return StructuralConnectionUtil::isSimpleDetailedConnectionTypeGuid(type->getConnectionGuid());
}

Err StructuralConnectionHandlerSubelementHelper::getParameterChangeAtoms(Arr<Atom>* atoms) const {
    if (!atoms) {
        return Err::Failed;
    }
    // The atom names the connection and not the part, so a parameter change in one part counts as
    // a change of the whole connection.
    atoms->emplace_back(AtomKind::connectionChanged, getElement().getId());
    return Err::Ok;
}

bool StructuralConnectionHandlerSubelementHelper::isSketchEditEnabled(int key) const {
    const Element& element = getElement();
    ElementId edited;
    // Key -1 stands for no part, so it skips the edit mode rule and gets the general answer.
    if (key != -1 && element.hasDocument() &&
        SteelConnectionUtil::isCustomConnectionInEditMode(element.getDocument(), &edited)) {
        const GUIDvalue guid = InputMemberId(element.getId(), key).toFabricationUniqueId(element.getDocument());
        if (guid.isValid()) {
            // A part with a valid id but no object in the model is refused outright. An invalid
            // id, or an object outside the edited connection, falls through to the general answer
            // below.
            const Owner<ISteelElement> object = SteelModelManager::getInstance().getObject(element.getDocument(), guid);
            if (!object) {
                return false;
            }
            if (object->isSubelementOfCustomConnection(edited)) {
                return object->isSketchEditable();
            }
        }
    }
    return SteelSubelementUtils::isSketchEditEnabled(element, key);
}

bool StructuralConnectionHandlerSubelementHelper::hasNonModifierSubelements() const {
    const Element& element = getElement();
    const SteelElementCellBase* cell = SteelElementCellBase::find(element);
    if (cell && element.hasDocument()) {
        if (const Owner<ISteelElement> object =
                SteelModelManager::getInstance().getObject(element.getDocument(), cell->getExtId())) {
            return object->hasNonModifierSubelements();
        }
    }
    // Reached without a steel cell, without a document or without a model object.
    return true;
}

}  // namespace trabeon
