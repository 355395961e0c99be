// A floor or a foundation slab: the loops of a sketch on its level, moved out by their cantilevers, and as thick as its
// type's layers. Its top lies at an offset from the level, and may slope.
//
// The underside is the solid's start cap and the top its end cap. A side face's history names the tag of its sketch
// curve, and keeps its tag through every reshaping. The atom `definition` changes with sketch, heights and type.
#pragma once

#include "building/AnalyzesAsType.h"
#include "building/HostObj.h"
#include "geometry/Trf.h"
#include "geometry/loops/CurveLoop.h"

namespace brelm {

class Face;
class Sketch;

enum class FloorSide { Bottom = 0, Top = 1 };

/// What lies flat and has a top and an underside.
class CeilingAndFloor : public HostObj {
public:
    static const PersistentClass<CeilingAndFloor, HostObj> kClass;

    /// Empty and null while there is no solid.
    Arr<const Face*> getTopOrBottomFaces(FloorSide side) const;
    const Face* getBasicTopOrBottomFace(FloorSide side) const;

protected:
    using HostObj::HostObj;
};

class Floor : public CeilingAndFloor {
public:
    static const PersistentClass<Floor, CeilingAndFloor> kClass;

    /// Adds a floor and its sketch, which holds the curves as they lie in plan. Throws ArgumentException for an id of
    /// the wrong kind, and for curves that do not form closed loops clear of each other.
    static Floor& create(ADocument& doc, ElementId typeId, const OwnerArr<CurveLoop>& outline, ElementId levelId,
                         double offset, bool structural);

    Floor() = default;
    Floor(ADocument& doc, ElementId typeId) : CeilingAndFloor(doc, typeId) {}

    // Shape

    ElementId getSketchId() const { return m_sketchId; }
    Sketch* getSketch() const;
    double getOffset() const { return m_offset; }
    /// At right angles to the top, in feet.
    double getDefaultThickness() const;
    bool isHorizontal() const { return vecIsNull(m_gradient); }
    /// Tilts the floor about a point in plan, where its top stays at its offset. The gradient points uphill, and its
    /// length is the rise for each foot. Throws ArgumentException unless both are finite.
    void setSlope(const XYZ& pivot, const XYZ& gradient);
    /// With its normal upward, for either side. It needs no solid.
    Plane getPlane(FloorSide side) const;
    /// The height of a side above a point in plan.
    double getElevationAt(FloorSide side, const XYZ& point) const;
    /// The loops of the sketch, with their tags, dropped vertically onto the plane: outer ones counter-clockwise seen
    /// from above. `withCantilevers` moves their curves out as the solid's are.
    Err getAnalyticalBoundary(bool withCantilevers, const Plane& plane, OwnerArr<CurveLoop>& loops) const;
    /// A frame on the top that follows the floor's moves, but not its reshaping.
    Trf getReferenceFrame() const;

    // Structure

    bool getIsFooting() const { return m_isFooting; }
    bool isStructural() const override { return m_structural; }
    bool isStructuralFloor() const { return m_structural; }
    /// The angle from X, about Z, in radians. It turns with the floor.
    double getSpanAngle() const { return m_spanAngle; }
    XYZ getSpanDirection() const { return {std::cos(m_spanAngle), std::sin(m_spanAngle), 0}; }
    /// A one-way slab at first, or a mat for a foundation slab. The analytical model keeps it up to date.
    AnalyzesAsType getAnalyzesAs() const { return m_analyzesAs; }
    void setAnalyzesAs(AnalyzesAsType value);

    /// Waits for the analytical cell to take it over: a datum or one of `AnalyticalPlaneId`, and -1 at first.
    ElementId getAnalyticalPlane() const { return m_analyticalPlane; }
    /// In the place of the analytical plane, the default projection of a floor's analytical model.
    static constexpr ElementId kDefaultAnalyticalPlane{-10};
    void setAnalyticalPlane(ElementId id);
    void setAnalyticalProjectionsMigrated();

    ElementId getCategoryId() const override;
    ElementId getAssocLevelId() const override { return m_levelId; }

    void getDetermRegenSteps(OwnerArr<RegenStep>& steps) const override;
    /// In a section or an elevation, the faces that show its layers are divided into them, and the structural module
    /// draws its deck ("building/floors/FloorSectionGraphics.cpp").
    Owner<GRep> generateGRep(const DBView& view, bool& useModelGRep) const override;

    void listParams(Arr<ElementId>& ids) const override;
    ParameterValue getParameterValueImpl(ElementId paramId) const override;
    Err setParameterValueImpl(ElementId paramId, const ParameterValue& value) override;
    bool isParameterModifiableImpl(ElementId paramId) const override;

    /// The vertical part of a motion goes into the offset.
    Err transform(const Trf& trf, Arr<Atom>* atoms = nullptr) override;
    void addDeletionParents(DeletionParents& parents) const override;
    void updateForDeletion(UpdateForDeletionArgs& args) override;
    void addCopyChildren(IdSet& children) const override;

protected:
    Owner<HostObjStructUserData> makeStructUserData() const override;

private:
    Err setLevel(ElementId levelId);
    /// The analytical model, if there is one, may refuse the value.
    Err requestAnalyzesAs(AnalyzesAsType value);

    ElementId m_levelId;
    ElementId m_sketchId;
    double m_offset = 0;
    // These three lie in plan.
    Trf m_referenceFrame;
    XYZ m_pivot;
    XYZ m_gradient;
    bool m_isFooting = false;
    bool m_structural = false;
    double m_spanAngle = 0;
    AnalyzesAsType m_analyzesAs = AnalyzesAsType::OneWaySlab;
    ElementId m_analyticalPlane;
};

}  // namespace brelm
