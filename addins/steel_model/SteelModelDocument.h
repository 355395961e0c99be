// The steel model's objects of one open project, with what it has computed of them. The objects are read from the
// project's `SteelModelInfo` on first use, and each commit writes back those that changed.
#pragma once

#include "SteelObject.h"
#include "database/DocumentState.h"
#include "database/merging/VersionMerge.h"
#include "database/records/SteelModelInfo.h"
#include "essentials/steel/ISteelElement.h"
#include "essentials/steel/ISteelModelCallback.h"

namespace trabeon::steel_model {

struct ConnectionInput;

class SteelModelDocument final : public DocumentState {
public:
    explicit SteelModelDocument(ADocument& doc);
    ~SteelModelDocument() override;

    // Objects

    SteelObject* find(const GUIDvalue& guid);
    /// The object that the element shows, or null.
    SteelObject* findOfElement(ElementId elementId);
    SteelObject* findPart(const SteelObject& owner, int key);
    /// The object that stands alone and holds this one, at any depth; the object itself when it stands alone.
    SteelObject& rootOf(SteelObject& object);
    std::size_t size() const { return m_objects.size(); }
    /// Each object as the model holds it now, by GUID.
    const Map<GUIDvalue, Owner<SteelObject>>& objects() const { return m_objects; }

    /// Makes an object under a new GUID from the saved counter.
    SteelObject& create(GeomObjectType type);
    /// Takes over an object that keeps the GUID it has.
    SteelObject& adopt(Owner<SteelObject> object);
    /// Removes the object and its parts, at any depth.
    /// By value: the GUID named is often the one held by the object that goes.
    void remove(GUIDvalue guid);
    /// Lets the element show the object, and links the two in the host.
    void link(SteelObject& object, ElementId elementId);
    void unlink(SteelObject& object);
    /// Notes that the object changes, so that the next commit keeps it and a rollback reads it again. Called before the
    /// change, which may stop half way.
    void touch(const SteelObject& object);

    // Members and connections

    /// Whether the element is a beam or column that can have an object.
    bool canBeMember(ElementId elementId) const;
    /// The member's object, made and linked when it has none. Null for an element that cannot be a member.
    SteelObject* ensureMember(ElementId elementId);
    /// The member object of the GUID has lost its host element.
    bool isLost(const GUIDvalue& memberId);
    /// The connections whose members include the object.
    Arr<GUIDvalue> connectionsOn(const GUIDvalue& memberId);
    /// The objects that stand on their own, such as a loose part or a sketched plate, and are on the member.
    Arr<GUIDvalue> looseObjectsOn(const GUIDvalue& memberId);
    /// Puts the object on those members, and files it under them.
    void setInputs(SteelObject& object, const Arr<GUIDvalue>& members);
    /// The objects that stand on their own let go of the members that are gone, and stay on the rest.
    void letGoOfMembers(const Set<GUIDvalue>& gone);
    /// Reads the members and type parameters of a detailed connection afresh, and links members that are new. A
    /// connection one of whose members can have no object can no longer be built: unless it was disconnected on
    /// purpose, its object goes and the element loses its link, and the answer is false.
    bool refreshInputs(SteelObject& body);
    /// Makes or rebuilds the parts of a connection from its members' positions. Reshaping only gives the parts that
    /// the connection holds their new shapes, and changes nothing that is stored; outside a transaction a rebuild
    /// only reshapes.
    enum class Rebuild { whole, reshapingOnly };
    void rebuildParts(SteelObject& body, Rebuild rebuild = Rebuild::whole);
    double plateThicknessOf(const SteelObject& body) const;

    // Recomputing

    /// Recomputes the object and all that depends on it, or queues it while the model is busy.
    void changed(SteelObject& object);
    /// The shape, computed when it was never computed.
    const SteelShape& shapeOf(SteelObject& object);
    bool isBusy() const { return m_busy; }
    void setBusy(bool busy) { m_busy = busy; }
    bool isQueued(const GUIDvalue& guid) const { return m_queue.contains(guid); }
    bool hasQueuedWork() const { return !m_queue.empty(); }
    void drain();

    // Keeping

    /// Writes back what changed since the last call, and gives undo what it needs to read it again.
    void keepChanges();
    /// Reads the objects of the GUIDs again from the record, after undo, redo or rollback.
    void reload(const Set<GUIDvalue>& guids);
    void noteRestored(const Set<GUIDvalue>& guids) { m_toReload.insert(guids.begin(), guids.end()); }
    /// After undo, redo or rollback: reads again what was restored and what was not yet kept, and recomputes what
    /// stands on the restored elements.
    void afterRestore(const IdSet& restoredIds, const IdSet& removedIds);

