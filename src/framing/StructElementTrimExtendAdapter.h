// How the trim and extend tool sees a beam, brace or slanted column: along its centre line, never as a member of a
// truss, and free afterwards of what its ends rested on.
#pragma once

#include "essentials/drivers/TrimExtendAdapter.h"
#include "shared/Trabeon.h"

namespace trabeon {

class StructElementTrimExtendAdapter : public CurveDrivenElementTrimExtendAdapter {
public:
    using CurveDrivenElementTrimExtendAdapter::CurveDrivenElementTrimExtendAdapter;

    Owner<GCurve> createGCurve() const override;
    bool allowElementForTrimExtend() const override;
    /// Also clears the member's structural references and the attachments of both its ends.
    Err unjoinForTrimExtend(int end) override;
};

}  // namespace trabeon
