// An icon of fixed size on the screen.
#pragma once

#include "graphics/GMarker.h"

namespace brelm {

class GRep;

enum class BitmapType {
    None = 0,
    Checked = 15,
    Unchecked = 16,
    DragPoint = 26,
    Locked = 37,
    ControlPoint = 44,
    EmphasisedControlPoint = 123,
    Slope = 64,
    Unlocked = 93,
    JoinAllowed = 94,
    JoinDisallowed = 95,
    EndReferenceSet = 124,
    EndReferenceUnset = 125,
    PrimaryMember = 143,
    SecondaryMember = 144,
    Warning = 160,
};

class GBitmap final : public GMarker {
public:
    static const PersistentClass<GBitmap, GMarker> kClass;

    explicit GBitmap(BitmapType type = BitmapType::None, const XYZ& position = {}, CoreId command = CoreId::None)
        : GMarker(position, command), m_type(type) {}

    BitmapType getBitmapType() const { return m_type; }
    /// How far to the right of and above its position the icon is drawn, in feet on the screen.
    const UV& getScreenOffset() const { return m_screenOffset; }
    void setScreenOffset(const UV& offset) { m_screenOffset = offset; }

    Owner<GNode> copyNode() const override { return std::make_unique<GBitmap>(*this); }

private:
    BitmapType m_type;
    UV m_screenOffset;
};

/// The graphics of a control that is one icon.
Owner<GRep> generateControlGRep(BitmapType type, const XYZ& position, CoreId command, const UV& screenOffset = {});

}  // namespace brelm
