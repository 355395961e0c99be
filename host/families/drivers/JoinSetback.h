// Where the square end of a beam or brace stops at its join. Members count by the boxes of their sections.
#pragma once

#include "families/drivers/EndReferences.h"
#include "foundation/ElementId.h"

namespace brelm {

class Atom;
class Element;
class FamInstCurveDriver;
class FamilyInstance;

struct JoinSetback {
    /// Back from the end of the insertion curve, in feet.
    double distance = 0;
    bool stopsAtFace = false;
};

/// A geometry step that brings an end to a plane of its own, as a miter does. It starts from a square end at the very
/// end of the insertion curve, so such an end takes no setback, extension or cutback.
class EndFittingStep {
public:
    virtual int getEnd() const = 0;

protected:
    ~EndFittingStep() = default;
};

bool hasEndFittingStep(const Element& member, int end);

JoinSetback computeJoinSetback(const FamInstCurveDriver& driver, int end);

/// The elements that the end stops at or runs across: its supports, or else the beams that end where it does.
EndReferences findSetbackNeighbours(const FamInstCurveDriver& driver, int end);
/// The atoms that say where a neighbour's faces lie. None has a step that could wait for the member in turn.
void addSetbackParentsOf(const Element& neighbour, Arr<Atom>& parents);

/// What the structural module says; false without it.
bool isBeamEndExtended(const FamilyInstance& beam, int end);

}  // namespace brelm
