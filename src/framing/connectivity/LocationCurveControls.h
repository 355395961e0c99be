// The controls of the connectivity edit mode at the active end of a member: arrows along the three axes of the frame
// of reference, squares for the three planes between them and a dot at the centre, each of which moves the end when
// dragged; and the location line of a member drawn as a control.
#pragma once

#include <array>

#include "essentials/controls/ViewControl.h"
#include "shared/Trabeon.h"

namespace trabeon {

/// The end that moves, and the axes of the frame of reference, of unit length.
struct MoveFrame {
    XYZ origin;
    std::array<XYZ, 3> axes;
};

/// The control at the active end itself, which the others go with.
class StructLocationCurveMultiDirControl : public ViewControl {
public:
    static const PersistentClass<StructLocationCurveMultiDirControl, ViewControl> kClass;

    StructLocationCurveMultiDirControl() = default;
    StructLocationCurveMultiDirControl(ADocument& doc, ElementId memberId) : ViewControl(doc, memberId) {}

    /// Adds nothing, and answers Err::Failed, unless the member is the active element of the edit mode.
    static Err createControls(ADocument& doc, ElementId memberId, OwnerArr<Element>& controls);
    /// From the frame of reference that the edit mode offers now; nothing without one.
    std::optional<MoveFrame> makeControlInfo() const;

    Owner<GRep> generateGRep(const DBView& view, bool& useModelGRep) const override;
};

/// What part of the end's move a control stands for.
enum class MovePart { Direction, Plane, Center };

class LocationCurveMoveControl : public ViewControl {
public:
    static const PersistentClass<LocationCurveMoveControl, ViewControl> kClass;

    LocationCurveMoveControl() = default;
    /// A plane lies between the two axes; a direction takes the first.
    LocationCurveMoveControl(ADocument& doc, ElementId memberId, MovePart part, int axis, int otherAxis,
                             ElementId styleCategoryId)
        : ViewControl(doc, memberId),
          m_part(part),
          m_axis(axis),
          m_otherAxis(otherAxis),
          m_styleCategoryId(styleCategoryId) {}

    MovePart getPart() const { return m_part; }
    int getAxis() const { return m_axis; }
    int getOtherAxis() const { return m_otherAxis; }
    /// The category whose style the control takes; none in the world's frame.
    ElementId getStyleCategoryId() const { return m_styleCategoryId; }
    static constexpr CoreId getCommandId() { return CoreId::DragEndInDirection; }
    /// Moves the active end toward the point, as far as the control allows: along its axis, in its plane, or freely.
    void dragTo(const XYZ& point);

    Owner<GRep> generateGRep(const DBView& view, bool& useModelGRep) const override;

private:
    MovePart m_part = MovePart::Center;
    int m_axis = 0;
    int m_otherAxis = 0;
    ElementId m_styleCategoryId;
};

/// The location line of a member, with a point where it leaves the member's driving curve.
class StructLocationLineControl : public ViewControl {
public:
    static const PersistentClass<StructLocationLineControl, ViewControl> kClass;

    StructLocationLineControl() = default;
    StructLocationLineControl(ADocument& doc, ElementId memberId, ElementId styleId)
        : ViewControl(doc, memberId), m_styleId(styleId) {}

    Owner<GRep> generateGRep(const DBView& view, bool& useModelGRep) const override;

private:
    ElementId m_styleId;
};

}  // namespace trabeon
