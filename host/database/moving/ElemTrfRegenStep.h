// For elements whose place is kept outside them, as that of a steel part is: a move tells such a step where the
// element, or the picked part of it, is to go. See `MoveHelper::getElemTrfRegenStep`.
#pragma once

#include <optional>

#include "database/regeneration/RegenStep.h"
#include "geometry/Trf.h"
#include "graphics/Pick.h"

namespace brelm {

struct DesiredPosition {
    /// Nothing for the whole element.
    std::optional<Pick> pick;
    /// The current position with the motion applied.
    Trf position;
};

class ElemTrfRegenStep : public RegenStep {
public:
    using RegenStep::RegenStep;

    const Arr<DesiredPosition>& getDesiredPositions() const { return m_positions; }
    void addDesiredPosition(DesiredPosition position) { m_positions.push_back(std::move(position)); }

private:
    Arr<DesiredPosition> m_positions;
};

}  // namespace brelm
