/*
 * Ranks the beams of a join. getP1Beam walks the ends once and keeps the best so far, as judged by
 * takesPrecedence; getP1Beams repeats that walk, taking out each winner before the next round.
 */
#include "framing/joins/BeamPrecedence.h"

#include <ranges>

#include "database/ADocument.h"
#include "families/drivers/FamInstCurveDriver.h"
#include "families/instances/FamilyInstance.h"
#include "foundation/Diagnostics.h"
#include "shared/ScalarCompare.h"
#include "trusses/TrussElement.h"

namespace trabeon {

namespace {

// Declared from weakest to strongest, since takesPrecedence compares the values with >.
enum class TrussRank { none, member, bottomChord };

TrussRank trussRankOf(const FamilyInstance& beam) {
    ElementTypeKey kind{};
    if (!TrussElement::isTrussMember(beam, nullptr, nullptr, &kind)) {
        return TrussRank::none;
    }
    return kind == ElementTypeKey::BottomChord ? TrussRank::bottomChord : TrussRank::member;
}

bool takesPrecedence(const FamilyInstance& challenger, const FamilyInstance& best) {
    if (const TrussRank rank = trussRankOf(challenger), bestRank = trussRankOf(best); rank != bestRank) {
        return rank > bestRank;
    }
    const double length = challenger.getCurveDriver()->getLength();
    const double bestLength = best.getCurveDriver()->getLength();
    // Lengths within the tolerance count as equal: a beam of length 3 beats one of 5, but between
    // two of length 5 the greater id wins, so two different beams do not tie.
    return bestLength - kEpsilon > length ||
           (scalarAlmostEqual(length, bestLength) && challenger.getId() > best.getId());
}

}  // namespace

ElementId getP1Beam(const ADocument& doc, const Set<EndInfo>& ends) {
    const FamilyInstance* best = ends.empty() ? nullptr : doc.get<FamilyInstance>(ends.begin()->id);
    if (!best) {
        return kInvalidId;
    }
    for (const EndInfo& entry : ends | std::views::drop(1)) {
        if (!best->getFamInstCurveDriver()) {
            dbgWarn("the beam has no curve driver, we cannot test if it is a P1 beam");
            return kInvalidId;
        }
        const auto* challenger = doc.get<FamilyInstance>(entry.id);
        // Later entries that are no beam, or have no curve driver, are passed over and do not end
        // the search.
        if (challenger && challenger->getFamInstCurveDriver() && takesPrecedence(*challenger, *best)) {
            best = challenger;
        }
    }
    return best->getId();
}

IdSet getP1Beams(const ADocument& doc, Set<EndInfo> ends, int count) {
    // Ends are counted here, not beams: of three ends, two places can be asked for, but not three.
    if (count < 1 || count >= std::ssize(ends)) {
        dbgWarn("bad argument");
        return {};
    }
    IdSet winners;
    for (int place = 0; place < count; ++place) {
        const ElementId winner = getP1Beam(doc, ends);
        winners.insert(winner);
        // Both ends go, or a beam with both of them in the set could win twice.
        ends.erase({winner, 0});
        ends.erase({winner, 1});
    }
    return winners;
}

}  // namespace trabeon
