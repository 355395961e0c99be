#include "database/helpers/MoveHelper.h"

#include <algorithm>

#include "database/ADocument.h"
#include "database/moving/ElemTrfRegenStep.h"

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

Err MoveHelper::transformByStep(const Pick* pick, const Trf& trf, Arr<Atom>* atoms) {
    const std::optional<Trf> current = getCurrentPosition(pick);
    const Owner<ElemTrfRegenStep> step = current ? getElemTrfRegenStep(pick) : nullptr;
    if (!step) {
        return Err::NotMine;
    }
    if (atoms) {
        atoms->push_back(step->getAtom());
        return Err::Ok;
    }
    // The step has no parents, so it can run at once; moves then apply in their order, and roll back like any edit.
    ADocument& doc = getElement().getDocument();
    step->addDesiredPosition({pick ? std::optional(*pick) : std::nullopt, trf * *current});
    const Err err = step->executeOrGetParents(doc, nullptr);
    doc.markAtomTouched(step->getAtom());
    return err;
}

Owner<ElemTrfRegenStep> MoveHelper::getElemTrfRegenStep(const Pick*) const {
    return nullptr;
}

Err MoveHelper::genericTrfImpl(const TrfInfo& info, Arr<Atom>* atoms) {
    const Err err = transformByStep(nullptr, info.trf, atoms);
    return err == Err::NotMine ? getElement().transform(info.trf, atoms) : err;
}

Err Element::move(const XYZ& delta, Arr<Atom>* atoms) {
    return getMoveHelper()->transform(Trf::translation(delta), atoms);
}

Err Element::getWholeElementPick(Pick& /*pick*/) const {
    return Err::NotMine;
}

Err Element::movePick(const XYZ& delta, const Pick& pick, Arr<Atom>* atoms) {
    if (pick.isSubelement()) {
        return getMoveHelper()->transformByStep(&pick, Trf::translation(delta), atoms);
    }
    return move(delta, atoms);
}

std::optional<XYZ> Element::getPreferredMoveNormVector(const Pick&) const {
    return std::nullopt;
}

Err Element::transform(const Trf&, Arr<Atom>*) {
    return Err::NotMine;
}

}  // namespace brelm
