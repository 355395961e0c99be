// The two geometry steps of a wall foundation: one traces the underside of its wall, the other joins it to the
// foundations of the walls that meet that one, and builds the solids.
#pragma once

#include <array>

#include "database/regeneration/GeomStep.h"
#include "essentials/drivers/EndInfo.h"
#include "geometry/loops/CurveLoop.h"

namespace brelm {

/// The part of a foundation under one edge of its wall.
class ContFootingSegment {
public:
    static const PersistentClass<ContFootingSegment> kClass;

    ContFootingSegment() = default;
    /// `wallEnds` says at which end of the wall each of the curve's ends lies, or -1.
    ContFootingSegment(Owner<GCurve> driver, std::array<int, 2> wallEnds, std::array<double, 2> extensions)
        : m_driver(std::move(driver)), m_wallEnds(wallEnds), m_extensions(extensions) {}

    /// The centre line of the segment's top, in the wall's direction and with its extensions.
    const GCurve* getDriverCurve() const { return m_driver.get(); }
    int getWallEnd(int end) const { return m_wallEnds.at(end); }
    double getExtOfEnd(int end) const { return m_extensions.at(end); }
    /// The other foundations that this end meets, each with the end or side of its wall.
    const Arr<EndInfo>& getJoinInfo(int end) const { return m_joins.at(end); }
    void setJoinInfo(int end, Arr<EndInfo> joins) { m_joins.at(end) = std::move(joins); }

private:
    Owner<GCurve> m_driver;
    std::array<int, 2> m_wallEnds{-1, -1};
    std::array<double, 2> m_extensions{};
    std::array<Arr<EndInfo>, 2> m_joins;
};

/// Traces the underside of the wall, in segments and in paths of segments that go on from one another.
class ContFootingGStep : public GeomStep {
public:
    static const PersistentClass<ContFootingGStep, GeomStep> kClass;

    const Arr<ContFootingSegment>& getSegments() const { return m_segments; }
    Arr<ContFootingSegment>& getSegmentsForWrite() { return m_segments; }
    /// The driver curves, chained where one goes on from another. A step or a doorway begins a new path.
    int getNumPaths() const { return static_cast<int>(m_paths.size()); }
    const CurveLoop& getPath(int index) const { return m_paths.at(index); }

    GStepType getGStepType() const override { return GStepType::curves; }
    void getParents(Arr<Atom>& parents) const override;
    Err regen(Element& element) override;

private:
    Arr<ContFootingSegment> m_segments;
    Arr<CurveLoop> m_paths;
};

/// Joins the segments to the foundations of the walls that meet this one, and builds the solids.
class ContFootingJoinGStep : public GeomStep {
public:
    static const PersistentClass<ContFootingJoinGStep, GeomStep> kClass;

    GStepType getGStepType() const override { return GStepType::form; }
    void getParents(Arr<Atom>& parents) const override;
    Err regen(Element& element) override;
};

}  // namespace brelm