    /// After the document took in another version of itself, whose record is `theirs`: the objects follow the elements
    /// that show them, to new ids, away with those that went, and as the other version has them with those that it
    /// gave. The model's own count stays this document's.
    void takeInMerge(const SteelModelInfo* theirs, const MergeOutcome& merge);
    /// Before that, and before the document's records take in theirs: the objects here that stay and have the GUID of
    /// one that comes over with its element, such as the loose parts of a connection that this version broke and the
    /// other changed, move to new GUIDs with the parts that they hold, and what names them, here and in the host,
    /// follows. The other version's objects then come with no clash, and this version's hand over none.
    void makeWayForMerge(const SteelModelInfo* theirs, const MergeOutcome& merge);

    void noteUpgrade(const GUIDvalue& upgraderId) { m_upgradesTold.push_back(upgraderId); }
    const Arr<GUIDvalue>& getUpgradesTold() const { return m_upgradesTold; }

    // Handles that the model keeps for `ISteelModelCallback::getObject`, until the document closes.
    ISteelElement* keptHandle(const GUIDvalue& guid);

private:
    void load();
    /// The object, its parts and the objects of its input points, at any depth.
    void removeTree(const GUIDvalue& guid);
    /// Moves the object of `others` here with its parts and the objects of its input points.
    void adoptTree(Map<GUIDvalue, Owner<SteelObject>>& others, const GUIDvalue& guid, Set<GUIDvalue>& adopted);
    /// After a merge took away the objects of the elements: what stood on one of them as a member goes on to the
    /// object that its element has now, or lets go of it where the element is gone.
    void keepOnMembers(const Map<GUIDvalue, ElementId>& wentFrom);
    /// The object of `objects`, its parts and the objects of its input points there, at any depth, as `removeTree`
    /// removes them from this version and `adoptTree` takes them from another.
    static void collectTree(const Map<GUIDvalue, Owner<SteelObject>>& objects, const GUIDvalue& guid,
                            Set<GUIDvalue>& tree);
    /// What goes here in the merge, as `takeInMerge` removes it: the trees of the elements that go or come over.
    Set<GUIDvalue> treesLeavingInMerge(const MergeOutcome& merge) const;
    /// What comes, as `adoptTree` walks it: the trees of the other version's objects of the elements that come over.
    Set<GUIDvalue> treesComingInMerge(const MergeOutcome& merge) const;
    /// Ours under the GUIDs that come, unless they go too, and the parts that they hold: each with a new GUID.
    FabricationGuidMap newGuidsForClashes(const Set<GUIDvalue>& coming, const Set<GUIDvalue>& going);
    /// The objects move to their new GUIDs.
    void moveToNewGuids(const FabricationGuidMap& newGuids);
    /// Whatever names the moved objects here follows: a part its owner and an owner its parts, a connection the loose
    /// part that is one of its members, and the elements that show them; what the host has drawn of them is redrawn.
    void followMovedGuids(const FabricationGuidMap& newGuids, const MergeOutcome& merge);
    /// A GUID that neither an object here nor one of `alsoTaken` has, from the saved counter.
    GUIDvalue newGuid(const Map<GUIDvalue, Owner<SteelObject>>& alsoTaken);
    /// The objects of the other version's record in the merge, as `makeWayForMerge` read them, or read now.
    Map<GUIDvalue, Owner<SteelObject>> objectsOf(const SteelModelInfo* theirs, const MergeOutcome& merge);
    void followNewIds(const MergeIdMaps& newIds);
    void index(SteelObject& object);
    void unindex(const SteelObject& object);
    void computeShape(SteelObject& object);
    /// Tells the host's cache of parts that the objects changed.
    void renewCache(const Set<GUIDvalue>& roots, bool publish);
    SteelModelInfo& info();

    Map<GUIDvalue, Owner<SteelObject>> m_objects;
    Map<ElementId, GUIDvalue> m_byElement;
    Map<GUIDvalue, Set<GUIDvalue>> m_connectionsOnMember;
    Map<GUIDvalue, Set<GUIDvalue>> m_looseOnMember;
    Set<GUIDvalue> m_changed;
    Set<GUIDvalue> m_toReload;
    Set<GUIDvalue> m_queue;
    Map<GUIDvalue, Owner<ISteelElement>> m_handles;
    Arr<GUIDvalue> m_upgradesTold;
    /// The other version's objects, read as a merge made way for them, until it takes them in.
    Map<GUIDvalue, Owner<SteelObject>> m_theirs;
    const MergeOutcome* m_theirsOf = nullptr;
    const SteelModelInfo* m_theirsFrom = nullptr;
    std::uint64_t m_counter = 0;
    bool m_loaded = false;
    bool m_busy = false;
};

}  // namespace trabeon::steel_model
