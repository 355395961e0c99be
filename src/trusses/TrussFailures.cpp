// The failures of a truss's sketch and attachment, their resolutions, and how a failed layout is reported.

#include "trusses/TrussFailures.h"

#include "database/ADocument.h"
#include "database/failures/FailureMessage.h"
#include "foundation/Diagnostics.h"
#include "foundation/Resources.h"
#include "module/TrabeonFailures.h"
#include "trusses/TrussAttachment.h"
#include "trusses/TrussElement.h"

namespace trabeon {

namespace {

// Turns an error from laying out a truss into a posted failure with a matching way out, and
// defines the texts and failures for truss sketches and chord attachments. postTrussLayoutFailure
// picks the definition, the resolution and the elements to blame by error code, leaving the
// attachment errors to fillAttachmentError, then hands one message to the truss's document. The
// resolutions keep only an element id and look the truss up again when executed, where they remove
// its profile sketch or its attachment steps. The sketch failures are only defined here and all
// share one offer, to quit sketching. The string keys in this table must match those used in the
// offers and definitions below.
const ResourceTable kTrussFailureTexts{
    {"String_Structural_RemoveTrussSketch", "Remove the profile of the truss"},
    {"String_Structural_TrussIsAttachedTo", "The truss can no longer follow what its chord is attached to."},
    {"IDS_DELETE_TRUSS_ATTACHED_TO", "Detach the chord"},
    {"String_Structural_TrussClosedReference", "A chord of the truss profile must not be closed."},
    {"String_Structural_TrussCrossingReferences", "The chords of the truss profile must not cross."},
    {"String_Structural_TrussMissingReference", "The truss profile needs a top and a bottom chord."},
    {"String_Structural_TrussOverlappingReference", "Lines of a truss profile chord must not overlap."},
    {"String_Structural_TrussSegmentedReference", "A chord of the truss profile must be one unbroken chain."},
    {"String_Structural_TrussShiftedReferences", "The chords of the truss profile must span the same length."},
    {"String_Structural_TrussSwappedReferences", "The top chord of the truss profile lies below the bottom chord."},
};

// The offers stand above the definitions that use them because objects at namespace scope in one
// file are initialized in the order they are written. The type and class named here must also
// agree with what fillAttachmentError puts into the message.
const OfferedResolution kRemoveSketch{
    FailureResolutionType::detachElements, {"String_Structural_RemoveTrussSketch", 6266}, typeid(RemoveTrussSketch)};
const OfferedResolution kUnjoinProfile{
    FailureResolutionType::detachElements, {"IDS_DELETE_TRUSS_ATTACHED_TO", 48759}, typeid(UnjoinTrussProfile)};
const OfferedResolution kQuit = OfferedResolution::quitSketching();

// These values travel through UnjoinTrussProfile as plain ints.
constexpr int kUnjoinBottom = 0;
constexpr int kUnjoinTop = 1;
constexpr int kUnjoinBoth = 2;

}  // namespace

}  // namespace trabeon

namespace brelm {

namespace TrussFailures {
const FailureDefinition RemoveTrussSketch{"C1828A5F-D008-4998-B2DB-F0DA4B55790B",
                                          FailureSeverity::error,
                                          {"String_Structural_RemoveTrussSketch", 6266},
                                          trabeon::kRemoveSketch};
const FailureDefinition TrussIsAttachedTo{"352AC44D-17A4-4EE9-9359-44A8E2FFAB43",
                                          FailureSeverity::error,
                                          {"String_Structural_TrussIsAttachedTo", 6278},
                                          trabeon::kUnjoinProfile};
}  // namespace TrussFailures

namespace SketchFailures {
const FailureDefinition TrussClosedReference{"83F38E79-23BE-4FC8-9C20-37F8F422DF06",
                                             FailureSeverity::fatal,
                                             {"String_Structural_TrussClosedReference", 6259},
                                             trabeon::kQuit};
const FailureDefinition TrussCrossingReferences{"D4DBA7D6-2908-4D31-BF1B-0062698CE436",
                                                FailureSeverity::fatal,
                                                {"String_Structural_TrussCrossingReferences", 6245},
                                                trabeon::kQuit};
const FailureDefinition TrussMissingReference{"5D4B02B7-BFF5-40DB-B362-B3998582AFE1",
                                              FailureSeverity::fatal,
                                              {"String_Structural_TrussMissingReference", 6269},
                                              trabeon::kQuit};
const FailureDefinition TrussOverlappingReference{"B0D7F2A4-39BA-477D-A1BA-990E0FA1B56F",
                                                  FailureSeverity::fatal,
                                                  {"String_Structural_TrussOverlappingReference", 6249},
                                                  trabeon::kQuit};
const FailureDefinition TrussSegmentedReference{"8637A7A7-5FFB-4A88-A58C-F5DC0553DF05",
                                                FailureSeverity::fatal,
                                                {"String_Structural_TrussSegmentedReference", 6282},
                                                trabeon::kQuit};
const FailureDefinition TrussShiftedReferences{"C4C87645-C8C4-4237-AE81-5FB49276B075",
                                               FailureSeverity::fatal,
                                               {"String_Structural_TrussShiftedReferences", 6246},
                                               trabeon::kQuit};
const FailureDefinition TrussSwappedReferences{"18180BAE-A989-4307-8F1A-DFC6FD51B104",
                                               FailureSeverity::fatal,
                                               {"String_Structural_TrussSwappedReferences", 6240},
                                               trabeon::kQuit};
}  // namespace SketchFailures

}  // namespace brelm

