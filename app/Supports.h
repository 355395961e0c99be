// What holds each member up, what the document warns of, and the loads on the structure.
//
// A member may be named by its own id or by that of its analytical model. Answers always name analytical models. The
// supports are those that the last check found, be it the automatic one or the one in "app/AnalyticalChecks.h".
#pragma once

#include "analytical/supports/AnalyticalSupportInfo.h"
#include "app/Project.h"
#include "database/failures/FailureMessage.h"
#include "database/failures/WarningType.h"
#include "database/ids/CategoryId.h"

namespace trabeon {

// These throw ArgumentException for an element without an analytical model.

/// Copies of the member's records, the highest priority first.
SupportInfos supportsOf(const Project& project, ElementId memberId);
/// Those of its supporters that carry most of it.
IdSet bestSupportersOf(const Project& project, ElementId memberId);
/// True until a check finds otherwise.
bool isSupported(const Project& project, ElementId memberId);
/// For developers: the member's supports, neighbours and autofix data as text.
AString dumpAnalyticalModel(const Project& project, ElementId memberId);

struct StandingWarning {
    WarningType type = WarningType::none;
    IdSet elements;

    auto operator<=>(const StandingWarning&) const = default;
};

/// The warnings that the document keeps for as long as they hold, by type and elements.
Arr<StandingWarning> warningsOf(const Project& project);
/// The members, by their own ids, that the support check warns of: those that may not be held up, and those that hold
/// each other up in a ring.
IdSet membersWarnedUnsupported(const Project& project);
/// The same as the user reads them, in the order of their posting.
Arr<FailureMessage> warningMessagesOf(const Project& project);

/// A load of a load category, at first no result of an analysis, as `ParamId::loadIsReaction` says. Throws
/// ArgumentException for any other category.
ElementId placeLoad(Project& project, ElementId categoryId = CategoryId::pointLoads);
/// False from the first change of a structure that has reactions until the last of those is deleted.
bool reactionsAreUpToDate(const Project& project);

}  // namespace trabeon
