// The lock at a mitered beam end, with a line along the miter: closed while both ends of the miter are locked.
#pragma once

#include <array>

#include "essentials/controls/ViewControl.h"
#include "essentials/drivers/EndInfo.h"
#include "shared/Trabeon.h"

namespace brelm {
class FamilyInstance;
class GCurve;
}  // namespace brelm

namespace trabeon {

class BeamMiterLockControl : public ViewControl {
public:
    static const PersistentClass<BeamMiterLockControl, ViewControl> kClass;

    BeamMiterLockControl() = default;
    /// With `inWindow` the icon keeps its size on the screen and stays inside the window.
    BeamMiterLockControl(ADocument& doc, ElementId viewId, ElementId beamId, int end, bool inWindow,
                         bool supportFilter);

    ElementId getFamInstId() const { return getTargetId(); }
    int getEnd() const { return m_end; }
    /// The two ends of the miter, in the order of their join; null for another index.
    const EndInfo* getMiterInfo(int index) const;
    bool isLockVisible() const { return m_lockVisible; }
    static constexpr CoreId getCommandId() { return CoreId::ToggleMiterLock; }

    /// Locks both ends of the miter, or unlocks both.
    void toggle();

    void getParentsAtomic(Arr<Atom>& parents) const override;
    Err regenAtomic() override;
    Owner<GRep> generateGRep(const DBView& view, bool& useModelGRep) const override;

private:
    struct LockGeometry {
        XYZ icon;
        Owner<GCurve> line;
        Owner<GCurve> leader;
    };

    void setMiterInfo(const Set<EndInfo>& ends);
    std::optional<LockGeometry> computeMiterLockPosition(const DBView& view, const FamilyInstance& a,
                                                         const FamilyInstance& b, int endA, int endB) const;
    double computeZoomFactor(const DBView& view) const;

    int m_end = -1;
    std::array<EndInfo, 2> m_miterInfo;
    bool m_lockVisible = false;
    bool m_supportFilter = false;
    bool m_inWindow = false;
};

}  // namespace trabeon
