/*
 * Implements what host objects have in common: a type that supplies layers and material, solids
 * made by geometry steps, and optional structural user data. The type is held by id and looked up
 * on use, so code here allows for its absence. Parameters, atoms, regeneration steps and deletion
 * are shared with the user data, which is consulted where it exists, while Element handles the
 * rest. Whoever replaces the user data must bind it to its host again.
 */
#include "building/HostObj.h"

#include "building/floors/SlabDeckRunTimeData.h"
#include "building/types/CompoundStructure.h"
#include "building/types/HostObjTypes.h"
#include "database/ADocument.h"
#include "database/Setter.h"
#include "database/categories/CategoryTable.h"
#include "database/deletion/DeletionArgs.h"
#include "database/ids/ParamId.h"
#include "database/regeneration/GeomStepList.h"
#include "essentials/datums/Phases.h"
#include "essentials/options/DesignOptions.h"
#include "essentials/views/DBViewSection.h"
#include "geometry/solids/Geometry.h"
#include "graphics/GRep.h"

namespace brelm {

// The slab deck data is not among these fields, as it is made for a particular view.
const PersistentClass<HostObj, Element> HostObj::kClass{
    "HostObj",
    Version{1},
    {
        field("m_typeId", &HostObj::m_typeId),
        field("m_structData", &HostObj::m_structData),
        field("m_analyticalModelEnabled", &HostObj::m_analyticalModelEnabled),
    }};

// A new object takes its phase and design option from the document's present settings and starts
// with an empty mark. The default constructor does none of this.
HostObj::HostObj(ADocument& doc, ElementId typeId) : Element(doc), m_typeId(typeId) {
    setCreatedPhaseId(getPhaseForNewElements(doc));
    setDesignOptionId(getActiveDesignOption(doc));
    addParam(ParamId::mark, {});
}

HostObj::HostObj() = default;
HostObj::~HostObj() = default;

bool HostObj::shouldShowCompoundHostStructure_(const DBView& view) const {
    // A 3D view shows only the outside of a host object; sections, elevations and plans show its layers.
    const CompoundStructure* layers = getCompoundStructure();
    return layers && layers->getNumLayers() > 0 && view.getViewType() != ViewType::ThreeD;
}

// Replaces any earlier data, so pointers to that are no longer valid. Without a view the member is
// emptied, and the reference returned then holds null.
Owner<SlabDeckRunTimeData>& HostObj::createSlabDeckRunTimeData_(const DBViewSection* view) const {
    m_slabDeckRunTimeData = view ? std::make_unique<SlabDeckRunTimeData>(*view) : nullptr;
    return m_slabDeckRunTimeData;
}

void HostObj::dropSlabDeckRunTimeData_() const {
    m_slabDeckRunTimeData.reset();
}

const HostObjType* HostObj::getType() const {
    return getDocument().get<HostObjType>(m_typeId);
}

const CompoundStructure* HostObj::getCompoundStructure() const {
    const HostObjType* type = getType();
    return type ? type->getCompoundStructure() : nullptr;
}

// An object whose type cannot be found accepts no other type.
bool HostObj::isValidTypeImpl(const Element& type) const {
    return getType() && getType()->isSimilarType(type);
}

// The new id has to be in place before makeConsistent, which then works with the new type. Its
// failure is passed on, but the id is not put back here.
Err HostObj::changeTypeIdImpl(ElementId typeId) {
    setField(*this, m_typeId, typeId, AtomKind::definition);
    return makeConsistent();
}

void HostObj::setAnalyticalModelEnabled(bool enabled) {
    setParameterField(*this, m_analyticalModelEnabled, enabled, ParamId::enableAnalyticalModel);
}

// The element is touched before the pointer is handed out, as changes made through it later are
// not seen here. Null when there is no user data.
HostObjStructUserData* HostObj::getHostObjStructUserDataForWrite() {
    preTouchElement();
    return m_structData.get();
}

// Takes ownership, and null removes the data. Binding comes after the move, so the data is already
// in its place when it learns of its host.
void HostObj::setHostObjStructUserData(Owner<HostObjStructUserData> data) {
    preTouchElement();
    m_structData = std::move(data);
    if (m_structData) {
        m_structData->bindTo(*this);
    }
    markAtomTouched(AtomKind::element);
}

// Gives the first solid alone, whereas getVolume adds up all of them: solids of 2 and 3 give a
// volume of 5. Without solids the results are null and 0.
const Geometry* HostObj::getGeometry() const {
    const GeomStepList* steps = getGeomSteps();
    return steps && !steps->getSolids().empty() ? steps->getSolids().front().geometry.get() : nullptr;
}

double HostObj::getVolume() const {
    double volume = 0;
    if (const GeomStepList* steps = getGeomSteps()) {
        for (const StepSolid& solid : steps->getSolids()) {
            volume += solid.geometry->volume();
        }
    }
    return volume;
}

AString HostObj::getName() const {
    return getType() ? getType()->getName() : AString();
}

ElementId HostObj::getAnalyticalModelId() const {
    return m_structData ? m_structData->getAnalyticalModelId() : kInvalidId;
}

// Restores the link from the user data to this object, the same one that setHostObjStructUserData
// makes.
void HostObj::bindParts() {
    Element::bindParts();
    if (m_structData) {
        m_structData->bindTo(*this);
    }
}

void HostObj::getAllAtoms(Arr<Atom>& atoms) const {
    Element::getAllAtoms(atoms);
    atoms.emplace_back(AtomKind::definition, getId());
    if (m_structData) {
        m_structData->getAllAtoms(atoms);
    }
}

bool HostObj::propagateStep(const Atom& atom, RegenStepRepository& repository) {
    // The result is kept in a variable and the base is called first in the next line, so Element
    // gets the atom even when the user data has already added a step.
    const bool added = m_structData && m_structData->propagateStep(atom, repository);
    return Element::propagateStep(atom, repository) || added;
}

void HostObj::getNonDetermPropChildren(IdSet& children) const {
    Element::getNonDetermPropChildren(children);
    if (m_structData) {
        m_structData->getNonDetermPropChildren(children);
    }
}

// Works in two ways: given a list, it only reports parents through the base; given null, it builds
// the graphics.
Err HostObj::finishOrGetParents(Arr<Atom>* parents) {
    if (parents) {
        return Element::finishOrGetParents(parents);
    }
    Owner<GRep> graphics = createBaseGRep();
    graphics->setGStyleId(getDocument().getCategoryTable().getGStyleId(getCategoryId()));
    if (const GeomStepList* steps = getGeomSteps()) {
        for (const StepSolid& solid : steps->getSolids()) {
            // The geometry step keeps its own solid, so the graphics get a copy.
            graphics->attachSubNode(solid.geometry->copy());
        }
    }
    // The box is set once the solids are attached and before the reference graphics are added.
    graphics->setBBox();
    addReferenceGraphics(*graphics);
    addGRep(std::move(graphics));
    return Err::Ok;
}

void HostObj::listParams(Arr<ElementId>& ids) const {
    ids.insert(ids.end(), {ParamId::volume, ParamId::structuralMaterial});
    if (isStructural()) {
        ids.push_back(ParamId::enableAnalyticalModel);
    }
    if (m_structData) {
        m_structData->listParams(ids);
    }
    Element::listParams(ids);
}

ParameterValue HostObj::getParameterValueImpl(ElementId paramId) const {
    // The user data is asked first and so can answer for any parameter, including those handled
    // below. NotMine passes the question on.
    if (ParameterValue value = m_structData ? m_structData->getParameterValue(paramId) : Err::NotMine;
        value.isHandled()) {
        return value;
    }
    if (paramId == ParamId::volume) {
        return getVolume();
    }
    if (paramId == ParamId::structuralMaterial) {
        return getType() ? getType()->getStructuralMaterialId() : kInvalidId;
    }
    if (paramId == ParamId::enableAnalyticalModel) {
        return m_analyticalModelEnabled;
    }
    return Element::getParameterValueImpl(paramId);
}

Err HostObj::setParameterValueImpl(ElementId paramId, const ParameterValue& value) {
    // Any result but NotMine is final, so a failure in the user data is reported and not tried
    // again further down.
    if (const Err result = m_structData ? m_structData->setParameterValue(paramId, value) : Err::NotMine;
        result != Err::NotMine) {
        return result;
    }
    if (paramId == ParamId::enableAnalyticalModel) {
        setAnalyticalModelEnabled(value.asBool());
        return Err::Ok;
    }
    return Element::setParameterValueImpl(paramId, value);
}

// Structural material and thickness belong to the type and cannot be changed on the object. For
// other parameters both the user data, if there is any, and Element must agree.
bool HostObj::isParameterModifiableImpl(ElementId paramId) const {
    const bool isOfType = paramId == ParamId::structuralMaterial || paramId == ParamId::thickness;
    return !isOfType && (!m_structData || m_structData->isParameterModifiable(paramId)) &&
           Element::isParameterModifiableImpl(paramId);
}

void HostObj::getParameterValueAtoms(ElementId paramId, Arr<Atom>& atoms) const {
    // Here the object's own parameters come before the user data, unlike in getParameterValueImpl.
    // Their values are tied to the solids of this object.
    if (paramId == ParamId::volume || paramId == ParamId::structuralMaterial || paramId == ParamId::thickness) {
        atoms.emplace_back(AtomKind::solids, getId());
    } else if (!m_structData || m_structData->getParameterValueAtoms(paramId, atoms) == Err::NotMine) {
        Element::getParameterValueAtoms(paramId, atoms);
    }
}

void HostObj::addDeletionParents(DeletionParents& parents) const {
    Element::addDeletionParents(parents);
    if (m_structData) {
        m_structData->addDeletionParentsToUserData(parents);
    }
}

void HostObj::updateForDeletion(UpdateForDeletionArgs& args) {
    // Whoever deletes the analytical model wants none.
    if (args.isDeleted(getAnalyticalModelId()) && !args.isForCopy()) {
        // In a deletion for a copy the setting stays as it is.
        setAnalyticalModelEnabled(false);
    }
    if (m_structData) {
        m_structData->updateForDeletionIfNeeded(args);
    }
    Element::updateForDeletion(args);
}

// The analytical model is copied along with its host. Without user data the id is invalid and
// nothing is added.
void HostObj::addCopyChildren(IdSet& children) const {
    Element::addCopyChildren(children);
    if (getAnalyticalModelId().isElement()) {
        children.insert(getAnalyticalModelId());
    }
}

Err HostObj::updateAfterPasteInto(const UpdateAfterPasteArgs& args) {
    // In another document the type may be a match of another size, and the levels may lie at other heights.
    const Err result = makeConsistent();
    // If the object cannot be made consistent, the base update is skipped and the failure is
    // returned.
    return failed(result) ? result : Element::updateAfterPasteInto(args);
}

}  // namespace brelm
