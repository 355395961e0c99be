// The failure definitions of the host.
#pragma once

#include "database/failures/FailureDefinition.h"

namespace brelm {

namespace RegenerationFailures {
/// Message string: the atoms of the cycle.
extern const FailureDefinition CircularDependency;
/// Message string: the atoms that still change.
extern const FailureDefinition DoesNotSettle;
/// Message string: the step's atom.
extern const FailureDefinition StepFailed;
}  // namespace RegenerationFailures

namespace AnalyticalModelFailures {
extern const FailureDefinition AutoDetectIgnoreLeaderWarning;
}

namespace DesignOptionFailures {
extern const FailureDefinition FabricationCannotBeInDesignOption;
}

namespace EditingFailures {
// Message string: the view's title.
extern const FailureDefinition AllInvisibleInPlanViewWarn;
extern const FailureDefinition AllInvisibleInViewWarn;
}  // namespace EditingFailures

namespace FamilyFailures {
extern const FailureDefinition CannotChangeCategory;
}

namespace GeneralFailures {
/// Message strings: the lower and the upper bound.
extern const FailureDefinition EnterValueBetween;
}  // namespace GeneralFailures

namespace JoinElementsFailures {
extern const FailureDefinition CannotJoinDesignOptions;
extern const FailureDefinition ElementWillBeDetachedFromPlane;
}  // namespace JoinElementsFailures

namespace SketchFailures {
// Found while a sketch is edited; they offer to quit sketching.
extern const FailureDefinition ConstantHeightNotParallel;
extern const FailureDefinition ContainedInOtherLoops;
extern const FailureDefinition InvalidSketch;
extern const FailureDefinition LinesOverlap;
extern const FailureDefinition LoopIntersect;
extern const FailureDefinition NoLoops;
extern const FailureDefinition NotOneLoop;
extern const FailureDefinition OpenLoop;
extern const FailureDefinition TooManySlopes;

// Found when the sketched element regenerates; they offer to delete it.
extern const FailureDefinition ConstantHeightNotParallelError;
extern const FailureDefinition InvalidSketchError;
extern const FailureDefinition LinesOverlapError;
extern const FailureDefinition LoopIntersectError;
extern const FailureDefinition NoLoopsError;
extern const FailureDefinition OpenLoopError;
extern const FailureDefinition TooManySlopesError;
}  // namespace SketchFailures

namespace SteelElementsFailures {
extern const FailureDefinition SteelElementInvisibleInCurrentLevelOfDetailWarn;
extern const FailureDefinition SteelElementModifiersWillBeIgnoredWarn;
}  // namespace SteelElementsFailures

namespace TrussFailures {
/// Message string: the wall's usage. The wall's own layer defines it, beside its resolution `MakeWallBearing`.
extern const FailureDefinition IncorrectWallUsageWithAttachedStruct;
/// Message string: the name of the type.
extern const FailureDefinition InvalidWorkplaneForStructuralFraming;
}  // namespace TrussFailures

/// What a synchronisation with the central reports of the work of the copy that gave way to another user's. Message
/// string: the element's id.
namespace WorksharingFailures {
extern const FailureDefinition ChangedByOtherUser;
extern const FailureDefinition DeletedByOtherUser;
extern const FailureDefinition DeletedHereChangedByOtherUser;
extern const FailureDefinition CheckedOutByOtherUser;
}  // namespace WorksharingFailures

/// What a `BasicWarning` of each type shows.
namespace BasicWarnings {
extern const FailureDefinition ColumnNotLocated;
extern const FailureDefinition EndNotAdjusted;
extern const FailureDefinition ReactionsOutOfDate;
extern const FailureDefinition ScheduleHasNoGridIntersection;
extern const FailureDefinition TrussMembersOverlap;
extern const FailureDefinition TrussTopChordNotSimple;
}  // namespace BasicWarnings

}  // namespace brelm
