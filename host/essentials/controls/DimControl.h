// The handle on the line of a selected dimension. Dragging it moves the line across the view, and leaves what the
// dimension measures alone. It belongs to the dimension's view.
#pragma once

#include "essentials/controls/ViewControl.h"

namespace brelm {

class LinearDim;

class DimControl : public ViewControl {
public:
    static const PersistentClass<DimControl, ViewControl> kClass;

    DimControl() = default;
    explicit DimControl(const LinearDim& dimension);

    const LinearDim& getDimension() const;
    /// Where the handle is drawn: the dimension's line point, in the plane of its view.
    XYZ getHandlePoint() const;
    void dragTo(const XYZ& point);

    Owner<GRep> generateGRep(const DBView& view, bool& useModelGRep) const override;
};

}  // namespace brelm
