// The base of everything that a document holds under an id. It carries what all elements have (cells, stored
// parameters, geometry steps, graphics, place in the project) and the operations by which the host edits any of them.
//
// All state that must survive undo, copying or saving is a field of the class's field table. Undo restores the fields
// in place, so a pointer to an element stays good while the element is in its document; pointers to what it owns do
// not.
#pragma once

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <optional>

#include "database/parameters/ParameterSource.h"
#include "foundation/ClassedOwnerArr.h"
#include "foundation/ElementId.h"
#include "foundation/Err.h"
#include "foundation/PersistentClass.h"

namespace brelm {

/// The kind of partition of a shared project that an element goes into ("database/records/Worksharing.h"). Each kind
/// has one system partition, and a type may also go into a partition of its family among those of a kind.
using PartitionType = std::int32_t;
constexpr PartitionType kDefaultPartitionType = 0;

class ADocument;
class AUnits;
class AnalyticalModel;
class Atom;
class Cell;
class ConnectorManager;
class CurveDriver;
class DBView;
class Face;
class FailureMessage;
class FamilyHelper;
class GRep;
class GeomStepList;
class GeomTable;
class MoveHelper;
class NamingHelper;
class ParamSet;
class PartitionHelper;
class PatternHelper;
class PasteHelper;
class Pick;
class RegenHelper;
class RegenStep;
class RegenStepRepository;
class RejectedViewRules;
class UpdateAfterPasteArgs;
class UpdateForDeletionArgs;
enum class AtomKind;
enum class UniqueKey;
struct DeletionParents;
struct Outline;
struct TransferProjectStandardsOptions;
struct Trf;
struct XYZ;

/// Answers for one pick of a selection, such as whether it goes with a deletion.
using PickPredicate = std::function<bool(const Pick&)>;

class Element : public AObject {
public:
    static const PersistentClass<Element, AObject> kClass;

    Element();
    /// An element that can already look things up in the document to which it will be added.
    explicit Element(ADocument& doc);
    Element(const Element&) = delete;
    Element& operator=(const Element&) = delete;
    ~Element() override;

    // Identity

    /// The same as `AObject::getRuntimeClass`, which each element in a document keeps at hand for casts.
    const ARuntimeClass& getRuntimeClass() const {
        return m_runtimeClass ? *m_runtimeClass : AObject::getRuntimeClass();
    }
    /// The class kept at hand, or null before the element is in a document.
    const ARuntimeClass* runtimeClassAtHand() const { return m_runtimeClass; }
    /// The same as `AObject::isKindOf`, with the class kept at hand.
    bool isKindOf(const ARuntimeClass& runtimeClass) const { return getRuntimeClass().isKindOf(runtimeClass); }
    /// -1 until the element is added to a document.
    ElementId getId() const { return m_id; }
    /// The document's GUID and the id: unique among all documents, and the same after saving and opening. A shared
    /// project's central and its local copies take the central's GUID (`CentralModelInfo::getModelGuid`), so that an
    /// element has the same unique id in each. Throws InvalidOperationException without a document.
    AString getUniqueId() const;
    /// The unique id that an element of the document has under that id.
    static AString uniqueIdOf(const ADocument& doc, ElementId id);
    bool hasDocument() const { return m_document != nullptr; }
    /// Throws InvalidOperationException without one.
    ADocument& getDocument() const {
        if (!m_document) [[unlikely]] {
            refuseWithoutDocument();
        }
        return *m_document;
    }
    /// False before it is added, after it is deleted, and for a copy on its way to a document.
    bool isInDocument() const { return m_inDocument; }
    /// See `ADocument::addTemporaryElement`.
    bool isTemporary() const;

    virtual AString getName() const;
    virtual ElementId getCategoryId() const;
    /// False for temporary elements and for classes that only serve an edit mode: files leave them out.
    virtual bool isSaved() const;
    /// The key under which the document finds its one element of this class. By default that of the class's
    /// `UniqueElementHelper`, if it has one.
    virtual std::optional<UniqueKey> getUniqueElementKey() const;
    /// The kind of system partition that the element goes into in a shared project when it has a unique key.
    virtual PartitionType getPartitionTypeForGoesToSystemPartition() const { return kDefaultPartitionType; }
    virtual void dumpElem(std::ostream& out) const;

    // Changing

