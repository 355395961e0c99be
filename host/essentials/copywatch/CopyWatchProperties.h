// What copy and monitor keeps for one link, or for copying within the document itself: which type of the other model
// is copied with which type of this one, which originals have copies, the watches on them, and the settings that the
// categories add, each on a page of its own.
#pragma once

#include <cstdint>
#include <utility>

#include "database/Element.h"
#include "graphics/Pick.h"

namespace brelm {

/// A type of this document and the number that the category stores with it.
using ElementIdIntPair = std::pair<ElementId, std::int64_t>;
/// The copies of one original.
using ElementIdArrWrapper = Arr<ElementId>;

class CopyWatchProperties : public Element {
public:
    static const PersistentClass<CopyWatchProperties, Element> kClass;

    /// Not added yet. A negative link id stands for the document itself.
    static Owner<CopyWatchProperties> create(ADocument& doc, ElementId linkId);

    using Element::Element;

    /// Negative for copying within the document.
    ElementId getLinkId() const { return m_linkId; }

    // Keyed by the reference through the link to the type or original.
    const Map<Pick, ElementIdIntPair>& getTypeCopyMap() const { return m_typeCopyMap; }
    /// These three pre-touch.
    Map<Pick, ElementIdIntPair>& getTypeCopyMapForWrite();
    const Map<Pick, ElementIdArrWrapper>& getCopiedElemsMap() const { return m_copiedElemsMap; }
    Map<Pick, ElementIdArrWrapper>& getCopiedElemsMapForWrite();
    const Map<ElementId, int>& getParamToPageMap() const { return m_paramToPageMap; }
    Map<ElementId, int>& getParamToPageMapForWrite();

    /// The type that copies of the referred type take, or invalid when the type has no entry.
    ElementId getCopyTypeFor(const Pick& typeRef) const;
    /// A user's choice: copies of the referred type take `hostTypeId`. Throws ArgumentException for a type that has no
    /// entry.
    void setCopyTypeFor(const Pick& typeRef, ElementId hostTypeId);

    /// Whether the original has a copy; `refs` learns the copies.
    bool isElementAlreadyCopied(const Pick& original, IdSet* refs = nullptr) const;
    bool isElementAlreadyMonitored(const Pick& original) const;
    /// Records a copy of the original and the watch on it.
    void addCopy(const Pick& original, ElementId copyId, ElementId watchId);
    /// Answers how many watches there are.
    int getWatchElems(Arr<ElementId>& ids) const;

    /// Brings the entries up to date with what the other model now holds.
    void updateForLinkContentsChanged(ADocument& doc);

    void addDeletionParents(DeletionParents& parents) const override;
    void updateForDeletion(UpdateForDeletionArgs& args) override;

private:
    ElementId m_linkId;
    Map<Pick, ElementIdIntPair> m_typeCopyMap;
    Map<Pick, ElementIdArrWrapper> m_copiedElemsMap;
    Map<Pick, ElementIdArrWrapper> m_watchesByOriginal;
    Map<ElementId, int> m_paramToPageMap;
};

}  // namespace brelm
