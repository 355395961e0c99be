// An upright wall along a line or, as a `CurvedWall`, along an arc. It stands on a base level and reaches to a top
// level or through a height of its own; either end can be attached to a floor instead. Walls that meet are joined, and
// their solids fitted to each other.
//
// The atom `curve` changes with the wall's path, heights, width and profile, and `definition` follows it.
#pragma once

#include <array>

#include "building/HostObj.h"
#include "building/walls/WallCurveDriver.h"
#include "geometry/loops/CurveLoop.h"

namespace brelm {

class GeomStep;
class WallType;

enum class StructuralWallUsage { NonBearing = 0, Bearing = 1, Shear = 2, Combined = 3 };

/// The exterior is on the left of the path, seen from above, unless the wall is flipped.
enum class WallSide { Exterior = 0, Interior = 1 };

enum class WallEdge { Base = 0, Top = 1 };

/// Where a wall begins and ends in height.
struct WallExtent {
    ElementId baseLevelId{};
    double baseOffset = 0;
    /// Without a top level the wall is `height` high.
    ElementId topLevelId{};
    double topOffset = 0;
    double height = 10;
};

class VWall : public HostObj {
public:
    static const PersistentClass<VWall, HostObj> kClass;

    /// Adds a wall whose centre line lies, in plan, on the path. Throws ArgumentException for an id of the wrong kind,
    /// a path that is no level line or arc, or an extent without height.
    static VWall& create(ADocument& doc, ElementId typeId, const GCurve& path, const WallExtent& extent,
                         bool structural);

    VWall() = default;
    VWall(ADocument& doc, ElementId typeId, const GCurve& path, const WallExtent& extent, bool structural);

    // Shape

    /// The centre line at the height of the base level.
    const GCurve& getPathCurve() const { return *m_driver.getDriveCurve(); }
    Owner<GCurve> getPathCurveAtBaseHeight() const { return getPathCurveAt(m_heights.low); }
    Owner<GCurve> getPathCurveAt(double elevation) const;
    double getWidth() const { return m_width; }
    double getBaseElevation() const { return m_heights.low; }
    double getTopElevation() const { return m_heights.high; }
    double getHeight() const { return m_heights.length(); }
    /// From the lowest to the highest point, which a profile may put elsewhere than base and top.
    Interval getHeightRange() const;
    bool isFlipped() const { return m_flipped; }
    void flip();

    /// Whether a profile takes the place of the rectangle between base, top and ends.
    bool hasElevationSketch() const { return !m_profile.empty(); }
    /// Takes closed loops in the wall's centre plane, those inside others being openings; none restore the rectangle.
    /// The profile then moves with the wall's start and base. Throws ArgumentException for a curved wall, and for loops
    /// that are open, cross or leave that plane.
    void setElevationProfile(const OwnerArr<CurveLoop>& loops);

    /// The outline of the wall on its centre surface, unaffected by joins. Outer loops run counter-clockwise seen from
    /// the right of the path. The rectangle is base edge, end edge, top edge and start edge, tagged 0 to 3.
    OwnerArr<CurveLoop> getCenterLoops() const;
    /// The upright plane or cylinder through the path.
    Owner<Surface> getCenterSurface() const;
    /// A sheet of the one face that those loops bound; null for a wall without height.
    Owner<Geometry> getCenterFace() const;
    /// The tag of a side face of the solid; `kNoTag` while there is no solid.
    int getSideFaceId(WallSide side) const;

    // Attachment to floors

    /// Has the base stand on the floor, or the top reach to its underside, as they lie at the middle of the wall. -1
    /// detaches. Throws ArgumentException for an id that is no floor.
    void attachTo(WallEdge edge, ElementId floorId);
    /// -1 for an edge that is not attached.
    ElementId getAttachedElemId(WallEdge edge) const { return m_attachedIds[static_cast<int>(edge)]; }
    bool isJoinedToAnElem(WallEdge edge) const { return getAttachedElemId(edge).isValid(); }

    // Structure

