// The base of the records that run an edit mode: a stretch of work on one element, over many transactions, that ends
// as one undo step or is cancelled whole.
#pragma once

#include <cstdint>

#include "database/AppInfo.h"

namespace brelm {

class EditModeMgr;
class Element;

enum class EndEditMode { end = 0, cancel = 1 };
enum class VisibilityByEditMode { hidden = 0, shown = 1, unchanged = 2 };

struct OnStartEditingEvent {
    EditModeMgr& manager;
    ADocument& doc;
    ElementId editedId;
    /// What the mode hands on to the command that started it.
    int commandValue = 0;
};

struct OnEndOrCancelEditingEvent {
    EditModeMgr& manager;
    ADocument& doc;
    ElementId editedId;
    EndEditMode mode;
};

/// A static object beside an edit mode whose record shows or hides categories while it is on
/// (`EditModeMgr::categoryVisibilityByActiveEditMode`). Views ask only the records of such modes, which keeps drawing
/// cheap.
class CategoryVisibilityMode {
public:
    explicit CategoryVisibilityMode(AppInfoType type);
};

/// A static object beside an edit mode whose record removes elements of its own as the mode ends or is cancelled. The
/// host's clean-up runs it first, inside the transaction that ends the mode and while the mode is still on; then it
/// removes the temporary elements that are left.
class EditModeCleanup {
public:
    using Run = void (*)(EditModeMgr& mode);
    EditModeCleanup(AppInfoType type, Run run);
};

class EditModeMgr : public AppInfo {
public:
    static const PersistentClass<EditModeMgr, AppInfo> kClass;

    /// The record whose mode is on, or null.
    static const EditModeMgr* getActive(const ADocument& doc);
    /// What the mode that is on makes of the category, among the modes that show or hide categories.
    static VisibilityByEditMode getCategoryVisibility(const ADocument& doc, ElementId categoryId);

    /// A mode is on while it has an edited element.
    bool inEditMode() const { return m_editedElemId.isValid(); }
    virtual ElementId getEditedElemId() const { return m_editedElemId; }
    /// The element of `getEditedElemId`, or null.
    Element* getEditedElem() const;

    /// True for an element that takes no part in the mode: it cannot be selected, and is drawn faded.
    virtual bool isOutOfModeElement(const Element& element) const;
    virtual VisibilityByEditMode categoryVisibilityByActiveEditMode(ElementId categoryId) const;
    /// True for an element that the mode draws in a style of its own.
    virtual bool shouldOverrideGStyle(const Element& element) const;
    /// True while the mode keeps the members of the group as they are; see
    /// `Element::isLockedForRegenByGroupMembership`.
    virtual bool locksGroupForRegen(ElementId /*groupId*/) const { return false; }

    /// The group includes the whole transaction in which it begins, or, begun outside one, the transaction that turns
    /// the mode on (`setEditedElemId`): undo inside the mode stops short of that transaction's step. Throws
    /// InvalidOperationException if it is open.
    void startPersistentTransactionGroup(const AString& undoText = {});
    bool isPersistentTransactionGroupOpen() const;
    /// These two do nothing when the group is not open, and throw InvalidOperationException inside a transaction.
    /// Rolling back also restores the edited element id.
    void commitPersistentTransactionGroup();
    void rollbackPersistentTransactionGroup();

protected:
    void setEditedElemId(ElementId id);
    /// Removes the controls and other temporary elements that the user had at work in the mode, those that the mode
    /// removes itself first (`EditModeCleanup`).
    void endOrCancelEditingCleanup();

private:
    ElementId m_editedElemId;
    std::uint64_t m_groupSerial = 0;
};

}  // namespace brelm
