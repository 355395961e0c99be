// The two steps by which a beam that a beam system made follows its held beam: one lays the beam on the held beam's
// ends and keeps its lock equal to whether the system drives it, the other gives it the system's elevation. Both only
// read the system. The framing data of such a beam adds them before its own steps.
#pragma once

#include "database/regeneration/RegenStep.h"
#include "shared/Trabeon.h"

namespace trabeon {

class BeamJoistSystemRegenStep : public RegenStep {
public:
    static Owner<RegenStep> create(ElementId beamId);

    explicit BeamJoistSystemRegenStep(ElementId beamId);

    Err executeOrGetParents(ADocument& doc, Arr<Atom>* parents) override;
    /// A beam whose piece has gone, or that is to be made again, is left where it is.
    bool isAboutToDoNothing(const ADocument& doc) const override;
};

class BeamJoistSystemElevationRegenStep : public RegenStep {
public:
    static Owner<RegenStep> create(ElementId beamId);

    explicit BeamJoistSystemElevationRegenStep(ElementId beamId);

    Err executeOrGetParents(ADocument& doc, Arr<Atom>* parents) override;
    /// True when the beam already stands at the system's elevation.
    bool isAboutToDoNothing(const ADocument& doc) const override;
};

}  // namespace trabeon