    /// Call before any change. Keeps the element as it is for undo, and throws InvalidOperationException outside a
    /// transaction. Does nothing for an element that is not in a document. See also "database/Setter.h".
    void preTouchElement();
    /// As `preTouchElement`, before a change of the element's geometry or graphics alone: what its geometry steps
    /// compute and what it keeps of that. Whatever else changes until the next pre-touch must not change what the
    /// element names as its parents or its category, and a change of anything else pre-touches by itself.
    void preTouchGeometry();
    /// Points what the element owns back at it. Runs whenever the fields were filled wholesale: after adding, opening,
    /// copying and undo. Override it to bind further `ElementPart`s, and call the base.
    virtual void bindParts();
    /// Puts the members that are no fields back to how they are after opening. Runs after undo, redo and the rollback
    /// of a whole transaction, for the restored elements and for every unique element.
    virtual void resetUnstoredMembers();

    // Type

    virtual ElementId getTypeId() const;
    bool isValidType(ElementId typeId) const;
    /// The user's change of type. Throws ArgumentException when the element cannot take the type.
    void changeTypeId(ElementId typeId);
    /// Changes the type without the checks of `changeTypeId`.
    Err changeTypeIdInternal(ElementId typeId);
    /// Brings what the element derives from its type and placement up to date without waiting for regeneration.
    virtual Err makeConsistent();

    // Place in the project. Each is -1 where it does not apply.

    virtual ElementId getAssocLevelId() const;
    void setAssocLevelId(ElementId levelId);
    void invalidateAssocLevelId() { setAssocLevelId(kInvalidId); }
    ElementId getCreatedPhaseId() const { return m_createdPhaseId; }
    void setCreatedPhaseId(ElementId phaseId);
    ElementId getDemolishedPhaseId() const { return m_demolishedPhaseId; }
    void setDemolishedPhaseId(ElementId phaseId);
    ElementId getDesignOptionId() const { return m_designOptionId; }
    void setDesignOptionId(ElementId optionId);
    /// True for elements, such as trackers, that may refer to elements of any design option.
    virtual bool canRefViolateDesignOptionRules() const;
    /// False for an element that cannot stand in its document as it is, such as a point whose owner is not there.
    /// Opening a document removes those.
    virtual bool isValidInDocument() const { return true; }
    /// Opening calls it on every element once the file is read and upgraded. An element that the file leaves holding
    /// what its steps would not have left, such as a reference that no longer holds, puts it right as an upgrader
    /// would; opening then settles what it changed with what the upgraders left.
    virtual void putRightAfterLoading() {}
    ElementId getGroupId() const { return m_groupId; }
    void setGroupId(ElementId groupId);
    bool isGatherixMember() const { return m_groupId.isValid(); }
    /// Whether its group keeps it as it is, also where what it depends on changes: while the active edit mode says so,
    /// as that of another group does.
    bool isLockedForRegenByGroupMembership() const;
    /// The family whose definition the element is part of; -1 for an element of the project itself.
    ElementId getFamilyId() const { return m_familyId; }
    void setFamilyId(ElementId familyId);
    /// Whether it is part of a family loaded into a project, where the user cannot reach it.
    bool isInUserInaccessibleFamily() const;
    /// The element, such as a group type, that holds this one as a pattern outside the model.
    ElementId getUnplacedOwnerId() const { return m_unplacedOwnerId; }
    void setUnplacedOwnerId(ElementId ownerId);
    bool isUnplaced() const { return m_unplacedOwnerId.isValid(); }
    /// The one view that shows the element, and with which it is deleted.
    ElementId getOwnerDBViewId() const { return m_ownerViewId; }
    void setOwnerDBView(ElementId viewId);
    bool isViewSpecific() const { return m_ownerViewId.isValid(); }
    bool isElementViewSpecificToDBView(ElementId viewId) const { return isViewSpecific() && m_ownerViewId == viewId; }
    virtual ElementId getHostId() const;

    // States

    /// A transient element previews a placement and is no part of the model yet.
    bool isTransient() const { return m_transient; }
    /// The application records hear of it.
    void setTransient(bool transient);
    void makePermanent() { setTransient(false); }
    /// A dummy stands in for another element, as the old host of something pasted does.
    bool isDummy() const { return m_dummy; }
    void setDummy(bool dummy);
    /// A locked (pinned) element refuses the user's moves.
    bool isLocked() const { return m_locked; }
    bool isLockedByElement() const { return m_locked; }
    void setLocked(bool locked);
    /// Hears that the user pinned or unpinned the element.
    virtual void notifyElementOnLock(bool locked);
    virtual bool shouldPostWarningsAboutElementInMassiveOperations() const;

    // Cells ("database/Cell.h")

