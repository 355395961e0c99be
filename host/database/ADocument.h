// A project or a family: its elements and application records, and the machinery that keeps them consistent.
// Everything but a few records changes only inside a `Transaction`. Several documents can be open at once.
#pragma once

#include <array>
#include <span>
#include <typeindex>
#include <utility>

#include "database/AppInfoType.h"
#include "database/Element.h"
#include "database/index/AscendingIds.h"
#include "database/index/ElementTable.h"
#include "foundation/GUIDvalue.h"

namespace brelm {

class AUnits;
class AfterExecutionCallback;
class AppInfo;
class CategoryTable;
class DocumentState;
class ElementIndex;
class FailureLog;
class FailureMessage;
class Regenerator;
class SteelModelInfo;
class QUILLET_SecondaryDataStorage;
class UndoMgr;

enum class DocumentKind { project, family };

class ADocument {
public:
    /// A document with the host's own records and no element. It gets a new GUID unless it is given one.
    explicit ADocument(DocumentKind kind = DocumentKind::project, const GUIDvalue& guid = {});
    ADocument(const ADocument&) = delete;
    ADocument& operator=(const ADocument&) = delete;
    /// Raises `DocumentClosing` while all can still be read.
    ~ADocument();

    /// In the order of their opening.
    static std::span<ADocument* const> getOpenDocuments();
    /// The earliest opened document with this GUID, or null.
    static ADocument* findOpenDocument(const GUIDvalue& guid);

    const GUIDvalue& getGuid() const { return m_guid; }
    DocumentKind getKind() const { return m_kind; }
    bool isFamilyOwned() const { return m_kind == DocumentKind::family; }
    /// Whether several users share the project ("database/records/Worksharing.h").
    bool isWorksharingEnabled() const;
    /// Whether elements may change now: inside a transaction, or while loading.
    bool isModifiable() const;

    // Finding elements. For more see "database/FilteredElementCollector.h". Lists ascend by id.

    /// Finds temporary elements too. Null when no element has the id.
    const Element* getElement(ElementId id) const { return m_elements.find(id); }
    Element* getElement(ElementId id) { return m_elements.find(id); }
    bool isElementValid(ElementId id) const { return getElement(id) != nullptr; }
    /// Null when there is no such element or it is of another class.
    template <class T>
    const T* get(ElementId id) const {
        return classCast<const T*>(getElement(id));
    }
    template <class T>
    T* get(ElementId id) {
        return classCast<T*>(getElement(id));
    }
    /// For ids that a user gave: throws ArgumentException, naming the class it found, where `get` answers null.
    template <class T = Element>
    const T& require(ElementId id) const {
        const T* element = get<T>(id);
        if (!element) {
            refuseId(id, ARuntimeClass::of<T>());
        }
        return *element;
    }
    template <class T = Element>
    T& require(ElementId id) {
        return const_cast<T&>(std::as_const(*this).require<T>(id));
    }

    std::size_t getElementCount() const;
    Arr<ElementId> getAllElementIds() const;
    IdSet getTemporaryElementIds() const;
    /// The elements of the class and of those derived from it.
    Arr<ElementId> getIdsOfClass(const ARuntimeClass& runtimeClass) const;
    /// Instances and types alike.
    Arr<ElementId> getIdsOfCategory(ElementId categoryId) const;
    /// The model elements whose `getBoundingBox` meets or touches the box.
    Arr<ElementId> getIdsIntersecting(const Outline& box) const;
    /// The box around the boxes of all model elements.
    Outline getModelOutline() const;
    /// An element whose box follows something that the document does not keep, as a steel element follows the
    /// fabrication model, has it read again by the searches above once that has changed. Unknown ids are passed over.
    void noteBoxChanged(ElementId id) const;
    /// The elements that name this one in either set of their deletion parents, trackers apart.
    Arr<ElementId> getChildren(ElementId id) const;
    /// The same, ascending, as the document keeps them, without a copy: good until the document next changes, so a
    /// caller that changes it on the way walks `getChildren` instead.
    AscendingIdsView viewChildren(ElementId id) const;
    /// The same without those that only watch a shared set of parents that holds it (`DeletionParents::watchedGroups`),
    /// which can be many. Lent as `viewChildren` lends its list.
    AscendingIdsView getChildrenOutsideGroups(ElementId id) const;
    bool hasChildren(ElementId id) const;
    template <class T>
    Arr<const T*> getAll() const {
        return elementsAs<const T>(*this, getIdsOfClass(ARuntimeClass::of<T>()));
    }
    template <class T>
    Arr<T*> getAll() {
        return elementsAs<T>(*this, getIdsOfClass(ARuntimeClass::of<T>()));
    }

