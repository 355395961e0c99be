// The step by which a truss places one of its members and keeps its pin: it runs for the member, after the layout, and
// moves the member onto the place that its record gives.
#pragma once

#include "database/regeneration/RegenStep.h"
#include "shared/Trabeon.h"

namespace trabeon {

class TrussChildElementRegenStep : public RegenStep {
public:
    explicit TrussChildElementRegenStep(ElementId memberId);
    static Owner<RegenStep> create(ElementId memberId) {
        return std::make_unique<TrussChildElementRegenStep>(memberId);
    }

    bool isAboutToDoNothing(const ADocument& doc) const override;
    Err executeOrGetParents(ADocument& doc, Arr<Atom>* parents) override;
};

}  // namespace trabeon
