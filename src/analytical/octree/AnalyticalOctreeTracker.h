// The element that owns a project's analytical octree. At the end of each transaction its step brings the tree in line
// with the boxes of the elements on the set tracker's octree-update list.
#pragma once

#include "analytical/octree/AnalyticalOctreeContainer.h"
#include "database/regeneration/Atom.h"
#include "shared/UniqueTracker.h"

namespace brelm {
class AnalyticalOutline;
}

namespace trabeon {

class AnalyticalOctreeTracker final : public UniqueTracker {
public:
    static const PersistentClass<AnalyticalOctreeTracker, Element> kClass;

    /// Without a container, to be loaded.
    AnalyticalOctreeTracker() = default;
    explicit AnalyticalOctreeTracker(ADocument& doc);

    /// The stored container or, while the self-check rebuilds, the one that it fills. May be null.
    const AnalyticalOctreeContainer* getOctreeContainer() const;
    /// Always the stored one.
    AnalyticalOctreeContainer* getOctreeContainerFW();
    void setOctreeContainer(Owner<AnalyticalOctreeContainer> container);
    void setRebuildContainer(Owner<AnalyticalOctreeContainer> container) { m_oRebuildContainer = std::move(container); }
    /// Gives it up.
    Owner<AnalyticalOctreeContainer> getRebuildContainer() { return std::move(m_oRebuildContainer); }

    bool isElementInOctree(ElementId id) const;
    /// How an analytical model has changed in this transaction; null if it has not, and for any other element.
    const AnalyticalOutline* getAnalyticalOutline(ElementId id) const;
    /// Those that the last octree update met for the first time.
    const IdSet& getNewElements() const { return m_newElements; }
    void addNewElement(ElementId id) { m_newElements.insert(id); }
    void clearNewElements() { m_newElements.clear(); }
    Atom getOctreeUpdateAtom() const { return {AtomKind::octreeUpdate, getId()}; }

    /// `Err::NothingToDo` for an element without a box. `Err::NotFound` for an empty box, and for none while the
    /// self-check rebuilds.
    static Err getAnalyticalBBox(const Element& element, Outline& box);
    /// The same from the analytical model's own curves, where no graphics are stored.
    static Err getAnalyticalBBoxOld(const Element& element, Outline& box);

    /// Files the element under its present box, or takes it out if it has none or lies in a secondary design option.
    /// Answers whether the octree meets it for the first time. Failures are only reported as debug warnings.
    bool processElementForOctreeUpdate(const Element& element);
    /// The same for a box that came with `boxError` from one of the two functions above.
    bool processOctreeUpdate(ElementId id, const Outline& box, Err boxError);
    void updateOutline(ElementId id, const Outline& box);
    void removeElementsFromOctree(const IdPredicate& isRemoved);

    void upgradePhysicalToAnalytical(Map<ElementId, ElementId>& physicalToAnalytical);
    void dumpOctreeTracker(ADumpContext& dc, bool lineBreaks) const;

    void getDetermRegenSteps(OwnerArr<RegenStep>& steps) const override;
    void getAllAtoms(Arr<Atom>& atoms) const override;
    void updateForDeletion(UpdateForDeletionArgs& args) override;
    void resetUnstoredMembers() override { m_newElements.clear(); }
    /// A damaged file may give an element's cells out of order.
    void rebind(Rebind cause) override;

private:
    bool makeRoomFor(const Outline& box);
    bool moveBetweenCells(ElementId id, const OctreePaths& from, const OctreePaths& to, const Outline& box);
    void removeElementFromOctreeAndCellMap(ElementId id);

    Owner<AnalyticalOctreeContainer> m_oOctreeContainer;
    Owner<AnalyticalOctreeContainer> m_oRebuildContainer;
    IdSet m_newElements;
};

namespace AnalyticalOctreeOps {

/// The box under which the document's octree files the element; null if it does not.
const Outline* getOutline(const ADocument& doc, ElementId id);
/// `Err::BadArguments` without a tracker and `Err::NotFound` without a container; the ids are then empty.
Err getAllTrackedElementIds(const ADocument& doc, IdSet& ids);
Err getAllTrackedElementIds(const AnalyticalOctreeTracker* tracker, IdSet& ids);

}  // namespace AnalyticalOctreeOps
}  // namespace trabeon
