// A steel connection: an element of its own that joins an ordered list of members (whole elements, or parts of other
// steel elements) under a connection type. Its kind (generic, detailed, custom) follows from the type alone; the
// geometry and parts of a detailed or custom connection live in the steel fabrication model.
#pragma once

#include <array>
#include <iosfwd>

#include "connections/ConnectionInputPoint.h"
#include "database/Element.h"
#include "foundation/GUIDvalue.h"
#include "geometry/Outline.h"
#include "shared/Trabeon.h"
#include "steel/InputMemberId.h"

namespace brelm {
class DBView;
class GGroup;
class GRep;
class Pick;
enum class DetailLevel;
}  // namespace brelm

namespace trabeon {

class ConnectionDrawingData;

enum class StructuralConnectionCodeCheckingStatus { NotCalculated = 0, OkChecked = 1, CheckingFailed = 2 };

/// Null for a value outside the enumeration.
const char* getName(StructuralConnectionCodeCheckingStatus status);

class StructuralConnectionHandler : public Element {
public:
    static const PersistentClass<StructuralConnectionHandler, Element> kClass;

    // Creation. Each answers the new connection, or null when the document did not take it. A connection always
    // has a type: the one given, or else the document's default connection type.

    /// The form that all others with members end in. A non-empty `text` leaves out the default order and all that
    /// tells the fabrication model of the connection.
    static StructuralConnectionHandler* create(ADocument& doc, const Arr<InputMemberId>& members, int endIndex,
                                               ElementId typeId, const AString& text,
                                               const Arr<ConnectionInputPoint>& points, bool createExternalDirectly,
                                               bool applyDefaultOrder);
    static StructuralConnectionHandler* create(ADocument& doc, const Arr<Pick>& picks,
                                               const Arr<ConnectionInputPoint>& points, int endIndex, ElementId typeId,
                                               const AString& text);
    static StructuralConnectionHandler* create(ADocument& doc, const Arr<ElementId>& ids, int endIndex,
                                               ElementId typeId);
    static StructuralConnectionHandler* create(ADocument& doc, const Arr<ElementId>& idsToConnect, ElementId typeId);
    static StructuralConnectionHandler* create(ADocument& doc, const Arr<ElementId>& idsToConnect, ElementId typeId,
                                               const Arr<ConnectionInputPoint>& points);
    static StructuralConnectionHandler* create(ADocument& doc, const Arr<ElementId>& idsToConnect, ElementId typeId,
                                               const AString& text);
    /// A custom connection, and its custom type of that name, from connections and loose parts.
    static StructuralConnectionHandler* create(ADocument& doc, const Arr<ElementId>& elementIds,
                                               const AString& typeName);
    static StructuralConnectionHandler* createGenericConnection(ADocument& doc, const Arr<ElementId>& idsToConnect);
    /// One custom connection of the members of generic or detailed connections.
    static StructuralConnectionHandler* createCustom(ADocument& doc, IdSet simpleConnectionIds);

    // Tests before a creation.

    static bool areElementsValidForConnectionCreation(const ADocument& doc, const Arr<ElementId>& ids);
    static bool areElementsValidForCustomConnection(const ADocument& doc, const IdSet& ids);
    static bool canCustomizeConnections(const ADocument& doc, const IdSet& connectionIds);
    /// Generic and custom types are always allowed, a detailed one when the provider offers it.
    static bool allowDetailedStructuralConnection(const ADocument& doc, ElementId typeId);
    bool allowDetailedStructuralConnection(ElementId typeId) const;
    using Element::isValidType;
    static bool isValidType(const ADocument& doc, ElementId typeId);

    StructuralConnectionHandler() = default;
    StructuralConnectionHandler(ADocument& doc, ElementId typeId);

    // Kind and state

    bool isGeneric() const;
    bool isCustom() const;
    /// Neither generic nor custom, also when the type is missing.
    bool isDetailed() const;
    /// Whether the connection can be used from the design option that the user works in.
    bool isApplicable() const;
    bool needsInputPoints() const;
    /// Whether the fabrication model holds warnings for the connection.
    bool getFailed() const;
    bool getIsDisconnectedIntentionally() const { return m_isDisconnectedIntentionally; }
    /// Stored as it is: the caller that disconnects a connection keeps it out of undo.
    void setIsDisconnectedIntentionally(bool value) { m_isDisconnectedIntentionally = value; }

