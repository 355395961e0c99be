/*
 * Searches depth-first from chosen starts through best supporters and posts one warning for each
 * ring that closes. Starts are filtered first, each is then walked by its own SupportChainWalk,
 * and warnings are posted only after the last walk. All walks share one processed set and one list
 * of chains, while the path belongs to a single walk.
 */
#include "analytical/checks/SupportChains.h"

#include "analytical/checks/AnalyticalWarnings.h"
#include "analytical/supports/AnalyticalSupportTracker.h"
#include "analytical/supports/MemberSupports.h"
#include "database/ids/CategoryId.h"

namespace trabeon::AnalyticalUtil {

namespace {

/// The walk down from one member.
struct SupportChainWalk {
    static constexpr std::size_t kMaxLevels = 10;

    const ADocument& doc;
    ElementId start;
    IdSet& processed;
    Arr<IdSet>& chains;
    IdSet path = {};

    void descendFrom(ElementId id) {
        processed.insert(id);
        path.insert(id);
        // The path already counts this member, so a tenth member is entered but not expanded, and
        // the largest ring closes from the ninth.
        if (path.size() < kMaxLevels) {
            for (const ElementId supporter : getBestSupporters(doc, id)) {
                follow(supporter);
            }
        }
        // The member leaves the path but stays processed; otherwise a ring found on a sibling
        // branch would include it.
        path.erase(id);
    }

    void follow(ElementId supporter) {
        // This test must come before the processed one, because the start is processed from its
        // first step. With A on B, B on C and C on A, the path holds three at C and is stored;
        // with only A and B it holds two and is dropped.
        if (supporter == start && path.size() >= kSmallestSupportCycle) {
            chains.push_back(path);
        } else if (!processed.contains(supporter) && doc.isElementValid(supporter)) {
            descendFrom(supporter);
        }
    }
};

}  // namespace

bool analyticalFilterElementForSupportChain(const AnalyticalSupportTracker& tracker, const IdSet& processed,
                                            ElementId id) {
    const AnalyticalSupportData* data = tracker.getAnalyticalSupportData(id);
    const Element* element = tracker.getDocument().getElement(id);
    return !processed.contains(id) && data && !data->getElementsSupported().empty() &&
           !data->getSupportInfos().empty() && element && element->getCategoryId() != CategoryId::structuralFoundations;
}

void analyticalCheckSupportChain(const AnalyticalSupportTracker& tracker, const IdSet& ids, IdSet& processed) {
    ADocument& doc = tracker.getDocument();
    IdSet starts = ids;
    std::erase_if(starts,
                  [&](ElementId id) { return !analyticalFilterElementForSupportChain(tracker, processed, id); });

    Arr<IdSet> chains;
    for (const ElementId start : starts) {
        SupportChainWalk{doc, start, processed, chains}.descendFrom(start);
    }
    for (IdSet& chain : chains) {
        AnalyticalSupportCycleWarning(std::move(chain)).updateWarning(doc, true);
    }
}

}  // namespace trabeon::AnalyticalUtil
