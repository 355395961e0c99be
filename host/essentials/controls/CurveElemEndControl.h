// The handle at one end of a curve element, or of another element that a curve drives. Dragging it moves that end.
#pragma once

#include "essentials/controls/ViewControl.h"

namespace brelm {

class GCurve;

class CurveElemEndControl : public ViewControl {
public:
    static const PersistentClass<CurveElemEndControl, ViewControl> kClass;

    CurveElemEndControl() = default;
    /// Without a view, any view may show it.
    CurveElemEndControl(ADocument& doc, ElementId curveId, int end, ElementId viewId = {})
        : ViewControl(doc, curveId, viewId), m_end(end) {}

    ElementId getCurveId() const { return getTargetId(); }
    int getEnd() const { return m_end; }
    /// Null once the element has none.
    const GCurve* getCurve() const;
    virtual bool isVisible(const DBView&) const { return true; }
    /// Moves the end by way of the element's `movePick`.
    Err dragTo(const XYZ& point);

    Owner<GRep> generateGRep(const DBView& view, bool& useModelGRep) const override;

private:
    int m_end = 0;
};

}  // namespace brelm
