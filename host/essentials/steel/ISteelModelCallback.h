// What the module asks of a steel fabrication model, and what it tells it. The model belongs to an add-in and may be
// missing; `SteelModelManager::getModelCallback` is then null and every caller goes without.
//
// The model keeps its own objects: members, connections with their parts, loose plates and cuts. It links them to the
// host's elements itself, keeps them in the project file, and follows undo, redo and rollback. It may be busy
// computing, in which case changed objects keep their old geometry until the program drains its queue.
#pragma once

#include <cstdint>

#include "database/Transaction.h"
#include "essentials/steel/GeomObjectType.h"
#include "foundation/ElementId.h"
#include "foundation/GUIDvalue.h"
#include "geometry/XYZ.h"

namespace brelm {

class ADocument;
class CurveLoop;
class ISteelElement;
class Pick;

using FabricationGuidMap = Map<GUIDvalue, GUIDvalue>;

class ISteelModelCallback {
public:
    virtual ~ISteelModelCallback() = default;

    // Objects

    /// The object of the GUID, or null. The model keeps the handle until the document closes; once the object is gone
    /// it is no longer valid and answers nothing.
    virtual ISteelElement* getObject(ADocument& doc, const GUIDvalue& guid) = 0;
    /// A handle of the caller's own, for `SteelModelManager::getObject`; null when the model has no such object.
    virtual Owner<ISteelElement> openObject(ADocument& doc, const GUIDvalue& guid) = 0;
    /// The host element that shows the object of the GUID, and the key of the part under which it shows it, -1 for the
    /// element itself. False, with the invalid id, when no element shows it.
    virtual bool getSubelementInfo(ADocument& doc, const GUIDvalue& guid, ElementId& elementId, int& key) = 0;

    // Linking host elements

    /// Makes objects for those of the beams and columns that have none, links them, and answers the ids of those that
    /// it linked. `fromPaste` is set when the elements are copies that lost their link.
    virtual Arr<ElementId> addFabricationData(ADocument& doc, Arr<ElementId> ids, bool fromPaste) = 0;
    /// The same for the elements that an upgrade of an old file found.
    virtual void addFabricationDataFromUpgrader(ADocument& doc, const IdSet& ids) = 0;
    /// Makes the object of a loose plate, bolts, hole or cut, drawn as the loops in the plane of `normal` on the picked
    /// members, and links the proxy element to it and any picked member that has no object yet. `key` receives the key
    /// of the new part in its first host, or -1. False, making nothing, when the model refuses: while it is busy, when
    /// the outline is unusable, or when a picked member is linked but its object is lost.
    virtual bool createExternalElement(ADocument& doc, ElementId proxyId, GeomObjectType type,
                                       const OwnerArr<CurveLoop>& loops, const OwnerArr<Pick>& hosts, const XYZ& normal,
                                       int& key) = 0;
    /// Makes, or makes again, the object of a detailed connection from its type and its members, with an object for
    /// each input point at the given positions, and links the connection and any member that has no object yet. False,
    /// making nothing, when the model refuses: while it is busy, when a member cannot be linked, or when a member is
    /// linked but its object is lost.
    virtual bool createExternalElement(ADocument& doc, ElementId connectionId, GeomObjectType type,
                                       const Arr<XYZ>& pointPositions, const Arr<GUIDvalue>& pointIds) = 0;
    /// Reshapes an existing plate, hole or cut. False, changing nothing, when the model refuses.
    virtual bool modifyExternalObject(ADocument& doc, const GUIDvalue& guid, const OwnerArr<Pick>& hosts,
                                      GeomObjectType type, const OwnerArr<CurveLoop>& loops, const XYZ& normal) = 0;
    /// The type or the members of the connection changed: the model reads them again and rebuilds the object, or
    /// unlinks a connection that has become generic. `fromUpdatedStep` is set when the connection's regeneration asks.
    virtual bool connectionTypeOrInputChanged(ADocument& doc, ElementId connectionId, bool fromUpdatedStep) = 0;

    // Connections

