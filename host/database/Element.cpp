/*
 * Implements what elements have in common: identity, change of type, place in the project, cells,
 * stored graphics, deletion and copying. Writes either go through the field setters or call a
 * pre-touch first, which reaches the document only once the element is in it. Deletion has two
 * halves that must agree: `addDeletionParents` names what the element refers to, and
 * `updateForDeletion` lets go of the references it can live without. Cells and geometry steps get
 * their turn in both. Many of the virtual operations here just answer "none" or "no" for classes
 * that do not override them.
 */
#include "database/Element.h"

#include <algorithm>
#include <ostream>
#include <sstream>

#include "database/ADocument.h"
#include "database/AppInfo.h"
#include "database/Cell.h"
#include "database/ElementType.h"
#include "database/RejectedViewRules.h"
#include "database/Setter.h"
#include "database/deletion/DeletionArgs.h"
#include "database/helpers/FamilyHelper.h"
#include "database/helpers/NamingHelper.h"
#include "database/ids/ParamId.h"
#include "database/index/ElementTable.h"
#include "database/parameters/ParamSet.h"
#include "database/records/CentralModelInfo.h"
#include "database/records/EditModeMgr.h"
#include "database/records/UniqueElementHelper.h"
#include "database/regeneration/AtomKind.h"
#include "database/regeneration/GeomStepList.h"
#include "database/regeneration/GeomTable.h"
#include "foundation/Exceptions.h"
#include "foundation/persistence/Archive.h"
#include "graphics/GRep.h"

