/*
 * Defines the host's own failures and the texts they show. Each constant ties a permanent GUID to
 * a severity, the name of a text and, for some, the one resolution its messages may carry;
 * constructing it registers it. FailureMessage later loads the text by that name and checks
 * attached resolutions against the offer, while FailureLog uses the severity to decide whether a
 * commit is blocked. A new failure therefore needs a GUID of its own and an entry in the text
 * table under exactly the name that its definition uses.
 */
#include "database/failures/HostFailures.h"

#include "database/failures/FailureResolution.h"
#include "foundation/Resources.h"

namespace brelm {
namespace {

// Captions of resolutions and texts of messages, keyed by resource name. Each "%s" takes one
// message string in order, so changing the number or order of places in a text means changing the
// code that posts the message as well. Several definitions may share a text, as the sketch
// failures do.
const ResourceTable kHostFailureTexts{
    {"IDS_DELETE_ELEMENTS", "Delete the elements"},
    {"String_Essentials_QuitSketching", "Quit sketching"},
    {"IDS_REGEN_CYCLE", "Elements depend on each other in a circle. The atoms (kind, element, index) are: %s."},
    {"IDS_REGEN_DOES_NOT_SETTLE",
     "Regeneration does not settle. These atoms (kind, element, index) keep changing: %s."},
    {"IDS_REGEN_STEP_FAILED", "An element cannot be regenerated. The step of the atom %s failed."},
    {"IDS_AUTODETECT_IGNORES_LEADER", "The analytical model no longer follows the element that it was aligned to."},
    {"IDS_FABRICATION_IN_DESIGN_OPTION", "Steel fabrication elements cannot be placed in a design option."},
    {"IDS_ALL_INVISIBLE_IN_PLAN",
     "None of the new elements is visible in the plan %s. Check its visibility settings and its view range."},
    {"IDS_ALL_INVISIBLE_IN_VIEW", "None of the new elements is visible in the view %s. Check its visibility settings."},
    {"IDS_CANNOT_CHANGE_CATEGORY",
     "The category of a family cannot change while structural instances of it are placed."},
    {"IDS_ENTER_VALUE_BETWEEN", "Enter a value between %s and %s."},
    {"IDS_CANNOT_JOIN_DESIGN_OPTIONS", "Elements of different design options cannot be joined."},
    {"IDS_DETACHED_FROM_PLANE", "The element has left its work plane and is detached from it."},
    {"IDS_SKETCH_NOT_PARALLEL", "Lines of constant height must be parallel."},
    {"IDS_SKETCH_CONTAINED_LOOP", "A loop of the sketch lies inside another."},
    {"IDS_SKETCH_INVALID", "The sketch is not valid."},
    {"IDS_SKETCH_LINES_OVERLAP", "Lines of the sketch overlap."},
    {"IDS_SKETCH_LOOPS_INTERSECT", "Lines of the sketch cross each other."},
    {"IDS_SKETCH_NO_LOOPS", "The sketch is empty."},
    {"IDS_SKETCH_NOT_ONE_LOOP", "The sketch must be exactly one loop."},
    {"IDS_SKETCH_OPEN_LOOP", "The lines of the sketch must form closed loops."},
    {"IDS_SKETCH_TOO_MANY_SLOPES", "Too many lines of the sketch define its slope."},
    {"IDS_STEEL_INVISIBLE_AT_DETAIL_LEVEL", "Steel fabrication elements show only at the fine level of detail."},
    {"IDS_STEEL_MODIFIERS_IGNORED", "The cuts and openings of the member are ignored in its fabrication shape."},
    {"IDS_INVALID_WORK_PLANE_FOR_FRAMING", "%s cannot be placed on this work plane."},
    {"IDS_COLUMN_NOT_LOCATED", "The column has no grid location and is left out of the graphical column schedule."},
    {"IDS_END_NOT_ADJUSTED", "The analytical model found nothing to align with."},
    {"IDS_REACTIONS_OUT_OF_DATE", "The structure has changed since the reactions were calculated."},
    {"IDS_SCHEDULE_HAS_NO_GRID_INTERSECTION",
     "The graphical column schedule has no column at a grid intersection to show."},
    {"IDS_TRUSS_MEMBERS_OVERLAP", "Members of the truss overlap."},
    {"IDS_TRUSS_TOP_CHORD_NOT_SIMPLE",
     "The top chord of the truss family is not one straight line, so the layout may not fit the profile."},
    {"IDS_CHANGED_BY_OTHER_USER", "Element %s was changed here and by another user; the other user's change was kept."},
    {"IDS_DELETED_BY_OTHER_USER", "Element %s was changed here and deleted by another user; the deletion was kept."},
    {"IDS_DELETED_HERE_CHANGED_BY_OTHER_USER",
     "Element %s was deleted here and changed by another user; the other user's change was kept."},
    {"IDS_CHECKED_OUT_BY_OTHER_USER",
     "Element %s is checked out by another user; what was done to it here was not kept."},
};

}  // namespace

// The caption is only a name here; its text is loaded when getResolutionCaption is called. The
// class recorded must be exactly the one that addDeleteResolution creates, or addResolution would
// refuse it.
OfferedResolution OfferedResolution::deleteElements(ResourceId caption) {
    return {FailureResolutionType::deleteElements, caption, typeid(DeleteElements)};
}

// Messages of these definitions need a QuitSketchMode added under quitEditMode. Running it returns
// Err::Cancelled, so accepting it ends the transaction instead of repairing it.
OfferedResolution OfferedResolution::quitSketching() {
    return {FailureResolutionType::quitEditMode, {"String_Essentials_QuitSketching", 6726}, typeid(QuitSketchMode)};
}

// clang-format off
const FailureDefinition RegenerationFailures::CircularDependency{
    "DD1AD963-38B4-4EA6-869E-FF3567C10AB8", FailureSeverity::fatal, "IDS_REGEN_CYCLE"};
// Fatal and without a resolution: resolveErrors passes over it, so on its own it blocks the
// commit. The single string has to list all the atoms concerned, because a second string would be
// put after the sentence.
const FailureDefinition RegenerationFailures::DoesNotSettle{
    "51F4F376-D294-4C11-816D-8CB8FAC7083D", FailureSeverity::fatal, "IDS_REGEN_DOES_NOT_SETTLE"};
// Offers deletion, so a user can give up the element that cannot be regenerated and keep the rest
// of the transaction. The message string names the atom; the elements to delete come from the
// failing elements.
const FailureDefinition RegenerationFailures::StepFailed{
    "E3930EE8-7129-4A5A-8AAD-3A1EAB51A336", FailureSeverity::error, "IDS_REGEN_STEP_FAILED",
    OfferedResolution::deleteElements()};

// A warning does not count as an error in FailureLog, so the resolver is not asked about it and it
// has no need of a resolution.
const FailureDefinition AnalyticalModelFailures::AutoDetectIgnoreLeaderWarning{
    "11271877-9FEC-44ED-A6B0-2445A3A1B0AD", FailureSeverity::warning, "IDS_AUTODETECT_IGNORES_LEADER"};

// An error that offers nothing: the resolver is not asked about it, and the commit stays blocked
// unless the message is withdrawn or stops being relevant.
const FailureDefinition DesignOptionFailures::FabricationCannotBeInDesignOption{
    "C5D51FCB-09FC-4162-8F5D-AADDAC313FF8", FailureSeverity::error, "IDS_FABRICATION_IN_DESIGN_OPTION"};

// The string is the name of the plan. Plans have a definition apart from other views because their
// text also points to the view range.
const FailureDefinition EditingFailures::AllInvisibleInPlanViewWarn{
    "F615B9E2-6E21-4E21-9275-141C62EBCE6F", FailureSeverity::warning, "IDS_ALL_INVISIBLE_IN_PLAN"};
const FailureDefinition EditingFailures::AllInvisibleInViewWarn{
    "FAF528C2-4082-4280-A434-4B1FC580A9C7", FailureSeverity::warning, "IDS_ALL_INVISIBLE_IN_VIEW"};

// Accepting the resolution deletes the message's failing elements, so these must be the ones that
// may go. Elements that merely help to find the problem belong in setRefsToShow.
const FailureDefinition FamilyFailures::CannotChangeCategory{
    "855F4E61-DC99-4130-BF41-2F28CFD4BA02", FailureSeverity::error, "IDS_CANNOT_CHANGE_CATEGORY",
    OfferedResolution::deleteElements()};

// Needs two strings, the lower limit first. With only one, the second place stays blank, since the
// definition has no label to put there.
const FailureDefinition GeneralFailures::EnterValueBetween{
    "843FDA98-8E2B-403B-9889-B2F8DA4B8737", FailureSeverity::error, "IDS_ENTER_VALUE_BETWEEN"};

const FailureDefinition JoinElementsFailures::CannotJoinDesignOptions{
    "18AE305A-C121-40C8-A743-1F0512FDA986", FailureSeverity::error, "IDS_CANNOT_JOIN_DESIGN_OPTIONS"};
// Only a warning, as the text reports a detachment that the commit goes through with.
const FailureDefinition JoinElementsFailures::ElementWillBeDetachedFromPlane{
    "6056627F-8B80-4CB9-A952-BCCEC323CBD9", FailureSeverity::warning, "IDS_DETACHED_FROM_PLANE"};

// The first of the fatal sketch failures, whose way out is to leave the sketch. Most have a
// counterpart further down whose name ends in Error, with the same text but a GUID of its own,
// severity error and deletion as the offer. A delete resolution added to a fatal one is refused
// with a debug warning, so the poster has to choose the variant that fits its resolution.
const FailureDefinition SketchFailures::ConstantHeightNotParallel{
    "7C1118AE-EB42-4B3E-A3B2-DB4C46EBC444", FailureSeverity::fatal, "IDS_SKETCH_NOT_PARALLEL",
    OfferedResolution::quitSketching()};
// Has no Error counterpart, and neither has NotOneLoop.
const FailureDefinition SketchFailures::ContainedInOtherLoops{
    "484D712C-5157-4199-88F2-A4F002F94F0F", FailureSeverity::fatal, "IDS_SKETCH_CONTAINED_LOOP",
    OfferedResolution::quitSketching()};
const FailureDefinition SketchFailures::InvalidSketch{
    "0AFA0B41-CD4A-4C4B-BA39-4441065F0C75", FailureSeverity::fatal, "IDS_SKETCH_INVALID",
    OfferedResolution::quitSketching()};
const FailureDefinition SketchFailures::LinesOverlap{
    "2911A33F-8739-4300-AEE7-29B64B48E3FE", FailureSeverity::fatal, "IDS_SKETCH_LINES_OVERLAP",
    OfferedResolution::quitSketching()};
const FailureDefinition SketchFailures::LoopIntersect{
    "046E6F0A-F93E-4D76-911C-0F559761D44E", FailureSeverity::fatal, "IDS_SKETCH_LOOPS_INTERSECT",
    OfferedResolution::quitSketching()};
const FailureDefinition SketchFailures::NoLoops{
    "C5C9DA4E-E04D-43E9-BF95-D69765075BC2", FailureSeverity::fatal, "IDS_SKETCH_NO_LOOPS",
    OfferedResolution::quitSketching()};
const FailureDefinition SketchFailures::NotOneLoop{
    "D6759FFF-2FB8-4DA6-B9CA-9A15B9E2A97B", FailureSeverity::fatal, "IDS_SKETCH_NOT_ONE_LOOP",
    OfferedResolution::quitSketching()};
const FailureDefinition SketchFailures::OpenLoop{
    "064A01AE-1D0D-43E6-961F-C2C19EF750ED", FailureSeverity::fatal, "IDS_SKETCH_OPEN_LOOP",
    OfferedResolution::quitSketching()};
const FailureDefinition SketchFailures::TooManySlopes{
    "C643FD04-D3EC-4405-BC90-5B3C98623D4C", FailureSeverity::fatal, "IDS_SKETCH_TOO_MANY_SLOPES",
    OfferedResolution::quitSketching()};
// From here on the sketch failures offer to delete the failing elements, after which the
// transaction can be regenerated and committed. They read the same to the user as the fatal ones,
// but FailureLog::has tells them apart, because definitions are compared by address.
const FailureDefinition SketchFailures::ConstantHeightNotParallelError{
    "EE52A92E-11BA-424F-B1F7-FE5614AF6402", FailureSeverity::error, "IDS_SKETCH_NOT_PARALLEL",
    OfferedResolution::deleteElements()};
const FailureDefinition SketchFailures::InvalidSketchError{
    "C589DB16-CA0D-478A-990D-9DF6DC51AD35", FailureSeverity::error, "IDS_SKETCH_INVALID",
    OfferedResolution::deleteElements()};
const FailureDefinition SketchFailures::LinesOverlapError{
    "7F33DA86-D3C8-4292-A70A-81ECCEA98D84", FailureSeverity::error, "IDS_SKETCH_LINES_OVERLAP",
    OfferedResolution::deleteElements()};
const FailureDefinition SketchFailures::LoopIntersectError{
    "7F7B7340-C445-4B51-BDF9-591FD66F60C9", FailureSeverity::error, "IDS_SKETCH_LOOPS_INTERSECT",
    OfferedResolution::deleteElements()};
const FailureDefinition SketchFailures::NoLoopsError{
    "5207E9BD-FC3B-4D99-B204-A7CEAE052EE6", FailureSeverity::error, "IDS_SKETCH_NO_LOOPS",
    OfferedResolution::deleteElements()};
const FailureDefinition SketchFailures::OpenLoopError{
    "FE0AABDD-E449-43B2-A350-840964538D89", FailureSeverity::error, "IDS_SKETCH_OPEN_LOOP",
    OfferedResolution::deleteElements()};
const FailureDefinition SketchFailures::TooManySlopesError{
    "55C53F3F-125D-468D-8E33-2816B9E0C9BA", FailureSeverity::error, "IDS_SKETCH_TOO_MANY_SLOPES",
    OfferedResolution::deleteElements()};

const FailureDefinition SteelElementsFailures::SteelElementInvisibleInCurrentLevelOfDetailWarn{
    "153E3F3E-9741-4177-B3C9-367493A551F2", FailureSeverity::warning, "IDS_STEEL_INVISIBLE_AT_DETAIL_LEVEL"};
const FailureDefinition SteelElementsFailures::SteelElementModifiersWillBeIgnoredWarn{
    "4588483A-6E7F-42E6-85B1-A7C58A7D2FE5", FailureSeverity::warning, "IDS_STEEL_MODIFIERS_IGNORED"};

// The sentence starts with its place, so the message string must be worded as a subject, such as
// "The beam". Without a string the text would begin with a blank.
const FailureDefinition TrussFailures::InvalidWorkplaneForStructuralFraming{
    "FB37E9DF-1A88-4530-9496-9435B8D59751", FailureSeverity::error, "IDS_INVALID_WORK_PLANE_FOR_FRAMING"};

// The worksharing failures are warnings because their texts report an outcome that is already
// settled. Each text has room for one element, so several elements need a message each.
const FailureDefinition WorksharingFailures::ChangedByOtherUser{
    "03EFCE81-95AF-4413-A868-D7D5E8261351", FailureSeverity::warning, "IDS_CHANGED_BY_OTHER_USER"};
// The string has to identify the element, since it no longer exists. If its id were the only
// failing element, isStillRelevant would drop the message at the commit.
const FailureDefinition WorksharingFailures::DeletedByOtherUser{
    "E2DB45D2-2CA6-461A-9ED6-50B726FE366F", FailureSeverity::warning, "IDS_DELETED_BY_OTHER_USER"};
const FailureDefinition WorksharingFailures::DeletedHereChangedByOtherUser{
    "C906603C-4234-4C0D-B778-6091FB45A2A7", FailureSeverity::warning, "IDS_DELETED_HERE_CHANGED_BY_OTHER_USER"};
const FailureDefinition WorksharingFailures::CheckedOutByOtherUser{
    "4470B7CA-82B1-4EF9-AF82-9B6FC9AA9528", FailureSeverity::warning, "IDS_CHECKED_OUT_BY_OTHER_USER"};

// The texts of these basic warnings have no places. A string given to one of them is added after
// the sentence, so "B-2" here would end the text with "graphical column schedule. B-2".
const FailureDefinition BasicWarnings::ColumnNotLocated{
    "65ED7DB6-55EA-461F-8B70-81BF2138C816", FailureSeverity::warning, "IDS_COLUMN_NOT_LOCATED"};
const FailureDefinition BasicWarnings::EndNotAdjusted{
    "6D7526BC-13B3-416D-ABDB-64228A72931D", FailureSeverity::warning, "IDS_END_NOT_ADJUSTED"};
// As with any warning, the message is dropped at the commit if its validator says that it no
// longer holds, or if all its failing elements are gone.
const FailureDefinition BasicWarnings::ReactionsOutOfDate{
    "44A70FF8-894C-4C1D-9023-5B282714117A", FailureSeverity::warning, "IDS_REACTIONS_OUT_OF_DATE"};
const FailureDefinition BasicWarnings::ScheduleHasNoGridIntersection{
    "F6AFF947-3867-45F9-A440-33D8122CB9CF", FailureSeverity::warning, "IDS_SCHEDULE_HAS_NO_GRID_INTERSECTION"};
const FailureDefinition BasicWarnings::TrussMembersOverlap{
    "AC85A4AC-C443-42E4-ACC6-2BEC45D10041", FailureSeverity::warning, "IDS_TRUSS_MEMBERS_OVERLAP"};
const FailureDefinition BasicWarnings::TrussTopChordNotSimple{
    "566C7928-666A-4502-B36A-153124B68159", FailureSeverity::warning, "IDS_TRUSS_TOP_CHORD_NOT_SIMPLE"};
// clang-format on

}  // namespace brelm
