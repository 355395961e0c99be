// A spot elevation tells the height of one point of an element. It holds that point, and keeps it on the element.
#pragma once

#include "essentials/annotation/Dimension.h"

namespace brelm {

class SpotElevRef : public CurveSegInPlaneRef {
public:
    static const PersistentClass<SpotElevRef, CurveSegInPlaneRef> kClass;

    enum class Type {
        OnFace = 0,   ///< where the vertical through the point meets the face
        OnCurve = 1,  ///< at a fraction of the element's length, measured from either end
        AtPoint = 3,  ///< at an end of a curve
    };

    explicit SpotElevRef(GeomRef ref = GeomRef{}, double param = 0, Type type = Type::OnFace)
        : CurveSegInPlaneRef(std::move(ref)), m_param(param), m_type(type) {}

    double getParam() const { return m_param; }
    Type getType() const { return m_type; }

private:
    double m_param;
    Type m_type;
};

class SpotElevation : public Dimension {
public:
    static const PersistentClass<SpotElevation, Dimension> kClass;

    /// Adds one at the point of the face or the end that the reference names, or else of the element's location curve.
    /// Throws ArgumentException when it names none of these.
    static SpotElevation& create(ADocument& doc, const DBView& view, const GeomRef& ref, const XYZ& point);
    /// With the reference as given; the point tells from which end a fraction is measured.
    static SpotElevation& create(ADocument& doc, const DBView& view, const SpotElevRef& ref, const XYZ& point);
    /// On the member's line at the point nearest to the given one, telling the height of the member's top (0) or
    /// bottom (1) there, where the member knows them. Throws ArgumentException for an element without a line.
    static SpotElevation& createOnMember(ADocument& doc, const DBView& view, ElementId memberId, const XYZ& point,
                                         int location);

    SpotElevation() = default;
    SpotElevation(ADocument& doc, ElementId viewId, const XYZ& point) : Dimension(doc, viewId), m_measurePt(point) {}

    /// Null when its reference is of another class.
    const SpotElevRef* getSpotElevRef() const;
    const XYZ& getMeasurePt() const { return m_measurePt; }
    /// The top (0) or the bottom (1) of the member that it stands on; nothing for the member's line itself.
    std::optional<int> getMemberLocation() const { return m_memberLocation; }
    /// The next regeneration takes the point as it is, and has it follow the reference from there.
    void setMeasurePt(const XYZ& point);
    /// The point of its face above or below the given one; nothing without a face that has one.
    std::optional<XYZ> regenMeasurePtOnFaceOrSiteSurface(const XYZ& point) const;

    /// The height above the project's base point, in feet.
    Arr<double> getValues() const override;
    void regenerateReferences() override;
    ElementId getCategoryId() const override;
    Owner<GRep> generateGRep(const DBView& view, bool& useModelGRep) const override;

protected:
    int getLeastWitnessCount() const override { return 1; }
    void onReferencesChanged() override;

private:
    void followCurve(const GCurve& curve, double fraction);
    void followFace(const Surface& surface);

    XYZ m_measurePt;
    /// For a point on a curve: from its foot to it. Nothing until the point has been tied to the curve.
    std::optional<XYZ> m_offsetFromCurve;
    bool m_fromFarEnd = false;
    /// For a point on a face, likewise.
    std::optional<UV> m_placeOnFace;
    std::optional<int> m_memberLocation;
};

}  // namespace brelm