namespace brelm {

// `m_document`, `m_runtimeClass` and `m_inDocument` are left out on purpose of this table: they
// describe where this object lives and not what it contains, so undo, copying and saving do not
// carry them. A new member that must survive any of these needs an entry here.
const PersistentClass<Element, AObject> Element::kClass{"Element",
                                                        Version{1},
                                                        {
                                                            field("m_id", &Element::m_id),
                                                            field("m_assocLevelId", &Element::m_assocLevelId),
                                                            field("m_createdPhaseId", &Element::m_createdPhaseId),
                                                            field("m_demolishedPhaseId", &Element::m_demolishedPhaseId),
                                                            field("m_designOptionId", &Element::m_designOptionId),
                                                            field("m_groupId", &Element::m_groupId),
                                                            field("m_familyId", &Element::m_familyId),
                                                            field("m_unplacedOwnerId", &Element::m_unplacedOwnerId),
                                                            field("m_ownerViewId", &Element::m_ownerViewId),
                                                            field("m_cells", &Element::m_cells),
                                                            field("m_params", &Element::m_params),
                                                            field("m_geomSteps", &Element::m_geomSteps),
                                                            field("m_geomTable", &Element::m_geomTable),
                                                            field("m_gRep", &Element::m_gRep),
                                                            field("m_transient", &Element::m_transient),
                                                            field("m_dummy", &Element::m_dummy),
                                                            field("m_locked", &Element::m_locked),
                                                        }};

const PersistentClass<Cell, ElementPart> Cell::kClass{"Cell", Version{1}, {}};

Element::Element() = default;
Element::Element(ADocument& doc) : m_document(&doc) {}
Element::~Element() = default;

AString Element::getUniqueId() const {
    return uniqueIdOf(getDocument(), m_id);
}

AString Element::uniqueIdOf(const ADocument& doc, ElementId id) {
    const CentralModelInfo* shared = doc.getAppInfo<CentralModelInfo>();
    std::ostringstream text;
    // A valid GUID of the shared model wins over the document's own; a record whose GUID is not
    // valid counts as no record. The id is not looked up, so the text can also be made for an
    // element that is not there. Id 42 gives the GUID followed by "/42".
    text << (shared && shared->getModelGuid().isValid() ? shared->getModelGuid() : doc.getGuid()) << '/' << id;
    return text.str();
}

void Element::refuseWithoutDocument() {
    throw InvalidOperationException("The element has no document.");
}

bool Element::isTemporary() const {
    return ElementTable::isTemporaryId(m_id);
}

AString Element::getName() const {
    return {};
}

ElementId Element::getCategoryId() const {
    return kInvalidId;
}

bool Element::isSaved() const {
    return !isTemporary();
}

std::optional<UniqueKey> Element::getUniqueElementKey() const {
    const UniqueElementHelper* helper = UniqueElementHelper::find(getRuntimeClass());
    return helper ? std::optional(helper->getKey()) : std::nullopt;
}

void Element::getTransferProjectStandardsBehavior(TransferProjectStandardsOptions* options) const {
    if (const UniqueElementHelper* helper = UniqueElementHelper::find(getRuntimeClass())) {
        helper->getTransferProjectStandardsBehavior(options);
    }
}

void Element::dumpElem(std::ostream& out) const {
    out << getRuntimeClass().name() << ' ' << m_id;
    if (const AString name = getName(); !name.empty()) {
        out << " \"" << name << '"';
    }
    out << '\n';
}

void Element::preTouchElement() {
    // The test is `m_inDocument` and not `m_document`, because an element built with a document
    // has the pointer before it is added. Until then its fields can be filled without a
    // transaction and without leaving anything for undo.
    if (m_inDocument) {
        m_document->preTouch(*this);
    }
}

void Element::preTouchGeometry() {
    if (m_inDocument) {
        m_document->preTouch(*this, true);
    }
}

void Element::bindParts() {
    for (const Owner<Cell>& cell : m_cells) {
        // An empty place can come only from stored data that is damaged. Refusing it here lets the
        // other loops over the cells use each one without a null test.
        if (!cell) {
            ArchiveReader::raiseCorruptDataException("an element has an empty place among its cells");
        }
        cell->bindTo(*this);
    }
    if (m_geomSteps) {
        m_geomSteps->bindTo(*this);
    }
    if (m_geomTable) {
        m_geomTable->bindTo(*this);
    }
}

void Element::resetUnstoredMembers() {}

ElementId Element::getTypeId() const {
    return kInvalidId;
}

bool Element::isValidType(ElementId typeId) const {
    const Element* type = getDocument().getElement(typeId);
    return type && isValidTypeImpl(*type);
}

// Judges by the present type, so an element without one accepts no type at all by default. A class
// that can start without a type has to override this.
bool Element::isValidTypeImpl(const Element& type) const {
    const auto* current = getDocument().get<ElementType>(getTypeId());
    return current && current->isSimilarType(type);
}

void Element::changeTypeId(ElementId typeId) {
    const auto& type = getDocument().require<ElementType>(typeId);
    if (typeId == getTypeId()) {
        return;
    }
    const Owner<FamilyHelper> helper = getFamilyHelper();
    const auto* current = getDocument().get<ElementType>(getTypeId());
    // A type of the same family needs only `allowTypeChange`; one of another family needs
    // `allowFamilyChange` as well. If the helper allows the first but not the second, a move
    // within the family passes and a move to another family throws. Without a present type the
    // change counts as leaving the family.
    const bool staysInFamily = current && current->getFamilyName() == type.getFamilyName();
    const bool allowed = helper->allowTypeChange() && (staysInFamily || helper->allowFamilyChange());
    // `changeTypeIdInternal` must stay last in this chain: it is the one operand that makes the
    // change, and it runs only when all the checks before it have passed. Its failure ends in the
    // same exception as a refused check.
    if (!allowed || type.isSecondary() || !isValidTypeImpl(type) || changeTypeIdInternal(typeId) != Err::Ok) {
        throw ArgumentException(
            "typeId", getNamingHelper()->getDistinguishingText() + " cannot take the type " + type.getFullName() + ".");
    }
}

Err Element::changeTypeIdInternal(ElementId typeId) {
    return changeTypeIdImpl(typeId);
}

Err Element::changeTypeIdImpl(ElementId) {
    return Err::Failed;
}

Err Element::makeConsistent() {
    return Err::Ok;
}

ElementId Element::getAssocLevelId() const {
    return m_assocLevelId;
}

void Element::setAssocLevelId(ElementId levelId) {
    setField(*this, m_assocLevelId, levelId);
}

void Element::setCreatedPhaseId(ElementId phaseId) {
    setParameterField(*this, m_createdPhaseId, phaseId, ParamId::phaseCreated);
}

void Element::setDemolishedPhaseId(ElementId phaseId) {
    setParameterField(*this, m_demolishedPhaseId, phaseId, ParamId::phaseDemolished);
}

void Element::setDesignOptionId(ElementId optionId) {
    setField(*this, m_designOptionId, optionId, AtomKind::element);
}

bool Element::canRefViolateDesignOptionRules() const {
    return false;
}

void Element::setGroupId(ElementId groupId) {
    setField(*this, m_groupId, groupId);
}

bool Element::isLockedForRegenByGroupMembership() const {
    // The document is asked for only when the element is in a group. An ungrouped element
    // therefore answers false even without a document, where `getDocument` would throw.
    const EditModeMgr* mode = isGatherixMember() ? EditModeMgr::getActive(getDocument()) : nullptr;
    return mode && mode->locksGroupForRegen(m_groupId);
}

void Element::setFamilyId(ElementId familyId) {
    setField(*this, m_familyId, familyId);
}

bool Element::isInUserInaccessibleFamily() const {
    // A family member without a document counts as inaccessible, just like one in a project. With
    // family id 12 the answer is false in a family document and true everywhere else; without a
    // family id it is false.
    return m_familyId.isValid() && !(m_document && m_document->isFamilyOwned());
}

void Element::setUnplacedOwnerId(ElementId ownerId) {
    setField(*this, m_unplacedOwnerId, ownerId, AtomKind::element);
}

void Element::setOwnerDBView(ElementId viewId) {
    setField(*this, m_ownerViewId, viewId, AtomKind::element);
}

ElementId Element::getHostId() const {
    return kInvalidId;
}

void Element::setTransient(bool transient) {
    if (transient == m_transient) {
        return;
    }
    const auto tellRecords = [this](void (AppInfo::*notice)(ElementId)) {
        // Temporary elements and those outside a document are announced to no record: the loop
        // then runs over an empty array, and `m_document` is not touched.
        for (AppInfo* record : m_inDocument && !isTemporary() ? m_document->getAppInfos() : Arr<AppInfo*>{}) {
            (record->*notice)(m_id);
        }
    };
    // Comes before the first notice, so that the state for undo is kept before any record reacts,
    // and so that a call outside a transaction throws before a record has heard anything.
    // `onElementTurningTransient` then still finds the element permanent, while
    // `onElementSetTransient` finds the new state, in either direction.
    preTouchElement();
    if (transient) {
        tellRecords(&AppInfo::onElementTurningTransient);
    }
    setField(*this, m_transient, transient, AtomKind::element);
    tellRecords(&AppInfo::onElementSetTransient);
}

void Element::setDummy(bool dummy) {
    setField(*this, m_dummy, dummy, AtomKind::element);
}

void Element::setLocked(bool locked) {
    setField(*this, m_locked, locked);
}

void Element::notifyElementOnLock(bool) {}

bool Element::shouldPostWarningsAboutElementInMassiveOperations() const {
    return true;
}

void Element::attachCell(Owner<Cell> cell) {
    preTouchElement();
    if (const ARuntimeClass* uniqueClass = cell->getUniqueCellClassVirtual()) {
        // Unique classes are compared by address, and the replaced cell is destroyed here, so
        // pointers to it end. A cell that answers null skips this and is appended beside whatever
        // is there.
        m_cells.eraseIf([&](const Owner<Cell>& other) { return other->getUniqueCellClassVirtual() == uniqueClass; });
    }
    // Binding has to come before the `push_back`, since `cell` is null once it has been moved
    // from.
    cell->bindTo(*this);
    m_cells.push_back(std::move(cell));
}

void Element::removeCell(const Cell& cell) {
    // The returned owner is dropped at once, which destroys the cell; the caller's reference is
    // dead afterwards.
    relinquishCell(cell);
}

Owner<Cell> Element::relinquishCell(const Cell& cell) {
    // Looks for this very object and not for an equal one. When it is not found, the element is
    // not pre-touched, so the call changes nothing and needs no transaction.
    const auto found = std::ranges::find(m_cells, &cell, &Owner<Cell>::get);
    if (found == m_cells.end()) {
        return nullptr;
    }
    preTouchElement();
    return m_cells.extract(static_cast<std::size_t>(found - m_cells.begin()));
}

void Element::addGRep(std::shared_ptr<const GRep> gRep) {
    // Compares the pointers and not the contents: handing back the same block costs nothing, while
    // a new block with equal graphics counts as a change. Null clears the graphics.
    if (m_gRep != gRep) {
        preTouchGeometry();
        m_gRep = std::move(gRep);
    }
}

void Element::addGRep(Owner<GRep> gRep) {
    addGRep(gRep ? std::make_shared<const GRep>(std::move(*gRep)) : std::shared_ptr<const GRep>());
}

Owner<GRep> Element::createBaseGRep() const {
    return std::make_unique<GRep>(m_id, isViewSpecific() ? GObjectType::Annotation : GObjectType::Model);
}

Owner<GRep> Element::generateGRep(const DBView&, bool& useModelGRep) const {
    useModelGRep = true;
    return nullptr;
}

RejectedViewRules Element::getRejectedViewRules() const {
    return {};
}

Outline Element::getBoundingBox() const {
    return m_gRep ? m_gRep->getBBox() : Outline{};
}

void Element::addDeletionParents(DeletionParents& parents) const {
    for (const ElementId id : {getTypeId(), m_ownerViewId, m_familyId, m_unplacedOwnerId, m_designOptionId}) {
        parents.addEssential(id);
    }
    // These four are the references that `updateForDeletion` sets to -1, so an id added to one
    // place belongs in the other too. The stored level is named here, not the answer of the
    // virtual `getAssocLevelId`.
    for (const ElementId id : {m_assocLevelId, m_createdPhaseId, m_demolishedPhaseId, m_groupId}) {
        parents.addWatched(id);
    }
    addStoredParamParents(parents);
    for (const Owner<Cell>& cell : m_cells) {
        cell->addDeletionParents(parents);
    }
    if (m_geomSteps) {
        m_geomSteps->addDeletionParents(parents);
    }
}

void Element::updateForDeletion(UpdateForDeletionArgs& args) {
    // With level 30 among the deleted, the level becomes -1; with level 31 kept, the setter is
    // handed the value that the field already has.
    const auto keptOrNone = [&args](ElementId id) { return args.isDeleted(id) ? kInvalidId : id; };
    setAssocLevelId(keptOrNone(m_assocLevelId));
    setCreatedPhaseId(keptOrNone(m_createdPhaseId));
    setDemolishedPhaseId(keptOrNone(m_demolishedPhaseId));
    setGroupId(keptOrNone(m_groupId));
    if (args.isForCopy()) {
        // A copy that leaves its design option behind joins the main model.
        setDesignOptionId(keptOrNone(m_designOptionId));
    }
    updateStoredParamsForDeletion(args);
    // A cell may take itself off the element.
    for (std::size_t i = m_cells.size(); i-- > 0;) {
        // Counting down keeps the walk right when a cell removes itself. With three cells, if the
        // one at 1 goes, the one from 2 moves into its place, but it has already had its turn, and
        // the walk goes on at 0. A cell that removed others as well could leave `i` past the end.
        m_cells[i]->updateForDeletion(args);
    }
    if (m_geomSteps) {
        m_geomSteps->updateForDeletion(args);
    }
}

bool Element::isToldOfEveryDeletion() const {
    return false;
}

bool Element::canBeDeleted() const {
    return !getUniqueElementKey() && !isInUserInaccessibleFamily();
}

bool Element::canDeletePick(const PickPredicate& /*picked*/, const PickPredicate& /*goesAlong*/,
                            AString& /*message*/) const {
    return canBeDeleted();
}

void Element::preMoveUpdateIfNeeded(const IdSet& movedIds) {
    for (const Owner<Cell>& cell : m_cells) {
        cell->preMoveUpdateIfNeeded(movedIds);
    }
}

void Element::addCopyChildren(IdSet& children) const {
    if (const ElementId modelId = getAnalyticalModelId(); modelId.isElement()) {
        children.insert(modelId);
    }
    for (const Owner<Cell>& cell : m_cells) {
        cell->addCopyChildren(children);
    }
}

bool Element::retainAsParentInCutting() const {
    return false;
}

void Element::getAllPrimaryIds(IdSet&) const {}

Err Element::updateAfterPasteInto(const UpdateAfterPasteArgs& args) {
    for (const Owner<Cell>& cell : m_cells) {
        // The first error ends the loop: later cells are not called, and earlier ones keep what
        // they did, which is left to the caller to undo.
        if (const Err err = cell->updateAfterPasteInto(args); err != Err::Ok) {
            return err;
        }
    }
    return Err::Ok;
}

ElementId Element::getAnalyticalModelId() const {
    return kInvalidId;
}

const CurveDriver* Element::getCurveDriver() const {
    return nullptr;
}

CurveDriver* Element::getCurveDriverForWrite() {
    // The const getter does the looking up, so a class that has a driver need only override that
    // one. The element is pre-touched before the writable pointer is handed out, and not at all
    // when there is no driver. `getConnectorManagerForWrite` works the same way.
    const CurveDriver* driver = getCurveDriver();
    if (driver) {
        preTouchElement();
    }
    return const_cast<CurveDriver*>(driver);
}

const ConnectorManager* Element::getConnectorManager() const {
    return nullptr;
}

ConnectorManager* Element::getConnectorManagerForWrite() {
    const ConnectorManager* manager = getConnectorManager();
    if (manager) {
        preTouchElement();
    }
    return const_cast<ConnectorManager*>(manager);
}

}  // namespace brelm
