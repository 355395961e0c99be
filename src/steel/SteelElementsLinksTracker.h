// The document's record of which of its elements stand for which objects of the steel fabrication model, which of its
// materials for which of the model's materials, and the warnings that the model reports for elements until they are
// shown. Undo does not keep it: it rebuilds itself from the elements' steel cells.
//
// Everything is reached through the static operations, which find the record of the document. A public one refuses a
// null document; its body gives a debug warning and the empty answer when the document has no record.
#pragma once

#include <optional>

#include "database/AppInfo.h"
#include "database/Transaction.h"
#include "database/failures/FailureDefinition.h"
#include "foundation/Err.h"
#include "foundation/GUIDvalue.h"
#include "shared/Trabeon.h"

namespace trabeon {

/// Orders material keys without regard to the case of their ASCII letters, whatever the locale.
struct MaterialKeyLess {
    bool operator()(const AString& a, const AString& b) const;
};

class SteelElementsLinksTracker : public AppInfo {
public:
    static const PersistentClass<SteelElementsLinksTracker, AppInfo> kClass;
    static constexpr AppInfoType kInfoType = AppInfoType::steelElementsLinksTracker;

    AppInfoType getInfoType() const override { return kInfoType; }

    // Public operations. Each throws ArgumentNullException "aDoc" for a null document.

    /// Null when the document has none.
    static SteelElementsLinksTracker* getSteelElementsLinksTracker(ADocument* doc);
    /// Does not drop the entries that the new pair displaces; relinking an element takes `removeLink` first.
    static void registerLink(ADocument* doc, ElementId id, const GUIDvalue& guid);
    static void removeLink(ADocument* doc, const GUIDvalue& guid);
    static void removeLink(ADocument* doc, ElementId id);
    /// The invalid GUID for an element without a link.
    static GUIDvalue getExternalId(ADocument* doc, ElementId id);
    /// The invalid id for a GUID without a link.
    static ElementId getBrelmId(ADocument* doc, const GUIDvalue& guid);
    /// One for each linked element, by ascending element id.
    static Arr<GUIDvalue> getAllExternalIds(ADocument* doc);
    /// Keys that differ only in case are one key.
    static void registerMaterial(ADocument* doc, ElementId materialId, const AString& key);
    /// Empty for a material without a key.
    static AString getExternalMaterial(ADocument* doc, ElementId materialId);
    static ElementId getBrelmMaterialId(ADocument* doc, const AString& key);
    static Arr<ElementId> getAllBrelmMaterialsIds(ADocument* doc);

    /// Records a warning, to be shown at the next flush. False when it is recorded already.
    static bool postWarning(ADocument* doc, ElementId id, const FailureDefinitionId& warning);
    /// True when it was recorded. What is shown changes only at the next flush.
    static bool removeWarning(ADocument* doc, ElementId id, const FailureDefinitionId& warning);
    /// Throws ArgumentNullException "warnings" for a null list, which is emptied first.
    static void getCurrWarnings(ADocument* doc, ElementId id, Arr<FailureDefinitionId>* warnings);
    /// Shows the recorded warnings of every element that has some not shown yet, or of all with `force`, which first
    /// removes all that are shown. Answers the elements whose warnings the host took.
    static IdSet flushWarnings(ADocument* doc, bool force);
    static bool flushWarnings(ADocument* doc, ElementId id, bool force);
    /// Forgets the element's warnings and, unless `skipPosting`, stops showing them. True when the host took that.
    static bool clearWarnings(ADocument* doc, ElementId id, bool skipPosting);
    /// -1 for the invalid id and for a document without the record.
    static int countOfAsyncWarnings(ADocument* doc, ElementId id);
    /// Ascending.
    static Arr<ElementId> getElemsWithWarnings(ADocument* doc);

    // Lookups in this record. Each throws ArgumentNullException for a null answer, which is first set to the value
    // for a missing key, and answers whether the key is there.

    bool getExternalUidImpl(ElementId id, GUIDvalue* guid) const;
    bool getExternalMaterialImpl(ElementId materialId, AString* mat) const;
    bool getBrelmIdImpl(const GUIDvalue& guid, ElementId* id) const;
    bool getBrelmMaterialImpl(const AString& key, ElementId* id) const;
    /// Throws ArgumentNullException "warnings" for a null list, which is emptied first.
    void getCurrWarningsImpl(ElementId id, Arr<FailureDefinitionId>* warnings) const;
    void removeMaterialImpl(ElementId materialId);

    /// Called as a commit enters its end. Throws ArgumentNullException "pNeedsRegen" for a null flag.
    Err onEnteringEndOfTransaction(bool outermost, bool* pNeedsRegen);
    /// Called as it leaves it: has the steel model keep its own changes for undo. Throws ArgumentOutOfRangeException
    /// "status" for a status that has no name.
    Err onLeavingEndOfTransaction(bool outermost, TransactionStatus status);

    // How the host keeps the record in step.

    bool copyAppInfoForUndo() const override { return false; }
    /// Relinks the restored elements from their cells and forgets the removed ones.
    void rebuildAppInfoAfterUndo(const IdSet& restoredIds, const IdSet& removedIds) override;
    void onElementDeletion(const Arr<ElementId>& ids) override;
    void onBeginDelayedPropagation() override;
    void onEndDelayedPropagation() override;
    void mergeIntoSelf(const AppInfo* other, const IdSet& gone, const IdSet& kept, const IdSet& takenOver) override;
    void remapIds(const MergeIdMaps& maps) override;

private:
    using Warnings = Map<FailureDefinitionId, bool>;

    /// The record of the document, with the debug warnings of a missing document or record.
    static SteelElementsLinksTracker* find(ADocument* doc);

    void registerLinkImpl(ElementId id, const GUIDvalue& guid);
    void removeLinkImpl(ElementId id);
    void removeLinkImpl(const GUIDvalue& guid);
    void registerMaterialImpl(ElementId materialId, const AString& key);
    void checkLinks() const;
    void checkMaterials() const;

    bool postWarningImpl(ElementId id, const FailureDefinitionId& warning);
    bool removeWarningImpl(ElementId id, const FailureDefinitionId& warning);
    IdSet flushWarningsImpl(bool force);
    bool flushWarningsImpl(ElementId id, bool force);
    bool clearWarningsImpl(ElementId id, bool skipPosting);
    int countOfAsyncWarningsImpl(ElementId id) const;
    /// The elements that have a warning not shown yet, worked out again after opening.
    IdSet& unposted();

    void rebuildLinks(const IdSet* restoredIds, const IdSet* removedIds);

    Map<AString, ElementId, MaterialKeyLess> m_extMat2Ids;
    Map<GUIDvalue, ElementId> m_extUid2Ids;
    Map<ElementId, AString> m_ids2ExtMat;
    Map<ElementId, GUIDvalue> m_ids2ExtUid;
    /// For each element, its recorded warnings and whether each has been shown.
    Map<ElementId, Warnings> m_ids2Warns;
    /// Not stored: worked out from the flags when first needed.
    std::optional<IdSet> m_unposted;
};

}  // namespace trabeon
