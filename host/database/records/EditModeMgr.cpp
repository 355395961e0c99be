/*
 * Runs an edit mode as one undo group over many transactions. startPersistentTransactionGroup
 * opens the group and keeps its serial, setEditedElemId turns the mode on and ties that step to
 * the group, and a commit or rollback by the same serial closes it. Two static registries, filled
 * by registration objects, tell which record types affect category visibility and which have a
 * clean-up of their own.
 */
#include "database/records/EditModeMgr.h"

#include "database/ADocument.h"
#include "database/Setter.h"
#include "database/transactions/UndoMgr.h"
#include "foundation/Exceptions.h"

namespace brelm {

const PersistentClass<EditModeMgr, AppInfo> EditModeMgr::kClass{"EditModeMgr",
                                                                Version{1},
                                                                {
                                                                    unsavedField(&EditModeMgr::m_editedElemId),
                                                                }};

namespace {

// Held inside a function because static registration objects in other source files may run before
// this file's globals exist; the first call constructs the set.
Set<AppInfoType>& categoryVisibilityModes() {
    static Set<AppInfoType> types;
    return types;
}

Map<AppInfoType, EditModeCleanup::Run>& cleanups() {
    static Map<AppInfoType, EditModeCleanup::Run> runs;
    return runs;
}

}  // namespace

EditModeCleanup::EditModeCleanup(AppInfoType type, Run run) {
    cleanups().emplace(type, run);
}

CategoryVisibilityMode::CategoryVisibilityMode(AppInfoType type) {
    categoryVisibilityModes().insert(type);
}

VisibilityByEditMode EditModeMgr::getCategoryVisibility(const ADocument& doc, ElementId categoryId) {
    // The first registered mode that is on decides alone, even if it answers unchanged. A document
    // without the record gives null, which the cast passes on, so that type is skipped.
    for (const AppInfoType type : categoryVisibilityModes()) {
        if (const auto* mode = dynamic_cast<const EditModeMgr*>(doc.getAppInfo(type)); mode && mode->inEditMode()) {
            return mode->categoryVisibilityByActiveEditMode(categoryId);
        }
    }
    return VisibilityByEditMode::unchanged;
}

const EditModeMgr* EditModeMgr::getActive(const ADocument& doc) {
    // Goes through all records, not just the registered types, so a mode that leaves categories
    // alone is found too.
    for (const AppInfo* record : doc.getAppInfos()) {
        if (const auto* manager = dynamic_cast<const EditModeMgr*>(record); manager && manager->inEditMode()) {
            return manager;
        }
    }
    return nullptr;
}

Element* EditModeMgr::getEditedElem() const {
    return getDocument().getElement(getEditedElemId());
}

bool EditModeMgr::isOutOfModeElement(const Element& element) const {
    // Without the first test every element would count as outside while no mode is on, since none
    // has the invalid id.
    return inEditMode() && element.getId() != getEditedElemId();
}

VisibilityByEditMode EditModeMgr::categoryVisibilityByActiveEditMode(ElementId) const {
    return VisibilityByEditMode::unchanged;
}

bool EditModeMgr::shouldOverrideGStyle(const Element&) const {
    return false;
}

void EditModeMgr::startPersistentTransactionGroup(const AString& undoText) {
    // The serial is not reset when a group closes, so whether it is open is asked of the undo
    // manager, not judged from the number.
    if (isPersistentTransactionGroupOpen()) {
        throw InvalidOperationException("The edit mode has already started.");
    }
    m_groupSerial = getDocument().getUndoMgr().beginGroup(undoText);
}

bool EditModeMgr::isPersistentTransactionGroupOpen() const {
    return getDocument().getUndoMgr().isGroupOpen(m_groupSerial);
}

void EditModeMgr::commitPersistentTransactionGroup() {
    if (isPersistentTransactionGroupOpen()) {
        getDocument().getUndoMgr().commitGroup(m_groupSerial);
    }
}

void EditModeMgr::rollbackPersistentTransactionGroup() {
    if (isPersistentTransactionGroupOpen()) {
        getDocument().getUndoMgr().rollBackGroup(m_groupSerial);
    }
}

void EditModeMgr::setEditedElemId(ElementId id) {
    // An invalid id turns the mode off; the step below is then skipped and closing the group is
    // left to the commit or rollback.
    setField(*this, m_editedElemId, id);
    // The transaction that turns the mode on is the first step of its group, whether the group began inside it or
    // just before it. Undo inside the mode goes back no further: taking that step back would turn the mode off and
    // leave its group open, gathering every later step, so that the mode could not start again.
    if (id.isValid() && isPersistentTransactionGroupOpen()) {
        getDocument().getUndoMgr().takeGroupIntoOpenTransaction(m_groupSerial);
    }
}

void EditModeMgr::endOrCancelEditingCleanup() {
    if (const auto own = cleanups().find(getInfoType()); own != cleanups().end()) {
        own->second(*this);
    }
    ADocument& doc = getDocument();
    // The ids are gathered only now, after the mode's own clean-up, so that elements it has
    // deleted are not asked for again.
    doc.deleteElements(doc.getTemporaryElementIds());
}

}  // namespace brelm
