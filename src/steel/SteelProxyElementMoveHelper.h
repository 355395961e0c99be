// Moving a steel proxy moves its object in the steel fabrication model. The proxy's place is the identity frame, and
// the step that applies a move hands the motion to the object; the same step moves a connection and its object, and a
// picked part of the custom connection being edited.
#pragma once

#include "database/helpers/MoveHelper.h"
#include "database/moving/ElemTrfRegenStep.h"
#include "shared/Trabeon.h"

namespace trabeon {

class SteelProxyElement;

class SteelProxyElementMoveHelper : public MoveHelper {
public:
    explicit SteelProxyElementMoveHelper(SteelProxyElement& proxy);

    bool canBePositionallyLocked() const override { return false; }
    /// The identity for a proxy that has an object; nothing otherwise.
    std::optional<Trf> getCurrentPosition(const Pick* pick) const override;
    /// None for a picked part, unless the proxy is the custom connection being edited.
    Owner<ElemTrfRegenStep> getElemTrfRegenStep(const Pick* pick) const override;
};

class SteelElementTrfRegenStep : public ElemTrfRegenStep {
public:
    explicit SteelElementTrfRegenStep(const Atom& atom) : ElemTrfRegenStep(atom) {}

    Err executeOrGetParents(ADocument& doc, Arr<Atom>* parents) override;
};

}  // namespace trabeon
