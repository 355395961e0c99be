// One member curve as a layout lays it out: the curve, the kind of member that is to follow it, and the curve's tag,
// by which the member is known again in the next layout.
#pragma once

#include "geometry/curves/GCurve.h"
#include "shared/Trabeon.h"
#include "trusses/ElementTypeKey.h"

namespace trabeon {

class ElemSystemCurve {
public:
    ElemSystemCurve(Owner<GCurve> curve, ElementTypeKey kind, int extra = 0)
        : m_curve(std::move(curve)), m_kind(kind), m_extra(extra) {}
    /// Copies the curve together with its tag.
    ElemSystemCurve(const ElemSystemCurve& other);
    ElemSystemCurve& operator=(const ElemSystemCurve& other);
    ElemSystemCurve(ElemSystemCurve&&) = default;
    ElemSystemCurve& operator=(ElemSystemCurve&&) = default;
    virtual ~ElemSystemCurve() = default;

    const GCurve* getCurve() const { return m_curve.get(); }
    GCurve* getCurveFW() { return m_curve.get(); }
    ElementTypeKey getElemType() const { return m_kind; }
    /// The tag of the layout's curve; the second value of the member's layout index.
    int getCurveTag() const { return m_curve ? m_curve->getTag() : kNoTag; }
    int getExtra() const { return m_extra; }

private:
    Owner<GCurve> m_curve;
    ElementTypeKey m_kind = ElementTypeKey::None;
    int m_extra = 0;
};

}  // namespace trabeon