    // Adding and deleting. Inside a regeneration pass both throw InvalidOperationException, and outside a transaction
    // ModificationForbiddenException, unless the elements are temporary.

    /// Gives the element a new id and tells the application records. Throws ArgumentNullException for null, and
    /// InvalidOperationException when the document has used up its ids.
    template <class T>
    T& addElement(Owner<T> element) {
        return static_cast<T&>(insertElement(std::move(element), Lifetime::permanent));
    }
    /// Adds an element that only serves the user at work, such as a control. It takes no id of the model, is never
    /// saved, is no part of any undo step, and can be added, changed and deleted outside a transaction. Records and
    /// trackers do not hear of it. It goes with its deletion parents, also when undo removes them.
    template <class T>
    T& addTemporaryElement(Owner<T> element) {
        return static_cast<T&>(insertElement(std::move(element), Lifetime::temporary));
    }
    /// A copy that is not added yet. It lets go of the ids for which `isDropped` holds and keeps all others.
    Owner<Element> copyElement(const Element& source, const IdPredicate& isDropped) const;

    /// Deletes the elements and all that cannot live without them, and answers the ids of all. Unknown ids are passed
    /// over. Called from inside another deletion it answers nothing, and deletes when that one is done.
    IdSet deleteElements(const IdSet& ids);
    IdSet deleteElementAndChildren(ElementId id) { return deleteElements({id}); }
    /// Deletes after the next regeneration pass. Throws ModificationForbiddenException outside a transaction.
    void deleteElementsDeferred(const IdSet& ids);
    void deleteElementDeferred(ElementId id) { deleteElementsDeferred({id}); }

    /// Keeps a copy for undo before the element changes. Does nothing for an unknown id; throws
    /// ModificationForbiddenException outside a transaction, unless the element is temporary.
    void preTouchElement(ElementId id);

    // Application records. Each type is held once; the getters answer null while the document has none.

    const AppInfo* getAppInfo(AppInfoType type) const {
        const auto slot = static_cast<std::size_t>(type);
        return slot < m_appInfoByType.size() ? m_appInfoByType[slot] : nullptr;
    }
    AppInfo* getAppInfo(AppInfoType type) { return const_cast<AppInfo*>(std::as_const(*this).getAppInfo(type)); }
    template <class T>
    const T* getAppInfo() const {
        return recordAs<const T>(getAppInfo(T::kInfoType));
    }
    template <class T>
    T* getAppInfo() {
        return recordAs<T>(getAppInfo(T::kInfoType));
    }
    /// Throws ArgumentNullException for null, and InvalidOperationException when the type is taken, not accessible or
    /// numbered beyond the places that the document has for records.
    /// A record added outside a transaction is not undone.
    template <class T>
    T& addAppInfo(Owner<T> record) {
        return static_cast<T&>(insertAppInfo(std::move(record)));
    }
    /// Adds a new record if there is none. Null only when the type is not accessible in this document.
    template <class T>
    T* getOrAddAppInfo() {
        return canAddAppInfo(T::kInfoType) ? &addAppInfo(std::make_unique<T>()) : getAppInfo<T>();
    }
    /// By ascending type.
    Arr<AppInfo*> getAppInfos() const;
    /// What the project holds of its steel fabrication model; null before the model first writes to it.
    const SteelModelInfo* getSteelModelInfo() const;
    SteelModelInfo* getSteelModelInfo();
    /// The data that older files keep apart from their elements; null when the document has none.
    QUILLET_SecondaryDataStorage* getSecondaryData_();