    const ClassedOwnerArr<Cell>& getCells() const { return m_cells; }
    /// Null when the element has no cell of that class.
    template <class T>
    const T* getCell() const;
    /// Pre-touches the element if it has the cell; null when it has none.
    template <class T>
    T* getCellForWrite();
    /// Replaces a cell of the same unique class. The cell's steps run in the next regeneration.
    template <class T>
    T& addCell(Owner<T> cell);
    void removeCell(const Cell& cell);
    /// Takes the cell off the element; null if the element does not have it.
    Owner<Cell> relinquishCell(const Cell& cell);

    // Regeneration

    void markAtomTouched(AtomKind kind, int index = -1) const;
    void markAtomTouched(AtomKind kind, ElementId index) const;
    void markParameterTouched(ElementId paramId) const;
    /// Appends the element's steps. The base appends those of its cells and its geometry steps.
    virtual void getDetermRegenSteps(OwnerArr<RegenStep>& steps) const;
    virtual void getAllAtoms(Arr<Atom>& atoms) const;
    /// Called when one of the element's atoms, or a parent of one of its steps, may change. It may add steps to the
    /// pass
    /// ("database/regeneration/RegenStepRepository.h"). True if it added any.
    virtual bool propagateStep(const Atom& atom, RegenStepRepository& repository);
    /// The elements to which `propagateStep` may add steps.
    virtual void getNonDetermPropChildren(IdSet& children) const;
    /// Asked with an array, appends the atoms, besides its own, after whose change the element must be finished
    /// again, and changes nothing. Asked without one, completes the changed element, usually by storing its graphics.
    virtual Err finishOrGetParents(Arr<Atom>* parents);
    /// Called after steps and callbacks for each changed element, with the ids of all that changed.
    virtual void postRegenUpdateIfNeeded(const IdSet& changedIds);
    /// An atomic element regenerates as a whole, in the one step of its `AtomKind::content`.
    virtual bool isAtomic() const;
    virtual Err regenAtomic();
    virtual void getParentsAtomic(Arr<Atom>& parents) const;
    virtual bool usePretouchAsStepDidNothingCriterionAtomic() const;
    /// The atoms on which only the look of the element depends.
    virtual void addAppearanceParents(Arr<Atom>& parents) const;
    /// The atoms on which only its computed parameters depend.
    virtual void addComputedDataParents(Arr<Atom>& parents) const;
    /// A dummy has no steps unless this is true.
    virtual bool regenerateEvenIfIsDummy() const;

    const GeomStepList* getGeomSteps() const { return m_geomSteps.get(); }
    /// Pre-touches, and makes the list if there is none.
    GeomStepList& getGeomStepsForWrite();
    /// Hears that a step came into the list of geometry steps or left it, or that what a step answers changed.
    /// `rebind` runs where the list is filled or exchanged wholesale.
    virtual void onGeomStepsChanged() {}
    const GeomTable* getGeomTable() const { return m_geomTable.get(); }
    GeomTable& getGeomTableForWrite();
    /// The id of the geometry step that made the curve or face with this tag; -1 for none.
    int getGeomGeneratorIdFromId(int tag) const;

    // Parameters. The order of asking is told in "database/parameters/ParameterSource.h".

    /// The parameters that the element shows, each once.
    Arr<ElementId> getParameterIds() const;
    /// Those and the ones that it has without showing them, each once.
    Arr<ElementId> getAllParameterIds() const;
    /// Whether it lists or answers the parameter, with or without a value.
    bool hasParameter(ElementId paramId) const;
    ParameterValue getParameterValue(ElementId paramId) const { return getParameterValueImpl(paramId); }
    std::optional<double> getDoubleParam(ElementId paramId) const { return getParameterValue(paramId).get<double>(); }
    std::optional<int> getIntParam(ElementId paramId) const { return getParameterValue(paramId).get<int>(); }
    std::optional<AString> getStringParam(ElementId paramId) const { return getParameterValue(paramId).get<AString>(); }
    /// The invalid id where there is no such value.
    ElementId getElementIdParam(ElementId paramId) const { return getParameterValue(paramId).asElementId(); }
    /// The value as a user reads it, in the document's units.
    AString getParameterText(ElementId paramId) const;

    /// A write on the program's own behalf. Refuses only a value of the wrong kind or one that is not finite, and
    /// answers `Err::NotMine` for a parameter that the element lacks. A change touches the parameter's atom.
    Err setParameterValue(ElementId paramId, const ParameterValue& value);

    bool isParameterModifiable(ElementId paramId) const;
    /// A user's edit, which is also held to modifiability, ranges, choice lists and the element's own test.
    /// Throws `ArgumentException` with the reason. `{}` empties a stored parameter.
    void editParameter(ElementId paramId, const ParameterValue& value);
    /// The same with a value typed in the document's units. An empty text empties the parameter; one that cannot be
    /// read throws `ArgumentException` with the reason.
    void editParameterText(ElementId paramId, const AString& text);

