/*
 * Runs the mode in which a custom steel connection is built or changed, from the start to the
 * finish or the cancel. The start opens a persistent transaction group; the finish commits it and
 * the cancel rolls it back, so the edits are kept or dropped as one. The record holds the current
 * components and those it started with, and the difference between the two lists tells what was
 * added and what was removed. The finish turns the components into a template stored in the
 * connection's type, then deletes the added ones. The queries read the same lists to decide what
 * may be added, removed or picked.
 */
#include "steel/StructuralConnectionCustomEditModeMgr.h"

#include <algorithm>

#include "connections/StructuralConnectionHandler.h"
#include "connections/StructuralConnectionHandlerType.h"
#include "connections/StructuralConnectionUtil.h"
#include "database/ADocument.h"
#include "database/Setter.h"
#include "database/Transaction.h"
#include "database/helpers/SubelementHelper.h"
#include "database/ids/CategoryId.h"
#include "database/parameters/CopyParams.h"
#include "database/records/SymbolIdMgr.h"
#include "foundation/Diagnostics.h"
#include "foundation/Events.h"
#include "foundation/ScopeGuard.h"
#include "graphics/Pick.h"
#include "steel/CustomConnectionTypeCell.h"
#include "steel/CustomConnectionUtils.h"
#include "steel/SteelElementCell.h"
#include "steel/SteelModelAccess.h"
#include "steel/SteelSubElementUtl.h"

