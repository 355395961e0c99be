/*
 * Ties a building element to its object in the steel fabrication model through a cell that holds
 * the object's GUID. The entry points check their pointers and hand over to workers whose names
 * end in an underscore, or to SteelElementsLinksTracker, which is asked both from element id to
 * GUID and back. Cell and tracker record the same pairing, so adding, renaming and removing must
 * change both. Parameter and transform calls open the object by its GUID for the length of the
 * call and forward to it. Changes are announced by marking atoms, for which the cell also supplies
 * regeneration steps.
 */
#include "steel/SteelElementCell.h"

#include "steel/SteelConnectionSubelementUtil.h"

#include "connections/StructuralConnectionHandler.h"
#include "connections/StructuralConnectionUtil.h"
#include "database/ADocument.h"
#include "database/RejectedViewRules.h"
#include "database/Setter.h"
#include "database/Transaction.h"
#include "database/categories/MaterialElem.h"
#include "database/deletion/DeletionArgs.h"
#include "database/failures/FailureMessage.h"
#include "database/failures/HostFailures.h"
#include "database/helpers/PasteHelper.h"
#include "database/helpers/SubelementHelper.h"
#include "database/ids/CategoryId.h"
#include "database/ids/ParamId.h"
#include "database/records/PreviewTempElementsTracking.h"
#include "database/records/Worksharing.h"
#include "database/regeneration/GeomStepList.h"
#include "essentials/joins/DocumentJoinHandler.h"
#include "essentials/steel/SteelSubelementFactory.h"
#include "essentials/steel/SubelementItems.h"
#include "essentials/views/DBView.h"
#include "families/instances/FamilyInstance.h"
#include "families/solids/CutStructureWithPlaneGStep.h"
#include "families/solids/InstanceVoidCut.h"
#include "families/types/Family.h"
#include "foundation/DebugModes.h"
#include "foundation/Diagnostics.h"
#include "foundation/Exceptions.h"
#include "steel/SteelElementCellSteps.h"
#include "steel/SteelElementsLinksTracker.h"
#include "steel/SteelModelAccess.h"
#include "steel/SteelProxyElement.h"

