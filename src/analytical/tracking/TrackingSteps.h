// The steps that move analytical work between regeneration and the trackers' lists. They work only while analytical
// updating is on.
#pragma once

#include <array>

#include "analytical/tracking/AnalyticalSet.h"
#include "database/regeneration/RegenStep.h"
#include "shared/Trabeon.h"

namespace trabeon {

/// Sorts what has changed on analytical models into the work lists. While updating is off it only marks the lists as
/// out of date; the first commit after that queues the whole model.
class AnalyticalTrackingSetRegenStep final : public RegenStep {
public:
    using RegenStep::RegenStep;

    bool wildcardDependencyIsValid(const ADocument& doc, const Atom& atom) const override;
    bool isAboutToDoNothing(const ADocument& doc) const override;
    Err executeOrGetParents(ADocument& doc, Arr<Atom>* parents) override;
};

/// A step whose atom's index is a work list.
class WorkListStep : public RegenStep {
public:
    using RegenStep::RegenStep;

protected:
    AnalyticalSet_e getList() const { return static_cast<AnalyticalSet_e>(getAtom().getOtherData()); }
};

/// Empties a work list once its stage has run. The lists of checks that are not automatic keep their ids for the checks
/// on demand.
class AnalyticalTrackingSetClearRegenStep final : public WorkListStep {
public:
    using WorkListStep::WorkListStep;

    bool isAboutToDoNothing(const ADocument& doc) const override;
    Err executeOrGetParents(ADocument& doc, Arr<Atom>* parents) override;
};

/// The lists for which the support tracker finds follow-up work, in the order of their steps.
inline constexpr std::array kSupplementedLists{AnalyticalSet_SupportCheck, AnalyticalSet_SupportUpdate,
                                               AnalyticalSet_ConsistencyUpdate};

/// On the set tracker: copies a supplemental set of the support tracker into the work list of the same number.
class AnalyticalSupplementalSetSetRegenStep final : public WorkListStep {
public:
    using WorkListStep::WorkListStep;

    bool isAboutToDoNothing(const ADocument& doc) const override;
    Err executeOrGetParents(ADocument& doc, Arr<Atom>* parents) override;
};

/// On the support tracker: empties a supplemental set once it has been copied.
class AnalyticalSupplementalSetClearRegenStep final : public WorkListStep {
public:
    using WorkListStep::WorkListStep;

    bool isAboutToDoNothing(const ADocument& doc) const override;
    Err executeOrGetParents(ADocument& doc, Arr<Atom>* parents) override;
};

}  // namespace trabeon
