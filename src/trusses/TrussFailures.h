// The failures of a truss's sketch and attachment, their resolutions, and how a failed layout is reported.
#pragma once

#include "database/failures/FailureDefinition.h"
#include "database/failures/FailureResolution.h"
#include "shared/Trabeon.h"

// Their topics are the host's, as those of "module/TrabeonFailures.h" are.
namespace brelm {

namespace TrussFailures {
extern const FailureDefinition RemoveTrussSketch;
extern const FailureDefinition TrussIsAttachedTo;
}  // namespace TrussFailures

namespace SketchFailures {
extern const FailureDefinition TrussClosedReference;
extern const FailureDefinition TrussCrossingReferences;
extern const FailureDefinition TrussMissingReference;
extern const FailureDefinition TrussOverlappingReference;
extern const FailureDefinition TrussSegmentedReference;
extern const FailureDefinition TrussShiftedReferences;
extern const FailureDefinition TrussSwappedReferences;
}  // namespace SketchFailures

}  // namespace brelm

namespace trabeon {

class TrussElement;

/// Takes the profile sketch off the truss.
class RemoveTrussSketch : public FailureResolution {
public:
    explicit RemoveTrussSketch(ElementId trussId) : m_trussId(trussId) {}
    Err execute(ADocument& doc) override;

private:
    ElementId m_trussId;
};

/// Detaches the bottom chord (0), the top chord (1) or both (2) from what they are attached to.
class UnjoinTrussProfile : public FailureResolution {
public:
    UnjoinTrussProfile(ElementId trussId, int mode) : m_trussId(trussId), m_mode(mode) {}
    Err execute(ADocument& doc) override;

private:
    ElementId m_trussId;
    int m_mode;
};

/// Posts the failure of the truss's layout: an attachment that cannot be followed, a type whose geometry is not valid,
/// or a layout that cannot be fitted.
Err postTrussLayoutFailure(TrussElement* truss, Err err);

}  // namespace trabeon
