// The free ends of a truss, which follow the beams, braces and walls that they are joined to, and what is reported of
// them: walls that bear nothing, and ends that would take the truss off its sketch plane.
#pragma once

#include "database/failures/PostedWarning.h"
#include "database/regeneration/RegenStep.h"
#include "shared/Trabeon.h"

namespace trabeon {

class TrussElement;

/// Whether a beam joined at the end (-1: at either end) does not lie in the truss's plane: its plane is its own, or
/// another than the truss's. Only then does an end of a truss on a sketch plane follow what it is joined to.
bool hasJoinedBeamOffTrussPlane(const TrussElement& truss, int end);

/// Puts a free end where it meets the element it is joined to: a wall's centre face, or a beam's or brace's curve.
/// Without another element it checks that all that is joined at the end still meets there.
class TrussCurveEndPointStep : public RegenStep {
public:
    TrussCurveEndPointStep(ElementId trussId, int end, ElementId otherId, int otherEnd, bool geometryTouched,
                           Arr<Atom> extraParents);
    void getOrderOnlyParents(const ADocument& doc, Arr<Atom>& parents) const override;
    Err executeOrGetParents(ADocument& doc, Arr<Atom>* parents) override;

private:
    int end() const { return static_cast<int>(getAtom().getOtherData()); }
    void checkJoinedElementsMeet(ADocument& doc, const TrussElement& truss);
    void followWall(ADocument& doc, TrussElement& truss);
    void followMember(ADocument& doc, TrussElement& truss);

    ElementId m_otherId;
    int m_otherEnd;
    bool m_geometryTouched;
    Arr<Atom> m_extraParents;
};

/// Warns of each wall that a truss end is joined to and that bears nothing, or is a shear wall.
class CheckTrussWallJoinStep : public RegenStep {
public:
    explicit CheckTrussWallJoinStep(ElementId trussId);
    Err executeOrGetParents(ADocument& doc, Arr<Atom>* parents) override;
};

class TrussWallJoinWarning : public PostedWarning {
public:
    static const PersistentClass<TrussWallJoinWarning, PostedWarning> kClass;

    TrussWallJoinWarning() = default;
    /// `usage` is that of the wall as structural, 0 for a wall that is not.
    TrussWallJoinWarning(ElementId trussId, ElementId wallId, int usage)
        : m_instId(trussId), m_wallId(wallId), m_wallStructuralUsage(usage) {}

    ElementId getTrussId() const { return m_instId; }
    ElementId getWallId() const { return m_wallId; }
    WarningType getWarningType() const override { return WarningType::trussWallJoin; }
    int internalCompare(const PostedWarning& other) const override;
    /// Offers to make the wall bearing.
    std::optional<FailureMessage> createBasicFailureMessage(ADocument& doc) const override;
    void addDeletionParents(IdSet& parents) const override;

private:
    ElementId m_instId;
    ElementId m_wallId;
    int m_wallStructuralUsage = 0;
};

/// Says that a truss end goes where its sketch plane is not, and so the truss leaves the plane.
class DetachTrussFromSketchPlaneWarning : public PostedWarning {
public:
    static const PersistentClass<DetachTrussFromSketchPlaneWarning, PostedWarning> kClass;

    DetachTrussFromSketchPlaneWarning() = default;
    DetachTrussFromSketchPlaneWarning(ElementId trussId, ElementId sketchPlaneId)
        : m_instId(trussId), m_spId(sketchPlaneId) {}

    WarningType getWarningType() const override { return WarningType::trussDetachedFromSketchPlane; }
    int internalCompare(const PostedWarning& other) const override;
    std::optional<FailureMessage> createBasicFailureMessage(ADocument& doc) const override;
    void addDeletionParents(IdSet& parents) const override;

private:
    ElementId m_instId;
    ElementId m_spId;
};

}  // namespace trabeon
