// The handle at an end of a truss, by which the user drags that end.
#pragma once

#include "essentials/controls/CurveElemEndControl.h"
#include "shared/Trabeon.h"

namespace trabeon {

class TrussEndControl : public CurveElemEndControl {
public:
    static const PersistentClass<TrussEndControl, CurveElemEndControl> kClass;

    TrussEndControl() = default;
    /// Shown in the view only.
    TrussEndControl(ADocument& doc, ElementId trussId, int end, ElementId viewId)
        : CurveElemEndControl(doc, trussId, end, viewId) {}

    /// Not in a plan, section or elevation that looks along the truss, where both ends fall on one point.
    bool isVisible(const DBView& view) const override;
};

}  // namespace trabeon