namespace trabeon {

const PersistentClass<SteelElementRegenChangeType> SteelElementRegenChangeType::kClass{"SteelElementRegenChangeType",
                                                                                       Version{1}};

// The GUID is not among these fields: the methods below reach it through getExtId and setExtId.
const PersistentClass<SteelElementCell, SteelElementCellBase> SteelElementCell::kClass{
    "SteelElementCell",
    Version{1},
    {
        field("m_materialChange", &SteelElementCell::m_materialChange),
        field("m_bHasGraphics", &SteelElementCell::m_bHasGraphics),
        field("m_bIsDetachedFromFamily", &SteelElementCell::m_bIsDetachedFromFamily),
    }};

namespace {

// While this is on, getIsDetachedFromFamily answers false whatever the stored flag says. The flag
// itself is kept, so switching the mode off brings the stored answer back.
DebugModes::DebugMode ExtEntRespectFamilyInSubpart{
    "ExtEntRespectFamilyInSubpart", DebugModeCategory::General,
    "Treat beams created by connections the same as input beams (they should have proper families)."};

/// Listed so that the user can switch it; the module itself does not read it.
DebugModes::DebugMode EnableSteelAssemblies{"EnableSteelAssemblies", DebugModeCategory::Graphics,
                                            "Enable the steel assemblies functionality."};

/// The parameters that the model computes for the members that it draws, and that no one may set.
bool isNeverModifiable(ElementId paramId) {
    // Built once, on the first call. isParameterModifiable looks here before it asks the object,
    // so the model cannot open one of these for editing.
    static const IdSet kFixed{ParamId::topCutStyle,      ParamId::baseCutStyle,   ParamId::topCutExtension,
                              ParamId::baseCutExtension, ParamId::startExtension, ParamId::endExtension,
                              ParamId::startJoinCutback, ParamId::endJoinCutback, ParamId::yzJustification};
    return kFixed.contains(paramId);
}

// Null when the value holds no element id, so the caller must test the result before using it.
const MaterialElem* materialNamedBy(const ADocument& doc, const ParameterValue& value) {
    return value.isElementId() ? doc.get<MaterialElem>(value.asElementId()) : nullptr;
}

bool isPlanView(const DBView& view) {
    return isPlanViewType(view.getViewType());
}

/// Cuts with planes, voids and openings, which the model does not take over.
bool hasModifiers(const FamilyInstance& instance) {
    // Cuts recorded on the instance itself settle the matter before the children are walked.
    if (!CutStructureWithPlaneGStep::getAllCutStructureWithPlaneGSteps(instance).empty() ||
        !InstanceVoidCutUtils::getCuttingVoidInstances(instance).empty()) {
        return true;
    }
    const ADocument& doc = instance.getDocument();
    // Openings are told by their category. Another family instance counts only if its family has
    // the cuts-with-voids parameter set to 1.
    for (const ElementId childId : doc.viewChildren(instance.getId())) {
        const Element* child = doc.getElement(childId);
        if (!child) {
            continue;
        }
        const ElementId categoryId = child->getCategoryId();
        if (categoryId == CategoryId::columnOpenings || categoryId == CategoryId::framingOpenings) {
            return true;
        }
        // The cutter is tested through its family, so a child that is no family instance ends here
        // without counting.
        if (const auto* cutter = dynamic_cast<const FamilyInstance*>(child);
            cutter && cutter->getFamily().getIntParam(ParamId::familyCutsWithVoids) == 1) {
            return true;
        }
    }
    return false;
}

}  // namespace

// Null marks a value that is no change type. setChanged uses that as its range check, so a new
// enumerator needs a name here or setChanged will refuse it.
const char* SteelElementRegenChangeType::getNameAsConstChar(int value) {
    switch (value) {
        case Touch: return "Touch";
        case Graphics: return "Graphics";
        case Hard: return "Hard";
        default: return nullptr;
    }
}

// Public operations

bool SteelElementCell::addToElement(Element* pElement, const GUIDvalue& guid, bool hasGraphics) {
    // An unsuitable element raises an exception, while false means that the element has no
    // document. A proxy outside a document shows the difference: it passes canHaveCell_ by its
    // type, and then addToElement_ returns false.
    requireNonNull(pElement, "pElement");
    return publicEntry([&] {
        if (!canHaveCell_(pElement)) {
            throw ArgumentException("pElement", "");
        }
        return addToElement_(pElement, guid, hasGraphics);
    });
}

// False when there was nothing to remove, either because the element has no document or because it
// carries no such cell.
bool SteelElementCell::removeFromElement(Element* pElement) {
    requireNonNull(pElement, "pElement");
    return publicEntry([&] { return removeFromElement_(pElement); });
}

bool SteelElementCell::canHaveCell(const Element* element) {
    requireNonNull(element, "element");
    return publicEntry([&] { return canHaveCell_(element); });
}

SteelElementCell* SteelElementCell::getSteelElementProperties(Element* pElement) {
    requireNonNull(pElement, "pElement");
    return publicEntry([&] { return getSteelElementProperties(*pElement); });
}

const SteelElementCell* SteelElementCell::getSteelElementProperties(const Element* pElement) {
    return getSteelElementProperties(requireNonNull(pElement, "pElement"));
}

// The const overload does the lookup. Casting const away is sound because the caller handed in an
// element that it may change.
SteelElementCell* SteelElementCell::getSteelElementProperties(Element& element) {
    return const_cast<SteelElementCell*>(getSteelElementProperties(std::as_const(element)));
}

// The cast gives null both for an element without a cell and for one whose cell is of another type
// derived from the base, so callers test for null.
const SteelElementCell* SteelElementCell::getSteelElementProperties(const Element& element) {
    return dynamic_cast<const SteelElementCell*>(SteelElementCellBase::find(element));
}

GUIDvalue SteelElementCell::getExternalId(ADocument* aDoc, ElementId id) {
    requireNonNull(aDoc, "aDoc");
    return publicEntry([&] { return SteelElementsLinksTracker::getExternalId(aDoc, id); });
}

ElementId SteelElementCell::getBrelmId(ADocument* aDoc, const GUIDvalue& guid) {
    requireNonNull(aDoc, "aDoc");
    return publicEntry([&] { return SteelElementsLinksTracker::getBrelmId(aDoc, guid); });
}

Arr<GUIDvalue> SteelElementCell::getAllExternalIds(ADocument* aDoc) {
    requireNonNull(aDoc, "aDoc");
    return publicEntry([&] { return SteelElementsLinksTracker::getAllExternalIds(aDoc); });
}

void SteelElementCell::removeLink(ADocument* aDoc, const GUIDvalue& guid) {
    requireNonNull(aDoc, "aDoc");
    publicEntry([&] { SteelElementsLinksTracker::removeLink(aDoc, guid); });
}

void SteelElementCell::removeLink(ADocument* aDoc, ElementId id) {
    requireNonNull(aDoc, "aDoc");
    publicEntry([&] { SteelElementsLinksTracker::removeLink(aDoc, id); });
}

void SteelElementCell::registerMaterial(ADocument* aDoc, ElementId materialId, const AString& key) {
    requireNonNull(aDoc, "aDoc");
    publicEntry([&] { SteelElementsLinksTracker::registerMaterial(aDoc, materialId, key); });
}

AString SteelElementCell::getExternalMaterial(ADocument* aDoc, ElementId materialId) {
    requireNonNull(aDoc, "aDoc");
    return publicEntry([&] { return SteelElementsLinksTracker::getExternalMaterial(aDoc, materialId); });
}

ElementId SteelElementCell::getBrelmMaterialId(ADocument* aDoc, const AString& key) {
    requireNonNull(aDoc, "aDoc");
    return publicEntry([&] { return SteelElementsLinksTracker::getBrelmMaterialId(aDoc, key); });
}

Arr<ElementId> SteelElementCell::getAllBrelmMaterialsIds(ADocument* aDoc) {
    requireNonNull(aDoc, "aDoc");
    return publicEntry([&] { return SteelElementsLinksTracker::getAllBrelmMaterialsIds(aDoc); });
}

// The list is handed on as const, so the caller's array comes back unchanged although it is taken
// by plain reference.
Arr<ElementId> SteelElementCell::addFabricationInformationForBrelmElements(ADocument* aDoc, Arr<ElementId>& ids) {
    requireNonNull(aDoc, "aDoc");
    return publicEntry([&] { return addFabricationInformationForBrelmElements_(aDoc, ids); });
}

Owner<Pick> SteelElementCell::getReference(ADocument* aDoc, const GUIDvalue& guid) {
    requireNonNull(aDoc, "aDoc");
    return publicEntry([&] { return getReference_(aDoc, guid); });
}

GUIDvalue SteelElementCell::getFabricationUniqueID(ADocument* aDoc, const Pick* reference) {
    requireNonNull(aDoc, "aDoc");
    requireNonNull(reference, "reference");
    return publicEntry([&] { return getFabricationUniqueID_(aDoc, reference); });
}

ElementId SteelElementCell::getBrelmBuiltInCategory(ADocument* aDoc, const ElementId& id, const int& key) {
    requireNonNull(aDoc, "aDoc");
    return publicEntry([&] { return getBrelmBuiltInCategory_(aDoc, id, key); });
}

void SteelElementCell::checkElementForWarnings(Element* pElement) {
    checkElementForWarnings_(&requireNonNull(pElement, "pElement"));
}

void SteelElementCell::setupGeomSteps(Element* pElement) {
    setupGeomSteps_(&requireNonNull(pElement, "pElement"));
}

// getParameterValue asks the object for these two even when the object does not report them as
// valid parameters.
bool SteelElementCell::isBeamColumnOverriddenParameter(ElementId paramId) {
    return paramId == ParamId::cutLength || paramId == ParamId::volume;
}

bool SteelElementCell::postWarning(ADocument* aDoc, ElementId id, const FailureDefinitionId& warning) {
    requireNonNull(aDoc, "aDoc");
    return publicEntry([&] { return SteelElementsLinksTracker::postWarning(aDoc, id, warning); });
}

bool SteelElementCell::removeWarning(ADocument* aDoc, ElementId id, const FailureDefinitionId& warning) {
    requireNonNull(aDoc, "aDoc");
    return publicEntry([&] { return SteelElementsLinksTracker::removeWarning(aDoc, id, warning); });
}

bool SteelElementCell::clearWarnings(ADocument* aDoc, ElementId id) {
    requireNonNull(aDoc, "aDoc");
    return publicEntry([&] { return SteelElementsLinksTracker::clearWarnings(aDoc, id, false); });
}

IdSet SteelElementCell::flushWarnings(ADocument* aDoc, bool force) {
    requireNonNull(aDoc, "aDoc");
    return publicEntry([&] { return SteelElementsLinksTracker::flushWarnings(aDoc, force); });
}

bool SteelElementCell::flushWarnings(ADocument* aDoc, ElementId id, bool force) {
    requireNonNull(aDoc, "aDoc");
    return publicEntry([&] { return SteelElementsLinksTracker::flushWarnings(aDoc, id, force); });
}

int SteelElementCell::countOfAsyncWarnings(ADocument* aDoc, ElementId id) {
    requireNonNull(aDoc, "aDoc");
    return publicEntry([&] { return SteelElementsLinksTracker::countOfAsyncWarnings(aDoc, id); });
}

// The caller's list is emptied first, so what it holds afterwards comes from this lookup alone,
// also when there are no warnings.
void SteelElementCell::getCurrWarnings(ADocument* aDoc, ElementId id, Arr<FailureDefinitionId>* warnings) {
    requireNonNull(aDoc, "aDoc");
    requireNonNull(warnings, "warnings").clear();
    publicEntry([&] { SteelElementsLinksTracker::getCurrWarnings(aDoc, id, warnings); });
}

Arr<ElementId> SteelElementCell::getElemsWithWarnings(ADocument* aDoc) {
    requireNonNull(aDoc, "aDoc");
    return publicEntry([&] { return SteelElementsLinksTracker::getElemsWithWarnings(aDoc); });
}

GUIDvalue SteelElementCell::getUniqueID() const {
    return publicEntry([&] { return getExtId(); });
}

void SteelElementCell::setUniqueID(const GUIDvalue& guid) {
    publicEntry([&] { setUniqueID_(guid); });
}

bool SteelElementCell::hasGraphics() const {
    return publicEntry([&] { return getHasGraphics(); });
}

// The debug mode overrides the stored flag for reading only; setIsDetachedFromFamily still writes
// it.
bool SteelElementCell::getIsDetachedFromFamily() const {
    return publicEntry([&] { return !ExtEntRespectFamilyInSubpart && m_bIsDetachedFromFamily; });
}

void SteelElementCell::setIsDetachedFromFamily(bool detached) {
    publicEntry([&] { setField(*this, m_bIsDetachedFromFamily, detached); });
}

// Values without a name are refused here, before setChanged_ sees them. There they would only
// reach the debug warning of the default branch.
void SteelElementCell::setChanged(SteelElementRegenChangeType::Enum changeType) {
    requireNamedValue(SteelElementRegenChangeType::getNameAsConstChar(changeType) != nullptr, "changeType",
                      "SteelElementRegenChangeType");
    publicEntry([&] { setChanged_(changeType); });
}

void SteelElementCell::setMaterialChange(int materialChange) {
    setField(*this, m_materialChange, materialChange);
}

bool SteelElementCell::isDelayedChangeExecutionAllowed(ADocument* aDoc) const {
    return isDelayedChangeExecutionAllowed_(requireNonNull(aDoc, "aDoc"));
}

bool SteelElementCell::isParameterValid(ElementId paramId) const {
    return isParameterValid_(paramId);
}

void SteelElementCell::updateExternalUniqueIdsAfterPaste(const Map<GUIDvalue, GUIDvalue>& newGuids) {
    publicEntry([&] { updateExternalUniqueIdsAfterPaste_(newGuids); });
}

// Adding and removing the cell

bool SteelElementCell::addToElement_(Element* element, const GUIDvalue& guid, bool hasGraphics) {
    // The link is kept per document, so without one nothing is changed and false is returned.
    if (!element->hasDocument()) {
        return false;
    }
    ADocument& doc = element->getDocument();
    // An element that already has a cell keeps it, and just the GUID and the link are exchanged.
    // The hasGraphics argument is not looked at, so the stored flag stays as it was, and neither
    // the warnings nor the geometry steps are gone through again.
    if (SteelElementCell* existing = getSteelElementProperties(*element)) {
        dbgWarn("We should not replace cells on Brelm elements");
        // The element's former object no longer names it.
        SteelElementsLinksTracker::removeLink(&doc, element->getId());
        existing->setExtId(guid);
        element->markAtomTouched(AtomKind::steelHardChange);
        SteelElementsLinksTracker::registerLink(&doc, element->getId(), guid);
        return true;
    }
    // The element takes ownership of the cell. The reference serves to give it its GUID before the
    // later steps run.
    SteelElementCell& cell = element->addCell(std::make_unique<SteelElementCell>());
    cell.setExtId(guid);
    if (element->getCurveDriver()) {
        detachAll(*element, true);
    }
    if (hasGraphics) {
        // Temporary elements of a running preview get no warnings. Their geometry steps are still
        // set up below, since the preview shows them too.
        if (!PreviewTempElementsTracking::isPreviewInProgress(doc)) {
            checkElementForWarnings_(element);
        }
        setupGeomSteps_(element);
    }
    // Looked up again in the way that later callers will find it, so a cell that cannot be found
    // shows up here and not at its first use.
    SteelElementCell* added = getSteelElementProperties(*element);
    requireInvariant(added != nullptr);
    added->setHasGraphics(hasGraphics);
    element->markAtomTouched(AtomKind::steelHardChange);
    // Registered last, under the same GUID that the cell now holds. Later lookups by GUID or by
    // element id depend on this entry, not on the cell.
    SteelElementsLinksTracker::registerLink(&doc, element->getId(), guid);
    return true;
}

// Undoes addToElement_ as far as the cell and the link go. Geometry steps that setupGeomSteps_
// took out are not put back here.
bool SteelElementCell::removeFromElement_(Element* element) {
    const SteelElementCell* cell = element->hasDocument() ? getSteelElementProperties(*element) : nullptr;
    if (!cell) {
        return false;
    }
    element->preTouchElement();
    // From here on the cell pointer must not be used, because the cell no longer belongs to the
    // element.
    element->removeCell(*cell);
    // A connection gets an atom of its own in addition to the general one marked below for every
    // element.
    if (dynamic_cast<const StructuralConnectionHandler*>(element)) {
        element->markAtomTouched(AtomKind::connectionChanged);
    }
    element->markAtomTouched(AtomKind::element);
    // Removed by element id, because the GUID was held in the cell that has just gone.
    SteelElementsLinksTracker::removeLink(&element->getDocument(), element->getId());
    return true;
}

// There are two ways to qualify. An element in a document may be one that connections accept as a
// member, judged within its design option. Connections and proxies qualify by their type alone,
// with or without a document.
bool SteelElementCell::canHaveCell_(const Element* element) {
    if (element->hasDocument() && StructuralConnectionUtil::isElementApplicableForConnection(
                                      element->getDocument(), element->getDesignOptionId(), *element)) {
        return true;
    }
    return dynamic_cast<const StructuralConnectionHandler*>(element) != nullptr ||
           dynamic_cast<const SteelProxyElement*>(element) != nullptr;
}

// Takes out the five kinds of steps that shape the element's own solid, and leaves steps of other
// kinds in the list. addToElement_ calls this only when the model supplies the graphics.
void SteelElementCell::setupGeomSteps_(Element* element) {
    // Write access is asked for only after it is known that there is a list.
    if (!element->getGeomSteps()) {
        return;
    }
    GeomStepList& steps = element->getGeomStepsForWrite();
    for (const GStepType type :
         {GStepType::form, GStepType::adjustment, GStepType::planeCut, GStepType::solidCut, GStepType::finishing}) {
        steps.removeGSteps(type);
    }
}

// Posts what the user should know when the model takes over the drawing of an element. The active
// view decides, so without one nothing is posted. Connections and unplaced elements are passed
// over.
void SteelElementCell::checkElementForWarnings_(Element* element) {
    if (!element) {
        dbgWarn("Null pointer argument");
        return;
    }
    if (!element->hasDocument()) {
        return;
    }
    ADocument& doc = element->getDocument();
    const auto* view = doc.get<DBView>(doc.getActiveViewId());
    if (!view || element->isUnplaced() || dynamic_cast<const StructuralConnectionHandler*>(element)) {
        return;
    }
    // A family instance is checked for cuts alone and leaves here, so the tests on detail level
    // and visibility below do not apply to it.
    if (const auto* instance = dynamic_cast<const FamilyInstance*>(element)) {
        if (hasModifiers(*instance)) {
            doc.postFailure(
                FailureMessage(SteelElementsFailures::SteelElementModifiersWillBeIgnoredWarn, element->getId()));
        }
        return;
    }
    // A stand-in is no part of what the user sees.
    if (element->isDummy() || !element->getRejectedViewRules().isAnyViewTypeAllowed()) {
        return;
    }
    // There is no return after this warning: an element that is also hidden in the view gets the
    // second one as well.
    if (const DetailLevel level = view->getViewDetailLevel();
        level == DetailLevel::Coarse || level == DetailLevel::Medium) {
        doc.postFailure(
            FailureMessage(SteelElementsFailures::SteelElementInvisibleInCurrentLevelOfDetailWarn, element->getId()));
    }
    const ElementId categoryId = element->getCategoryId();
    const bool connectionsHidden = view->isCategoryHidden(CategoryId::structuralConnections);
    // The category of structural connections counts for other elements too. If walls are shown but
    // structural connections are hidden, a wall with a cell still gets the warning. For a
    // connection category the first test already gives the answer.
    if (view->isCategoryHidden(categoryId) || (categoryId != CategoryId::structuralConnections && connectionsHidden)) {
        const FailureDefinition& definition =
            isPlanView(*view) ? EditingFailures::AllInvisibleInPlanViewWarn : EditingFailures::AllInvisibleInViewWarn;
        doc.postFailure(FailureMessage(definition, element->getId()).setMessageString(view->getTitle()));
    }
}

// Links

void SteelElementCell::setUniqueID_(const GUIDvalue& guid) {
    setExtId(guid);
    if (Element* element = getElement(); element && element->hasDocument()) {
        ADocument& doc = element->getDocument();
        // The old link goes before the new one is registered, so that the former GUID no longer
        // leads to this element.
        SteelElementsLinksTracker::removeLink(&doc, element->getId());
        SteelElementsLinksTracker::registerLink(&doc, element->getId(), guid);
    }
}

// Without a callback there is no model to ask, and the result is an empty list, not an error.
Arr<ElementId> SteelElementCell::addFabricationInformationForBrelmElements_(ADocument* doc, const Arr<ElementId>& ids) {
    ISteelModelCallback* callback = steelModelCallback();
    return callback ? callback->addFabricationData(*doc, ids, false) : Arr<ElementId>{};
}

// A GUID may stand for a whole element, which the tracker knows, or for a part of one, which only
// the model can place. The tracker is asked first, and null is the answer whenever neither leads
// to a valid element.
Owner<Pick> SteelElementCell::getReference_(ADocument* doc, const GUIDvalue& guid) {
    if (guid == GUIDvalue::invalidGUIDvalue()) {
        return nullptr;
    }
    if (const ElementId linked = SteelElementsLinksTracker::getBrelmId(doc, guid); linked.isValid()) {
        // A link to an element that is no longer valid ends the search with null. The model is not
        // asked in that case.
        return doc->isElementValid(linked) ? std::make_unique<Pick>(linked) : nullptr;
    }
    ISteelModelCallback* callback = steelModelCallback();
    ElementId elementId;
    // -1 is no sub-element key. Starting from it means that a callback which reports success
    // without filling in the key still ends in null below.
    int key = -1;
    if (!callback || !callback->getSubelementInfo(*doc, guid, elementId, key) || !elementId.isValid() || key == -1 ||
        !doc->isElementValid(elementId)) {
        return nullptr;
    }
    // The helper turns the key into a pick of that one part, not of the whole element.
    const Owner<SubelementHelper> helper = SubelementHelper::createHelper(doc->require(elementId));
    return helper ? helper->getSubelementPick(key) : nullptr;
}

GUIDvalue SteelElementCell::getFabricationUniqueID_(ADocument* doc, const Pick* reference) {
    // An empty pick has no element id to give, so it is looked up under the invalid id.
    const ElementId elementId = reference->size() > 0 ? reference->getElementId() : kInvalidId;
    GUIDvalue guid = SteelElementsLinksTracker::getExternalId(doc, elementId);
    Element* element = doc->getElement(elementId);
    SteelSubelementFactory* factory = SteelSubelementFactory::getFactory();
    const SteelElementCell* cell = element ? getSteelElementProperties(element) : nullptr;
    // The element's own GUID, found above, is the fallback. It is replaced only when the pick
    // leads to a sub-element item, so picking the whole element, or a part without an item, still
    // yields the GUID of the element.
    if (factory && cell) {
        const int key = factory->getSubelementKey(cell, reference);
        if (const SubelementItem* item = factory->getSubelementItem(cell, key)) {
            guid = item->getUniqueId();
        }
    }
    return guid;
}

// Key -1 means the element itself. For example, key -1 returns the element's category, while key 2
// asks the helper for the category of that part. An unknown element, or one without a helper,
// gives the invalid id.
ElementId SteelElementCell::getBrelmBuiltInCategory_(ADocument* doc, ElementId id, int key) {
    const Element* element = doc->getElement(id);
    if (!element) {
        return kInvalidId;
    }
    if (key == -1) {
        return element->getCategoryId();
    }
    const Owner<SubelementHelper> helper = SubelementHelper::createHelper(*element);
    return helper ? helper->getCategoryId(key) : kInvalidId;
}

// Changes

void SteelElementCell::setChanged_(int changeType) {
    // Touch works on the element directly, whereas the other two mark an atom and leave the work
    // to regeneration.
    switch (changeType) {
        case SteelElementRegenChangeType::Touch: {
            Element* element = getElement();
            if (element && element->hasDocument()) {
                // The guard acts for as long as it lives, so it has to be declared before the
                // touch and stay in the same block.
                const ExcludePretouchesFromUndoNecessityCheck notWorthAnUndoStep(element->getDocument());
                element->preTouchElement();
            }
            break;
        }
        case SteelElementRegenChangeType::Graphics: markAtomTouched(AtomKind::steelGraphics); break;
        case SteelElementRegenChangeType::Hard: markAtomTouched(AtomKind::steelHardChange); break;
        default: dbgWarn("Unhandled change type");
    }
}

bool SteelElementCell::isDelayedChangeExecutionAllowed_(ADocument& doc) const {
    // Outside a workshared document, or when no delayed propagation is running, nothing can stand
    // in the way and the children are not looked at.
    if (!doc.isWorksharingEnabled() || !doc.isInDelayedPropagation()) {
        return true;
    }
    // One child checked out by another user is enough to refuse.
    for (const ElementId childId : doc.viewChildren(getElementId())) {
        if (WorksharingUtils::getCheckoutStatus(doc, childId) == CheckoutStatus::ownedByOtherUser) {
            return false;
        }
    }
    return true;
}

// Only a connection uses the map, to bring the ids of its input points in line with the pasted
// objects. For other elements the call changes nothing.
void SteelElementCell::updateExternalUniqueIdsAfterPaste_(const Map<GUIDvalue, GUIDvalue>& newGuids) {
    Element* element = getElement();
    if (!element) {
        dbgWarn("Cannot open the parent element of the cell !");
        return;
    }
    if (auto* connection = dynamic_cast<StructuralConnectionHandler*>(element)) {
        connection->updateInputPointsIdsAfterPaste(newGuids);
    }
}

// Reports an odd state as a debug warning and still returns Ok, so the paste goes on in every
// case.
Err SteelElementCell::updateAfterPasteInto(const UpdateAfterPasteArgs& /*args*/) {
    if (!getElement()) {
        dbgWarn("Cannot open the parent element of the cell !");
    } else if (!getElementId().isValid()) {
        dbgWarn("Cannot find a valid (copy id / paste id) pair !");
    }
    return Err::Ok;
}

void SteelElementCell::setHasGraphics_(bool hasGraphics) {
    setField(*this, m_bHasGraphics, hasGraphics);
}

void SteelElementCell::transformBy_(const Trf& trf) {
    Element* element = getElement();
    if (!element || !element->hasDocument()) {
        return;
    }
    // The object is moved only if the GUID is valid and the model can open it.
    if (const GUIDvalue guid = getExtId(); guid.isValid()) {
        if (Owner<ISteelElement> object = steelObject(element->getDocument(), guid)) {
            // A proxy takes its box from the object, so the element counts as changed.
            setChanged_(SteelElementRegenChangeType::Touch);
            object->transformBy(trf);
        }
    }
    // Marked even when no object was moved, so the hard change is announced after every transform
    // of an element in a document.
    markAtomTouched(AtomKind::steelHardChange);
}

// What the model draws. The steel sub-element factory keeps it for each element.

const GNode* SteelElementCell::getViewIndependentGraphics_() const {
    return getElement() ? SteelConnectionSubelementUtil::getSteelElementGraphics(getElement()) : nullptr;
}

Outline SteelElementCell::getBoundingBox_() const {
    return SteelConnectionSubelementUtil::getSteelElementOutline(getElement());
}

// The graphics count as temporary while the factory is still calculating this cell.
bool SteelElementCell::getHasTemporaryGraphics_() const {
    SteelSubelementFactory* factory = SteelSubelementFactory::getFactory();
    return factory && factory->isCalculating(this);
}

void SteelElementCell::getStructuralMaterials_(IdSet& materialIds) const {
    SteelSubelementFactory* factory = SteelSubelementFactory::getFactory();
    const Element* element = getElement();
    // The set is left as it came when there is nothing to ask, so the caller cannot tell this from
    // an element without materials.
    if (!factory || !element || !element->hasDocument()) {
        return;
    }
    // The materials are known once the graphics are styled, so they are asked for first.
    if (auto* items =
            dynamic_cast<SteelConnectionSubelementUtil::SteelSubelementItems*>(factory->getSubelementItems(this))) {
        items->getGraphics(false);
        items->collectMaterials(materialIds);
    }
}

MatchingGeometry SteelElementCell::getGeometryForMatching_(int key) const {
    return getElement() ? SteelConnectionSubelementUtil::getGeometryForMatching(getElement(), key) : MatchingGeometry{};
}

// Asks the model whether a calculation is due, unlike getHasTemporaryGraphics_, which asks the
// factory whether one is running.
bool SteelElementCell::isElementCalculating_() const {
    ISteelModelCallback* callback = steelModelCallback();
    const Element* element = getElement();
    if (!callback) {
        dbgWarn("Invalid steel model callback!");
        return false;
    }
    return element && element->hasDocument() &&
           callback->isElementAboutToBeCalculated(element->getDocument(), element->getId());
}

void SteelElementCell::addDeletionParents(DeletionParents& parents) const {
    SteelSubelementFactory* factory = SteelSubelementFactory::getFactory();
    // Only a copy needs the materials as parents; for an ordinary deletion the cell adds none.
    if (!parents.forCopy || !factory) {
        return;
    }
    const SubelementItems* items = factory->getSubelementItems(this);
    // Without items the loop runs over an empty list, so the body never uses a null pointer.
    for (const int key : items ? items->getKeys() : Arr<int>{}) {
        const ParameterValue material = items->getItem(key)->getParameterValue(ParamId::structuralMaterial);
        // Ids below zero are left out: a value of -1 is skipped, while 250 is added. A parameter
        // that returned an error or holds something other than an id is skipped as well.
        if (material.getErr() == Err::Ok && material.isElementId() && material.asElementId().value() >= 0) {
            parents.essential.insert(material.asElementId());
        }
    }
}

// Parameters that the object owns

bool SteelElementCell::isParameterValid_(ElementId paramId) const {
    const Element* element = getElement();
    if (!element || !element->hasDocument() || !getExtId().isValid()) {
        return false;
    }
    const Owner<ISteelElement> object = steelObject(element->getDocument(), getExtId());
    return object && object->isParameterValid(paramId);
}

void SteelElementCell::listParams(Arr<ElementId>& ids) const {
    const Element* element = getElement();
    if (element && element->hasDocument() && getExtId().isValid()) {
        if (const Owner<ISteelElement> object = steelObject(element->getDocument(), getExtId())) {
            // Appended behind what the caller's list already holds; duplicates are not filtered
            // out.
            const Arr<ElementId> listed = object->listParams();
            ids.insert(ids.end(), listed.begin(), listed.end());
        }
    }
}

// Works like listParams, under the same conditions, but with the object's full list.
void SteelElementCell::listAllParams(Arr<ElementId>& ids) const {
    const Element* element = getElement();
    if (element && element->hasDocument() && getExtId().isValid()) {
        if (const Owner<ISteelElement> object = steelObject(element->getDocument(), getExtId())) {
            const Arr<ElementId> listed = object->listAllParams();
            ids.insert(ids.end(), listed.begin(), listed.end());
        }
    }
}

// NotMine means that the cell has no say and the value must come from elsewhere. Failed means that
// the object is responsible but has no value to give.
ParameterValue SteelElementCell::getParameterValue(ElementId paramId) const {
    const Element* element = getElement();
    // The model keeps the material of a proxy's object; a member's is the element's own.
    const bool isProxy = dynamic_cast<const SteelProxyElement*>(element) != nullptr;
    if (!element || !element->hasDocument() || (paramId == ParamId::structuralMaterial && !isProxy)) {
        return Err::NotMine;
    }
    // Volume shows the way through: if the object does not report it as valid, the second test
    // still lets it pass, and the object is asked. Should it have no value, the result is Failed
    // and not NotMine.
    if (!isParameterValid_(paramId) && !isBeamColumnOverriddenParameter(paramId)) {
        return Err::NotMine;
    }
    if (!getExtId().isValid()) {
        return Err::NotMine;
    }
    const Owner<ISteelElement> object = steelObject(element->getDocument(), getExtId());
    if (!object) {
        return Err::NotMine;
    }
    // The model answers for what it owns, with an error where it has no value.
    return object->getParameterValue(paramId).value_or(ParameterValue(Err::Failed));
}

// Makes sure that the material has a key in the tracker, using its unique id.
void SteelElementCell::verifyMaterialKey(ElementId materialId) const {
    const Element* element = getElement();
    if (!element || !element->hasDocument()) {
        return;
    }
    ADocument& doc = element->getDocument();
    const MaterialElem* material = doc.get<MaterialElem>(materialId);
    if (!material) {
        return;
    }
    const AString uniqueId = material->getUniqueId();
    const AString key = SteelElementsLinksTracker::getExternalMaterial(&doc, materialId);
    // Only an empty key is filled in. A different one already stored is reported and kept, since
    // replacing it would cut off whatever was registered under it.
    if (key.empty()) {
        SteelElementsLinksTracker::registerMaterial(&doc, materialId, uniqueId);
    } else if (key != uniqueId) {
        dbgWarn("Incorrect material name stored for KX elements");
    }
}

Err SteelElementCell::setParameterValue(ElementId paramId, const ParameterValue& value) {
    Element* element = getElement();
    if (!element || !element->hasDocument()) {
        return Err::NotMine;
    }
    ADocument& doc = element->getDocument();
    // Follows the same rule as getParameterValue: only a proxy's material belongs to the object,
    // so a member's is refused here.
    if (paramId == ParamId::structuralMaterial) {
        const bool isProxy = dynamic_cast<const SteelProxyElement*>(element) != nullptr;
        if (!isProxy) {
            return Err::NotMine;
        }
        // The key is checked before the object receives the value. A value that names no material
        // skips this step and is still passed on.
        if (const MaterialElem* material = materialNamedBy(doc, value)) {
            verifyMaterialKey(material->getId());
        }
    }
    // Unlike in getParameterValue, cut length and volume get no exception here: unless the object
    // reports them as valid, setting them returns NotMine.
    if (isParameterValid_(paramId) && getExtId().isValid()) {
        if (Owner<ISteelElement> object = steelObject(doc, getExtId())) {
            // Declared before the touch and alive until the return, so it covers the touch and the
            // change to the object.
            const ExcludePretouchesFromUndoNecessityCheck modelChangeOnly(doc);
            element->preTouchElement();
            const bool accepted = object->setParameterValue(paramId, value);
            // Marked whether or not the object accepted the value; only the return code tells the
            // two apart.
            markAtomTouched(AtomKind::steelHardChange);
            return accepted ? Err::Ok : Err::Failed;
        }
    }
    return Err::NotMine;
}

// True here means that the cell raises no objection, not that the model has agreed. The tests run
// from the general to the particular, and the object itself is asked last.
bool SteelElementCell::isParameterModifiable(ElementId paramId) const {
    const Element* element = getElement();
    // Without graphics from the model, or without an object to ask, the cell does not restrict the
    // parameter.
    if (!getHasGraphics() || !getExtId().isValid() || !element || !element->hasDocument()) {
        return true;
    }
    if (isNeverModifiable(paramId)) {
        return false;
    }
    // A parameter that the object does not own is none of the cell's business. This also covers a
    // GUID whose object cannot be opened.
    if (!isParameterValid_(paramId)) {
        return true;
    }
    ADocument& doc = element->getDocument();
    // Parameters owned by the object are locked while a sketch is being edited.
    if (doc.inSketchMode()) {
        return false;
    }
    const Owner<ISteelElement> object = steelObject(doc, getExtId());
    return object && object->isParameterModifiable(paramId);
}

// Regeneration

void SteelElementCell::getAllAtoms(Arr<Atom>& atoms) const {
    // The atoms are bound to the element's id. The graphics and hard change kinds are those that
    // setChanged_ marks, so they have to stay in this list.
    for (const AtomKind kind : {AtomKind::steelBeamState, AtomKind::steelTransform, AtomKind::steelGraphics,
                                AtomKind::steelHardChange, AtomKind::steelGraphicsStyle, AtomKind::steelMarks}) {
        atoms.emplace_back(kind, getElementId());
    }
}

// Builds new steps on each call and gives them to the caller's list. They receive the element's id
// and not a pointer to the cell, so they do not depend on this cell staying alive.
void SteelElementCell::getDetermRegenSteps(OwnerArr<RegenStep>& steps) const {
    const ElementId id = getElementId();
    steps.push_back(std::make_unique<SteelElementCellBeamStateStep>(id));
    steps.push_back(std::make_unique<SteelElementCellHardChangeStep>(id));
    steps.push_back(std::make_unique<SteelElementCellGraphicsStep>(id));
    steps.push_back(std::make_unique<SteelElementCellUpdateGraphicsStyle>(id));
}

}  // namespace trabeon