namespace trabeon {

// The truss is looked up by id at execution time, so one that is gone by then gives Failed instead
// of a stale pointer.
Err RemoveTrussSketch::execute(ADocument& doc) {
    auto* truss = doc.get<TrussElement>(m_trussId);
    if (!truss) {
        return Err::Failed;
    }
    truss->removeElevationSketch(&doc);
    return Err::Ok;
}

Err UnjoinTrussProfile::execute(ADocument& doc) {
    auto* truss = doc.get<TrussElement>(m_trussId);
    if (!truss) {
        return Err::Failed;
    }
    // Only 0 and 1 select a single chord; every other value falls to the else branch and detaches
    // both.
    if (m_mode == kUnjoinBottom || m_mode == kUnjoinTop) {
        truss->removeJoinToGStep(m_mode == kUnjoinTop ? TrussAttachmentType::Top : TrussAttachmentType::Bottom);
    } else {
        truss->removeAllJoinToGSteps();
    }
    return Err::Ok;
}

namespace {

// Collects the parts of the message while the error is being sorted out. A definition that is
// still null at the end means there is nothing to post. The default type suits the two cases that
// offer to delete the truss; the attachment cases overwrite it.
struct LayoutFailure {
    const FailureDefinition* definition = nullptr;
    FailureResolutionType type = FailureResolutionType::deleteElements;
    Owner<FailureResolution> resolution;
    IdSet failing;
};

// The attachment errors name what the chords are attached to, and offer to detach them.
void fillAttachmentError(const TrussElement& truss, Err err, LayoutFailure& failure) {
    int mode = kUnjoinBoth;
    switch (err) {
        case Err::NotOneLoop: mode = kUnjoinBoth; break;
        case Err::BottomChordFailed: mode = kUnjoinBottom; break;
        case Err::TopChordFailed: mode = kUnjoinTop; break;
        default:
            // Returning here leaves the definition null, so the caller posts nothing.
            dbgWarn(
                "The method postAttachmentError can only handle the following errors: ERR_NOT_ONE_LOOP, "
                "ERR_INTERSECTS_INTERNAL, and ERR_INTERSECTS_EXTERNAL");
            return;
    }
    // A profile sketch takes precedence over attachments: the offer is then to remove the sketch
    // whichever chord failed, the mode goes unused, and the truss alone stays in the failing set.
    if (truss.hasProfileSketch()) {
        failure.definition = &TrussFailures::RemoveTrussSketch;
        failure.type = FailureResolutionType::detachElements;
        failure.resolution = std::make_unique<RemoveTrussSketch>(truss.getId());
        return;
    }
    // Both chords when neither makes a loop, else the one that does not.
    for (const TrussAttachToGStep* step : truss.getAllAttachToGSteps()) {
        const bool top = step->getAttachType() == TrussAttachmentType::Top;
        // For one chord the two sides must agree. With TopChordFailed the mode is 1, so the
        // bracket is true and only a step with top true is named; with BottomChordFailed it is 0,
        // the bracket is false, and only the bottom step is named.
        const bool named = mode == kUnjoinBoth || (mode == kUnjoinTop) == top;
        // A step without a valid target adds nothing, so the message may name the truss alone.
        if (named && step->getAttachToId().isValid()) {
            failure.failing.insert(step->getAttachToId());
        }
    }
    failure.definition = &TrussFailures::TrussIsAttachedTo;
    failure.type = FailureResolutionType::detachElements;
    // The resolution gets the same mode that chose the named elements, so what it detaches matches
    // what the message blames.
    failure.resolution = std::make_unique<UnjoinTrussProfile>(truss.getId(), mode);
}

}  // namespace

// Call this only with a real error: any code without its own case, Err::Ok included, is posted as
// a bad transformation. The result tells whether the report could be handled, not whether the
// layout succeeded, so Ok comes back after a failure has been posted.
Err postTrussLayoutFailure(TrussElement* truss, Err err) {
    if (!truss) {
        dbgWarn("Invalid truss!");
        return Err::Failed;
    }
    LayoutFailure failure;
    // The truss is always among the failing elements; fillAttachmentError only adds to this set.
    failure.failing = {truss->getId()};
    switch (err) {
        case Err::NotOneLoop:
        case Err::TopChordFailed:
        case Err::BottomChordFailed: fillAttachmentError(*truss, err, failure); break;
        case Err::DegenerateGeometry:
        case Err::BadFamily:
            failure.definition = &TrussFailures::TrussInvalidSymbolGeom;
            failure.resolution = std::make_unique<DeleteElements>(truss->getId());
            break;
        default:
            failure.definition = &TrussFailures::TrussBadTransformation;
            failure.resolution = std::make_unique<DeleteElements>(truss->getId());
            break;
    }
    if (!failure.definition) {
        return Err::Ok;
    }
    FailureMessage message(*failure.definition, failure.failing);
    // The resolution is owned uniquely and moves into the message, which then moves into the
    // document, so neither may be used after these calls.
    message.addResolution(failure.type, std::move(failure.resolution));
    truss->getDocument().postFailure(std::move(message));
    return Err::Ok;
}

}  // namespace trabeon
