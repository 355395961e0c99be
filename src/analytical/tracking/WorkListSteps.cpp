// The steps that empty the work lists, and those that hand the support tracker's follow-up work back to them.

#include "analytical/supports/AnalyticalSupportTracker.h"
#include "analytical/tracking/AnalyticalSetTracker.h"
#include "analytical/tracking/AnalyticalTrackUtil.h"
#include "analytical/tracking/TrackingSteps.h"

namespace trabeon {

namespace {

/// The atom of the step that works the list off; nothing for a list without one, and when its tracker is missing.
std::optional<Atom> stageOf(const ADocument& doc, AnalyticalSet_e list) {
    struct Stage {
        AnalyticalSet_e list;
        AtomKind kind;
        UniqueKey tracker;
    };
    static constexpr Stage kStages[] = {
        {AnalyticalSet_OctreeUpdate, AtomKind::octreeUpdate, UniqueKey::analyticalOctreeTracker},
        {AnalyticalSet_FindSupportNeighbor, AtomKind::supportNeighbors, UniqueKey::analyticalSupportTracker},
        {AnalyticalSet_SupportUpdate, AtomKind::supportUpdate, UniqueKey::analyticalSupportTracker},
        {AnalyticalSet_SupportCheck, AtomKind::supportCheck, UniqueKey::analyticalSupportTracker},
        {AnalyticalSet_ConsistencyUpdate, AtomKind::consistencyUpdate, UniqueKey::analyticalSupportTracker},
        {AnalyticalSet_Autofix, AtomKind::autofixLeaders, UniqueKey::analyticalAutofixTracker},
    };
    for (const Stage& stage : kStages) {
        if (stage.list == list) {
            const ElementId trackerId = UniqueElementHelper::getUniqueElementId(doc, stage.tracker);
            return trackerId.isValid() ? std::optional(Atom(stage.kind, trackerId)) : std::nullopt;
        }
    }
    return std::nullopt;
}

bool isKeptForCheckOnDemand(const ADocument& doc, AnalyticalSet_e list) {
    const auto automatic = AnalyticalTrackUtil::getAutoSupportAndConsistencyOptions(doc);
    if (list == AnalyticalSet_ConsistencyUpdate) {
        return !automatic.consistency;
    }
    return list >= AnalyticalSet_FindSupportNeighbor && list <= AnalyticalSet_SupportCheck && !automatic.support;
}

bool hasSupplementalWork(const ADocument& doc, AnalyticalSet_e list) {
    const AnalyticalSupportTracker* supports = AnalyticalTrackUtil::getAnalyticalSupportTracker(doc);
    return supports && !supports->getSupplementalElemIds(list).empty() &&
           AnalyticalTrackUtil::isAnalyticalSupportUpdateEnabled();
}

}  // namespace

// Clearing a work list

bool AnalyticalTrackingSetClearRegenStep::isAboutToDoNothing(const ADocument& doc) const {
    // The step also runs when its tracker is new or an upgrade has refilled the list, and must lose no work then.
    const std::optional<Atom> stage = stageOf(doc, getList());
    const auto* sets = doc.get<AnalyticalSetTracker>(getElementId());
    return !sets || !stage || !hasChanged(doc, *stage) || !AnalyticalTrackUtil::isAnalyticalSupportUpdateEnabled() ||
           isKeptForCheckOnDemand(doc, getList()) || sets->getElemIds(getList()).empty();
}

Err AnalyticalTrackingSetClearRegenStep::executeOrGetParents(ADocument& doc, Arr<Atom>* parents) {
    if (parents) {
        if (const std::optional<Atom> stage = stageOf(doc, getList())) {
            parents->push_back(*stage);
        }
        return Err::Ok;
    }
    if (auto* sets = doc.get<AnalyticalSetTracker>(getElementId())) {
        sets->clearSet(getList());
    } else {
        setStepDidNothing();
    }
    return Err::Ok;
}

// Handing a supplemental set on

bool AnalyticalSupplementalSetSetRegenStep::isAboutToDoNothing(const ADocument& doc) const {
    return !hasSupplementalWork(doc, getList());
}

Err AnalyticalSupplementalSetSetRegenStep::executeOrGetParents(ADocument& doc, Arr<Atom>* parents) {
    if (parents) {
        const AnalyticalSupportTracker* supports = AnalyticalTrackUtil::getAnalyticalSupportTracker(doc);
        if (!supports) {
            return Err::Ok;
        }
        parents->push_back(supports->getSupportNeighborsAtom());
        if (getList() != AnalyticalSet_SupportUpdate) {
            parents->push_back(supports->getSupportUpdateAtom());
        }
        parents->push_back(getAtom().of(supports->getId()));
        return Err::Ok;
    }
    const AnalyticalSupportTracker* supports = AnalyticalTrackUtil::getAnalyticalSupportTracker(doc);
    auto* sets = doc.get<AnalyticalSetTracker>(getElementId());
    if (!supports || !sets) {
        setStepDidNothing();
        return Err::Ok;
    }
    // The support tracker keeps its further work unfiltered when members go; what is gone is not handed on.
    IdSet present = supports->getSupplementalElemIds(getList());
    std::erase_if(present, [&](ElementId id) { return !doc.isElementValid(id); });
    sets->addElements(getList(), present);
    // The set is to be emptied also when the list had all of its ids already.
    setStepAlwaysNonConstant();
    return Err::Ok;
}

// Clearing it

bool AnalyticalSupplementalSetClearRegenStep::isAboutToDoNothing(const ADocument& doc) const {
    return !hasSupplementalWork(doc, getList());
}

Err AnalyticalSupplementalSetClearRegenStep::executeOrGetParents(ADocument& doc, Arr<Atom>* parents) {
    if (parents) {
        if (const ElementId setTrackerId = AnalyticalTrackUtil::getAnalyticalSetTrackerId(doc);
            setTrackerId.isValid()) {
            parents->emplace_back(AtomKind::supplementalSet, setTrackerId, getList());
        }
        return Err::Ok;
    }
    if (auto* supports = doc.get<AnalyticalSupportTracker>(getElementId())) {
        supports->clearSupplementalElemIds(getList());
    } else {
        setStepDidNothing();
    }
    return Err::Ok;
}

}  // namespace trabeon