    /// The element's own store. Adding replaces, and touches the parameter's atom; `{}` adds a parameter without a
    /// value.
    const ParamSet& getStoredParams() const;
    void addParam(ElementId paramId, const ParameterValue& value);
    void removeParam(ElementId paramId);

    // What a class overrides. The base versions ask the cells and then the store.
    virtual void listParams(Arr<ElementId>& ids) const;
    virtual void filterParams(Arr<ElementId>& ids) const;
    /// The base lists what the element shows.
    virtual void listAllParams(Arr<ElementId>& ids) const { listParams(ids); }
    /// What a copy of its values to another element takes beyond what it shows, such as the settings that wait for
    /// another choice to take effect.
    virtual void listAdditionalParamsToCopy(Arr<ElementId>& /*ids*/) const {}
    virtual ParameterValue getParameterValueImpl(ElementId paramId) const;
    virtual Err setParameterValueImpl(ElementId paramId, const ParameterValue& value);
    virtual bool isParameterModifiableImpl(ElementId paramId) const;
    virtual bool isValidParameterValueImpl(ElementId paramId, const ParameterValue& value,
                                           Owner<FailureMessage>* failure) const;
    /// Whether other parameters show the effect of an edit only after a regeneration.
    virtual bool paramNeedsRegenToUpdateOtherParams(ElementId /*paramId*/) const { return false; }
    /// Appends the atoms that a reader of the value depends on.
    virtual void getParameterValueAtoms(ElementId paramId, Arr<Atom>& atoms) const;
    /// Appends the further atoms that a change of the parameter touches.
    virtual void getAtomsMappedToParameters(Map<ElementId, Arr<Atom>>& /*atoms*/) const {}

    const AUnits& getAUnits() const;

    // Graphics

    /// The model graphics that the element stored when it was last finished.
    const GRep* getGRep() const { return m_gRep.get(); }
    /// The same, for other graphics to show.
    const std::shared_ptr<const GRep>& getSharedGRep() const { return m_gRep; }
    /// Replaces the stored graphics. They are not changed afterwards, so undo shares them and copies nothing.
    void addGRep(std::shared_ptr<const GRep> gRep);
    /// The same for graphics just made, which are moved into one block with the count of their sharers.
    void addGRep(Owner<GRep> gRep);
    void addGRep(std::nullptr_t) { addGRep(std::shared_ptr<const GRep>()); }
    /// Empty graphics that name this element.
    Owner<GRep> createBaseGRep() const;
    /// The graphics for one view. The base makes none and sets `useModelGRep`: the view then shows the stored ones.
    virtual Owner<GRep> generateGRep(const DBView& view, bool& useModelGRep) const;
    virtual RejectedViewRules getRejectedViewRules() const;
    /// The box under which the document's spatial index files the element; empty for none. It must follow from the
    /// element's own fields. By default that of the stored graphics.
    virtual Outline getBoundingBox() const;

    // Deletion ("database/deletion/DeletionArgs.h")

    /// The base names the type, owner view, family and unplaced owner, and what the cells and geometry steps name.
    virtual void addDeletionParents(DeletionParents& parents) const;
    /// Lets go of the elements that are being deleted, or that a copy leaves behind. Call the base.
    virtual void updateForDeletion(UpdateForDeletionArgs& args);
    /// True for trackers: they get `updateForDeletion` for every deletion and are never asked for their parents.
    virtual bool isToldOfEveryDeletion() const;
    /// Whether the user may delete it. It still goes with its parents.
    virtual bool canBeDeleted() const;
    /// Whether the user may delete it as part of a selection: `picked` tells what was picked, `goesAlong` what is
    /// deleted with it. A refusal may say why in `message`. The base asks `canBeDeleted`.
    virtual bool canDeletePick(const PickPredicate& picked, const PickPredicate& goesAlong, AString& message) const;

    // Moving ("database/moving/Moving.h"). Given an atom list, these only list the atoms that they would touch.

