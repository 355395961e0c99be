// Support records. Each says that an analytical member rests on another element: at a point, along a curve or over a
// surface. A record owns its geometry.
#pragma once

#include "foundation/AObject.h"
#include "foundation/Containers.h"
#include "foundation/ElementId.h"
#include "geometry/XYZ.h"
#include "geometry/curves/GCurve.h"
#include "geometry/surfaces/Surface.h"
#include "shared/Trabeon.h"

namespace brelm {
class ADocument;
}

namespace trabeon {

enum class AnalyticalSupportType_e { NotSet = -1, Point = 0, Curve = 1, Surface = 2 };

/// P1 ranks first.
enum class AnalyticalSupportPriority_e { NotSet = -1, P1 = 1, P2 = 2, P3 = 3, P4 = 4 };

/// Only old files hold records of this class itself, from the time when it stood for every kind.
class AnalyticalSupportInfo : public AObject {
public:
    static const PersistentClass<AnalyticalSupportInfo, AObject> kClass;

    AnalyticalSupportInfo() = default;
    AnalyticalSupportInfo(AnalyticalSupportPriority_e priority, ElementId supportingElement)
        : m_supportingElement(supportingElement), m_supportPriority(priority) {}

    ElementId getSupportingElement() const { return m_supportingElement; }
    void setSupportingElement(ElementId id) { m_supportingElement = id; }
    AnalyticalSupportPriority_e getSupportPriority() const { return m_supportPriority; }
    void setSupportPriority(AnalyticalSupportPriority_e priority) { m_supportPriority = priority; }

    const XYZ& getOldSupportPoint() const { return m_supportPoint; }
    const GCurve* getOldSupportCurve() const { return m_pSupportCurve.get(); }

    /// Null for a record of this class itself.
    virtual Owner<AnalyticalSupportInfo> copy() const { return nullptr; }
    virtual AnalyticalSupportType_e getSupportType() const { return m_supportType; }
    /// Prints the supporter and the priority, and from level 1 on also the geometry.
    virtual void dumpSupportInfo(ADumpContext& dc, int level) const;

    /// Names the supporter's analytical model in place of the supporter. `modelIds` remembers the answers.
    void upgradePhysicalToAnalytical(const ADocument& doc, Map<ElementId, ElementId>& modelIds);

private:
    Owner<GCurve> m_pSupportCurve;
    XYZ m_supportPoint;
    ElementId m_supportingElement;
    AnalyticalSupportPriority_e m_supportPriority = AnalyticalSupportPriority_e::NotSet;
    AnalyticalSupportType_e m_supportType = AnalyticalSupportType_e::NotSet;
};

using SupportInfos = OwnerArr<AnalyticalSupportInfo>;

class AnalyticalSupportPoint final : public AnalyticalSupportInfo {
public:
    static const PersistentClass<AnalyticalSupportPoint, AnalyticalSupportInfo> kClass;

    AnalyticalSupportPoint() = default;
    AnalyticalSupportPoint(const XYZ& point, AnalyticalSupportPriority_e priority, ElementId supportingElement = {})
        : AnalyticalSupportInfo(priority, supportingElement), m_point(point) {}

    const XYZ& getSupportPoint() const { return m_point; }
    void setSupportPoint(const XYZ& point) { m_point = point; }

    Owner<AnalyticalSupportInfo> copy() const override;
    AnalyticalSupportType_e getSupportType() const override { return AnalyticalSupportType_e::Point; }
    void dumpSupportInfo(ADumpContext& dc, int level) const override;

private:
    XYZ m_point;
};

class AnalyticalSupportCurve final : public AnalyticalSupportInfo {
public:
    static const PersistentClass<AnalyticalSupportCurve, AnalyticalSupportInfo> kClass;

    AnalyticalSupportCurve() = default;
    AnalyticalSupportCurve(const GCurve* curve, AnalyticalSupportPriority_e priority, ElementId supportingElement = {});

    /// May be null.
    const GCurve* getCurve() const { return m_oCurve.get(); }
    /// Keeps a copy, with the curve's tag.
    void setCurve(const GCurve* curve) { m_oCurve = curve ? curve->copy() : nullptr; }

    Owner<AnalyticalSupportInfo> copy() const override;
    AnalyticalSupportType_e getSupportType() const override { return AnalyticalSupportType_e::Curve; }
    void dumpSupportInfo(ADumpContext& dc, int level) const override;

private:
    Owner<GCurve> m_oCurve;
};

class AnalyticalSupportSurface final : public AnalyticalSupportInfo {
public:
    static const PersistentClass<AnalyticalSupportSurface, AnalyticalSupportInfo> kClass;

    AnalyticalSupportSurface() = default;
    AnalyticalSupportSurface(const Surface* surface, AnalyticalSupportPriority_e priority,
                             ElementId supportingElement = {});

    /// May be null.
    const Surface* getSurface() const { return m_oSurface.get(); }
    /// Keeps a copy.
    void setSurface(const Surface* surface) { m_oSurface = surface ? surface->copy() : nullptr; }

    Owner<AnalyticalSupportInfo> copy() const override;
    AnalyticalSupportType_e getSupportType() const override { return AnalyticalSupportType_e::Surface; }
    void dumpSupportInfo(ADumpContext& dc, int level) const override;

private:
    Owner<Surface> m_oSurface;
};

namespace AnalyticalUtil {

/// Takes the records out, P1 first and in their order within a priority, and leaves null in their places. Records
/// without a priority stay behind.
SupportInfos analyticalSortSupports(SupportInfos& infos);

}  // namespace AnalyticalUtil

}  // namespace trabeon
