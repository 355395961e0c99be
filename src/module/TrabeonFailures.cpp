/*
 * Defines the constant objects that describe the module's problems, grouped by topic. A definition
 * joins a GUID, a severity, a message given by key and number, and in some cases a fourth
 * argument: either a string that goes with the message or a resolution offered to the user. Code
 * that reports a problem refers to these objects through the header, whose extern declarations
 * give them external linkage. The shared resolutions at the top must be built before the
 * definitions that take them, and they are, because objects of one source file are initialized in
 * the order in which they stand.
 */
#include "module/TrabeonFailures.h"

#include "connections/ConnectionResolutions.h"

namespace brelm {

namespace {

// Shared by the definitions that offer plain deletion. It has to stay above them: placed lower, it
// would be read before it is constructed.
const OfferedResolution kDelete = OfferedResolution::deleteElements();
// Deletion with a caption of its own, for the problems that cost the user the whole truss.
const OfferedResolution kDeleteTruss = OfferedResolution::deleteElements({"String_Structural_DeleteTruss", 6258});
// Used by the four fatal sketch problems; where these have a counterpart of severity error, that
// one offers kDelete instead.
const OfferedResolution kQuitSketching = OfferedResolution::quitSketching();

}  // namespace

namespace AnalyticalModelFailures {
// The GUID identifies the definition, so it must stay as it is when the constant, the severity or
// the message changes, and a new definition needs a GUID of its own. With three arguments, as
// here, the definition offers no resolution.
const FailureDefinition AnalyticalBeamSlabWarning{"2A7A74A0-F0B0-44DC-A5DF-7DE0663BF340",
                                                  FailureSeverity::warning,
                                                  {"String_Structural_AnalyticalBeamSlabWarning", 6277}};
// The fourth argument is a string here and not a resolution. It goes with the message, which takes
// the tolerance as its text.
const FailureDefinition AnalyticalDiscrepancyWarning{"4ABEFFE1-AD36-4221-826C-4F149EA75D76",
                                                     FailureSeverity::warning,
                                                     {"String_Structural_AnalyticalDiscrepancyWarning", 6284},
                                                     {"IDS_VALUE", 8337}};
const FailureDefinition AnalyticalGapWarning{
    "414F1542-B710-48AA-9ACD-230DC73CB438", FailureSeverity::warning, {"String_Structural_AnalyticalGapWarning", 6276}};
// Concerns a member; the next definition, with a message of its own, concerns the model as a
// whole.
const FailureDefinition AnalyticalMemberInstability{"6A04CC8C-0A5E-4463-B0D1-F387EF243AB9",
                                                    FailureSeverity::warning,
                                                    {"String_Structural_AnalyticalMemberInstability", 6253}};
// The key has the IDS_ form, and its number lies outside the range 6236 to 6496 of the
// String_Structural_ keys. Key and number have to be taken over together, since neither follows
// from the other.
const FailureDefinition AnalyticalModelInstability{
    "C19049A1-1D09-4118-911B-52BC2D8A3E21", FailureSeverity::warning, {"IDS_ANALYTICAL_MODEL_INSTABILITY", 47094}};
// Reports that a check has ended, yet its severity is warning too, as is that of SupportCheckDone
// below.
const FailureDefinition AnalyticalPhysicalCheckDone{"B8E8D734-F0E8-425C-B425-B751A948F5A9",
                                                    FailureSeverity::warning,
                                                    {"String_Structural_AnalyticalPhysicalCheckDone", 6251}};
// The key leaves out the Analytical of the constant's name, so a search of the strings has to use
// the key or 6239.
const FailureDefinition AnalyticalSupportCycleWarning{
    "C1E3C926-7870-41E7-9BBD-DAA83108C9AA", FailureSeverity::warning, {"String_Structural_SupportCycleWarning", 6239}};
const FailureDefinition StructuralElementMayNotBeSupported{
    "AA45C7F7-CED2-44B2-9265-B90D3D7F277A",
    FailureSeverity::warning,
    {"String_Structural_StructuralElementMayNotBeSupported", 6290}};
// The one error among the analytical model problems; the others are warnings. The definition has
// no resolution to offer with it.
const FailureDefinition CannotMakeAnalyticalGeometry{"D3A97EBB-B2E4-4728-B5F3-10C008CAC0AB",
                                                     FailureSeverity::error,
                                                     {"IDS_STRUCTURAL_CANNOT_MAKE_ANALYTICAL_GEOMSTEP", 42774}};
const FailureDefinition SupportCheckDone{
    "2E48FCD8-94A8-4253-BF64-A90491144A20", FailureSeverity::warning, {"String_Structural_SupportCheckDone", 6256}};
}  // namespace AnalyticalModelFailures

namespace BeamSystemFailures {
// An error without a resolution: nothing here offers to delete the tag, in contrast to
// BeamSystemHasTooManyBeams below.
const FailureDefinition BeamSystemTagBadView{
    "F3557ED1-493B-4717-B233-E518BA567DD8", FailureSeverity::error, {"String_Structural_BeamSystemTagBadView", 6263}};
const FailureDefinition BeamSystemEdgeBeamTooWide{"C749901C-95F6-4C09-9E1C-BD3F4BE6085E",
                                                  FailureSeverity::warning,
                                                  {"String_Structural_BeamSystemEdgeBeamTooWide", 6299}};
// Of the three beam system problems only this one offers a resolution, the shared deletion without
// a caption of its own.
const FailureDefinition BeamSystemHasTooManyBeams{"BFEB194B-44E6-48E8-80D1-D6778EA163D7",
                                                  FailureSeverity::error,
                                                  {"String_Structural_BeamSystemHasTooManyBeams", 6322},
                                                  kDelete};
}  // namespace BeamSystemFailures

namespace CopyMonitorFailures {
// The key speaks of the copying alone, while the constant also names the end of the watching; both
// belong to this one warning.
const FailureDefinition AlreadyCopiedAndStopWatch{
    "70E292B3-162A-4749-8A73-B86CA448D2C8", FailureSeverity::warning, {"String_Structural_CpwAlreadyCopied", 6242}};
// The key states the consequence, that no watch is created, and the constant states the cause.
const FailureDefinition AlreadyWatched{
    "B89030E7-A63A-46E0-B0A1-3C59D032CE7D", FailureSeverity::warning, {"String_Structural_WatchIsNotCreated", 6237}};
}  // namespace CopyMonitorFailures

namespace EditingFailures {
// The key is not simply the constant's name behind a prefix, so it has to be copied letter by
// letter.
const FailureDefinition HiddenBeamsEditingWarning{"32D59BF5-C3B7-4784-9F9D-CF174384B665",
                                                  FailureSeverity::warning,
                                                  {"String_Structural_WaringOfHiddenBeamsEditing", 6236}};
}  // namespace EditingFailures

namespace GeneralFailures {
const FailureDefinition CannotSetParameter{
    "783E5A08-0D0A-4B8B-BA83-41E4FEA21CCA", FailureSeverity::error, {"IDS_CANT_SET_PARAMETER", 53525}};
}  // namespace GeneralFailures

namespace JoinElementsFailures {
// Announces something that is about to happen to the footing, so there is a message but no choice
// of resolution.
const FailureDefinition FootingWillMoveToBottom{"0245AE89-2083-49C6-B358-AAD1F9F70602",
                                                FailureSeverity::warning,
                                                {"String_Structural_FootingWillMoveToBottom", 6255}};
// Tells of a detachment still to come. The key writes Groupmem where the constant has GroupMember.
const FailureDefinition StructGroupMemberWillDetachFromGrid{
    "89548851-AB64-494B-9998-A9FBFBBACED2",
    FailureSeverity::warning,
    {"String_Structural_StructGroupmemWillDetachFromGrid", 6287}};
}  // namespace JoinElementsFailures

namespace StructuralLoadFailures {
// Mirroring is an error while moving, just below, is a warning. The severity is part of the
// definition, so one definition could not serve both.
const FailureDefinition CannotMirrorBoundaryCondition{
    "ACF99F86-FBB2-407C-9325-C93ABF26E04F", FailureSeverity::error, {"String_Structural_BoundaryCantMirror", 6243}};
const FailureDefinition CannotMoveBoundaryCondition{
    "2A8D4B0A-E021-4CAD-829B-1EDE3B48E5FF", FailureSeverity::warning, {"String_Structural_BoundaryCantMove", 6288}};
// The resolution deletes elements although the key of its caption speaks of replacing. The caption
// changes what the user reads, not what the resolution does.
const FailureDefinition CannotPlaceBoundaryConditions{
    "928CEF99-F418-46D0-B2E7-9BE9E848EDDC",
    FailureSeverity::error,
    {"String_Structural_CantPlaceBc", 6244},
    OfferedResolution::deleteElements({"String_Structural_ReplaceBc", 6260})};
// Built like the one above, with a caption that covers loads as well. Both make their resolution
// in place, as no other definition here uses these captions.
const FailureDefinition HostChangeDisallowsLoadOrBoundaryConditions{
    "48DFA77F-B5D1-44A6-86E7-B41A4568DAEF",
    FailureSeverity::error,
    {"String_Structural_HostChangeDisallowsLoadOrBc", 6275},
    OfferedResolution::deleteElements({"String_Structural_DeleteLoadOrBc", 6257})};
}  // namespace StructuralLoadFailures

namespace ScheduleViewFailures {
const FailureDefinition ColumnsExceedSegment{"89BA6658-633F-48DD-B4CD-611AF961EB2D",
                                             FailureSeverity::warning,
                                             {"String_Structural_GcsColumnsExceedSegment", 6241}};
// As in AnalyticalDiscrepancyWarning, the fourth argument is a string, here for the text that
// matched no grid.
const FailureDefinition NotGridName{"3FA487A1-7BB9-417D-91F3-51CA48BA0842",
                                    FailureSeverity::warning,
                                    {"String_Structural_NotGridName", 6283},
                                    {"IDS_TEXT", 10293}};
// An error, where the other two schedule problems are warnings.
const FailureDefinition SegmentsStartIsGreaterThanSegmentsEnd{
    "DC20DABA-E2FE-47FA-904E-54EB5B28CAFE",
    FailureSeverity::error,
    {"String_Structural_SegmentsStartIsGreaterThanSegmentsEnd", 6268}};
}  // namespace ScheduleViewFailures

namespace SketchFailures {
// The sketch-mode pair quits the sketch; the other is posted for a beam system whose sketch was already finished.
const FailureDefinition BeamDirectionNotSpecified{"54C11274-41B0-4E54-BCEE-26A78DBE0A3E",
                                                  FailureSeverity::fatal,
                                                  {"String_Structural_DirectionNotSpec", 6286},
                                                  kQuitSketching};
// Shares message 6286 with the definition above but needs its own GUID, because severity and
// resolution belong to the definition: fatal with quitting there, error with deletion here.
const FailureDefinition BeamDirectionNotSpecifiedError{"24571D53-6B6E-4BF8-8FE6-F555BACC7254",
                                                       FailureSeverity::error,
                                                       {"String_Structural_DirectionNotSpec", 6286},
                                                       kDelete};
// The same pattern with message 12490: this one while the sketch is open, the next for a finished
// beam system.
const FailureDefinition ManyDirectionCurves{"FDBE8843-F050-4A03-8265-CA327B62D0B4",
                                            FailureSeverity::fatal,
                                            {"IDS_MANY_DIRECTION_CURVES", 12490},
                                            kQuitSketching};
const FailureDefinition ManyDirectionCurvesError{
    "149F14BB-6D83-4C71-BE1D-6EB002B9BE72", FailureSeverity::error, {"IDS_MANY_DIRECTION_CURVES", 12490}, kDelete};
// This fatal problem has no counterpart of severity error, unlike the other three in the topic.
const FailureDefinition SketchedShapeNotAvailable{"281AE651-067F-47FD-A405-CE4F6D0B7744",
                                                  FailureSeverity::fatal,
                                                  {"String_Structural_SketchedShapeNotAvailable", 6494},
                                                  kQuitSketching};
// The last pair, with message 12199. A change of wording touches the one shared string, while a
// change of resolution has to be made on the right member of the pair.
const FailureDefinition ManyCCWLoops{
    "54EC73F3-6077-43E2-ACE4-14BAD96F85D2", FailureSeverity::fatal, {"IDS_MANY_CCW_LOOPS", 12199}, kQuitSketching};
const FailureDefinition ManyCCWLoopsError{
    "8DF7E04C-5912-4977-B2B8-EF04CBAD8104", FailureSeverity::error, {"IDS_MANY_CCW_LOOPS", 12199}, kDelete};
}  // namespace SketchFailures

namespace SlantedColumnFailures {
// The user reads the same text, 6317, for this error and for the warning below; the difference is
// that the error offers deletion.
const FailureDefinition SlantedColumnCannotCutEnd{"D3032B98-15D3-43FB-8AD1-203BCA38ED2A",
                                                  FailureSeverity::error,
                                                  {"String_Structural_SlantedColumnCantCutEnd", 6317},
                                                  kDelete};
const FailureDefinition SlantedColumnCannotCutEndWarn{"E30111C4-1B30-4F03-8A9A-D198C99B2A80",
                                                      FailureSeverity::warning,
                                                      {"String_Structural_SlantedColumnCantCutEnd", 6317}};
}  // namespace SlantedColumnFailures

namespace SpanDirectionSymbolFailures {
// An error with no resolution, like BeamSystemTagBadView, which also concerns an annotation in an
// unsuitable view.
const FailureDefinition NonPlanView{
    "3892C84A-64E6-4501-87FC-0DC9C4B9CB03", FailureSeverity::error, {"String_Structural_SpanDirNonPlan", 6248}};
}  // namespace SpanDirectionSymbolFailures

namespace TrussFailures {
// The caption from kDeleteTruss tells the user that the truss itself goes. The next definition
// offers the same.
const FailureDefinition TrussBadTransformation{"81BE3DB3-6826-484A-96E5-1219AFE8AD9A",
                                               FailureSeverity::error,
                                               {"String_Structural_TrussBadTransformation", 6247},
                                               kDeleteTruss};
const FailureDefinition TrussInvalidSymbolGeom{"9F3A892A-9E0A-46DF-A130-B566810AFC04",
                                               FailureSeverity::error,
                                               {"String_Structural_TrussInvalidSymbolGeom", 6285},
                                               kDeleteTruss};
// Takes the plain deletion and not kDeleteTruss, as the problem lies with a member; the caption
// then makes no mention of the truss.
const FailureDefinition TrussUserDefinedMemberNotJoined{"22C66B63-AD93-45F1-B5A9-9A275D0543C3",
                                                        FailureSeverity::error,
                                                        {"String_Structural_TrussUserDefinedMemberNotJoined", 6279},
                                                        kDelete};
// From here on the truss problems are warnings without a resolution; the three above are errors
// that offer deletion.
const FailureDefinition TrussChordUntransformable{"98A80CE5-27CC-4BE0-BE42-949C6E05A94C",
                                                  FailureSeverity::warning,
                                                  {"String_Structural_TrussChordUntransformable", 6274}};
const FailureDefinition TrussDuplicateEngineeringType{"52F6B731-EED2-4020-8829-945D9CF7089D",
                                                      FailureSeverity::warning,
                                                      {"String_Structural_TrussDuplicateEngineeringType", 6252}};
const FailureDefinition TrussNotJoinedWebs{
    "4671643A-FE78-4633-AE91-085B82FA6D44", FailureSeverity::warning, {"String_Structural_TrussNotJoinedWebs", 6273}};
}  // namespace TrussFailures

namespace StructuralConnectionFailures {
// Too few references and, in the next definition, no single reference are kept as separate errors
// with separate messages, though both offer the same deletion.
const FailureDefinition StructuralConnectionNotEnoughRefs{"97C40F05-2972-4851-9A1E-E05EA51B344B",
                                                          FailureSeverity::error,
                                                          {"String_Structural_StructuralConnectionNotEnoughRefs", 6442},
                                                          kDelete};
const FailureDefinition StructuralConnectionNoSingleRef{"8BB58AA7-C80D-4654-82B7-1C7E3F3D10EF",
                                                        FailureSeverity::error,
                                                        {"String_Structural_StructuralConnectionNoSingleRef", 6449},
                                                        kDelete};
const FailureDefinition StructuralConnectionSetOfRefsChanged{
    "BB6FA0E0-4CE7-4645-8992-980A12D5C070",
    FailureSeverity::warning,
    {"String_Structural_StructuralConnectionSetOfRefsChanged", 6467}};
// The one fatal definition outside the sketch topic, and unlike the fatal sketch problems it
// carries no resolution.
const FailureDefinition StructuralConnectionCannotGenerate{
    "FB4C8B1C-7ADD-4B38-B6A2-B2CDF864415F",
    FailureSeverity::fatal,
    {"String_Structural_StructuralConnectionCannotGenerate", 6445}};
// The fourth argument spells out a resolution: its type, its caption and the class behind it,
// named through typeid. typeid needs the complete class, hence the include of the resolutions'
// header. The class lives in trabeon and these definitions in brelm, so its name is qualified.
const FailureDefinition StructuralConnectionTooFarRefs{"ADD62907-BC9E-4080-8492-97C6E9BF2718",
                                                       FailureSeverity::error,
                                                       {"String_Structural_StructuralConnectionTooFarRefs", 6446},
                                                       {FailureResolutionType::detachElements,
                                                        {"String_Structural_StructuralConnectionRemoveRefs", 6447},
                                                        typeid(trabeon::RemoveStructuralConnectionRefs)}};
// Has the same message, 6446, as the one above, but for a connection that is short of references
// as well. Detaching more of them would not help there, so the offer is deletion.
const FailureDefinition StructuralConnectionTooFarNotEnoughRefs{
    "96F49189-5EF8-4129-B1D7-E353C83FF287",
    FailureSeverity::error,
    {"String_Structural_StructuralConnectionTooFarRefs", 6446},
    kDelete};
const FailureDefinition StructuralConnectionCannotReplaceRefs{
    "650A47F9-F223-4EF3-9EF6-535A94BBB00A",
    FailureSeverity::error,
    {"String_Structural_StructuralConnectionCannotReplaceRefs", 6448},
    kDelete};
// Offers a change to the generic type where its neighbours offer deletion. The change has a
// warning of its own in the next definition.
const FailureDefinition StructuralConnectionWrongType{
    "4FE9C4F3-A150-4F28-9AE7-6AD139698682",
    FailureSeverity::error,
    {"String_Structural_StructuralConnectionWrongType", 6460},
    {FailureResolutionType::fixElements,
     {"String_Structural_StructuralConnectionChangeTypeToGeneric", 6461},
     typeid(trabeon::ChangeStructuralConnectionTypeToGeneric)}};
const FailureDefinition StructuralConnectionTypeChangedToGeneric{
    "7CAA5DF4-DBF8-4DEA-BFC5-CAA7CC484A17",
    FailureSeverity::warning,
    {"String_Structural_StructuralConnectionTypeChangedToGeneric", 6465}};
const FailureDefinition StructuralConnectionTypeInfoNotAvailable{
    "BA05BC0E-1549-4F33-B1AC-E4932235C63B",
    FailureSeverity::warning,
    {"String_Structural_StructuralConnectionTypeInfoNotAvailable", 6468}};
// Has the same resolution type, detachElements, as StructuralConnectionTooFarRefs, but another
// class and caption: here an element leaves its group, there references leave the connection. The
// type alone does not tell the two apart.
const FailureDefinition StructuralConnectionForbiddenElementInGroup{
    "2EC82163-D984-4449-851A-3BC001D2B8F6",
    FailureSeverity::error,
    {"String_Structural_StructuralConnectionForbiddenElementInGroup", 6459},
    {FailureResolutionType::detachElements,
     {"String_Structural_StructuralConnectionElementUngroup", 6462},
     typeid(trabeon::StructuralConnectionElementUngroup)}};
// Concerns a section and not a connection, though it is kept under this topic.
const FailureDefinition StructuralSectionHasIncompleteDefinition{
    "2EED32A6-D3B6-45D7-ABFE-052F80E6ADE9",
    FailureSeverity::warning,
    {"String_Structural_StructuralSectionHasIncompleteDefinition", 6480}};
}  // namespace StructuralConnectionFailures

namespace StructuralCustomConnectionFailures {
// A wrong type is a warning without an offer for a custom connection; for the connections above it
// is an error that offers the generic type.
const FailureDefinition StructuralCustomConnectionWrongType{
    "92D427F6-E741-447C-9BCB-BFE97FBE94E4",
    FailureSeverity::warning,
    {"String_Structural_StructuralCustomConnectionWrongType", 6478}};
// Milder than StructuralConnectionTooFarRefs, which is an error and offers to detach the
// references.
const FailureDefinition SimpleConnectionTooFarRefs{"CF075080-7449-4483-963A-BBCD21C351C2",
                                                   FailureSeverity::warning,
                                                   {"String_Structural_SimpleConnectionTooFarRefs", 6479}};
const FailureDefinition StructuralCustomConnectionEmpty{"948103E7-29CA-492B-8E2A-0247E6924CCF",
                                                        FailureSeverity::warning,
                                                        {"String_Structural_StructuralCustomConnectionEmpty", 6483}};
// A failed creation is a warning here, while StructuralConnectionCannotGenerate above is fatal.
const FailureDefinition StructuralCannotCreateCustomConnection{
    "D93A1C01-684E-41EF-87DF-CB38DB9DA43F",
    FailureSeverity::warning,
    {"String_Structural_StructuralCannotCreateCustomConnection", 6484}};
// The key lacks the Structural that opens the constant's name. Like the other four in this topic,
// it is a warning with no resolution.
const FailureDefinition StructuralCustomConnectionComponentsRelationship{
    "6E2AF0EA-19FA-4524-93B5-6001182B82FA",
    FailureSeverity::warning,
    {"String_Structural_CustomConnectionComponentsRelationship", 6488}};
}  // namespace StructuralCustomConnectionFailures

namespace SteelElementFailures {
// The five steel problems are errors for different tasks, with a GUID and a message apiece. One
// shared definition could not tell the user which task was left unfinished.
const FailureDefinition SteelElementTaskNotFinished{
    "44B87B1B-BDAA-48B9-85F0-9D3FFD006043", FailureSeverity::error, {"String_Structural_TaskNotFinished", 6487}};
// The keys of this topic drop SteelElement from the constant's name and put the remainder straight
// after String_Structural_.
const FailureDefinition SteelElementPropagationTaskNotFinished{"2118EE19-46D0-412B-988D-3773F3D77EC6",
                                                               FailureSeverity::error,
                                                               {"String_Structural_PropagationTaskNotFinished", 6491}};
const FailureDefinition SteelElementPreviewTaskNotFinished{
    "2DB2FE14-2ABD-4155-B4F9-A43F39FA4B04", FailureSeverity::error, {"String_Structural_PreviewTaskNotFinished", 6492}};
const FailureDefinition SteelElementModifyParametersTaskNotFinished{
    "DCA89433-AB45-4919-B25E-A8DB7BDE3FC6",
    FailureSeverity::error,
    {"String_Structural_ModifyParametersTaskNotFinished", 6493}};
// The number does not follow on from 6493 above, and 6494 belongs to SketchedShapeNotAvailable. A
// new number therefore cannot be had by counting on from a neighbour.
const FailureDefinition SteelElementModifyRangesTaskNotFinished{
    "F7A21CAE-7295-4922-B2F0-1FF4389BECEE",
    FailureSeverity::error,
    {"String_Structural_ModifyRangesTaskNotFinished", 6496}};
}  // namespace SteelElementFailures

}  // namespace brelm
