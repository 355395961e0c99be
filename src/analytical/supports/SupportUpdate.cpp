// The second stage: asks the rules of each queued member's kind which of its neighbours carry it, and stores the
// answer.

#include <functional>

#include "analytical/supports/AnalyticalSupportHelper.h"
#include "analytical/supports/AnalyticalSupportTracker.h"
#include "analytical/supports/MemberSupports.h"
#include "analytical/tracking/AnalyticalSetTracker.h"
#include "foundation/Diagnostics.h"
#include "shared/AscendingArr.h"

namespace trabeon {

namespace {

// Works through the members queued for a support update and stores what carries them. For each
// member the neighbours to test are chosen, the rules are run on them, and the sorted finds either
// replace the member's supports or are merged into them. A relation is kept on both sides: the
// member's record holds the support infos, and the supporter's record lists the member. Members
// whose supports were stored are handed on to the support check at the end.
AnalyticalSupportTracker::Supporters getSupporters(const SupportInfos& infos) {
    AnalyticalSupportTracker::Supporters ids;
    for (const Owner<AnalyticalSupportInfo>& info : infos) {
        ids.insert(info->getSupportingElement());
    }
    return ids;
}

}  // namespace

Err AnalyticalSupportTracker::processElemIdsForSupportUpdate(const AnalyticalSetTracker* setTracker,
                                                             bool allNeighbors) {
    if (!setTracker) {
        return Err::BadArguments;
    }
    const SharedIdSet members = setTracker->getElemIdsForSupportUpdate();
    if (members.empty()) {
        return Err::NothingToDo;
    }
    // A member that was queued while the automatic check was off has changed in some earlier transaction. Only the
    // neighbour search knows of it.
    const IdSet searched = std::exchange(m_searchedIds, {});
    // With allNeighbors each queued member counts as changed and is worked out afresh, so the
    // neighbour filter below is never reached.
    const auto hasChanged = [&](ElementId id) {
        return allNeighbors ? members.contains(id)
                            : searched.contains(id) || setTracker->getUpdatedElements().contains(id);
    };

    AnalyticalSupportHelperCache cache(getDocument());
    IdSet toCheck;
    // The neighbours to test, ascending as the record lists them, in room kept from one member to the next.
    Arr<ElementId> candidates;
    for (const ElementId id : members) {
        const AnalyticalSupportData* data = getAnalyticalSupportData(id);
        if (!data) {
            continue;
        }
        const bool replaceAll = hasChanged(id);
        candidates.assign(data->getNeighbors().begin(), data->getNeighbors().end());
        // An unchanged member needs testing only against changed neighbours: with neighbours 10,
        // 20 and 30 of which 20 changed, the candidates shrink to 20. With none changed its stored
        // supports still hold.
        if (!replaceAll) {
            std::erase_if(candidates, std::not_fn(hasChanged));
            if (candidates.empty()) {
                continue;
            }
        }

        const Err result = processSupportRules(id, candidates, cache, replaceAll);
        // NothingToDo and NotFound are ordinary outcomes. Another failure is reported, and the
        // loop goes on with the next member.
        if (result != Err::Ok && result != Err::NothingToDo && result != Err::NotFound) {
            dbgWarn("analyticalAutoSupport failed in AnalyticalSupportUpdateRegenStep");
        }
        // Read again, because the rules may have changed the record. A member still marked as
        // supported but without supports is checked too, even when nothing was stored, so that its
        // mark can be looked at anew.
        data = getAnalyticalSupportData(id);
        if (succeeded(result) || (data->isSupported() && data->getSupportInfos().empty())) {
            toCheck.insert(id);
        }
    }
    indexMentions();
    addSupplementalElemIds(AnalyticalSet_SupportCheck, toCheck);
    return toCheck.empty() ? Err::NothingToDo : Err::Ok;
}

Err AnalyticalSupportTracker::processSupportRules(ElementId id, std::span<const ElementId> neighbors,
                                                  AnalyticalSupportHelperCache& cache, bool replaceAll) {
    const Element* model = getDocument().getElement(id);
    if (!model) {
        return Err::BadArguments;
    }
    Err result = Err::Ok;
    const AnalyticalSupportHelper* helper = cache.getHelper(id, &result);
    if (!helper) {
        return result;
    }

    SupportInfos found;
    result = runSupportRules(*model, *helper, neighbors, cache, found);
    // NotFound returns before the storing step, so the supports stored earlier stay as they are.
    if (result == Err::NotFound) {
        return result;
    }
    if (failed(result)) {
        dbgWarn("Unable to convert Neighbors set to Analytical SupportInfo array.");
        return Err::Failed;
    }
    SupportInfos sorted = AnalyticalUtil::analyticalSortSupports(found);
    return replaceAll ? replaceSupports(id, std::move(sorted)) : mergeSupports(id, neighbors, std::move(sorted));
}

// Stores the finds as the member's whole set of supports. With supporters 1 and 2 before and 2 and
// 3 found, 1 is lost and stops listing the member, while 2 and 3 list it. An empty find still goes
// through when there were supporters before, and clears them.
Err AnalyticalSupportTracker::replaceSupports(ElementId id, SupportInfos found) {
    std::erase_if(found, [](const auto& info) { return !info->getSupportingElement().isElement(); });
    const Supporters before = getSupportingElements(id);
    if (before.empty() && found.empty()) {
        return Err::NothingToDo;
    }
    // Taken before the finds are moved into the record below, after which the array can no longer
    // be read.
    const Supporters after = getSupporters(found);
    Supporters lost = before;
    erase_if(lost, [&](ElementId supporter) { return ascendingContains(after, supporter); });

    removeSupportingElements(lost, id);
    addSupportingElements(after, id);
    recordToChange(id).setSupportInfos(std::move(found));
    for (const ElementId supporter : after) {
        indexMention(id, supporter);
    }
    return Err::Ok;
}

// Changes only what the tested neighbours can tell about. With supporters 1, 2 and 5, tested 2 and
// 3, and only 3 found, 2 is lost, 3 is added, and 1 and 5 stay because they were not tested.
Err AnalyticalSupportTracker::mergeSupports(ElementId id, std::span<const ElementId> tested, SupportInfos found) {
    const Supporters supporters = getSupporters(found);
    Supporters lost = getSupportingElements(id);
    erase_if(lost, [&](ElementId old) {
        // The binary search needs the tested ids in ascending order, which the caller's filter
        // keeps.
        return ascendingContains(supporters, old) || !std::ranges::binary_search(tested, old);
    });
    if (lost.empty() && found.empty()) {
        return Err::NothingToDo;
    }

    // A lost supporter goes on listing the member until the two stop being neighbours.
    AnalyticalSupportData& data = recordToChange(id);
    data.removeSupportInfos(lost);
    data.mergeSupportInfos(found);
    for (const ElementId supporter : supporters) {
        indexMention(id, supporter);
    }
    addSupportingElements(supporters, id);
    return Err::Ok;
}

}  // namespace trabeon
