// A point that stands where a curve of one element crosses a face of another, and follows both.
#pragma once

#include <optional>

#include "essentials/points/PointElement.h"
#include "graphics/GeomRef.h"

namespace brelm {

/// Where a curve crosses a face.
struct CurveFaceIntersection {
    XYZ point;
    /// From 0 at the curve's start to 1 at its end.
    double normalizedParam = 0;
};

namespace PointOnIntersectionBaseUtils {

/// Where the curve that one reference names crosses, between its ends, the face that the other names, within the
/// face; of several such places the one nearest to `near`. `Err::NotFound` when either cannot be found or they do not
/// cross.
Err getCurveFaceIntersectionFromGeomRefs(const ADocument& doc, const GeomRef& curve, const GeomRef& face,
                                         const XYZ& near, CurveFaceIntersection& out);

}  // namespace PointOnIntersectionBaseUtils

/// The cell of a point that stands where a curve crosses a face.
class PointOnEdgeFaceIntersectionData final : public PointElementReference {
public:
    static const PersistentClass<PointOnEdgeFaceIntersectionData, PointElementReference> kClass;

    PointOnEdgeFaceIntersectionData() = default;
    PointOnEdgeFaceIntersectionData(const CurveFaceIntersection& at, const GeomRef& curve, const GeomRef& face)
        : m_curveHostId(curve.getElementId()),
          m_curveTag(curve.getTag()),
          m_faceHostId(face.getElementId()),
          m_faceTag(face.getTag()),
          m_normalizedParam(at.normalizedParam) {}

    GeomRef getCurveRef() const { return GeomRef(m_curveHostId, m_curveTag); }
    GeomRef getFaceRef() const { return GeomRef(m_faceHostId, m_faceTag); }
    /// Where the point belongs now: of the places where the two cross, the one nearest to where it stood along the
    /// curve. Nothing when they no longer cross.
    std::optional<XYZ> evaluate(const ADocument& doc) const;

    bool isHostDriven() const override { return true; }
    void getHosts(Arr<ElementId>& ids) const override;
    void getDetermRegenSteps(OwnerArr<RegenStep>& steps) const override;
    void addDeletionParents(DeletionParents& parents) const override;
    /// A point that loses either host stays where it is, free.
    void updateForDeletion(UpdateForDeletionArgs& args) override;

private:
    ElementId m_curveHostId;
    int m_curveTag = kNoTag;
    ElementId m_faceHostId;
    int m_faceTag = kNoTag;
    double m_normalizedParam = 0;
};

}  // namespace brelm