    /// By default a translation through the element's `MoveHelper`.
    virtual Err move(const XYZ& delta, Arr<Atom>* atoms = nullptr);
    /// Moves the picked part of the element. By default the whole element, or a sub-element through the `MoveHelper`.
    virtual Err movePick(const XYZ& delta, const Pick& pick, Arr<Atom>* atoms = nullptr);
    /// The pick that stands for the whole element where a piece of its geometry is needed, as when a dimension
    /// measures to it. The base answers `Err::NotMine` and leaves the pick: the element has no such piece.
    virtual Err getWholeElementPick(Pick& pick) const;
    /// The normal of the plane in which a drag of the pick moves the element, such as that of its sketch. Without one
    /// a drag moves it parallel to the view.
    virtual std::optional<XYZ> getPreferredMoveNormVector(const Pick& pick) const;
    /// Where every move, rotation and mirroring ends up unless the `MoveHelper` does it. The base answers
    /// `Err::NotMine`: the element has no place of its own.
    virtual Err transform(const Trf& trf, Arr<Atom>* atoms = nullptr);
    /// Called before the user's move with the whole selection; not before a move that a step or callback makes.
    virtual void preMoveUpdateIfNeeded(const IdSet& movedIds);

    // Copying ("database/copying/Copying.h")

    /// The elements that are always copied along with this one.
    virtual void addCopyChildren(IdSet& children) const;
    /// True for what a copy keeps referring to (types, levels, views, styles, materials). In another document such an
    /// element is matched or copied.
    virtual bool retainAsParentInCutting() const;
    /// The elements, beyond its deletion parents, without which the element is incomplete in another document.
    virtual void getAllPrimaryIds(IdSet& ids) const;
    /// Called on each copy once all are in place. An error undoes the whole copying.
    virtual Err updateAfterPasteInto(const UpdateAfterPasteArgs& args);
    /// Fills what a transfer of project standards between projects is to do with the element
    /// ("database/copying/TransferProjectStandards.h"). The base asks the class's `UniqueElementHelper`, if it has
    /// one, and otherwise leaves the options alone: the element is not transferred.
    virtual void getTransferProjectStandardsBehavior(TransferProjectStandardsOptions* options) const;

    // Helpers ("database/helpers/ElementHelper.h"). They hold no state and are made on request; none is null.

    Owner<MoveHelper> getMoveHelper() const;
    Owner<PasteHelper> getPasteHelper() const;
    Owner<RegenHelper> getRegenHelper() const;
    Owner<NamingHelper> getNamingHelper() const;
    Owner<FamilyHelper> getFamilyHelper() const;
    Owner<PartitionHelper> getPartitionHelper() const;
    /// Unlike the others, kept by the element as a cell ("database/helpers/PatternHelper.h"); null when it has none.
    const PatternHelper* getPatternHelper() const;

    // What the layers above add to some elements. The base has none of it.

    virtual ElementId getAnalyticalModelId() const;
    /// These two are defined in the analysis layer.
    const AnalyticalModel* getAnalyticalModel() const;
    AnalyticalModel* getAnalyticalModelForWrite();
    virtual const CurveDriver* getCurveDriver() const;
    virtual CurveDriver* getCurveDriverForWrite();
    virtual const ConnectorManager* getConnectorManager() const;
    /// A face of the element's own geometry, outside its graphics, that references may name by its tag; null for
    /// none.
    virtual const Face* getReferenceableFace(int /*tag*/) const { return nullptr; }
    virtual ConnectorManager* getConnectorManagerForWrite();

protected:
    virtual bool isValidTypeImpl(const Element& type) const;
    /// Stores the new type and touches what follows from it. The base refuses.
    virtual Err changeTypeIdImpl(ElementId typeId);

private:
    [[noreturn]] static void refuseWithoutDocument();
    friend class ADocument;
    friend class ElementCopier;

    void attachCell(Owner<Cell> cell);
    void addStoredParamParents(DeletionParents& parents) const;
    void updateStoredParamsForDeletion(const UpdateForDeletionArgs& args);

    ADocument* m_document = nullptr;
    /// Set once the element is whole, when it enters a document: before, its constructors are still running.
    const ARuntimeClass* m_runtimeClass = nullptr;
    ElementId m_id;
    // What the steps ask of nearly every element that they reach lies in its first 128 bytes, beside its table and
    // class, so that a pass over members scattered through the heap reads as few lines of each as it can.
    ClassedOwnerArr<Cell> m_cells;
    Owner<ParamSet> m_params;
    Owner<GeomStepList> m_geomSteps;
    ElementId m_unplacedOwnerId;
    bool m_transient = false;
    bool m_dummy = false;
    bool m_locked = false;
    bool m_inDocument = false;
    ElementId m_familyId;
    ElementId m_createdPhaseId;
    ElementId m_demolishedPhaseId;
    ElementId m_designOptionId;
    ElementId m_ownerViewId;
    Owner<GeomTable> m_geomTable;
    std::shared_ptr<const GRep> m_gRep;
    ElementId m_assocLevelId;
    ElementId m_groupId;
};

}  // namespace brelm
