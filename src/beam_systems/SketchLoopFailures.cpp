/*
 * Turns an error code of the boundary loops into a failure definition by searching a fixed table
 * from the top. Each row pairs a code with one definition per phase, and a code without a row
 * falls through to the general pair at the end.
 */
#include "beam_systems/SketchLoopFailures.h"

#include "database/failures/HostFailures.h"
#include "module/TrabeonFailures.h"

namespace trabeon {

namespace {

// Holds references, so a row copies nothing and the definitions must outlive the table.
struct LoopFailure {
    Err code;
    const FailureDefinition& whileSketching;
    const FailureDefinition& ofSystem;
};

const LoopFailure kLoopFailures[] = {
    {Err::Parallel, SketchFailures::ConstantHeightNotParallel, SketchFailures::ConstantHeightNotParallelError},
    {Err::TooManySlopes, SketchFailures::TooManySlopes, SketchFailures::TooManySlopesError},
    {Err::LoopsIntersect, SketchFailures::LoopIntersect, SketchFailures::LoopIntersectError},
    {Err::LinesOverlap, SketchFailures::LinesOverlap, SketchFailures::LinesOverlapError},
    {Err::NoLoops, SketchFailures::NoLoops, SketchFailures::NoLoopsError},
    {Err::OpenLoop, SketchFailures::OpenLoop, SketchFailures::OpenLoopError},
    {Err::NotOneOuterLoop, SketchFailures::ManyCCWLoops, SketchFailures::ManyCCWLoopsError},
    {Err::NoDirection, SketchFailures::BeamDirectionNotSpecified, SketchFailures::BeamDirectionNotSpecifiedError},
    {Err::ManyDirections, SketchFailures::ManyDirectionCurves, SketchFailures::ManyDirectionCurvesError},
};

}  // namespace

const FailureDefinition& getSketchLoopFailure(Err code, SketchLoopPhase phase) {
    for (const LoopFailure& row : kLoopFailures) {
        // The first match wins; a second row for the same code would never be reached.
        if (row.code == code) {
            return phase == SketchLoopPhase::sketching ? row.whileSketching : row.ofSystem;
        }
    }
    // `Err::Ok` has no row either and would come out as an invalid sketch.
    return phase == SketchLoopPhase::sketching ? SketchFailures::InvalidSketch : SketchFailures::InvalidSketchError;
}

}  // namespace trabeon
