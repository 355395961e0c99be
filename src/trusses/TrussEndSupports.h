// The ends of a truss on their columns: the steps that keep an attached end on its supports and report an end that
// cannot stay, the failure that says so, and the ways to let the end go.
#pragma once

#include <functional>

#include "database/failures/FailureDefinition.h"
#include "database/failures/FailureResolution.h"
#include "database/regeneration/AfterExecutionCallback.h"
#include "database/regeneration/RegenStep.h"
#include "essentials/drivers/EndInfo.h"
#include "geometry/XYZ.h"
#include "shared/Trabeon.h"

namespace brelm {
class Element;
namespace TrussFailures {
/// A truss end can no longer stay on its column.
extern const FailureDefinition CantKeepTrussJoined;
}  // namespace TrussFailures
}  // namespace brelm

namespace trabeon {

class TrussElement;

/// The end codes of the two classes below: 0 and 1 name one end, 2 both.
inline constexpr int kBothTrussEnds = 2;

/// Answers, for a truss that is still there, whether the problem has gone.
using TrussEndCheck = std::function<bool(const ADocument&, ElementId)>;

/// Lets the ends of trusses go of their columns.
class UnjoinTrussElement : public FailureResolution {
public:
    UnjoinTrussElement(ElementId trussId, int endCode, TrussEndCheck check = {});
    Err execute(ADocument& doc) override;
    /// False only when a check was given and it finds every truss sound.
    bool isCallbackStillNecessary(const ADocument& doc) const override;

private:
    Arr<std::pair<ElementId, int>> m_ends;
    TrussEndCheck m_check;
};

/// The same, without asking, after the pass.
class SilentUnjoinTrussElemCB : public AfterExecutionCallback {
public:
    SilentUnjoinTrussElemCB(ElementId trussId, int endCode) : m_trussId(trussId), m_endCode(endCode) {}
    Err operator()(ADocument& doc) override;

private:
    ElementId m_trussId;
    int m_endCode;
};

/// Clears the first support of the ends of the code: the end's second support goes with it.
void unjoinTrussEnds(ADocument& doc, ElementId trussId, int endCode);

/// Reports the ends of the truss that are off their columns.
class CheckTrussEndsAttachedStep : public RegenStep {
public:
    explicit CheckTrussEndsAttachedStep(ElementId trussId);
    void getOrderOnlyParents(const ADocument& doc, Arr<Atom>& parents) const override;
    bool isFaultyStepForPostError() const override { return true; }
    Err executeOrGetParents(ADocument& doc, Arr<Atom>* parents) override;
};

/// Moves one end onto its supports when they move.
class KeepTrussEndsAttachedStep : public RegenStep {
public:
    KeepTrussEndsAttachedStep(ElementId trussId, int end, bool slanted);
    /// A slanted column may stop carrying the end.
    bool canBeRemoved() const { return m_slanted; }
    void getOrderOnlyParents(const ADocument& doc, Arr<Atom>& parents) const override;
    Err executeOrGetParents(ADocument& doc, Arr<Atom>* parents) override;

private:
    bool m_slanted;
};

/// The plane the truss lies in: its own computed plane, or its sketch plane with a normal that does not point down.
Err getTrussPlaneParams(const TrussElement* truss, XYZ& origin, XYZ& normal);

/// Attaches the first end of the truss that lies in the column to it, and moves the end onto it. One end at most.
/// `joinedEnds` receives the end that was joined.
void joinTrussEndToColumn(ADocument& doc, Element& truss, Element& column, Set<EndInfo>* joinedEnds, bool* joined);

}  // namespace trabeon
