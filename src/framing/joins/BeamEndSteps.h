// The two regeneration steps of each end of a beam.
#pragma once

#include "database/regeneration/RegenStep.h"
#include "shared/Trabeon.h"

namespace trabeon {

/// Judges an extended end again when its join changes, or a beam in it does.
class BeamExtensionAdjustRegenStep : public RegenStep {
public:
    BeamExtensionAdjustRegenStep(ElementId beamId, int end) : RegenStep(AtomKind::endExtensionStep, beamId, end) {}

    bool isAboutToDoNothing(const ADocument& doc) const override;
    Err executeOrGetParents(ADocument& doc, Arr<Atom>* parents) override;
};

/// Has the stick of an end follow its extension, unless the end's miter is locked.
class BeamMiterLockRegenStep : public RegenStep {
public:
    BeamMiterLockRegenStep(ElementId beamId, int end) : RegenStep(AtomKind::endMiterLockStep, beamId, end) {}

    Err executeOrGetParents(ADocument& doc, Arr<Atom>* parents) override;
};

}  // namespace trabeon
