#include "database/helpers/MoveHelper.h"

#include <algorithm>

namespace brelm {

namespace {

/// A pure mirroring is the one reflecting motion that undoes itself and leaves a whole plane in place.
MoveType classifyMotion(const Trf& trf) {
    if (trf.isTranslation()) {
        return MoveType::translation;
    }
    if (!trf.hasReflection()) {
        return MoveType::rotation;
    }
    const double trace = trf.basis[0].x + trf.basis[1].y + trf.basis[2].z;
    return trace > 0 && (trf * trf).isIdentity() ? MoveType::mirror : MoveType::general;
}

}  // namespace

TrfInfo::TrfInfo(const Trf& transform, IdPredicate alsoMoved)
    : trf(transform), type(classifyMotion(transform)), m_alsoMoved(std::move(alsoMoved)) {}

XYZ TrfInfo::getMirrorNormal() const {
    // A mirror displaces every vector along its normal; the axis that it displaces most gives the best reading.
    const std::array displacements{kXAxis - trf.basis[0], kYAxis - trf.basis[1], kZAxis - trf.basis[2]};
    return std::ranges::max(displacements, {}, &XYZ::length).unit();
}

Err MoveHelper::genericTrfOneElem(TrfInfo info, Arr<Atom>* atoms) {
    return shouldSuppressGenTrf(info) ? Err::Ok : genericTrfImpl(info, atoms);
}

Err Element::move(const XYZ& delta, Arr<Atom>* atoms) {
    return getMoveHelper()->transform(Trf::translation(delta), atoms);
}

Err Element::movePick(const XYZ& delta, const Pick&, Arr<Atom>* atoms) {
    return move(delta, atoms);
}

Err Element::transform(const Trf&, Arr<Atom>*) {
    return Err::NotMine;
}

}  // namespace brelm
