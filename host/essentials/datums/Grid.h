// A grid: an upright surface over a line or an arc in plan, between two ends and two heights. Heights are the model's
// z, in feet.
//
// Moving or turning it touches `datumPlane` alone. Only a change of its ends or heights touches `gridExtents` and
// `gridHeights`. The parameters of its curve move and turn with it, and stay when its ends change.
#pragma once

#include "essentials/datums/DatumPlane.h"
#include "geometry/curves/GCurve.h"

namespace brelm {

class Grid : public DatumPlane {
public:
    static const PersistentClass<Grid, DatumPlane> kClass;

    static constexpr Interval kDefaultHeights{-100, 1000};

    /// Adds a grid over the curve. Throws ArgumentException for a name that is empty or taken, for anything but a
    /// level line or arc of some length, and for heights that do not rise.
    static Grid& create(ADocument& doc, const AString& name, const GCurve& curve,
                        const Interval& heights = kDefaultHeights);

    Grid() = default;
    Grid(ADocument& doc, const AString& name, const GCurve& curve, const Interval& heights);

    /// A bound line or arc at height 0.
    const GCurve& getCurve() const { return *m_curve; }
    /// Slides an end along the grid to the foot of the point. Throws ArgumentException when no length would be left.
    void setEnd(int end, const XYZ& point);
    const Interval& getHeights() const { return m_heights; }
    /// Throws ArgumentException unless they rise.
    void setHeights(const Interval& heights);
    Outline get3dBBox() const;
    ElementId getGridChainId() const { return m_chainId; }
    void setGridChainId(ElementId chainId);

    /// u is the parameter of the curve and v the height.
    Owner<Surface> getSurface() const override;
    std::optional<Plane> getPlane() const override;
    bool isCurved() const override { return m_curve->curveType() == CurveType::Arc; }
    ElementId getCategoryId() const override;
    Outline getBoundingBox() const override { return get3dBBox(); }
    void getAllAtoms(Arr<Atom>& atoms) const override;
    Owner<GRep> generateGRep(const DBView& view, bool& useModelGRep) const override;
    /// Refuses a motion that would tilt it.
    Err transform(const Trf& trf, Arr<Atom>* atoms = nullptr) override;
    void addDeletionParents(DeletionParents& parents) const override;
    void updateForDeletion(UpdateForDeletionArgs& args) override;

private:
    void touchExtents() const;

    Owner<GCurve> m_curve;
    Interval m_heights;
    ElementId m_chainId;
};

/// Grids that are the segments of one bent grid line, and so do not cross each other where they meet.
class GridChain : public Element {
public:
    static const PersistentClass<GridChain, Element> kClass;

    /// Throws ArgumentException for fewer than two grids, or for one that is in a chain already.
    static GridChain& create(ADocument& doc, const IdSet& gridIds);
    static bool areGridsInSameGridChain(const Grid& a, const Grid& b);

    using Element::Element;

    const IdSet& getGridIds() const { return m_gridIds; }

    void addDeletionParents(DeletionParents& parents) const override;
    void updateForDeletion(UpdateForDeletionArgs& args) override;

private:
    IdSet m_gridIds;
};

}  // namespace brelm
