// A point that stands on a curve or a face of another element's graphics, at a parameter from 0 at one end of the
// curve to 1 at the other, or at a place in the face's own coordinates, and follows it wherever the element takes it.
// Snapping finds that place for a point and a pick. The edges of a solid count as its curves.
#pragma once

#include <optional>

#include "essentials/points/PointElement.h"
#include "geometry/GNode.h"

namespace brelm {

class GCurve;
class Pick;

/// Where a point falls on the curve that a pick names.
struct CurveSnap {
    ElementId hostId;
    int curveTag = kNoTag;
    /// From 0 at the curve's start to 1 at its end.
    double normalizedParam = 0;
    XYZ point;
};

/// Nothing when the pick names no curve of an element, or the point does not lie on the curve between its ends.
std::optional<CurveSnap> snapToPickedCurve(const ADocument& doc, const XYZ& point, const Pick& pick);

/// Where a point falls on the face that a pick names.
struct FaceSnap {
    ElementId hostId;
    int faceTag = kNoTag;
    UV uv;
    XYZ point;
};

/// Nothing when the pick names no face of an element, or the point does not lie within the face.
std::optional<FaceSnap> snapToPickedFace(const ADocument& doc, const XYZ& point, const Pick& pick);

/// The cell of a point that stands on one element, its host, and follows it. A point whose host is deleted stays where
/// it is, free.
template <class Reference>
class PointOnHostReference : public PointElementReference {
public:
    bool isHostDriven() const override { return true; }
    void getHosts(Arr<ElementId>& ids) const override { ids.push_back(hostId()); }
    void getDetermRegenSteps(OwnerArr<RegenStep>& steps) const override;
    void addDeletionParents(DeletionParents& parents) const override;
    void updateForDeletion(UpdateForDeletionArgs& args) override;

private:
    ElementId hostId() const { return static_cast<const Reference&>(*this).getHostId(); }
};

/// The cell of a point that stands on a curve.
class PointOnCurveReference final : public PointOnHostReference<PointOnCurveReference> {
public:
    static const PersistentClass<PointOnCurveReference, PointElementReference> kClass;

    PointOnCurveReference() = default;
    explicit PointOnCurveReference(const CurveSnap& snap)
        : m_hostId(snap.hostId), m_curveTag(snap.curveTag), m_normalizedParam(snap.normalizedParam) {}

    ElementId getHostId() const { return m_hostId; }
    int getCurveTag() const { return m_curveTag; }
    double getNormalizedParam() const { return m_normalizedParam; }
    /// The host's curve where it shows; null when the host or its curve is gone.
    Owner<GCurve> getCurve(const ADocument& doc) const;
    /// Where the point belongs now; nothing when the host or its curve is gone.
    std::optional<XYZ> evaluate(const ADocument& doc) const;

private:
    ElementId m_hostId;
    int m_curveTag = kNoTag;
    double m_normalizedParam = 0;
};

/// The cell of a point that stands on a face.
class PointOnFaceReference final : public PointOnHostReference<PointOnFaceReference> {
public:
    static const PersistentClass<PointOnFaceReference, PointElementReference> kClass;

    PointOnFaceReference() = default;
    explicit PointOnFaceReference(const FaceSnap& snap)
        : m_hostId(snap.hostId), m_faceTag(snap.faceTag), m_u(snap.uv.u), m_v(snap.uv.v) {}

    ElementId getHostId() const { return m_hostId; }
    /// Where the point belongs now; nothing when the host or its face is gone.
    std::optional<XYZ> evaluate(const ADocument& doc) const;

private:
    ElementId m_hostId;
    int m_faceTag = kNoTag;
    double m_u = 0;
    double m_v = 0;
};

}  // namespace brelm
