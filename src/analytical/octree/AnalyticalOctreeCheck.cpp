/*
 * Feeds the elements of the stored octree through the tracker again to fill a fresh tree over the
 * same root box, then journals the paths at which the two trees disagree. A global mode steers the
 * run: normal while the stored tree is fetched, rebuilding while the elements are processed,
 * comparing from then on. The tracker owns the fresh container, and a local copy serves as the
 * reference.
 */
#include "analytical/octree/AnalyticalOctreeCheck.h"

#include "analytical/octree/AnalyticalOctreeTracker.h"
#include "analytical/tracking/AnalyticalTrackUtil.h"
#include "foundation/Diagnostics.h"
#include "foundation/Options.h"
#include "module/DLLAccess_TrabeonImpl.h"

namespace trabeon {

OctreeCheckMode s_octreeCheckMode = OctreeCheckMode::normal;

namespace {

// A null leaf lists no ids, so the line then holds just the kind and the path.
void reportDifference(const ADocument& doc, const char* kind, const AnalyticalOctreeLeaf* leaf, OctreePath path) {
    AString line = kind;
    for (const ElementId id : leaf ? leaf->getElementsInCell() : OctreeLeafIds{}) {
        if (const Element* element = doc.getElement(id)) {
            line += formatString("%s;%I64d;", element->debugGetClassName(), id);
        }
    }
    JournalData::fyiComment(line + formatString("%08x;", path));
}

void compareOctrees(const ADocument& doc, const AnalyticalOctreeContainer& original,
                    const AnalyticalOctreeContainer& rebuilt) {
    // Set ahead of the early return, so that the rebuilding mode ends on each way out.
    s_octreeCheckMode = OctreeCheckMode::comparing;
    if (!rebuilt.getOctreeRoot()) {
        JournalData::fyiComment("CheckAnalyticalOctree: Rebuilt Octree NULL; Original Octree NOT NULL");
        return;
    }
    OctreeDifferences differences;
    original.getOctreeRoot()->equivalence(rebuilt.getOctreeRoot(), differences);
    for (const OctreePath path : differences.structure) {
        // Where the stored tree is divided further than the rebuilt one, its node is no leaf, and
        // the rebuilt leaf supplies the ids.
        const AnalyticalOctreeLeaf* leaf = asLeaf(original.getNodeFromPath(path));
        reportDifference(doc, "CheckAnalyticalOctree;STRUCT;", leaf ? leaf : asLeaf(rebuilt.getNodeFromPath(path)),
                         path);
    }
    for (const OctreePath path : differences.content) {
        reportDifference(doc, "CheckAnalyticalOctree;CONTENT;", asLeaf(original.getNodeFromPath(path)), path);
    }
}

}  // namespace

// Differences show in the journal and not in the result, which is true when no new root can be
// made.
bool DLLAccess_TrabeonImpl::checkAnalyticalOctree(ADocument& doc) {
    if (!ManageProductDisciplines::structuralEnabled()) {
        return false;
    }
    s_octreeCheckMode = OctreeCheckMode::normal;
    AnalyticalOctreeTracker* tracker = AnalyticalTrackUtil::getAnalyticalOctreeTracker(doc);
    const AnalyticalOctreeContainer* stored = tracker ? tracker->getOctreeContainer() : nullptr;
    if (!stored || !stored->getOctreeRoot()) {
        return false;
    }

    // An element that has left the root makes the stored tree grow, so it is the copy that is walked and compared.
    const AnalyticalOctreeContainer original = *stored;
    auto rebuilt = std::make_unique<AnalyticalOctreeContainer>(doc, original.getOctreeRoot()->getBox());
    if (!rebuilt->getOctreeRoot()) {
        return true;
    }
    tracker->setRebuildContainer(std::move(rebuilt));
    const auto compare = [&] { compareOctrees(doc, original, *tracker->getRebuildContainer()); };

    s_octreeCheckMode = OctreeCheckMode::rebuilding;
    try {
        for (const auto& [id, entry] : original.getCellMap()) {
            if (const Element* element = doc.getElement(id)) {
                tracker->processElementForOctreeUpdate(*element);
            }
        }
    } catch (...) {
        // Reports what was built so far and ends the rebuilding mode, which all documents share,
        // before the exception goes on.
        compare();
        throw;
    }
    compare();
    return false;
}

}  // namespace trabeon
