/*
 * Keeps a member's location curve together with the lists of those that meet it. Each end has a
 * list of every member there, while the side list names only the ends of others that arrive along
 * the curve. A join on a side is thus recorded twice, in the arriving member's end list and in the
 * side list of the member it meets, and `setJoinAtEnd` keeps the two in step. Writers call
 * `preTouchElement` before they change a field; a new curve or a changed end join then also marks
 * its atoms touched.
 */
#include "essentials/drivers/CurveDriver.h"

#include <algorithm>
#include <ostream>

#include "database/ADocument.h"
#include "database/Setter.h"
#include "database/deletion/DeletionArgs.h"
#include "database/regeneration/RegenStepRepository.h"
#include "database/regeneration/Regenerator.h"
#include "graphics/Pick.h"

namespace brelm {

const PersistentClass<EndInfo> EndInfo::kClass{"EndInfo",
                                               Version{1},
                                               {
                                                   field("m_id", &EndInfo::id),
                                                   field("m_end", &EndInfo::end),
                                               }};

const PersistentClass<CurveDriver, ElementPart> CurveDriver::kClass{"CurveDriver",
                                                                    Version{1},
                                                                    {
                                                                        field("m_curve", &CurveDriver::m_curve),
                                                                        field("m_endJoins", &CurveDriver::m_endJoins),
                                                                        field("m_sideJoins", &CurveDriver::m_sideJoins),
                                                                        field("m_noJoin", &CurveDriver::m_noJoin),
                                                                    }};

void requireEndIndex(int end, FunctionId raiser) {
    if (!isEndIndex(end)) {
        throw ArgumentOutOfRangeException("end", "end must be 0 or 1.", raiser);
    }
}

std::ostream& operator<<(std::ostream& out, const EndInfo& info) {
    return out << info.id << ':' << info.end;
}

namespace {

/// Without pre-touching the element, which the driver's setters do when they change something.
CurveDriver* findDriver(const ADocument& doc, ElementId id) {
    // Null for an id that the document does not hold as well as for an element without a curve
    // driver, so callers must test the result. The lookup is const and the cast drops that, so a
    // caller may write only through setters that pre-touch the element.
    const Element* element = doc.getElement(id);
    return element ? const_cast<CurveDriver*>(element->getCurveDriver()) : nullptr;
}

}  // namespace

bool CurveDriver::allowCurveType(CurveType) const {
    return true;
}

bool CurveDriver::isValidCurve(const GCurve& curve) const {
    // Boundness is tested first because the later tests read the ends. A subclass that only
    // restricts the kind of curve can override `allowCurveType` and keep the rest.
    return curve.isBound() && curve.getEnd(0).isFinite() && curve.getEnd(1).isFinite() && !curve.isTooShort() &&
           allowCurveType(curve.curveType());
}

Err CurveDriver::setCurve(Owner<GCurve> curve) {
    if (!curve || !isValidCurve(*curve)) {
        return Err::BadArguments;
    }
    // An almost equal curve counts as success: the old object stays, the new one is dropped and no
    // atom is touched, so nothing is recomputed for it.
    if (m_curve && curvesAreAlmostEqual(*m_curve, *curve)) {
        return Err::Ok;
    }
    preTouchElement();
    m_curve = std::move(curve);
    markAtomTouched(AtomKind::curve);
    // Both ends are marked even if just one moved, since the curves are compared only as a whole.
    markAtomTouched(AtomKind::curveEnd, 0);
    markAtomTouched(AtomKind::curveEnd, 1);
    markAtomTouched(AtomKind::definition);
    return Err::Ok;
}

Err CurveDriver::setCurveEndParam(int end, double param) {
    // Works on a copy, so a refused parameter, or a result that `setCurve` finds too short, leaves
    // the stored curve as it was.
    Owner<GCurve> curve = m_curve ? m_curve->copy() : nullptr;
    if (!curve || !isEndIndex(end) || !curve->setEndParam(end, param)) {
        return Err::BadArguments;
    }
    return setCurve(std::move(curve));
}

void CurveDriver::setCurveTag(int tag) {
    // Changes the stored curve in place and marks no atom, as the shape stays the same.
    if (m_curve && m_curve->getTag() != tag) {
        preTouchElement();
        m_curve->setTag(tag);
    }
}

bool CurveDriver::canSplit(const XYZ& point) const {
    if (!m_curve || !point.isFinite()) {
        return false;
    }
    // The point may lie off the curve; its projection is what counts. On a curve of length 10, a
    // foot at length 4 leaves parts of 4 and 6, and both must reach `kShortCurveTolerance`.
    const CurveProjection foot = m_curve->projectPoint(point);
    const double before = m_curve->segmentLength({m_curve->getEndParam(0), foot.param});
    return foot.within && before >= kShortCurveTolerance && getLength() - before >= kShortCurveTolerance;
}

Owner<GCurve> CurveDriver::getCenterCurve(VCurveShiftDir, HCurveShiftDir) const {
    return m_curve ? m_curve->copy() : nullptr;
}

std::optional<XYZ> CurveDriver::getNormal() const {
    return kZAxis;
}

Pick CurveDriver::getAppropriatePick(int end) const {
    Pick pick(getElementId());
    pick.pushTag(m_curve ? m_curve->getTag() : kNoTag);
    // -1 stands for the whole curve, so an index of 2 gives the same pick as -1.
    pick.setLinear(isEndIndex(end) ? end : -1);
    return pick;
}

const EndJoin& CurveDriver::getElemsAtControlJoin(int end) const {
    // Static because the method returns a reference, which must outlive the call. Other accessors
    // rely on this guard and pass their index on unchecked.
    static const EndJoin kNone;
    return isEndIndex(end) ? m_endJoins[end] : kNone;
}

bool CurveDriver::isEndAtSideJoin(int end) const {
    return std::ranges::any_of(getElemsAtControlJoin(end), &EndInfo::isAtSide);
}

std::optional<int> CurveDriver::getJoinEndOf(int end, ElementId otherId) const {
    const EndJoin& elems = getElemsAtControlJoin(end);
    const auto found = std::ranges::find(elems, otherId, &EndInfo::id);
    // This member is in its own end list, so its own id would be found there and has to be refused
    // separately.
    if (found == elems.end() || otherId == getElementId()) {
        return std::nullopt;
    }
    return found->end;
}

CDJoinInfo CurveDriver::getSideJoinInfo(int index) const {
    if (index < 0 || index >= getNumSideJoins()) {
        return {};
    }
    // The side list names just the arriving end; the full list of those at the point is held by
    // the other member.
    const CurveDriver* other = findDriver(getDocument(), m_sideJoins[index].id);
    return other ? other->getControlJoinInfo(m_sideJoins[index].end) : CDJoinInfo();
}

void CurveDriver::flipSideJoinSides() {
    // Loops over a copy, because `setJoinAtEnd` on the other member calls back into `setSideJoin`
    // here, which erases from and inserts into `m_sideJoins` during the loop.
    for (const EndInfo& joined : Arr<EndInfo>(m_sideJoins)) {
        CurveDriver* other = findDriver(getDocument(), joined.id);
        if (!other) {
            continue;
        }
        // Edited as a copy too: `setJoinAtEnd` compares it with the stored list and would see no
        // difference if that had been changed in place.
        EndJoin elems = other->getElemsAtControlJoin(joined.end);
        for (EndInfo& elem : elems) {
            if (elem.id == getElementId() && elem.isAtSide()) {
                elem.end = elem.end == kLeftSide ? kRightSide : kLeftSide;
            }
        }
        other->setJoinAtEnd(joined.end, elems);
    }
}

void CurveDriver::setNoJoinAtEnd(int end, bool noJoin) {
    if (isEndIndex(end)) {
        setField(*this, m_noJoin[end], noJoin, AtomKind::curveEnd, end);
    }
}

bool CurveDriver::structDetachEnd(int) {
    return false;
}

bool CurveDriver::shouldPreferSilentUnjoin() const {
    // There is no repository outside a regeneration pass, and the answer is then false.
    const RegenStepRepository* pass = getDocument().getRegenerator().getRepository();
    return pass && pass->isTouched({AtomKind::curve, getElementId()});
}

bool CurveDriver::isEndDetermByNbrs(int end, Arr<Atom>& atoms) const {
    const EndJoin& elems = getElemsAtControlJoin(end);
    // Two entries mean this member and exactly one other. With three or more there is no single
    // member to follow, and a free end has none.
    if (!followsJoinedElements() || elems.size() != 2) {
        return false;
    }
    // The own entry may be first or second, depending on the ids, so the other one is picked by
    // comparison. The atom is appended to whatever `atoms` already holds.
    atoms.emplace_back(AtomKind::curve, elems[elems[0].id == getElementId() ? 1 : 0].id);
    return true;
}

Outline CurveDriver::getJoinBox() const {
    // The margin equals the tolerance in `isMetAt`, so a search by box does not miss a point that
    // `isMetAt` would accept.
    return m_curve ? m_curve->getOutline().withMargin(kVertexTolerance) : Outline();
}

bool CurveDriver::isMetAt(const XYZ& point, JoinRole) const {
    return m_curve && m_curve->distanceTo(point) <= kVertexTolerance;
}

void CurveDriver::forgetJoins() {
    preTouchElement();
    // Cleared directly, since `setJoinAtEnd` would reach into the members listed, which are joined
    // to the element that was copied and not to this one.
    m_endJoins[0].clear();
    m_endJoins[1].clear();
    m_sideJoins.clear();
    markAtomTouched(AtomKind::endJoin, 0);
    markAtomTouched(AtomKind::endJoin, 1);
}

void CurveDriver::setJoinAtEnd(int end, std::span<const EndInfo> elems) {
    // `end` must be 0 or 1 here, as it indexes the array unchecked.
    if (std::ranges::equal(m_endJoins[end], elems)) {
        return;
    }
    // Reads the stored list at the time of the call, so it must run once before the assignment and
    // once after. If the list changes from A met on its side to B met on its side, the first call
    // removes this end from A and the second adds it to B.
    const auto noteOnSides = [&](bool present) {
        for (const EndInfo& elem : m_endJoins[end]) {
            if (CurveDriver* other = elem.isAtSide() ? findDriver(getDocument(), elem.id) : nullptr) {
                other->setSideJoin({getElementId(), end}, present);
            }
        }
    };
    preTouchElement();
    noteOnSides(false);
    m_endJoins[end].assign(elems.begin(), elems.end());
    noteOnSides(true);
    // Comes last, so that an override finds the end list and the side lists already updated.
    updateAfterJoinChange(end);
}

void CurveDriver::setSideJoin(const EndInfo& end, bool present) {
    preTouchElement();
    // Erasing first keeps an end from being listed twice, and `upper_bound` then inserts it where
    // the ascending order holds.
    std::erase(m_sideJoins, end);
    if (present) {
        m_sideJoins.insert(std::ranges::upper_bound(m_sideJoins, end), end);
    }
}

void CurveDriver::updateAfterJoinChange(int end) {
    markAtomTouched(AtomKind::endJoin, end);
}

void CurveDriver::getAllAtoms(Arr<Atom>& atoms) const {
    atoms.emplace_back(AtomKind::curve, getElementId());
    for (const int end : {0, 1}) {
        atoms.emplace_back(AtomKind::curveEnd, getElementId(), end);
        atoms.emplace_back(AtomKind::endJoin, getElementId(), end);
    }
}

void CurveDriver::addDeletionParents(DeletionParents& parents) const {
    const auto watch = [&](const auto& elems) {
        for (const EndInfo& elem : elems) {
            // The end lists include this member, which must not watch itself.
            if (elem.id != getElementId()) {
                parents.addWatched(elem.id);
            }
        }
    };
    watch(m_endJoins[0]);
    watch(m_endJoins[1]);
    watch(m_sideJoins);
}

void CurveDriver::updateForDeletion(UpdateForDeletionArgs& args) {
    const auto isGone = [&](const EndInfo& elem) { return args.isDeleted(elem.id); };
    for (const int end : {0, 1}) {
        // Tested before the pre-touch, so an end that loses nobody leaves the element untouched.
        if (std::ranges::none_of(m_endJoins[end], isGone)) {
            continue;
        }
        preTouchElement();
        EndJoin& elems = m_endJoins[end];
        elems.erase(std::remove_if(elems.begin(), elems.end(), isGone), elems.end());
        // A join of one is a free end, which is stored as an empty list. Of two members, losing
        // one clears the list; of three, the other two stay joined.
        if (elems.size() < 2) {
            elems.clear();
        }
        updateAfterJoinChange(end);
    }
    if (std::ranges::any_of(m_sideJoins, isGone)) {
        preTouchElement();
        std::erase_if(m_sideJoins, isGone);
    }
}

}  // namespace brelm