    bool isStructural() const override { return m_usage != StructuralWallUsage::NonBearing; }
    /// A wall that becomes structural is a bearing one.
    void setStructural(bool structural);
    StructuralWallUsage getWallStructuralUsage() const { return m_usage; }
    void setWallStructuralUsage(StructuralWallUsage usage);

    /// Changes when the wall gets a foundation.
    static Atom getFoundationAtom(ElementId wallId);

    // Analytical settings that wait for the analytical cell to take them over: each a datum or one of
    // `AnalyticalPlaneId`, and -1 at first.

    static constexpr ElementId kSurfaceKeptInCell{-9};

    ElementId getAnalyticalTopPlane() const { return m_analyticalTopPlane; }
    ElementId getAnalyticalBottomPlane() const { return m_analyticalBottomPlane; }
    ElementId getAnalyticalProjectionSurfaceId() const { return m_analyticalSurface; }
    void setAnalyticalTopPlane(ElementId id);
    void setAnalyticalBottomPlane(ElementId id);
    /// With `swapSides`, an id that names one face of the wall stands for the other.
    void setAnalyticalProjectionSurfaceId(ElementId id, bool swapSides = false);
    void setAnalyticalProjectionsMigrated();
    /// For a wall whose cell is gone: what was handed over is -1 again.
    void resetMigratedAnalyticalProjections();
    /// The analytical step that a wall without a model element holds itself, or null.
    const GeomStep* getAnalyticalGStep() const;
    GeomStep* getAnalyticalGStepForWrite();

    ElementId getCategoryId() const override;
    ElementId getAssocLevelId() const override { return m_extent.baseLevelId; }
    const CurveDriver* getCurveDriver() const override { return &m_driver; }
    CurveDriver* getCurveDriverForWrite() override;
    void bindParts() override;
    /// Takes heights and width from the levels, floors and type.
    Err makeConsistent() override;

    void getDetermRegenSteps(OwnerArr<RegenStep>& steps) const override;
    void getAllAtoms(Arr<Atom>& atoms) const override;
    /// The atoms that `makeConsistent` depends on.
    void getExtentParents(Arr<Atom>& parents) const;
    Outline getBoundingBox() const override;

    void listParams(Arr<ElementId>& ids) const override;
    ParameterValue getParameterValueImpl(ElementId paramId) const override;
    Err setParameterValueImpl(ElementId paramId, const ParameterValue& value) override;
    bool isParameterModifiableImpl(ElementId paramId) const override;
    void getParameterValueAtoms(ElementId paramId, Arr<Atom>& atoms) const override;

    /// The vertical part of a motion goes into the offsets.
    Err transform(const Trf& trf, Arr<Atom>* atoms = nullptr) override;
    /// A picked end of the location curve moves alone.
    Err movePick(const XYZ& delta, const Pick& pick, Arr<Atom>* atoms = nullptr) override;
    void addDeletionParents(DeletionParents& parents) const override;
    void updateForDeletion(UpdateForDeletionArgs& args) override;

protected:
    Owner<HostObjStructUserData> makeStructUserData() const override;
    void addReferenceGraphics(GRep& graphics) const override;

private:
    double computeEdgeElevation(WallEdge edge, double baseElevation) const;
    Err setExtentParameter(ElementId paramId, const ParameterValue& value);
    /// From the profile's plane, whose x runs along the wall and whose y up, into the model.
    Trf getProfileFrame() const;

    WallCurveDriver m_driver;
    WallExtent m_extent;
    std::array<ElementId, 2> m_attachedIds;
    Interval m_heights;
    double m_width = 0;
    OwnerArr<CurveLoop> m_profile;
    bool m_flipped = false;
    StructuralWallUsage m_usage = StructuralWallUsage::NonBearing;
    ElementId m_analyticalTopPlane;
    ElementId m_analyticalBottomPlane;
    ElementId m_analyticalSurface;
};

/// A wall along an arc.
class CurvedWall : public VWall {
public:
    static const PersistentClass<CurvedWall, VWall> kClass;

    using VWall::VWall;
};

}  // namespace brelm
