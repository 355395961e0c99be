// The error for a vertical cut of a column that stands upright, and its way out: the end is cut square instead.
#pragma once

#include "database/failures/FailureDefinition.h"
#include "database/failures/FailureResolution.h"
#include "foundation/Containers.h"
#include "foundation/ElementId.h"
#include "shared/Trabeon.h"

namespace brelm::SlantedColumnFailures {
extern const FailureDefinition CannotCutParallelToLocationCurve;
}

namespace trabeon {

class MakeSCEndPerpendicular : public FailureResolution {
public:
    /// This, or any higher number, stands for both ends.
    static constexpr int kBothEnds = 2;

    MakeSCEndPerpendicular(ElementId columnId, int end) : m_ends{{columnId, end}} {}

    Err execute(ADocument& doc) override;
    bool isCallbackStillNecessary(const ADocument& doc) const override;

private:
    Map<ElementId, int> m_ends;
};

}  // namespace trabeon