    ElementId getApprovalTypeId() const { return m_approvalStatus; }
    void setApprovalTypeId(ElementId approvalTypeId);
    StructuralConnectionCodeCheckingStatus getCodeCheckingStatus() const { return m_codeCheckingStatus; }
    /// Throws ArgumentOutOfRangeException for a value outside the enumeration.
    void setCodeCheckingStatus(StructuralConnectionCodeCheckingStatus status);
    ElementId getConnectionSymbolId() const { return m_connectionSymbolId; }
    void setConnectionSymbolId(ElementId symbolId);
    /// For a connection at one end of a single member: that end; -1 otherwise.
    int getSingleElementEndIndex() const { return m_singleElementEndIdx; }
    /// Throws ArgumentException for anything but 0 and 1.
    void setSingleElementEndIndex(int singleElementEndIndex);
    bool getOverrideTypeParams() const { return m_overrideTypeParams; }
    /// A type without parameters of its own takes those of its connections first, unless `saveParametersToType` is
    /// false because the caller has seen to that.
    void setOverrideTypeParams(bool value, bool saveParametersToType = true);

    /// How the block of data that older files kept for the connection apart from it is described: the kind of element,
    /// the name of the type, the kind again, and the class of the block.
    Arr<AString> buildSecondaryDataDescription() const;

    // Members

    const Arr<InputMemberId>& getInputMemberIds() const { return m_inputMemberIds; }
    /// The element ids of the whole-element members, in member order.
    Arr<ElementId> getConnectedElementIds() const;
    /// Whole-element members of the ids that no member names yet. Throws ArgumentException for an id that is not
    /// applicable or is a member already.
    void addElementIds(const Arr<ElementId>& elemIds);
    void addElementIds(const Arr<InputMemberId>& inputIds);
    void addReferences(const Arr<Pick>& picks);
    /// Every member of each element. Throws ArgumentException for an id that names no member.
    void removeElementIds(const Arr<ElementId>& elemIds);
    void removeElementIds(const Arr<InputMemberId>& inputIds);
    void removeReferences(const Arr<Pick>& picks);
    bool removeInputMemberIds();
    /// The first whole-element member of `oldId` becomes one of `newElemId`; false when there is none. Throws
    /// ArgumentException for a new element that is not applicable.
    bool replaceElementId(ElementId oldId, ElementId newElemId);
    /// Position by position; false for a list of another length or one that changes nothing.
    bool replaceElementIds(const Arr<ElementId>& newElemIds);
    bool replaceElementIds(const Arr<InputMemberId>& newInputIds, bool keepModelUninformed);
    bool setInputMemberIds(const Arr<InputMemberId>& members);
    /// Parts first, then steel before other materials, supports before what they carry.
    void setDefaultElementOrder();
    /// `order[i]` is the present position of the member that is to stand at i; members left out follow in their
    /// order. False, with nothing changed, for a position out of range or given twice.
    bool sortConnectedElements(const Arr<int>& order);

    bool canAddElementsToConnection(const Arr<ElementId>& ids) const;
    bool canAddElementsToConnection(const Arr<InputMemberId>& members) const;
    bool canAddPicksToConnection(const Arr<Pick>& picks) const;
    bool canRemoveElementsFromConnection(const Arr<ElementId>& ids) const;
    bool canRemoveElementsFromConnection(const Arr<InputMemberId>& members) const;
    bool canRemovePicksFromConnection(const Arr<Pick>& picks) const;
    bool areElementsApplicableForConnection(const Arr<ElementId>& ids) const;
    bool areElementsApplicableForConnection(const Arr<InputMemberId>& members) const;
    bool isElementApplicableForConnection(const Element& element) const;
    bool isElementApplicableForConnection(ElementId id) const;
    static bool isElementApplicableForConnection(const ADocument& doc, ElementId designOptionId,
                                                 const Element& element);
    static bool arePicksApplicableForConnection(const ADocument& doc, const Arr<Pick>& picks);
    static bool isPickApplicableForConnection(const ADocument& doc, const Pick& pick);
    /// For a connection that would reference the element from the design option.
    static bool isPickApplicableForConnection(const ADocument& doc, ElementId designOptionId, const Pick& pick);
    /// Whether a connection among the element's children has it as a member; `connectionIds` receives them.
    static bool isElementAnInputElementOfConnection(const Element& element, Arr<ElementId>* connectionIds);

