// The analytical models of walls and floors: loops, with their openings, on one surface. Their cells keep their
// alignment methods and projections.
#pragma once

#include <optional>
#include <span>

#include "analysis/AnalyticalModel.h"
#include "essentials/connectors/Connector.h"

namespace brelm {

class Floor;
class VWall;

class AnalyticalModelSurface : public AnalyticalModel {
public:
    static const PersistentClass<AnalyticalModelSurface, AnalyticalModel> kClass;

    /// The projection that places it in a direction: the default one while it autodetects.
    AnalyticalProjection getEffectiveProjection(AnalyticalDirection direction) const;

    bool isSurface() const override { return true; }

    // One connector, which takes no part in automatic connection: what joins a node to the surface connects to it.

    const ConnectorManager* getConnectorManager() const override {
        return m_oConnectorManager ? &*m_oConnectorManager : nullptr;
    }
    void bindParts() override;
    void addDeletionParents(DeletionParents& parents) const override;
    void updateForDeletion(UpdateForDeletionArgs& args) override;

    bool isAutofixEnabled(bool xy) const override;
    void getProjectionParents(Arr<Atom>& parents) const override;
    void listParams(Arr<ElementId>& ids) const override;
    ParameterValue getParameterValueImpl(ElementId paramId) const override;
    Err setParameterValueImpl(ElementId paramId, const ParameterValue& value) override;

protected:
    AnalyticalModelSurface() = default;
    AnalyticalModelSurface(const Element& member, ElementId categoryId, AnalyzeAs analyzeAs);

    struct DirectionParams {
        AnalyticalDirection direction;
        ElementId alignmentMethod;
        ElementId projection;
        ElementId oldProjection;
    };
    virtual std::span<const DirectionParams> getDirectionParams() const = 0;

private:
    std::optional<ConnectorManager> m_oConnectorManager;
};

/// Of a wall: its centre plane, bounded by its base, its ends and its top.
class AnalyticalModelWall : public AnalyticalModelSurface {
public:
    static const PersistentClass<AnalyticalModelWall, AnalyticalModelSurface> kClass;

    AnalyticalModelWall() = default;
    explicit AnalyticalModelWall(const VWall& member);

    /// Puts an end that far, in plan, from the end of the base geometry's driver curve.
    void setEndAdjustment(int end, const XYZ& adjustment);

    Owner<GeomStep> createMainGStep() const override;
    void adjust(AnalyticalShape& shape) const override;

protected:
    std::span<const DirectionParams> getDirectionParams() const override;

private:
    void adjustEnds(AnalyticalShape& shape) const;

    std::array<XYZ, 2> m_endAdjustments{};
};

/// Of a floor or a foundation slab. In plan each edge follows leaders of its own; see "analysis/FloorEdges.h".
class AnalyticalModelFloor : public AnalyticalModelSurface {
public:
    static const PersistentClass<AnalyticalModelFloor, AnalyticalModelSurface> kClass;

    AnalyticalModelFloor() = default;
    explicit AnalyticalModelFloor(const Floor& member);

    const Floor* getFloor() const;
    /// The curve element that a curve of the base geometry stands for; the invalid id for one that only closes a gap.
    ElementId getCurveElementId(const GCurve& baseEdge) const;
    /// The curve of the base geometry that stands for the curve element, or null.
    const GCurve* findBaseEdge(ElementId curveElementId) const;

    IdSet retrieveIntersectingCurveElements(double tolerance, const AnalyticalOutline* outline) const override;
    /// The floor takes the value too.
    void setAnalyzeAs(AnalyzeAs value) override;
    Owner<GeomStep> createMainGStep() const override;
    void getProjectionParents(Arr<Atom>& parents) const override;
    void getAdjustmentParents(Arr<Atom>& parents) const override;
    void adjust(AnalyticalShape& shape) const override;

protected:
    std::span<const DirectionParams> getDirectionParams() const override;
    ElementId getAnalyzeAsParamId() const override;
};

}  // namespace brelm
