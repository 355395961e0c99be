/*
 * Keeps the steel model's objects in step with their elements during regeneration. Each step runs
 * through one method in two modes: given a list of parents it does no more than name the atoms it
 * depends on, and without one it does its work. The hard change step names the beam state atom as
 * a parent, so that the model reads a beam or column again before its object is rebuilt. The steps
 * hold no state of their own; what lasts is kept in the cell and in the model's object.
 */
#include "steel/SteelElementCellSteps.h"

#include "connections/StructuralConnectionHandler.h"
#include "connections/StructuralConnectionUtil.h"
#include "database/ADocument.h"
#include "database/helpers/PatternHelper.h"
#include "database/ids/ParamId.h"
#include "database/regeneration/AtomKind.h"
#include "families/instances/FamilyInstance.h"
#include "families/types/FamilySymbol.h"
#include "steel/SteelElementCell.h"
#include "steel/SteelModelAccess.h"

namespace trabeon {

namespace {

/// The step's element when it is linked to an object.
Element* linkedElement(ADocument& doc, ElementId id) {
    // Null for a missing element, for one without a cell and for a cell whose GUID is invalid, so
    // a step that gets an element back can use its cell without another test.
    Element* element = doc.getElement(id);
    const SteelElementCell* cell = element ? SteelElementCell::getSteelElementProperties(*element) : nullptr;
    return cell && cell->getExtId().isValid() ? element : nullptr;
}

// Needs an element that linkedElement has answered, because the cell is dereferenced untested. The
// result can be null, and both callers check it.
Owner<ISteelElement> objectOf(ADocument& doc, const Element& element) {
    return steelObject(doc, SteelElementCell::getSteelElementProperties(element)->getExtId());
}

/// A member of a connection whose object the model no longer has, so that the connection cannot be built.
bool hasLostInput(ADocument& doc, const StructuralConnectionHandler& connection) {
    // A null reference, one that leads to a default GUID and one whose GUID has no object in the
    // model count as lost alike, and the first of them ends the search. A connection without
    // references has lost nothing.
    for (const Owner<Pick>& reference : connection.getInputReferences()) {
        if (!reference) {
            return true;
        }
        const GUIDvalue guid = SteelElementCell::getFabricationUniqueID(&doc, reference.get());
        if (guid == GUIDvalue() || !steelObject(doc, guid)) {
            return true;
        }
    }
    return false;
}

}  // namespace

SteelElementCellBeamStateStep::SteelElementCellBeamStateStep(ElementId id) : RegenStep(AtomKind::steelBeamState, id) {}

Err SteelElementCellBeamStateStep::executeOrGetParents(ADocument& doc, Arr<Atom>* parents) {
    if (parents) {
        const Element* element = linkedElement(doc, getElementId());
        if (element && dynamic_cast<const FamilyInstance*>(element)) {
            StructuralConnectionUtil::getStructuralElementParents(*element, *parents);
        }
        return Err::Ok;
    }
    const Element* element = linkedElement(doc, getElementId());
    if (!element || !dynamic_cast<const FamilyInstance*>(element)) {
        return Err::Ok;
    }
    if (Owner<ISteelElement> object = objectOf(doc, *element)) {
        // The material's key is verified before updateFrom has the model read the element. A value
        // that is no element id skips the check but not the update.
        const ParameterValue material = element->getParameterValue(ParamId::structuralMaterial);
        if (material.isElementId()) {
            SteelElementCell::getSteelElementProperties(*element)->verifyMaterialKey(material.asElementId());
        }
        object->updateFrom(element->getId());
    }
    setStepAlwaysNonConstant();
    return Err::Ok;
}

SteelElementCellHardChangeStep::SteelElementCellHardChangeStep(ElementId id)
    : RegenStep(AtomKind::steelHardChange, id) {}

Err SteelElementCellHardChangeStep::executeOrGetParents(ADocument& doc, Arr<Atom>* parents) {
    if (parents) {
        const Element* element = linkedElement(doc, getElementId());
        if (!element) {
            return Err::Ok;
        }
        const ElementId id = element->getId();
        parents->emplace_back(AtomKind::steelBeamState, id);
        parents->emplace_back(AtomKind::steelTransform, id);
        parents->emplace_back(AtomKind::connectionChanged, id);
        // The type's atoms are parents too, so a change of its connection template or detailed
        // parameters reaches the elements of that type as a hard change.
        if (const ElementId typeId = element->getTypeId(); typeId.isValid()) {
            parents->emplace_back(AtomKind::connectionTemplate, typeId);
            parents->emplace_back(AtomKind::parameter, typeId, ParamId::connectionTypeDetailedParameters);
        }
        return Err::Ok;
    }
    Element* element = linkedElement(doc, getElementId());
    if (!element) {
        return Err::Ok;
    }
    if (Owner<ISteelElement> object = objectOf(doc, *element)) {
        object->elementHardChanged();
    }
    // Without a model installed no member has an object to lose: the link is kept, as all steel data is then.
    if (const auto* connection = dynamic_cast<const StructuralConnectionHandler*>(element);
        connection && (connection->isDetailed() || connection->isCustom()) &&
        !connection->getIsDisconnectedIntentionally() && steelModelCallback() && hasLostInput(doc, *connection) &&
        !doc.isLoading()) {
        // A detailed or custom connection of two members, one of which has no object left, loses
        // its link here. One that was disconnected intentionally keeps it, and so does any
        // connection while the document is loading.
        SteelElementCell::removeFromElement(element);
    }
    setStepAlwaysNonConstant();
    StructuralConnectionUtil::denyGroupMembershipForSteelElements(*element);
    return Err::Ok;
}

SteelElementCellGraphicsStep::SteelElementCellGraphicsStep(ElementId id) : RegenStep(AtomKind::steelGraphics, id) {}

Err SteelElementCellGraphicsStep::executeOrGetParents(ADocument& /*doc*/, Arr<Atom>* parents) {
    if (parents) {
        return Err::Ok;
    }
    return Err::Ok;
}

SteelElementCellUpdateGraphicsStyle::SteelElementCellUpdateGraphicsStyle(ElementId id)
    : RegenStep(AtomKind::steelGraphicsStyle, id) {}

Err SteelElementCellUpdateGraphicsStyle::executeOrGetParents(ADocument& doc, Arr<Atom>* parents) {
    if (parents) {
        const Element* element = doc.getElement(getElementId());
        if (!element || !SteelElementCell::getSteelElementProperties(*element) || !element->getPatternHelper()) {
            return Err::Ok;
        }
        element->getPatternHelper()->addParentAtoms(*parents);
        if (const auto* instance = dynamic_cast<const FamilyInstance*>(element)) {
            parents->emplace_back(AtomKind::familyStyles, instance->getComputedSymbol().getSymbolFamilyId());
        }
        return Err::Ok;
    }
    Element* element = doc.getElement(getElementId());
    SteelElementCell* cell = element ? SteelElementCell::getSteelElementProperties(*element) : nullptr;
    if (!cell || !element->getPatternHelper()) {
        return Err::Ok;
    }
    // The count matters only by being different: going from 4 to 5 gives setMaterialChange a new
    // value, so it pre-touches on each run.
    cell->setMaterialChange(cell->getMaterialChange() + 1);
    setStepAlwaysNonConstant();
    return Err::Ok;
}

}  // namespace trabeon
