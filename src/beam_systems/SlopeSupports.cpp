#include "beam_systems/SlopeSupports.h"

#include "beam_systems/JoistSystem.h"

namespace trabeon {

HeldBeam::Ends SlopeSupports::liftEnds(const HeldBeam::Ends& ends, const LineEndIdentity& /*identity*/) const {
    return ends;
}

std::optional<SlopeSupports> collectSlopeSupports(const JoistSystem& /*system*/, const OwnerArr<CurveLoop>& /*loops*/) {
    return std::nullopt;
}

IdSet collectSlopeSupportIds(const JoistSystem& /*system*/) {
    return {};
}

std::optional<Atom> slopeSupportSnapshotAtom(const Element& /*support*/) {
    return std::nullopt;
}

}  // namespace trabeon
