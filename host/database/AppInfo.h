// An application record: data that a document holds once, under a type number, and that hears of elements coming and
// going. Undo keeps its fields as it keeps an element's. A record class names its number in a constant `kInfoType`, by
// which `ADocument::getAppInfo` finds it.
#pragma once

#include "database/AppInfoType.h"
#include "foundation/ElementId.h"
#include "foundation/PersistentClass.h"

namespace brelm {

class ADocument;

/// How element ids change when a document takes in another version of itself.
class MergeIdMaps {
public:
    void add(ElementId oldId, ElementId newId) { m_newIds[oldId] = newId; }
    bool isEmpty() const { return m_newIds.empty(); }
    /// An id that the maps do not mention stays itself.
    ElementId getNewId(ElementId oldId) const {
        const auto found = m_newIds.find(oldId);
        return found == m_newIds.end() ? oldId : found->second;
    }

private:
    Map<ElementId, ElementId> m_newIds;
};

class AppInfo : public AObject {
public:
    static const PersistentClass<AppInfo, AObject> kClass;

    /// False for the records of features that a family document does not have.
    static bool isAppInfoTypeAccessible(const ADocument& doc, AppInfoType type);

    virtual AppInfoType getInfoType() const = 0;

    bool hasDocument() const { return m_document != nullptr; }
    /// Throws InvalidOperationException until the record is added to a document.
    ADocument& getDocument() const;
    /// Call before any change; see `Element::preTouchElement`.
    void preTouchAppInfo();

    // Undo, redo and opening raise none of these four.

    /// The record may add further elements from here.
    virtual void onElementAddition(ElementId /*id*/) {}
    /// The ids ascend. The dying elements can still be read.
    virtual void onElementDeletion(const Arr<ElementId>& /*ids*/) {}
    /// A permanent element is about to turn transient.
    virtual void onElementTurningTransient(ElementId /*id*/) {}
    /// An element has turned transient or permanent.
    virtual void onElementSetTransient(ElementId /*id*/) {}

    /// Around the regeneration of each commit.
    virtual void onBeginDelayedPropagation() {}
    virtual void onEndDelayedPropagation() {}

    /// False for a record that undo does not keep because it rebuilds itself from the elements. Such a record may also
    /// be written outside a transaction.
    virtual bool copyAppInfoForUndo() const { return true; }
    /// True for a kept record that must hear of every undo, because it caches something of the elements.
    virtual bool forceRebuildAppInfoAfterUndo() const { return false; }
    /// Called after undo, redo and rollback on the two kinds of record above.
    virtual void rebuildAppInfoAfterUndo(const IdSet& /*restoredIds*/, const IdSet& /*removedIds*/) {}

    // When another version of this document is merged into it ("database/merging/VersionMerge.h"), the host calls
    // both forms of `mergeIntoSelf` on every record, after the elements have been merged. `gone` have left the
    // document. The elements of `kept` stay as they are here, also those that this version has deleted. Those of
    // `takenOver` are now as the other version has them. `other` is the other version's record of this type, or null.
    // Records are not told of the elements that a merge adds or replaces; those that it deletes they hear of as of any
    // deletion, before the merge.

    virtual void mergeIntoSelf(const AppInfo* /*other*/, const IdSet& /*gone*/, const IdSet& /*kept*/,
                               const IdSet& /*takenOver*/) {}
    virtual void mergeIntoSelf(const IdSet& /*gone*/, const AppInfo* /*other*/, const IdSet& /*kept*/) {}
    /// Before such a merge, elements that this version added under ids that the other version also gave to elements
    /// of its own get new ids. By default every id that the record stores changes with them.
    virtual void remapIds(const MergeIdMaps& maps);

private:
    friend class ADocument;

    ADocument* m_document = nullptr;
};

}  // namespace brelm