namespace trabeon {

// m_editorType is declared unsaved, so it does not come back with a reopened document, while the
// creation flag and both component lists are stored.
const PersistentClass<StructuralConnectionCustomEditModeMgr, EditModeMgr> StructuralConnectionCustomEditModeMgr::kClass{
    "StructuralConnectionCustomEditModeMgr",
    Version{1},
    {
        unsavedField(&StructuralConnectionCustomEditModeMgr::m_editorType),
        field("m_bInCreationMode", &StructuralConnectionCustomEditModeMgr::m_bInCreationMode),
        field("m_components", &StructuralConnectionCustomEditModeMgr::m_components),
        field("m_oldComponents", &StructuralConnectionCustomEditModeMgr::m_oldComponents),
    }};

namespace {

const AString kStartTransaction = registerTransaction("IDR_STRUCT_CONNECTION_CUSTOM_EDIT_MODE");
const AString kFinishTransaction = registerTransaction("ID_STRUCT_CONNECTION_CUSTOM_EDIT_MODE_FINISH");
const AString kCancelTransaction = registerTransaction("StructuralConnectionCustomEditModeMgr::cancelEditing");
/// What the start hands on to the command that started it.
constexpr int kStartCommandValue = 57321;

bool contains(const Arr<InputMemberId>& members, const InputMemberId& member) {
    return std::ranges::find(members, member) != members.end();
}

// Ignores the part key: a list that holds just part 3 of element 50 matches id 50, although
// contains would not find element 50 as a whole in it.
bool hasElement(const Arr<InputMemberId>& members, ElementId id) {
    return std::ranges::any_of(members, [&](const InputMemberId& member) { return member.getElementId() == id; });
}

// Gives exactly one pick per member, with a default pick where a member has no reference. Position
// i therefore means the same component in both lists, which endEditing relies on when it uses the
// template's input positions for the picks and for m_components alike.
OwnerArr<Pick> picksOf(const ADocument& doc, const Arr<InputMemberId>& members) {
    OwnerArr<Pick> picks;
    for (const InputMemberId& member : members) {
        Owner<Pick> pick = member.toReference(doc);
        picks.push_back(pick ? std::move(pick) : std::make_unique<Pick>());
    }
    return picks;
}

bool isFramingOrColumn(const Element& element) {
    const ElementId category = element.getCategoryId();
    return category == CategoryId::structuralFraming || category == CategoryId::structuralColumns;
}

/// The object in the steel fabrication model of the member; null without a model or an object.
Owner<ISteelElement> objectOf(ADocument& doc, const InputMemberId& member) {
    return steelObject(doc, member.toFabricationUniqueId(doc));
}

ElementId categoryOf(const Element& element, const InputMemberId& member) {
    return member.isSubelement() ? SubelementHelper::getCategoryId(element, member.getSubelementKey())
                                 : element.getCategoryId();
}

}  // namespace

// Reading adds no record. Null stands for a missing document as well as for one without the
// record, and the static queries in this file take both as not editing.
const StructuralConnectionCustomEditModeMgr*
StructuralConnectionCustomEditModeMgr::getStructConnectionCustomEditModeMgr(const ADocument* doc) {
    return doc ? doc->getAppInfo<StructuralConnectionCustomEditModeMgr>() : nullptr;
}

StructuralConnectionCustomEditModeMgr*
StructuralConnectionCustomEditModeMgr::getStructConnectionCustomEditModeMgrForWrite(ADocument* doc) {
    if (!doc) {
        return nullptr;
    }
    if (auto* record = doc->getAppInfo<StructuralConnectionCustomEditModeMgr>()) {
        return record;
    }
    // The empty record may be added outside a transaction: it holds nothing that undo would have to take back.
    return doc->getOrAddAppInfo<StructuralConnectionCustomEditModeMgr>();
}

bool inCustomConnectionEditing(const ADocument& doc) {
    const auto* record = StructuralConnectionCustomEditModeMgr::getStructConnectionCustomEditModeMgr(&doc);
    return record && record->inConnectionEditMode();
}

// Starting

Err StructuralConnectionCustomEditModeMgr::startEditing(ADocument* doc, const IdSet& elements,
                                                        const AString& typeName) {
    return startEditingInternal(doc, kInvalidId, elements, typeName);
}

Err StructuralConnectionCustomEditModeMgr::startEditing(ADocument* doc, ElementId connectionId) {
    return startEditingInternal(doc, connectionId, {}, {});
}

Err StructuralConnectionCustomEditModeMgr::startEditingInternal(ADocument* doc, ElementId connectionId,
                                                                const IdSet& elements, const AString& typeName) {
    if (!doc) {
        dbgWarn("Null pointer argument.");
        return Err::Failed;
    }
    // Exactly one of the two inputs must be given. Id 500 with no elements edits that connection,
    // and an invalid id with two elements creates one; id 500 with elements, or an invalid id
    // without any, is refused.
    const bool creating = connectionId.value() < 0;
    if (creating == elements.empty()) {
        dbgWarn("Invalid parameters.");
        return Err::Failed;
    }
    StructuralConnectionCustomEditModeMgr* record = getStructConnectionCustomEditModeMgrForWrite(doc);
    // A second start while a connection is being edited is refused before a group is opened, so
    // the running edit keeps its own group.
    if (!record || record->inConnectionEditMode()) {
        return Err::Failed;
    }
    // The group must be open before the transaction below begins, because the finish and the
    // cancel settle everything through it, including what the start itself does.
    record->startPersistentTransactionGroup();
    doc->clearRegenSteps();
    // Whatever ends the start short of success takes the group back with it.
    bool started = false;
    // Declared ahead of the transaction's block, so on an early return the transaction is
    // destroyed first and the group is rolled back after it. The flag is read when the guard runs,
    // which is why it is captured by reference.
    const ScopeGuard rollBackOnFailure([&] {
        if (!started) {
            if (auto* found = getStructConnectionCustomEditModeMgrForWrite(doc)) {
                found->rollbackPersistentTransactionGroup();
            }
        }
    });
    {
        Transaction transaction(*doc, kStartTransaction);
        if (creating) {
            // From here on connectionId names the connection to edit in both cases, so the lookup
            // below serves the new one and the existing one.
            connectionId = record->createCustomConnection(doc, elements, typeName, nullptr);
            if (connectionId.value() < 0) {
                return Err::Failed;
            }
        }
        auto* connection = doc->get<StructuralConnectionHandler>(connectionId);
        if (!connection) {
            // An id that names no connection starts nothing.
            return Err::Failed;
        }
        record->setInCreationMode(creating);
        if (creating) {
            // In creation each chosen element becomes a component as a whole. The flag passed with
            // them leaves the starting list empty, so all of them count as added.
            Arr<InputMemberId> components;
            for (const ElementId id : elements) {
                components.emplace_back(id, InputMemberId::kWholeElement);
            }
            record->setComponents(components, true);
        } else {
            record->setComponents(CustomConnectionUtils::getCustomConnectionComponents(connection), false);
        }
        connection->markAtomTouched(AtomKind::element);
        // The lists, the creation flag and the edited id are set before the event goes out, so its
        // handlers find the record filled in. The event comes before the commit, so document
        // changes made by handlers fall into the same transaction.
        record->setEditedElemId(connectionId);
        raiseEvent(OnStartEditingEvent{*record, *doc, connectionId, kStartCommandValue});
        if (transaction.commit() != TransactionStatus::committed) {
            return Err::Failed;
        }
    }
    // Reached only after a successful commit; each earlier return leaves the flag false and lets
    // the guard roll the group back.
    started = true;
    return Err::Ok;
}

// Gives the new connection's type the same text as family name and type name. When the type is
// missing the connection has already been made, but the invalid id makes the start fail, and its
// uncommitted transaction and the group rollback take the connection away again.
ElementId StructuralConnectionCustomEditModeMgr::createCustomConnection(ADocument* doc, const IdSet& elements,
                                                                        const AString& typeName, bool* /*unused*/) {
    StructuralConnectionHandler* connection = StructuralConnectionHandler::createCustom(*doc, elements);
    if (!connection) {
        return kInvalidId;
    }
    auto* type = doc->get<StructuralConnectionHandlerType>(connection->getTypeId());
    if (!type) {
        return kInvalidId;
    }
    type->setFamilyName(typeName);
    type->setName(typeName);
    return connection->getId();
}

// Finishing

Err StructuralConnectionCustomEditModeMgr::endEditing(ADocument* doc, StructCustomConnUIWrapperBase* ui) {
    if (!doc) {
        dbgWarn("Null pointer argument.");
        return Err::Failed;
    }
    StructuralConnectionCustomEditModeMgr* record = getStructConnectionCustomEditModeMgrForWrite(doc);
    if (!record || !record->inConnectionEditMode()) {
        dbgWarn("Not in Structural Connection Custom edit mode.");
        return Err::Failed;
    }
    const ElementId connectionId = record->getEditedElemId();
    // All steps down to the commit share this transaction. A return before the commit leaves it
    // uncommitted and does not touch the persistent group, so the edit can be finished again or
    // cancelled.
    Transaction transaction(*doc, kFinishTransaction);
    auto* connection = doc->get<StructuralConnectionHandler>(connectionId);
    if (!connection) {
        return Err::Failed;
    }
    // Parameters kept for the connection's category are copied onto the edited connection. Without
    // the record or a set for that category, the connection keeps the values it has.
    if (const auto* defaults = doc->getAppInfo<SymbolIdMgr>()) {
        if (const ParamSet* params = defaults->getParamSet(getConnectionParamSetKey(connection))) {
            copyParams(*params, *connection);
        }
    }
    auto* type = doc->get<StructuralConnectionHandlerType>(connection->getTypeId());
    // A missing type is merely skipped here; warnInstancesParamsUpdate fails on it further down,
    // before a template is requested.
    if (type) {
        CustomConnectionTypeCell::updateCell(type, connectionId);
    }
    ISteelModelCallback* model = steelModelCallback();
    if (!model) {
        dbgWarn("Null ExtModelCallback pointer.");
        return Err::Failed;
    }
    // Must come before the test for emptiness: if the components are nothing but connections that
    // are not detailed, this step takes them all out and the finish ends with the
    // EmptyCustomConnection error.
    record->deleteGenericAndRemoveFromCustomComponents(doc);
    if (record->m_components.empty()) {
        StructuralConnectionUtil::handleError(*doc, StructuralConnectionErrorType::EmptyCustomConnection, connectionId);
        return Err::Failed;
    }
    // The picks are made while all components still exist, since endEditingLow deletes the added
    // ones. They are also taken after the clean-out above, so their positions match m_components.
    OwnerArr<Pick> componentPicks = picksOf(*doc, record->m_components);
    Arr<InputMemberId> removed;
    record->findRemovedComponents(doc, removed);
    const OwnerArr<Pick> removedPicks = picksOf(*doc, removed);
    // Asked before the template is made and stored, so a refusal leaves the type's template as it
    // was.
    if (const Err asked = record->warnInstancesParamsUpdate(doc, connectionId, ui); failed(asked)) {
        return asked;
    }

    std::optional<CustomConnectionTemplate> made = CustomConnectionTemplate::request(
        *model, *doc, connectionId, componentPicks, removedPicks, isInCreationMode(doc));
    if (!made) {
        StructuralConnectionUtil::handleError(*doc, StructuralConnectionErrorType::CannotCreateCustomConnection,
                                              connectionId);
        return Err::Failed;
    }
    // The components that are members of the connection stay: each valid position counts once, from the last down.
    Arr<int> inputPositions = made->getInputPositions();
    // Sorting is needed for unique, which drops only neighbouring repeats: 2, 0, 2 becomes 0, 2, 2
    // and then 0, 2.
    std::ranges::sort(inputPositions);
    const auto [repeatsBegin, repeatsEnd] = std::ranges::unique(inputPositions);
    inputPositions.erase(repeatsBegin, repeatsEnd);
    const int componentCount = static_cast<int>(record->m_components.size());
    // With positions 0 and 2, position 2 goes first and 0 is still right afterwards. In the other
    // order the component at 2 would have moved to 1 and the wrong one, or none, would go. Leaving
    // m_components is what keeps these elements: deleteAddedComponents deletes the added
    // components that are still listed.
    for (auto position = inputPositions.rbegin(); position != inputPositions.rend(); ++position) {
        // removeComponentId checks its index itself, but the erase on the picks does not, so a
        // position outside the list has to be stopped here.
        if (*position >= 0 && *position < componentCount) {
            componentPicks.erase(componentPicks.begin() + *position);
            record->removeComponentId(*position);
        }
    }
    const bool stored = type && made->storeIn(*type);
    made.reset();
    if (!stored) {
        // Without its template the type would lose what the finish deletes.
        dbgWarn("Could not store the custom connection template.");
        return Err::Failed;
    }
    if (const Err ended = endEditingLow(doc, record); failed(ended)) {
        return ended;
    }
    if (transaction.commit() != TransactionStatus::committed) {
        // The rollback puts the mode back on.
        return Err::Failed;
    }
    // The group is closed only once the inner transaction is committed; after a failed commit it
    // stays open for a further finish or a cancel.
    if (auto* found = getStructConnectionCustomEditModeMgrForWrite(doc)) {
        found->commitPersistentTransactionGroup();
    }
    return Err::Ok;
}

// Takes the mode down inside the caller's transaction, in an order that matters. The connection's
// id is read before it is reset, because the removed components are excluded from that connection.
// Both the exclusion and the deletion compare the component lists, so cleanUp may empty them only
// afterwards. The event goes out with an invalid id, once the lists are empty.
Err StructuralConnectionCustomEditModeMgr::endEditingLow(ADocument* doc,
                                                         StructuralConnectionCustomEditModeMgr* record) {
    if (!doc || !record) {
        dbgWarn("Null pointer argument.");
        return Err::Failed;
    }
    if (!record->inConnectionEditMode()) {
        dbgWarn("Not in Structural Connection Custom edit mode.");
        return Err::Failed;
    }
    const ElementId connectionId = record->getEditedElemId();
    record->endOrCancelEditingCleanup();
    record->setEditedElemId(kInvalidId);
    record->excludeFromConnAndCreateBrelmElementsForRemovedComponents(doc, connectionId);
    record->deleteAddedComponents(doc);
    record->cleanUp();
    raiseEvent(OnEndOrCancelEditingEvent{*record, *doc, kInvalidId, EndEditMode::end});
    // Regeneration runs after the deletions so that it works on the final state. The creation flag
    // is cleared after it, so isInCreationMode still answers true for a new connection during the
    // event and the regeneration.
    if (failed(doc->regenerate())) {
        dbgWarn("Regeneration failed!");
        return Err::Failed;
    }
    record->setInCreationMode(false);
    return Err::Ok;
}

// Cancelling

Err StructuralConnectionCustomEditModeMgr::cancelEditing(ADocument* doc) {
    if (!doc) {
        dbgWarn("Null pointer argument.");
        return Err::Failed;
    }
    StructuralConnectionCustomEditModeMgr* record = getStructConnectionCustomEditModeMgrForWrite(doc);
    if (!record) {
        dbgWarn("Could not get Structural Connection Custom edit mode.");
        return Err::Failed;
    }
    if (!record->inConnectionEditMode()) {
        dbgWarn("Not in Structural Connection Custom edit mode.");
        return Err::Failed;
    }
    doc->clearRegenSteps();
    // Read ahead of the clean-up, because the cancel event, unlike the one at the finish, carries
    // the id of the edited connection.
    const ElementId editedId = record->getEditedElemId();
    {
        Transaction transaction(*doc, kCancelTransaction);
        record->endOrCancelEditingCleanup();
        raiseEvent(OnEndOrCancelEditingEvent{*record, *doc, editedId, EndEditMode::cancel});
        if (transaction.commit() != TransactionStatus::committed) {
            // The clean-up is taken back with it, so the mode stays on with its group and can be cancelled again.
            return Err::Failed;
        }
    }
    // The group was opened before the start's own transaction, so this rollback takes back the
    // clean-up just committed, the edits, and what the start did. A connection created by the
    // start goes with it, and there is no need to empty the component lists by hand.
    if (auto* found = getStructConnectionCustomEditModeMgrForWrite(doc)) {
        found->rollbackPersistentTransactionGroup();
    }
    return Err::Ok;
}

// The steps of the finish

void StructuralConnectionCustomEditModeMgr::deleteGenericAndRemoveFromCustomComponents(ADocument* doc) {
    if (!doc) {
        dbgWarn("Null pointer argument.");
        return;
    }
    if (!inConnectionEditMode()) {
        dbgWarn("Not in Structural Connection Custom edit mode.");
        return;
    }
    IdSet simple;
    // The ids are gathered first and removed after the loop, since removing entries here would
    // invalidate the iteration over m_components. Parts are passed over, as are connections that
    // are detailed.
    for (const InputMemberId& component : m_components) {
        const auto* connection =
            component.isSubelement() ? nullptr : doc->get<StructuralConnectionHandler>(component.getElementId());
        if (connection && !connection->isDetailed()) {
            simple.insert(component.getElementId());
        }
    }
    if (!simple.empty()) {
        // The entries leave the list before the elements are deleted, so the later steps of the
        // finish do not meet ids of deleted connections. Removal goes by element id and also takes
        // parts of the same element.
        removeComponentIds(Arr<ElementId>(simple.begin(), simple.end()));
        doc->deleteElements(simple);
    }
}

void StructuralConnectionCustomEditModeMgr::findRemovedComponents(const ADocument* doc,
                                                                  Arr<InputMemberId>& removed) const {
    if (!doc) {
        dbgWarn("Null pointer argument.");
        return;
    }
    // Appends to the caller's list without clearing it. With A and B at the start and B and C now,
    // it adds A. In creation the starting list is empty, so nothing counts as removed.
    for (const InputMemberId& old : m_oldComponents) {
        if (!contains(m_components, old)) {
            removed.push_back(old);
        }
    }
}

void StructuralConnectionCustomEditModeMgr::deleteAddedComponents(ADocument* doc) {
    if (!doc) {
        dbgWarn("Null pointer argument.");
        return;
    }
    // Works on what is listed now but was not at the start. In creation that is everything left:
    // with beams 10 and 11 and plate 50, endEditing has already unlisted the beams as inputs of
    // the template, so plate 50 alone is deleted.
    IdSet wholeElements;
    for (const InputMemberId& component : m_components) {
        if (contains(m_oldComponents, component)) {
            continue;
        }
        if (!component.isSubelement()) {
            wholeElements.insert(component.getElementId());
        } else if (doc->getElement(component.getElementId())) {
            deleteComponentPart(*doc, component);
        }
    }
    // Whole elements go after the loop, so a listed part whose element is also to be deleted can
    // still be reached while the parts are handled.
    doc->deleteElements(wholeElements);
}

void StructuralConnectionCustomEditModeMgr::excludeFromConnAndCreateBrelmElementsForRemovedComponents(
    ADocument* doc, ElementId connectionId) {
    if (!doc || !connectionId.isValid()) {
        dbgWarn("Null pointer argument.");
        return;
    }
    Arr<InputMemberId> removed;
    findRemovedComponents(doc, removed);
    const OwnerArr<Pick> picks = picksOf(*doc, removed);
    // A missing model gives no more than a warning, as this step returns no result; endEditing has
    // already refused to go on without one.
    if (ISteelModelCallback* model = steelModelCallback()) {
        model->excludeFromConnectionAndCreateBrelmElements(*doc, connectionId, picks);
    } else {
        dbgWarn("Null ExtModelCallback pointer.");
    }
}

Err StructuralConnectionCustomEditModeMgr::warnInstancesParamsUpdate(ADocument* doc, ElementId connectionId,
                                                                     StructCustomConnUIWrapperBase* ui) const {
    const auto* connection = doc->get<StructuralConnectionHandler>(connectionId);
    if (!connection) {
        dbgWarn("Could not get StructuralConnectionHandler.");
        return Err::Failed;
    }
    const auto* type = doc->get<StructuralConnectionHandlerType>(connection->getTypeId());
    if (!type) {
        dbgWarn("Could not get StructuralConnectionHandlerType.");
        return Err::Failed;
    }
    // The connections of a type are among its children.
    const Arr<ElementId> children = doc->getChildren(type->getId());
    // The children may include other kinds of elements, so each is opened as a connection and its
    // type compared. The edited connection is left out: if it is the only one of its type, nobody
    // is asked.
    const bool othersOfType = std::ranges::any_of(children, [&](ElementId id) {
        const auto* other = id != connectionId ? doc->get<StructuralConnectionHandler>(id) : nullptr;
        return other && other->getTypeId() == type->getId();
    });
    // Without a user interface the change to the type goes ahead unasked. A refusal is returned as
    // Failed, which ends the finish before anything is stored.
    if (othersOfType && ui) {
        return ui->confirmTypeChange(type->getName()) ? Err::Ok : Err::Failed;
    }
    return Err::Ok;
}

// A null element is warned about but still gives a usable key, that of the structural connections
// category.
ParamSetKey StructuralConnectionCustomEditModeMgr::getConnectionParamSetKey(const Element* element) {
    if (!element) {
        dbgWarn("Null pointer argument.");
    }
    return {.kind = ParamSetKey::Kind::connection,
            .categoryId = element ? element->getCategoryId() : CategoryId::structuralConnections};
}

// The component lists

void StructuralConnectionCustomEditModeMgr::setComponents(const Arr<InputMemberId>& components, bool creating) {
    // Called before the lists are changed, as in the other methods that change them. Those test
    // first whether there is anything to change, so a call without effect leaves the record
    // untouched; this one replaces both lists regardless.
    preTouchAppInfo();
    m_components = components;
    // The starting list is the yardstick for added and removed. In creation it stays empty;
    // otherwise it equals the current list, so an edit begins with no differences.
    m_oldComponents = creating ? Arr<InputMemberId>{} : components;
}

void StructuralConnectionCustomEditModeMgr::setInCreationMode(bool creating) {
    setField(*this, m_bInCreationMode, creating);
}

void StructuralConnectionCustomEditModeMgr::cleanUp() {
    if (!m_components.empty() || !m_oldComponents.empty()) {
        preTouchAppInfo();
        m_components.clear();
        m_oldComponents.clear();
    }
}

// Checks both directions, since one alone would miss a pure removal or a pure addition. Order and
// repeats do not count.
bool StructuralConnectionCustomEditModeMgr::anyComponentsAddedOrRemoved() const {
    return std::ranges::any_of(m_components, [&](const auto& member) { return !contains(m_oldComponents, member); }) ||
           std::ranges::any_of(m_oldComponents, [&](const auto& member) { return !contains(m_components, member); });
}

void StructuralConnectionCustomEditModeMgr::addComponentIds(const Arr<InputMemberId>& members) {
    for (const InputMemberId& member : members) {
        // The list is searched again for each member, so a member given twice in one call is also
        // added just once.
        if (!contains(m_components, member)) {
            preTouchAppInfo();
            m_components.push_back(member);
        }
    }
}

void StructuralConnectionCustomEditModeMgr::removeComponentId(int index) {
    if (index < 0 || index >= static_cast<int>(m_components.size())) {
        return;
    }
    preTouchAppInfo();
    m_components.erase(m_components.begin() + index);
}

// Takes out the element and all its parts: from element 50 and its part 3, id 50 removes both
// entries. The overload for members removes exact matches alone, so part 3 can go while element 50
// stays.
void StructuralConnectionCustomEditModeMgr::removeComponentIds(const Arr<ElementId>& elementIds) {
    for (const ElementId id : elementIds) {
        if (hasElement(m_components, id)) {
            preTouchAppInfo();
            std::erase_if(m_components, [&](const InputMemberId& member) { return member.getElementId() == id; });
        }
    }
}

void StructuralConnectionCustomEditModeMgr::removeComponentIds(const Arr<InputMemberId>& members) {
    for (const InputMemberId& member : members) {
        if (contains(m_components, member)) {
            preTouchAppInfo();
            std::erase(m_components, member);
        }
    }
}

// Queries

bool StructuralConnectionCustomEditModeMgr::isBeingEdited(const StructuralConnectionHandler* connection) {
    if (!connection) {
        return false;
    }
    const StructuralConnectionCustomEditModeMgr* record =
        getStructConnectionCustomEditModeMgr(&connection->getDocument());
    return record && record->inConnectionEditMode() && record->getEditedElemId() == connection->getId();
}

// Reads the flag alone, without asking whether the mode is on. It therefore depends on the start
// setting the flag and on endEditingLow clearing it as its last step.
bool StructuralConnectionCustomEditModeMgr::isInCreationMode(const ADocument* doc) {
    if (!doc) {
        dbgWarn("Null pointer argument");
        return false;
    }
    const StructuralConnectionCustomEditModeMgr* record = getStructConnectionCustomEditModeMgr(doc);
    return record && record->m_bInCreationMode;
}

bool StructuralConnectionCustomEditModeMgr::isCustomConnEditModeDisabledCommand(const ADocument* doc, CoreId command) {
    const StructuralConnectionCustomEditModeMgr* record = getStructConnectionCustomEditModeMgr(doc);
    // This also covers a null document, which yields no record, so the sketch mode test at the end
    // is not reached with a null pointer.
    if (!record || !record->inConnectionEditMode()) {
        return false;
    }
    static const Set<int> kAlwaysDisabled{1075,  1985,  3102,  3153,  3259,  3388,  3449,  3450,  32947, 32959, 32984,
                                          33188, 33296, 33305, 33338, 33513, 33631, 33638, 33659, 33690, 33695, 33721,
                                          33862, 35003, 35060, 35180, 35181, 35183, 35194, 35195, 35300, 35708, 35901,
                                          37168, 37259, 37444, 40382, 43648, 45665, 45676, 46139, 46450, 46451, 48583,
                                          48739, 53531, 53534, 53538, 53949, 53964, 56663, 56764, 57634};
    static const Set<int> kDisabledOutsideSketches{1100,  32778, 32934, 32936, 32997, 33001, 33121, 33129,
                                                   33218, 33757, 33829, 34986, 48952, 48953, 48954, 49000};
    const int number = static_cast<int>(command);
    // The second list gives way in sketch mode: command 32778 is disabled outside a sketch and
    // available within one, while 1075 is disabled in both.
    return kAlwaysDisabled.contains(number) || (kDisabledOutsideSketches.contains(number) && !doc->inSketchMode());
}

bool StructuralConnectionCustomEditModeMgr::isComponentOfCustomConnection(const StructuralConnectionHandler* connection,
                                                                          const InputMemberId& member,
                                                                          bool byElement) const {
    if (!connection) {
        dbgWarn("Null pointer argument.");
        return false;
    }
    if (member.getElementId().value() < 0) {
        return false;
    }
    // By element, any listed part of the element is enough; otherwise the very same member must be
    // listed.
    return byElement ? hasElement(m_components, member.getElementId()) : contains(m_components, member);
}

// Settles the general cases first and then follows one of three sets of rules: for a part, for
// another connection, and for any other element. A member already listed is refused, which keeps
// the list free of repeats.
bool StructuralConnectionCustomEditModeMgr::canAddComponentToCustomConnection(
    const StructuralConnectionHandler* connection, const InputMemberId& member, bool allowNewMembers) const {
    if (!connection) {
        dbgWarn("Null pointer argument.");
        return false;
    }
    if (member.getElementId().value() < 0 || contains(m_components, member)) {
        return false;
    }
    // A component the edit started with and has since lost may come back without the checks below.
    if (contains(m_oldComponents, member)) {
        return true;
    }
    ADocument& doc = connection->getDocument();
    const Arr<InputMemberId>& inputs = connection->getInputMemberIds();
    if (member.isSubelement()) {
        // A part qualifies only if its element is an input member of the connection. Its object
        // must also exist in the model and must not be a modifier that a connection created.
        if (!hasElement(inputs, member.getElementId()) || !doc.getElement(member.getElementId())) {
            return false;
        }
        const Owner<ISteelElement> object = objectOf(doc, member);
        return object && !object->isModifierCreatedByConn();
    }
    const Element* element = doc.getElement(member.getElementId());
    if (!element) {
        return false;
    }
    if (const auto* other = dynamic_cast<const StructuralConnectionHandler*>(element)) {
        if (!other->isDetailed() || other->needsInputPoints()) {
            return false;
        }
        // Collects the members the other connection would bring along. If this one joins 10 and 11
        // and the other 11 and 12, the new member is 12. That is refused when new members are not
        // allowed; otherwise canAddElementsToConnection decides.
        Arr<ElementId> newMembers;
        for (const InputMemberId& input : other->getInputMemberIds()) {
            if (!contains(inputs, input)) {
                newMembers.push_back(input.getElementId());
            }
        }
        if (!allowNewMembers) {
            return newMembers.empty();
        }
        return newMembers.empty() || connection->canAddElementsToConnection(newMembers);
    }
    // An element with a steel cell must have graphics there; one without a cell passes on to the
    // next test.
    if (const SteelElementCell* cell = SteelElementCell::getSteelElementProperties(*element);
        cell && !cell->getHasGraphics()) {
        return false;
    }
    if (!isSteelProxyElement(*element) && !isFramingOrColumn(*element)) {
        return false;
    }
    // An input member is already part of the connection, so it is accepted as a component only for
    // the modifiers its model object carries. Without an object or modifiers it is refused.
    if (contains(inputs, member)) {
        const Owner<ISteelElement> object = objectOf(doc, member);
        return object && !object->getModifiers(false).empty();
    }
    return !StructuralConnectionUtil::isConnectedByDetailedConnection(*element) &&
           element->getCategoryId() != CategoryId::steelHoles;
}

bool StructuralConnectionCustomEditModeMgr::canRemoveComponentFromCustomConnection(
    const StructuralConnectionHandler* connection, const InputMemberId& member, bool byElement) const {
    if (!connection) {
        dbgWarn("Null pointer argument.");
        return false;
    }
    if (member.getElementId().value() < 0 || !isComponentOfCustomConnection(connection, member, byElement)) {
        return false;
    }
    ADocument& doc = connection->getDocument();
    const Element* element = doc.getElement(member.getElementId());
    if (!element) {
        dbgWarn("Could not get element.");
        return false;
    }
    // Anything that is not a connection is simple to judge: a whole element may go, and a part may
    // go when this connection drives its model object.
    if (categoryOf(*element, member) != CategoryId::structuralConnections) {
        if (!member.isSubelement()) {
            return true;
        }
        const Owner<ISteelElement> object = objectOf(doc, member);
        return object && object->getDriverId() == connection->getId();
    }
    if (byElement) {
        return true;
    }
    // A connection component may go only when the others still stand for all the members of the connection.
    Set<InputMemberId> represented;
    // Gathers the members that the remaining connection components cover, leaving out the one to
    // be removed. It is a set, so a member shared by two of them counts once.
    for (const InputMemberId& component : m_components) {
        const auto* other =
            component != member ? doc.get<StructuralConnectionHandler>(component.getElementId()) : nullptr;
        if (!other) {
            continue;
        }
        if (!component.isSubelement()) {
            represented.insert(other->getInputMemberIds().begin(), other->getInputMemberIds().end());
            continue;
        }
        // A connection that is a part has its inputs in the model as ids. Each becomes a pick and
        // then a member through convert, so that it can be compared with the inputs of whole
        // connections. Ids without a reference are left out.
        const Owner<ISteelElement> object = objectOf(doc, component);
        for (const GUIDvalue& input : object ? object->getConnectionInputIds() : Arr<GUIDvalue>{}) {
            if (const Owner<Pick> pick = SteelElementCell::getReference(&doc, input)) {
                represented.insert(SteelSubElementUtl::convert(doc, *pick));
            }
        }
    }
    const Arr<InputMemberId>& inputs = connection->getInputMemberIds();
    return represented.size() == Set<InputMemberId>(inputs.begin(), inputs.end()).size();
}

bool StructuralConnectionCustomEditModeMgr::isOutOfModeElement(const Element& element) const {
    if (element.getId() == getEditedElemId()) {
        return false;
    }
    if (const auto* connection = dynamic_cast<const StructuralConnectionHandler*>(&element)) {
        if (!connection->isDetailed() || connection->needsInputPoints()) {
            return true;
        }
    }
    if (!isSteelProxyElement(element) && !isFramingOrColumn(element)) {
        return true;
    }
    const StructuralConnectionHandler* edited = getConnectionInstance();
    // Input members, and elements held by a detailed connection, are out of the mode whichever way
    // the user is editing, so this comes before the component list is looked at.
    if ((edited && hasElement(edited->getInputMemberIds(), element.getId())) ||
        StructuralConnectionUtil::isConnectedByDetailedConnection(element)) {
        return true;
    }
    const bool found = hasElement(m_components, element.getId());
    // The meaning flips with the editor. With element 50 listed and 60 not, adding puts 50 out of
    // the mode and leaves 60 to be picked; in any other state 50 can be picked and 60 is out.
    return m_editorType == EditorType::adding ? found : !found;
}

bool StructuralConnectionCustomEditModeMgr::shouldOverrideGStyle(const Element& element) const {
    return inConnectionEditMode() && element.getId() == getEditedElemId();
}

// The result can be null, so isOutOfModeElement tests it before reading the input members.
StructuralConnectionHandler* StructuralConnectionCustomEditModeMgr::getConnectionInstance() const {
    return getDocument().get<StructuralConnectionHandler>(getEditedElemId());
}

}  // namespace trabeon
