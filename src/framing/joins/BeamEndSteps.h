// The two regeneration steps of each end of a beam.
#pragma once

#include "database/regeneration/RegenStep.h"
#include "shared/Trabeon.h"

namespace trabeon {

/// Judges an extended end again when its join changes, or a beam in it does.
class BeamExtensionAdjustRegenStep final : public RegenStep {
public:
    BeamExtensionAdjustRegenStep(ElementId beamId, int end) : RegenStep(AtomKind::endExtensionStep, beamId, end) {}

    std::size_t getPlainSize() const override { return sizeof(BeamExtensionAdjustRegenStep); }

    bool isAboutToDoNothing(const ADocument& doc) const override;
    Err executeOrGetParents(ADocument& doc, Arr<Atom>* parents) override;
};

/// Has the stick of an end follow its extension, unless the end's miter is locked.
class BeamMiterLockRegenStep final : public RegenStep {
public:
    BeamMiterLockRegenStep(ElementId beamId, int end) : RegenStep(AtomKind::endMiterLockStep, beamId, end) {}

    std::size_t getPlainSize() const override { return sizeof(BeamMiterLockRegenStep); }

    Err executeOrGetParents(ADocument& doc, Arr<Atom>* parents) override;
};

}  // namespace trabeon
