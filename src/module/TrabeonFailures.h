// The problems that the module reports to the user. Their GUIDs are stored in documents.
// The topics are the host's, so the definitions stand in its namespace beside those of "HostFailures.h".
#pragma once

#include "database/failures/FailureDefinition.h"

namespace brelm {

namespace AnalyticalModelFailures {
// These declarations need extern: without it a const object at namespace scope has internal
// linkage, and code in other source files could not refer to the definitions. A new problem needs
// a declaration here and a definition of the same name in the same namespace, or linking fails
// where it is used.
extern const FailureDefinition AnalyticalBeamSlabWarning;
/// Message string: the tolerance.
extern const FailureDefinition AnalyticalDiscrepancyWarning;
extern const FailureDefinition AnalyticalGapWarning;
extern const FailureDefinition AnalyticalMemberInstability;
extern const FailureDefinition AnalyticalModelInstability;
extern const FailureDefinition AnalyticalPhysicalCheckDone;
extern const FailureDefinition AnalyticalSupportCycleWarning;
extern const FailureDefinition StructuralElementMayNotBeSupported;
extern const FailureDefinition CannotMakeAnalyticalGeometry;
extern const FailureDefinition SupportCheckDone;
}  // namespace AnalyticalModelFailures

namespace BeamSystemFailures {
extern const FailureDefinition BeamSystemTagBadView;
extern const FailureDefinition BeamSystemEdgeBeamTooWide;
// Offers deletion, so the elements it is posted for are the ones the user may lose.
extern const FailureDefinition BeamSystemHasTooManyBeams;
}  // namespace BeamSystemFailures

namespace CopyMonitorFailures {
extern const FailureDefinition AlreadyCopiedAndStopWatch;
extern const FailureDefinition AlreadyWatched;
}  // namespace CopyMonitorFailures

namespace EditingFailures {
extern const FailureDefinition HiddenBeamsEditingWarning;
}  // namespace EditingFailures

namespace GeneralFailures {
extern const FailureDefinition CannotSetParameter;
}  // namespace GeneralFailures

namespace JoinElementsFailures {
extern const FailureDefinition FootingWillMoveToBottom;
extern const FailureDefinition StructGroupMemberWillDetachFromGrid;
}  // namespace JoinElementsFailures

namespace StructuralLoadFailures {
extern const FailureDefinition CannotMirrorBoundaryCondition;
extern const FailureDefinition CannotMoveBoundaryCondition;
extern const FailureDefinition CannotPlaceBoundaryConditions;
// Its deletion has a caption that names loads and boundary conditions, so it suits these and not
// the host that changed.
extern const FailureDefinition HostChangeDisallowsLoadOrBoundaryConditions;
}  // namespace StructuralLoadFailures

namespace ScheduleViewFailures {
extern const FailureDefinition ColumnsExceedSegment;
/// Message string: the text that names no grid.
extern const FailureDefinition NotGridName;
extern const FailureDefinition SegmentsStartIsGreaterThanSegmentsEnd;
}  // namespace ScheduleViewFailures

namespace SketchFailures {
// Offers to quit the sketch, so it belongs to sketch mode. Once the sketch is finished there is
// nothing left to quit, and the name ending in Error is the one to use.
extern const FailureDefinition BeamDirectionNotSpecified;
extern const FailureDefinition BeamDirectionNotSpecifiedError;
extern const FailureDefinition ManyDirectionCurves;
extern const FailureDefinition ManyDirectionCurvesError;
// Fits sketch mode alone, since its one resolution is to quit the sketch.
extern const FailureDefinition SketchedShapeNotAvailable;
extern const FailureDefinition ManyCCWLoops;
extern const FailureDefinition ManyCCWLoopsError;
}  // namespace SketchFailures

namespace SlantedColumnFailures {
// The severity is fixed in the definition, so whoever reports the problem chooses it by name: this
// one as an error, the next as a warning.
extern const FailureDefinition SlantedColumnCannotCutEnd;
extern const FailureDefinition SlantedColumnCannotCutEndWarn;
}  // namespace SlantedColumnFailures

namespace SpanDirectionSymbolFailures {
extern const FailureDefinition NonPlanView;
}  // namespace SpanDirectionSymbolFailures

namespace TrussFailures {
// This and the next offer to delete the whole truss, so they are for a problem of the truss and
// not of a single member.
extern const FailureDefinition TrussBadTransformation;
extern const FailureDefinition TrussInvalidSymbolGeom;
extern const FailureDefinition TrussUserDefinedMemberNotJoined;
extern const FailureDefinition TrussChordUntransformable;
extern const FailureDefinition TrussDuplicateEngineeringType;
extern const FailureDefinition TrussNotJoinedWebs;
}  // namespace TrussFailures

namespace StructuralConnectionFailures {
extern const FailureDefinition StructuralConnectionNotEnoughRefs;
extern const FailureDefinition StructuralConnectionNoSingleRef;
extern const FailureDefinition StructuralConnectionSetOfRefsChanged;
extern const FailureDefinition StructuralConnectionCannotGenerate;
// For a connection that can do without the distant references, which the user may then detach.
// Where too few would remain, the next one fits, as it offers deletion.
extern const FailureDefinition StructuralConnectionTooFarRefs;
extern const FailureDefinition StructuralConnectionTooFarNotEnoughRefs;
extern const FailureDefinition StructuralConnectionCannotReplaceRefs;
// Says that the type has to change; StructuralConnectionTypeChangedToGeneric says that it has
// changed.
extern const FailureDefinition StructuralConnectionWrongType;
extern const FailureDefinition StructuralConnectionTypeChangedToGeneric;
extern const FailureDefinition StructuralConnectionTypeInfoNotAvailable;
extern const FailureDefinition StructuralConnectionForbiddenElementInGroup;
extern const FailureDefinition StructuralSectionHasIncompleteDefinition;
}  // namespace StructuralConnectionFailures

namespace StructuralCustomConnectionFailures {
// Custom connections have their own name for a wrong type, because StructuralConnectionWrongType
// would bring an error and the change to the generic type with it.
extern const FailureDefinition StructuralCustomConnectionWrongType;
extern const FailureDefinition SimpleConnectionTooFarRefs;
extern const FailureDefinition StructuralCustomConnectionEmpty;
extern const FailureDefinition StructuralCannotCreateCustomConnection;
extern const FailureDefinition StructuralCustomConnectionComponentsRelationship;
}  // namespace StructuralCustomConnectionFailures

namespace SteelElementFailures {
// Names no particular task; the four below are for propagation, preview and the changes of
// parameters and ranges.
extern const FailureDefinition SteelElementTaskNotFinished;
extern const FailureDefinition SteelElementPropagationTaskNotFinished;
extern const FailureDefinition SteelElementPreviewTaskNotFinished;
extern const FailureDefinition SteelElementModifyParametersTaskNotFinished;
extern const FailureDefinition SteelElementModifyRangesTaskNotFinished;
}  // namespace SteelElementFailures

}  // namespace brelm