    /// A pick for each member that can be named, in member order.
    OwnerArr<Pick> getInputReferences() const;
    /// The pick of one of the connection's own parts; empty for any other member.
    Owner<Pick> getReferenceOfInputElement(const InputMemberId& member) const;

    // Input points

    const Arr<ConnectionInputPoint>& getInputPoints() const { return m_inputPoints; }
    /// A copy of the point with the id; empty when there is none.
    Owner<ConnectionInputPoint> getInputPoint(const GUIDvalue& id) const;
    /// Moves the stored point of the same id to the given position, fitted onto its member.
    void updateInputPoint(const ConnectionInputPoint& point);
    /// Renames the points whose ids the map holds, as a paste does that renews the fabrication ids.
    void updateInputPointsIdsAfterPaste(const Map<GUIDvalue, GUIDvalue>& newIds);

    // Where it stands

    /// Where the members meet; the zero point when that cannot be found.
    XYZ getOrigin() const;
    /// The unit direction in which the member's element leaves the origin; zero when it has none.
    XYZ getConnectedElementDir(const InputMemberId& member) const;
    /// The box that a fabricated connection is expected to fill; false for a generic connection.
    bool computeHypotheticalBBox(std::array<XYZ, 2>& bbox) const;

    // Regeneration

    void getDetermRegenSteps(OwnerArr<RegenStep>& steps) const override;
    void getAllAtoms(Arr<Atom>& atoms) const override;
    /// Stores the small shape by which the connection is found in the model.
    Err finishOrGetParents(Arr<Atom>* parents) override;
    /// Asks the fabrication model again for the object of a detailed or custom connection, as after it vanished.
    void recreateExternalElement();
    /// Fits each input point onto its member again, in list order.
    void validateInputPoints();

    // Drawing

    Owner<GRep> generateGRep(const DBView& view, bool& useModelGRep) const override;
    /// The parts that the fabrication model made: of a detailed or custom connection, at the finest level.
    bool showFabricationShape(const DBView& view) const;
    /// Whether the type is drawn at all at the level.
    bool isVisibleForViewDetailLevel(DetailLevel level) const;
    bool isGRepVisibleInView(const GRep& grep, const DBView& view) const;
    /// The dashed box of a fabricated connection whose object has no parts of its own.
    bool canCreateNonGeometryConnectionBox() const;
    /// Empty when no such box is drawn.
    Outline getNonGeometryConnectionBoundingBox() const;
    void generateNonGeometryConnectionBox(GGroup& group) const;
    /// The disc or marker alone, for views that show many connections at a glance.
    Owner<GRep> generateSimplifiedGRep(const DBView& view) const;
    /// Whether the connection's symbol may stand at an end of the member, and where and how turned.
    bool mayDisplayConnectionSymbolForConnectedElement(const DBView& view, ElementId elementId, XYZ* position,
                                                       double* angle, int* endIndex) const;
    bool isSymbolVisibleForConnectedElement(ElementId elementId) const;
    void setConnectedElementSymbolVisibility(ElementId elementId, bool visible);
    /// The annotation symbol of the connection's end type; -1 for none.
    ElementId getConnectionFamilySymbol() const;

    // Element

    ElementId getTypeId() const override { return m_typeId; }
    ElementId getCategoryId() const override;
    void listParams(Arr<ElementId>& ids) const override;
    ParameterValue getParameterValueImpl(ElementId paramId) const override;
    Err setParameterValueImpl(ElementId paramId, const ParameterValue& value) override;
    bool isParameterModifiableImpl(ElementId paramId) const override;
    void addDeletionParents(DeletionParents& parents) const override;
    void updateForDeletion(UpdateForDeletionArgs& args) override;
    /// Moves the input points; a connection without them has no place of its own.
    Err transform(const Trf& trf, Arr<Atom>* atoms = nullptr) override;
    /// Moves each input point and fits it onto its member again.
    void transformBy(const Trf& trf);
    void dumpElem(std::ostream& out) const override;
    /// Lets the connection be drawn in the patterns of its parts' materials.
    void getOrCreatePatternHelper();
    /// For a connection of an older file, which had no pattern helper.
    void upgradeStructuralConnectionHandlerToHavePatternHelper();

protected:
    bool isValidTypeImpl(const Element& type) const override;
    Err changeTypeIdImpl(ElementId typeId) override;

private:
    friend class PersistentClass<StructuralConnectionHandler, Element>;

