// A small steel fabrication model that the program installs. It keeps, for each project, members, connections with
// their plates, bolts and welds, loose plates, holes and cuts, and draws them as outlines moved along a vector. It
// links the host's elements to its objects, keeps its data in the project file and follows undo, redo and rollback.
//
// It can be switched to be busy, when its work waits in a queue that it hands over once it is done and the program is
// idle, or to refuse every request to make, reshape, template or break something.
#pragma once

#include "SteelObject.h"
#include "database/services/IdleWatcherManager.h"
#include "essentials/steel/ISteelModelCallback.h"
#include "essentials/steel/ISteelModelLibrary.h"

namespace brelm {
class SteelModelInfo;
}

namespace trabeon::steel_model {

class SteelModelDocument;

/// The fixed GUIDs of the connection types that the model can build.
namespace ConnectionTypeIds {
inline constexpr GUIDvalue clip{"6F1E0C52-3A8B-4E57-9C1D-0B7A3E5D2C11"};
inline constexpr GUIDvalue notch{"6F1E0C52-3A8B-4E57-9C1D-0B7A3E5D2C12"};
inline constexpr GUIDvalue trim{"6F1E0C52-3A8B-4E57-9C1D-0B7A3E5D2C13"};
inline constexpr GUIDvalue basePlate{"6F1E0C52-3A8B-4E57-9C1D-0B7A3E5D2C14"};
inline constexpr GUIDvalue stiffener{"6F1E0C52-3A8B-4E57-9C1D-0B7A3E5D2C15"};
}  // namespace ConnectionTypeIds

/// The kind that a type of this GUID builds; `none` for a type that the model does not know.
ConnectionKind connectionKindOfType(const GUIDvalue& typeId);
/// How many members a connection of the kind needs.
int requiredMemberCount(ConnectionKind kind);

/// What the model reads of a connection element to build its object.
struct ConnectionInput {
    GUIDvalue typeId;
    /// The members in the connection's order. A part of another element counts as that element.
    Arr<ElementId> members;
    /// The type's detailed parameters, when it has any.
    AString typeParameters;
    /// Whether the connection's own parameters override those of its type.
    bool overridesTypeParameters = false;
    /// For a connection of a user's type, the template that the type keeps.
    AString templateBytes;
    /// Whether the type is a user's own, whose template may be the one that the model already holds.
    bool custom = false;
};

/// What a connection element says of itself, read afresh; nothing for an element that is no connection.
std::optional<ConnectionInput> readConnection(const ADocument& doc, ElementId connectionId);
/// Tells a detailed connection that it has fewer members than its type needs, and has it become generic.
void reportTooFewMembers(ADocument& doc, ElementId connectionId);

/// The plate thickness that a new connection gets, in feet (3/4 inch).
inline constexpr double kDefaultPlateThickness = 0.0625;
/// A plate thinner than this, in feet, fails the code check.
inline constexpr double kMinimumPlateThickness = 0.04;

class SteelModel : public ISteelModelCallback, public ISteelModelLibrary, public IdleWatcher {
public:
    SteelModel();
    SteelModel(const SteelModel&) = delete;
    SteelModel& operator=(const SteelModel&) = delete;
    /// Uninstalls itself if it is installed.
    ~SteelModel() override;

    /// The one that `SteelModelManager` answers, or null.
    static SteelModel* getInstalled() { return s_installed; }
    /// Becomes the model that `SteelModelManager` answers, and is told when the program is idle.
    void install();
    /// Leaves the program with no steel model, if this one is installed. The data kept in documents stays.
    void uninstall();

    // Modes

    /// While busy, work that changes objects waits in the queue, and the objects keep their old geometry.
    void setBusy(ADocument& doc, bool busy);
    /// Computes all that waits, and hands the new geometry to the host.
    void drainQueue(ADocument& doc);
    /// Once it is no longer busy, the model hands over what waits when the program is idle, unless idle work on steel
    /// connections must wait.
    void onIdle(ADocument& doc) override;
    /// While refusing, every request to make, reshape, template or break answers false and changes nothing.
    void setRefusing(bool refusing) { m_refusing = refusing; }
    bool isRefusing() const { return m_refusing; }

    // What the program reads of the model

    /// Null for a GUID that the model does not hold.
    const SteelObject* findObject(ADocument& doc, const GUIDvalue& guid);
    /// The object that the element shows, or the null GUID.
    GUIDvalue getObjectIdOfElement(ADocument& doc, ElementId elementId);
    /// The object's part under the key, or null.
    const SteelObject* findPart(ADocument& doc, const GUIDvalue& ownerId, int key);
    /// Forgets the object and its parts, as a model does that has lost them; the elements that showed them keep their
    /// links. Kept for undo like any other change.
    void loseObject(ADocument& doc, const GUIDvalue& guid);
    /// How many objects the model holds for the document.
    std::size_t countObjects(ADocument& doc);
    /// The upgrades of an old file that the model was told of since the document was opened, in order.
    const Arr<GUIDvalue>& getUpgradesTold(ADocument& doc);

