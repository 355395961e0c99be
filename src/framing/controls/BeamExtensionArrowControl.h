// The arrow at a beam end that shows whether the end runs on into its join, and whose click turns that round.
#pragma once

#include "essentials/controls/ViewControl.h"
#include "shared/Trabeon.h"

namespace brelm {
class FamilyInstance;
}

namespace trabeon {

/// Which flag the arrow's direction follows; without one it points into the beam.
enum class ArrowType { None = 0, Extended = 1, SymbolicExtended = 2, WallAttachment = 3 };

class BeamExtensionArrowControl : public ViewControl {
public:
    static const PersistentClass<BeamExtensionArrowControl, ViewControl> kClass;

    BeamExtensionArrowControl() = default;
    /// `supportFilter` hides the arrow for the materials that the beam filter names.
    BeamExtensionArrowControl(ADocument& doc, ElementId viewId, ElementId beamId, int end, bool supportFilter)
        : ViewControl(doc, beamId, viewId), m_end(end), m_supportFilter(supportFilter) {}

    ElementId getFamInstId() const { return getTargetId(); }
    int getEnd() const { return m_end; }
    ArrowType getArrowType() const { return m_arrowType; }
    bool isArrowVisible() const { return m_arrowVisible; }
    bool supportFilter() const { return m_supportFilter; }
    static constexpr CoreId getCommandId() { return CoreId::ToggleEndExtension; }

    /// Extends or retracts the end, or for the other types turns round the flag that the arrow follows.
    void toggle();

    void getParentsAtomic(Arr<Atom>& parents) const override;
    Err regenAtomic() override;
    Owner<GRep> generateGRep(const DBView& view, bool& useModelGRep) const override;

private:
    const FamilyInstance* getBeam() const;
    /// The arrow's foot and where it points.
    Err computeArrowPosition(const DBView& view, const FamilyInstance& beam, XYZ& point, XYZ& direction) const;

    int m_end = 0;
    ArrowType m_arrowType = ArrowType::None;
    bool m_arrowVisible = false;
    bool m_supportFilter = false;
};

}  // namespace trabeon