    static StructuralConnectionHandler* addToDocument(ADocument& doc, ElementId typeId);
    static StructuralConnectionHandler* createMain(ADocument& doc, const Arr<InputMemberId>& members, int endIndex,
                                                   ElementId typeId, const AString& text,
                                                   const Arr<ConnectionInputPoint>& points, bool createExternalDirectly,
                                                   bool applyDefaultOrder);
    static StructuralConnectionHandler* createGenericConnection_(ADocument& doc, const Arr<ElementId>& ids);
    static StructuralConnectionHandler* createCustom_(ADocument& doc, const IdSet& connectionIds);
    static StructuralConnectionHandler* createFromConnectionsAndParts(ADocument& doc, const Arr<ElementId>& ids,
                                                                      const AString& typeName);
    /// Asks the fabrication model to make the counterpart of a detailed or custom connection.
    static void createExternalConnectionElement(StructuralConnectionHandler& connection, bool postWhenBusy);
    /// Hands the whole-element members to the fabrication model, which links those that it can fabricate.
    static void handMembersToModel(StructuralConnectionHandler& connection);

    void checkMembersToAdd(const Arr<InputMemberId>& members, const char* argumentName) const;
    void addMembers(const Arr<InputMemberId>& members, bool matchByElement);
    void removeMembers(const Arr<InputMemberId>& members, bool matchByElement);
    /// Tells the fabrication model of replaced members.
    void afterMembersReplaced(bool generic, bool notify);
    bool isNonSubpartConnection() const;
    // The builders of one drawing share where the connection stands, found once for that drawing.
    Err generatePlanGRep(GGroup& group, const DBView& view, ConnectionDrawingData& data) const;
    Err generate3dGRep(GGroup& group, const DBView& view, bool pointOnly, ConnectionDrawingData& data) const;
    Err generateWarningMarkGRep(GRep& grep, const DBView& view, ConnectionDrawingData& data) const;
    /// The symbol, in plans and in 3D only; null in other views and where it cannot be drawn.
    Owner<GRep> generateSymbolGRep(const DBView& view, ConnectionDrawingData& data) const;
    void generateNonGeometryConnectionBox(GGroup& group, ConnectionDrawingData& data) const;
    Err makeGenericConnectionShape(GGroup& group) const;
    Err addSymbolsAtConnElemsEnds(GGroup& group, const DBView& view, bool& symbolsAdded,
                                  ConnectionDrawingData& data) const;
    bool mayDisplayConnectionSymbolAt(const DBView& view, ElementId elementId, const XYZ& origin, XYZ* position,
                                      double* angle, int* endIndex) const;
    static bool isValidSingleElementEndIdx(int index) { return index == 0 || index == 1; }
    void validatePoint(const GUIDvalue& id);
    void upgrade_m_elemIds(Arr<ElementId>&& elemIds);
    /// Hands a copy's paste the approval type's name and what finds the parts among its members again.
    void handOverToPaste(UpdateForDeletionArgs& args) const;

    Set<ElementId> m_connElemSymbolsInvisible;
    Arr<InputMemberId> m_inputMemberIds;
    Arr<ConnectionInputPoint> m_inputPoints;
    ElementId m_approvalStatus;
    ElementId m_connectionSymbolId;
    ElementId m_gStyleId;
    ElementId m_typeId;
    StructuralConnectionCodeCheckingStatus m_codeCheckingStatus = StructuralConnectionCodeCheckingStatus::NotCalculated;
    int m_singleElementEndIdx = -1;
    bool m_failed = false;
    bool m_isDisconnectedIntentionally = false;
    bool m_overrideTypeParams = false;
};

}  // namespace trabeon
