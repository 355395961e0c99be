// The steps by which a truss's base line follows what it lies on: its sketch plane, or, off any sketch plane, the
// height of its reference level.
#pragma once

#include "database/regeneration/AfterExecutionCallback.h"
#include "database/regeneration/RegenStep.h"
#include "geometry/XYZ.h"
#include "shared/Trabeon.h"

namespace trabeon {

/// Moves the truss with its sketch plane and keeps its ends on it.
class TrussSketchPlaneStep : public RegenStep {
public:
    explicit TrussSketchPlaneStep(ElementId trussId);
    bool isAboutToDoNothing(const ADocument& doc) const override;
    Err executeOrGetParents(ADocument& doc, Arr<Atom>* parents) override;
};

/// Finds a reference level again when the truss has none.
class TrussRefLevelStep : public RegenStep {
public:
    explicit TrussRefLevelStep(ElementId trussId);
    bool isAboutToDoNothing(const ADocument& doc) const override;
    Err executeOrGetParents(ADocument& doc, Arr<Atom>* parents) override;
};

/// Moves a truss that lies on a plane of its own up and down with its reference level.
class TrussRefLevelHeightStep : public RegenStep {
public:
    explicit TrussRefLevelHeightStep(ElementId trussId);
    bool isAboutToDoNothing(const ADocument& doc) const override;
    Err executeOrGetParents(ADocument& doc, Arr<Atom>* parents) override;
};

/// Takes the truss off its sketch plane, and puts an end where it is to be, if one is given.
class DetachTrussFromSketchPlaneCB : public AfterExecutionCallback {
public:
    DetachTrussFromSketchPlaneCB(ElementId trussId, int end, const XYZ& point)
        : m_trussId(trussId), m_end(end), m_point(point) {}
    Err operator()(ADocument& doc) override;

private:
    ElementId m_trussId;
    int m_end;
    XYZ m_point;
};

}  // namespace trabeon