    // Regeneration

    /// Has the steps that depend on the atom run at the next regeneration.
    void markAtomTouched(const Atom& atom) const;
    /// The elements are to be drawn again, though nothing that they are computed from has changed. Unknown ids are
    /// passed over.
    void changeAppearance(const Arr<ElementId>& ids) const;
    /// Runs passes and callbacks until nothing is left. Works in mid-transaction. A step that fails posts its failure
    /// and the rest go on; the answer is `Err::Cycle` for a circular dependency and `Err::Failed` for work that does
    /// not settle, each with a posted failure that names the atoms. From a callback it runs passes only, and from a
    /// step nothing.
    Err regenerate();
    /// True inside a pass; not in the callbacks that follow it.
    bool isInRegen() const;
    /// Null outside a pass.
    RegenStepRepository* getRegenStepRepository() const;
    /// Forgets the work that waits for regeneration.
    void clearRegenSteps();
    void postAfterExecutionCallback(Owner<AfterExecutionCallback> callback) const;
    /// The message is shown only if the callback fails.
    void postAfterExecutionCallback(Owner<AfterExecutionCallback> callback, FailureMessage messageOnFailure) const;
    Regenerator& getRegenerator() const { return *m_regenerator; }
    /// True while a commit regenerates.
    bool isInDelayedPropagation() const { return m_inDelayedPropagation; }

    // Failures

    /// Its definition's severity decides whether it blocks the commit. For posted warnings see
    /// "database/failures/PostedWarnings.h".
    void postFailure(FailureMessage message) const;
    FailureLog& getFailureLog() const { return *m_failureLog; }

    // Undo ("database/Transaction.h")

    const UndoMgr& getUndoMgr() const { return *m_undoMgr; }
    UndoMgr& getUndoMgr() { return *m_undoMgr; }

    // Units and styles

    /// Imperial until units are set.
    const AUnits& getAUnits() const;
    /// Adds the element that holds them on first use, so it needs a transaction like any addition.
    void setAUnits(const AUnits& units);
    /// Empty until `createCategories`.
    const CategoryTable& getCategoryTable() const;
    CategoryTable& getCategoryTable();

    // State that is neither saved nor undone

    /// The document's one object of a class derived from `DocumentState`, made on first request.
    template <class T>
    T& getState() const {
        DocumentState* state = findState(typeid(T));
        return static_cast<T&>(state ? *state
                                     : addState(typeid(T), std::make_unique<T>(const_cast<ADocument&>(*this))));
    }
    /// Null until the first `getState`.
    template <class T>
    T* findState() const {
        return static_cast<T*>(findState(typeid(T)));
    }
    /// kInvalidId when none is set or the view has gone.
    ElementId getActiveViewId() const { return isElementValid(m_activeViewId) ? m_activeViewId : kInvalidId; }
    void setActiveViewId(ElementId viewId) { m_activeViewId = viewId; }
    bool inSketchMode() const { return isElementValid(m_editedSketchId); }
    ElementId getEditedSketchId() const { return m_editedSketchId; }
    void setEditedSketchId(ElementId sketchId) { m_editedSketchId = sketchId; }
    /// Above 0 while elements are pasted into the document ("database/copying/Copying.h").
    int getPasteModeState() const { return m_pasteModeState; }

    // Loading. While it lasts, changes need no transaction and are not kept for undo.