    /// What `createExternalElement` does for a connection once it has read the connection element: makes its body
    /// and parts on the members. False, making nothing, when it refuses.
    bool placeConnection(ADocument& doc, ElementId connectionId, const ConnectionInput& input,
                         const Arr<XYZ>& pointPositions, const Arr<GUIDvalue>& pointIds);

    // ISteelModelCallback

    ISteelElement* getObject(ADocument& doc, const GUIDvalue& guid) override;
    Owner<ISteelElement> openObject(ADocument& doc, const GUIDvalue& guid) override;
    bool getSubelementInfo(ADocument& doc, const GUIDvalue& guid, ElementId& elementId, int& key) override;
    Arr<ElementId> addFabricationData(ADocument& doc, Arr<ElementId> ids, bool fromPaste) override;
    void addFabricationDataFromUpgrader(ADocument& doc, const IdSet& ids) override;
    bool createExternalElement(ADocument& doc, ElementId proxyId, GeomObjectType type, const OwnerArr<CurveLoop>& loops,
                               const OwnerArr<Pick>& hosts, const XYZ& normal, int& key) override;
    bool createExternalElement(ADocument& doc, ElementId connectionId, GeomObjectType type,
                               const Arr<XYZ>& pointPositions, const Arr<GUIDvalue>& pointIds) override;
    bool modifyExternalObject(ADocument& doc, const GUIDvalue& guid, const OwnerArr<Pick>& hosts, GeomObjectType type,
                              const OwnerArr<CurveLoop>& loops, const XYZ& normal) override;
    bool connectionTypeOrInputChanged(ADocument& doc, ElementId connectionId, bool fromUpdatedStep) override;
    bool isInputElementForADetailedConnection(ADocument& doc, ElementId elementId) override;
    bool addConnectionIdRequiringRefresh(ADocument& doc, ElementId connectionId) override;
    int getDetailedParametersBuffer(ADocument& doc, ElementId connectionId, std::uint8_t*& buffer) override;
    int getCodeCheckStatus(ADocument& doc, ElementId connectionId) override;
    bool breakConnection(ADocument& doc, ElementId connectionId) override;
    bool createPreviewDetailedConnection(ADocument& doc, const Pick& connection, IdSet& createdIds) override;
    bool createUserConnectionTemplate(ADocument& doc, ElementId connectionId, const OwnerArr<Pick>& components,
                                      const OwnerArr<Pick>& removed, bool creating, std::uint8_t*& buffer, int& size,
                                      AString& hash, GUIDvalue& uniqueId, Arr<int>& inputPositions) override;
    bool excludeFromConnectionAndCreateBrelmElements(ADocument& doc, ElementId connectionId,
                                                     const OwnerArr<Pick>& parts) override;
    void onReplaceDummyParents(ADocument& doc, ElementId elementId, bool succeeded,
                               const FabricationGuidMap& guidMap) override;
    void freeBuffer(std::uint8_t* buffer) override;
    bool isAnyTaskInProgress(ADocument& doc) override;
    bool isElementAboutToBeCalculated(ADocument& doc, ElementId elementId) override;
    bool isElementCalculating(ADocument& doc, ElementId elementId) override;
    void elementsDeleted(ADocument& doc, const Arr<ElementId>& ids, const Arr<GUIDvalue>& guids) override;
    void delayedPropagationStarted(ADocument& doc) override;
    void delayedPropagationEnded(ADocument& doc) override;
    void createUndoItemForSteelElementsChanges(ADocument& doc, bool outermost, TransactionStatus status) override;
    void requestSteelModelUpdateOnUpgrader(ADocument& doc, const GUIDvalue& upgraderId) override;

    // ISteelModelLibrary

    Arr<AString> getKeys(SteelElementParamType type, ADocument& doc, const Arr<GUIDvalue>& objects) override;
    Arr<int> getIntKeys(SteelElementParamType type, ADocument& doc, const Arr<GUIDvalue>& objects) override;
    AString getParamDescription(SteelElementParamType type, const AString& key) override;
    AString getParamDescription(SteelElementParamType type, int key) override;

private:
    friend class SteelObjectHandle;

    SteelModelDocument& stateOf(ADocument& doc);

    static inline SteelModel* s_installed = nullptr;
    bool m_refusing = false;
};

}  // namespace trabeon::steel_model
