// What cuts or joins the split member's solid: openings in it, voids that cut it, and the cut pairs that it has with
// other elements. Each goes to the piece when it reaches the piece's part, and leaves the original when it no longer
// reaches the original's.

#include "families/instances/FamilyInstance.h"
#include "families/solids/CutPairGStep.h"
#include "foundation/Diagnostics.h"
#include "splitter/ElementSplitter.h"

namespace trabeon {

void transferOpenings(ElementSplitter& splitter) {
    if (!splitter.document) {
        dbgWarn("Null document pointer.");
    }
    // Not yet available: openings hosted by framing, which the host does not have.
}

void transferVoidCuts(ElementSplitter& splitter) {
    if (!splitter.document) {
        dbgWarn("Null document pointer.");
    }
    // Not yet available: void instances that cut a member, which the host does not have.
}

void transferGeometryJoins(ElementSplitter& splitter) {
    const FamilyInstance* original = splitter.getOriginalInstance();
    FamilyInstance* piece = splitter.getPieceInstance();
    if (!original || !piece) {
        dbgWarn("Null pointer argument.");
        return;
    }
    // Not yet available: the cleaning of join geometry, so no member asks for it, and the joining of solids, which
    // the pairs below that do not split faces would need.
    const bool originalCleaned = false;
    Arr<std::pair<ElementId, CutPairFlags>> pairs;
    for (const CutPairGStep* step : CutPairGStep::getAllCutPairSteps(*original)) {
        pairs.emplace_back(step->getWithId(), step->getFlags());
    }
    for (const auto& [otherId, flags] : pairs) {
        const Element* other = splitter.document->getElement(otherId);
        if (!other || otherId == splitter.pieceId) {
            continue;
        }
        const bool otherCleaned = dynamic_cast<const FamilyInstance*>(other) == nullptr;
        if ((!originalCleaned || otherCleaned) && splitter.dependants.allChildrenSet.contains(otherId)) {
            continue;
        }
        if (flags.splitsFaces) {
            CutPairGStep::addCutPairStep(*piece, otherId, flags);
        }
    }
}

}  // namespace trabeon
