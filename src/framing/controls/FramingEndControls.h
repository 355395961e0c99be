// The small controls at the ends of a selected beam or brace: whether the end may join, its end reference, its offset,
// and the elevation of a join of members on one level.
#pragma once

#include "essentials/controls/ViewControl.h"
#include "essentials/drivers/EndInfo.h"
#include "graphics/Pick.h"
#include "shared/Trabeon.h"

namespace brelm {
class FamilyInstance;
class GView;
}  // namespace brelm

namespace trabeon {

/// Shows whether the end may join other framing; a click turns that round.
class StructFramJoinControl : public ViewControl {
public:
    static const PersistentClass<StructFramJoinControl, ViewControl> kClass;

    StructFramJoinControl() = default;
    /// Throws ArgumentException for an end other than 0 and 1.
    StructFramJoinControl(ADocument& doc, ElementId memberId, int end);

    ElementId getElemId() const { return getTargetId(); }
    int getEndIdx() const { return m_endIdx; }
    /// Allows the join where it is disallowed, and disallows it where it is allowed.
    void toggle();

    void getParentsAtomic(Arr<Atom>& parents) const override;
    Owner<GRep> generateGRep(const DBView& view, bool& useModelGRep) const override;

private:
    int m_endIdx = -1;
};

/// Removes the end's reference, and a second click puts the same one back.
class BeamEndReferenceControl : public ViewControl {
public:
    static const PersistentClass<BeamEndReferenceControl, ViewControl> kClass;

    BeamEndReferenceControl() = default;
    BeamEndReferenceControl(ADocument& doc, ElementId beamId, int end) : ViewControl(doc, beamId), m_endIdx(end) {}

    ElementId getBeamId() const { return getTargetId(); }
    int getEndIdx() const { return m_endIdx; }
    CoreId getCommandId() const { return isReferenceSet() ? CoreId::RemoveEndReference : CoreId::SetEndReference; }
    Err invert();

    Owner<GRep> generateGRep(const DBView& view, bool& useModelGRep) const override;

private:
    bool isReferenceSet() const;

    int m_endIdx = 0;
    /// What the last removal took away.
    Pick m_rememberedRef;
};

/// The value of an end's offset as a text beside the end; typing into it sets the offset.
class SlopedBeamOffsetControl : public ViewControl {
public:
    static const PersistentClass<SlopedBeamOffsetControl, ViewControl> kClass;

    SlopedBeamOffsetControl() = default;
    /// The command names the end: start or end of a beam or brace, top or base of a slanted column. The control goes
    /// with the view, when one is named.
    SlopedBeamOffsetControl(ADocument& doc, ElementId memberId, CoreId command, ElementId viewId = {})
        : ViewControl(doc, memberId, viewId), m_command(command) {}

    ElementId getElemId() const { return getTargetId(); }
    CoreId getCommandId() const { return m_command; }
    const XYZ& getOrigin() const { return m_origin; }
    /// Keeps the stored point unless the new one differs beyond rounding.
    void setOrigin(const XYZ& point);
    bool isControlVisible(const FamilyInstance& instance, const DBView& view) const;
    /// Throws ArgumentException for a text that is no length.
    void setOffset(const AString& text);

    /// The text follows the ends and the curve of its member; the finished control holds empty graphics.
    Err finishOrGetParents(Arr<Atom>* parents) override;
    void getParentsAtomic(Arr<Atom>& parents) const override;
    Owner<GRep> generateGRep(const DBView& view, bool& useModelGRep) const override;

private:
    XYZ m_origin;
    XYZ m_textDir = kXAxis;
    CoreId m_command = CoreId::None;
};

/// The end offset of the first end of a join of beam and column ends on one level, as a text above the joint.
class BeamJoinElevationControl : public ViewControl {
public:
    static const PersistentClass<BeamJoinElevationControl, ViewControl> kClass;

    /// Null unless every end is that of a beam, or of a slanted column by its ends, and all lie on one level. The
    /// control goes with the view, when one is named.
    static Owner<BeamJoinElevationControl> create(ADocument& doc, const Arr<EndInfo>& ends, ElementId viewId = {});

    BeamJoinElevationControl() = default;
    BeamJoinElevationControl(ADocument& doc, const Arr<EndInfo>& ends, ElementId viewId = {})
        : ViewControl(doc, ends.front().id, viewId), m_endInfos(ends) {}

    const Arr<EndInfo>& getEndInfos() const { return m_endInfos; }
    static constexpr CoreId getCommandId() { return CoreId::EditJoinElevation; }
    /// Where the text was last drawn, and the way it ran. Each keeps the stored vector unless the new one differs
    /// beyond rounding.
    const XYZ& getOrigin() const { return m_origin; }
    void setOrigin(const XYZ& point);
    const XYZ& getTextDir() const { return m_textDir; }
    void setTextDir(const XYZ& direction);
    /// Sets the offset of every end of the join. Throws ArgumentException for a text that is no length.
    void setElevation(const AString& text);

    /// It has no content of its own to regenerate: it is drawn afresh for each view.
    bool isAtomic() const override { return false; }
    /// It goes with any member of the join.
    void addDeletionParents(DeletionParents& parents) const override;
    Owner<GRep> generateGRep(const DBView& view, bool& useModelGRep) const override;

private:
    Arr<EndInfo> m_endInfos;
    XYZ m_origin;
    XYZ m_textDir;
};

/// A distance on the screen as a length in the model; nothing for a window without a scale.
std::optional<double> convertPixelToModelLength(const GView& window, double pixels);

}  // namespace trabeon

namespace trabeon {

/// The grip at an end of a member whose end is cut back by a parameter: dragging it along the member sets the end's
/// extension.
class ShapeHandleDragControl : public ViewControl {
public:
    static const PersistentClass<ShapeHandleDragControl, ViewControl> kClass;

    ShapeHandleDragControl() = default;
    /// The grip is the one that the pick names on the member.
    ShapeHandleDragControl(ADocument& doc, ElementId memberId, const Pick& handle)
        : ViewControl(doc, memberId), m_handle(handle) {}

    /// The end whose grip the pick names, as the member recognises it; -1 when it names none.
    int getEnd() const;
    const Pick& getHandle() const { return m_handle; }
    static constexpr CoreId getCommandId() { return CoreId::DragEnd; }
    /// Lengthens or shortens the end by how far the point lies beyond the grip, along the member.
    void dragTo(const XYZ& point);

    Owner<GRep> generateGRep(const DBView& view, bool& useModelGRep) const override;

private:
    std::optional<XYZ> getHandlePoint() const;

    Pick m_handle;
};

}  // namespace trabeon

namespace trabeon {

/// The handle at an end of a beam, brace or slanted column, which drags the end.
class StructEndControl : public ViewControl {
public:
    static const PersistentClass<StructEndControl, ViewControl> kClass;

    StructEndControl() = default;
    StructEndControl(ADocument& doc, ElementId instanceId, int end) : ViewControl(doc, instanceId), m_end(end) {}

    ElementId getInstId() const { return getTargetId(); }
    int getInstEnd() const { return m_end; }
    /// The ends of a member always; a joint along it only where the view does not look along its plane.
    bool isVisible(const DBView& view) const;
    /// That of a slanted column's base or top, or of a member's end.
    CoreId getCommandId() const;
    /// A column without a curve is no fault; a member without one is.
    static Err errToReturnWhenNoCurve(const Element& element);
    Err dragTo(const XYZ& point);

    Owner<GRep> generateGRep(const DBView& view, bool& useModelGRep) const override;

private:
    int m_end = 0;
};

}  // namespace trabeon