    /// Whether the element is a member of a detailed connection.
    virtual bool isInputElementForADetailedConnection(ADocument& doc, ElementId elementId) = 0;
    /// Asked when no origin can be found for a connection. True lets the origin be (0, 0, 0) until the model has
    /// computed the connection again, which it then sees to.
    virtual bool addConnectionIdRequiringRefresh(ADocument& doc, ElementId connectionId) = 0;
    /// The bytes of the connection's detailed parameters, in a buffer that the caller hands back to `freeBuffer`. The
    /// byte count, or 0 when there are none.
    virtual int getDetailedParametersBuffer(ADocument& doc, ElementId connectionId, std::uint8_t*& buffer) = 0;
    /// 1 when the connection passes the code check, 2 when it does not, 0 for a connection that the model does not
    /// hold.
    virtual int getCodeCheckStatus(ADocument& doc, ElementId connectionId) = 0;
    /// Turns each part of the connection into a loose object, shown by an element of its own under the part's GUID,
    /// and deletes the connection. Runs no regeneration. False, changing nothing, when the model does not hold the
    /// connection or refuses.
    virtual bool breakConnection(ADocument& doc, ElementId connectionId) = 0;
    /// Copies the picked connection and its members for a preview of a type, and reports the elements it made.
    virtual bool createPreviewDetailedConnection(ADocument& doc, const Pick& connection, IdSet& createdIds) = 0;
    /// Builds a template from which the connection, with the given components and without the removed ones, can be
    /// made again on other members. `buffer` (for `freeBuffer`) receives its bytes and `size` their count, `hash` a
    /// text that changes with them and `uniqueId` the template's GUID. `inputPositions` receives, for each component
    /// that is a member of the connection, its position in `components`. False, changing nothing, when it refuses.
    virtual bool createUserConnectionTemplate(ADocument& doc, ElementId connectionId, const OwnerArr<Pick>& components,
                                              const OwnerArr<Pick>& removed, bool creating, std::uint8_t*& buffer,
                                              int& size, AString& hash, GUIDvalue& uniqueId,
                                              Arr<int>& inputPositions) = 0;
    /// Takes the picked parts out of the connection and makes loose objects and host elements of them.
    virtual bool excludeFromConnectionAndCreateBrelmElements(ADocument& doc, ElementId connectionId,
                                                             const OwnerArr<Pick>& parts) = 0;
    /// After a paste: the connection or proxy `elementId` found new members, or did not. The map takes the GUIDs of the
    /// members left behind to those of the members found in their place. The model rebuilds the object on them.
    virtual void onReplaceDummyParents(ADocument& doc, ElementId elementId, bool succeeded,
                                       const FabricationGuidMap& guidMap) = 0;
    virtual void freeBuffer(std::uint8_t* buffer) = 0;

    // The state of the model

    /// While true the model is computing: changed objects keep their old geometry, and nothing may be broken.
    virtual bool isAnyTaskInProgress(ADocument& doc) = 0;
    /// Whether the element's object waits in the queue of a busy model.
    virtual bool isElementAboutToBeCalculated(ADocument& doc, ElementId elementId) = 0;
    /// Whether the element's graphics are the old ones of an object that is being computed.
    virtual bool isElementCalculating(ADocument& doc, ElementId elementId) = 0;

    // What happens to the document

    /// The elements were deleted, and with them the objects of the GUIDs; parts of an element may be among these.
    virtual void elementsDeleted(ADocument& doc, const Arr<ElementId>& ids, const Arr<GUIDvalue>& guids) = 0;
    /// Around the regeneration of each commit.
    virtual void delayedPropagationStarted(ADocument& doc) = 0;
    virtual void delayedPropagationEnded(ADocument& doc) = 0;
    /// Called as each commit ends, also one that fails; `outermost` is set at the commit of a whole transaction. The
    /// model keeps what it changed since the last call for undo, redo and rollback; a transaction that changed only
    /// the model is an undo step too.
    virtual void createUndoItemForSteelElementsChanges(ADocument& doc, bool outermost, TransactionStatus status) = 0;
    /// An upgrade of an old file, named by its GUID, ran; the model brings its own data up to date.
    virtual void requestSteelModelUpdateOnUpgrader(ADocument& doc, const GUIDvalue& upgraderId) = 0;
};

}  // namespace brelm