    bool isLoading() const { return m_loading; }
    /// Clears the undo history. Throws InvalidOperationException inside a transaction or another loading.
    void beginLoading();
    /// Takes an element under the id that it has, telling nobody. Throws ArgumentException for an id that is taken or
    /// not below the next id.
    Element& addLoadedElement(Owner<Element> element);
    /// Replaces a record of the same type.
    AppInfo& addLoadedAppInfo(Owner<AppInfo> record);
    /// The id that the next element gets. A file stores it, so that ids are never used twice.
    ElementId getNextElementId() const;
    /// Throws ArgumentException for an id below the present next id, or one of the temporary range.
    void setNextElementId(ElementId id);
    /// Files every element anew in the indexes, since upgraders write without a pre-touch, and has the steps that an
    /// upgrader brought in run at the next regeneration.
    void endLoading();

private:
    /// The record filed under a class's type is nearly always of that very class, which a look at its type tells
    /// without the walk over the class tree that a cast takes.
    template <class T, class Record>
    static T* recordAs(Record* record) {
        return record && typeid(*record) == typeid(T) ? static_cast<T*>(record) : dynamic_cast<T*>(record);
    }

    friend class AppInfo;
    friend class ChangeSet;
    friend class Deleter;
    friend class Element;
    friend class ElementCopier;
    friend class PasteModeScope;
    friend class SubTransaction;
    friend class Transaction;
    friend class UndoMgr;
    friend class VersionMerge;

    enum class Lifetime { permanent, temporary };

    template <class T, class Document>
    static Arr<T*> elementsAs(Document& doc, const Arr<ElementId>& ids) {
        Arr<T*> elements;
        elements.reserve(ids.size());
        for (const ElementId id : ids) {
            elements.push_back(static_cast<T*>(doc.getElement(id)));
        }
        return elements;
    }

    [[noreturn]] void refuseId(ElementId id, const ARuntimeClass& wanted) const;
    void requireModifiable() const;
    void requireOutsidePass(const char* action) const;

    Element& insertElement(Owner<Element> element, Lifetime lifetime);
    Element& placeElement(Owner<Element> element);
    /// In the table and the index, or in neither: an element that fails to enter is left with the caller.
    Element& enterElement(Owner<Element>&& element);
    Owner<Element> extractElement(ElementId id);
    /// Takes a deleted element out into the open transaction's undo step.
    void parkDeletedElement(ElementId id);
    void announceAddition(ElementId id);
    /// `geometryOnly` where only the element's geometry or graphics is to change.
    void preTouch(Element& element, bool geometryOnly = false);
    void preTouch(AppInfo& record);
    void noteChanged(ElementId id, bool geometryOnly = false);
    /// Moves a saved element to a new id, which every part of it that named the old one names too.
    ElementId renumberElement(ElementId id);
    /// Makes the element as `version`, an element of another document, has it; adds it under its id when it is
    /// missing. Nobody is told.
    void takeOverElement(const Element& version);
    DocumentState* findState(std::type_index type) const;
    DocumentState& addState(std::type_index type, Owner<DocumentState> state) const;
    bool canAddAppInfo(AppInfoType type) const;
    AppInfo& insertAppInfo(Owner<AppInfo> record);
    /// Puts the record in the place of its type, in place of any there, and takes the record of a type out: the only
    /// ways in which the records change, so that the index by type follows them. The record moves only once its place
    /// is made, so that a failure to make it leaves the record where it was.
    AppInfo& placeAppInfo(Owner<AppInfo>& record);
    Owner<AppInfo> takeAppInfo(AppInfoType type);

    GUIDvalue m_guid;
    DocumentKind m_kind;
    /// Kept in the document itself, so that finding an element by id reads the table's pages straight away.
    ElementTable m_elements;
    Owner<ElementIndex> m_index;
    /// The records by the number of their type, which nearly every step asks for one of; they lie in the map.
    std::array<AppInfo*, 1024> m_appInfoByType{};
    Map<AppInfoType, Owner<AppInfo>> m_appInfos;
    mutable Arr<std::pair<std::type_index, Owner<DocumentState>>> m_states;
    Owner<UndoMgr> m_undoMgr;
    Owner<Regenerator> m_regenerator;
    Owner<FailureLog> m_failureLog;
    /// Set while a deletion runs: the ids that it is asked to delete next.
    IdSet* m_nextDeletion = nullptr;
    ElementId m_activeViewId;
    ElementId m_editedSketchId;
    bool m_loading = false;
    bool m_inDelayedPropagation = false;
    int m_pasteModeState = 0;
};

}  // namespace brelm
