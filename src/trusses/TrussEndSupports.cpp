// The ends of a truss on their columns.

#include "trusses/TrussEndSupports.h"

#include "database/ADocument.h"
#include "database/deletion/DeletionArgs.h"
#include "database/failures/FailureMessage.h"
#include "database/ids/ParamId.h"
#include "database/records/Worksharing.h"
#include "database/regeneration/DoNothingStep.h"
#include "database/regeneration/GeomStepList.h"
#include "database/regeneration/RegenStepRepository.h"
#include "database/regeneration/SuspendAtomVerification.h"
#include "database/transactions/UndoMgr.h"
#include "essentials/datums/SketchPlane.h"
#include "essentials/drivers/CDUtil.h"
#include "essentials/joins/DocumentJoinHandler.h"
#include "essentials/options/DesignOptions.h"
#include "families/drivers/StructCurveDriverBase.h"
#include "families/instances/FamInstUtil.h"
#include "families/instances/FamilyInstance.h"
#include "families/solids/CopyGeomToInstGStep.h"
#include "foundation/Diagnostics.h"
#include "foundation/Resources.h"
#include "geometry/curves/GLine.h"
#include "trusses/TrussCurveDriver.h"
#include "trusses/TrussElement.h"

namespace trabeon {

namespace {

// loadString looks these up by key. IDS_ELEMENT is the text that postCantKeepJoinedFailure puts in
// place of the %s of IDS_CANT_KEEP_JOINED1, so the message names no particular column; the failing
// ids carry that.
const ResourceTable kTrussEndTexts{
    {"IDS_CANT_KEEP_JOINED1", "The end of the truss can no longer stay joined to %s."},
    {"IDS_ELEMENT", "the element"},
    {"IDS_UNJOIN", "Unjoin"},
};

// The resolution type and the class named here are the ones postCantKeepJoinedFailure hands to
// addResolution. Change them together.
const OfferedResolution kUnjoinTruss{
    FailureResolutionType::detachElements, {"IDS_UNJOIN", 10540}, typeid(UnjoinTrussElement)};

/// 1.25 inch: how far an end may lie outside its column's box and still count as on it.
constexpr double kOnColumnTolerance = 0.10416666666666666;
/// Below this, a column's axis counts as lying in the truss's plane.
constexpr double kAxisInPlaneTolerance = 0.0017453292519943279;

/// Whether the check finds the truss, if it is still there, on its columns.
bool hasNoDetachedEnd(const ADocument& doc, ElementId trussId) {
    // Runs the check with checkOnly set, so asking the question posts no failure of its own. A
    // truss or driver that is gone gives false, the same answer as a detached end.
    const auto* truss = doc.get<TrussElement>(trussId);
    const TrussCurveDriver* driver = truss ? truss->getTrussCurveDriver() : nullptr;
    bool found = false;
    return truss && driver && driver->checkForAttachedStructElems(*truss, true, &found) == Err::Ok && !found;
}

// `endCode` is 0, 1 or kBothTrussEnds and tells the resolution which ends to let go. An empty
// `check` leaves the resolution necessary for as long as it is offered, see
// isCallbackStillNecessary.
void postCantKeepJoinedFailure(const TrussElement& truss, IdSet failing, int endCode, TrussEndCheck check) {
    // The failure is posted to the truss's own document, so a truss outside a document has nowhere
    // to report to.
    if (!truss.hasDocument()) {
        return;
    }
    FailureMessage message(TrussFailures::CantKeepTrussJoined, std::move(failing));
    message.setMessageString(loadString("IDS_ELEMENT"));
    message.addResolution(FailureResolutionType::detachElements,
                          std::make_unique<UnjoinTrussElement>(truss.getId(), endCode, std::move(check)));
    truss.getDocument().postFailure(std::move(message));
}

}  // namespace

}  // namespace trabeon

namespace brelm::TrussFailures {
const FailureDefinition CantKeepTrussJoined{"26E66B36-DA28-4193-BBB7-7D3C1E4D1ED4", FailureSeverity::error,
                                            "IDS_CANT_KEEP_JOINED1", trabeon::kUnjoinTruss};
}  // namespace brelm::TrussFailures

namespace trabeon {

// The truss's plane

Err TrussCurveDriver::getComputedSketchPlaneParams(XYZ& origin, XYZ& normal) const {
    // The computed plane holds the truss line and the horizontal direction across it. For
    // direction (0.6, 0, 0.8), `across` is (0, -0.6, 0) and the normal comes out as (-0.8, 0,
    // 0.6); for a level truss it is straight up. A vertical line has no single horizontal across
    // it, so it fails, as does a curve that is not a line.
    const auto* line = dynamic_cast<const GLine*>(getDriveCurve());
    if (!line) {
        return Err::Failed;
    }
    const XYZ& direction = line->getDirVec();
    const XYZ across = direction.cross(kZAxis);
    if (vecIsNull(across)) {
        return Err::Failed;
    }
    const XYZ up = across.unit().cross(direction);
    if (vecIsNull(up)) {
        return Err::Failed;
    }
    origin = line->getEnd(0);
    normal = up.unit();
    return Err::Ok;
}

// A computed plane takes precedence over the associated sketch plane. NothingToDo means that the
// truss has neither; callers here compare with Ok and so treat that like a failure. The out
// parameters hold a plane only after Ok.
Err getTrussPlaneParams(const TrussElement* truss, XYZ& origin, XYZ& normal) {
    if (!truss) {
        return Err::BadArguments;
    }
    const TrussCurveDriver* driver = truss->getTrussCurveDriver();
    if (driver && truss->hasComputedSketchPlane()) {
        return driver->getComputedSketchPlaneParams(origin, normal);
    }
    if (!truss->getDocument().get<SketchPlane>(truss->getAssocSketchPlaneId())) {
        return Err::NothingToDo;
    }
    return truss->getSketchPlaneParams(&origin, &normal);
}

std::optional<XYZ> TrussCurveDriver::getNormal() const {
    const auto* truss = dynamic_cast<const TrussElement*>(getElement());
    XYZ origin;
    XYZ normal;
    // No normal is an ordinary answer for a truss without a plane. The warning is kept for a
    // driver whose element is not a truss.
    if (!truss || getTrussPlaneParams(truss, origin, normal) != Err::Ok) {
        if (!truss) {
            dbgWarn("Bad TrussCurveDriver");
        }
        return std::nullopt;
    }
    return normal;
}

// The pointer leads into the drive curve's line, so it must not be kept past a change of that
// curve. Null when the curve is not a line.
const XYZ* TrussCurveDriver::getDirVec() const {
    const auto* line = dynamic_cast<const GLine*>(getDriveCurve());
    if (!line) {
        dbgWarn("Truss Curve Driver is not a line", DebugSeverity::High);
        return nullptr;
    }
    return &line->getDirVec();
}

// The supports

void TrussCurveDriver::setStructRef(TrussElement& truss, ElementId id, int index) {
    // There are four slots, two to an end: 0 and 2 belong to end 0, 1 and 3 to end 1. Hence `index
    // % 2` gives the end and `end + 2` its second slot throughout.
    if (!dbgAssert(index >= 0 && index < 4)) {
        return;
    }
    preTouchElement();
    m_structRefs[index] = id;
    // The one parameter stands for the supports of both ends, so it is touched whichever slot
    // changes.
    truss.markParameterTouched(ParamId::startReference);
}

Err TrussCurveDriver::structRefContains(ElementId id, int* index) const {
    for (const int i : {0, 1}) {
        if (m_structRefs[i] == id) {
            if (index) {
                *index = i;
            }
            return Err::Ok;
        }
    }
    return Err::NotFound;
}

bool TrussCurveDriver::isTrussJoinedAtEnd(int end, bool structOnly) const {
    if (!isEndIndex(end)) {
        return false;
    }
    // With `structOnly` the ordinary curve joins are left out and just the two support slots of
    // the end count.
    return m_structRefs[end].isValid() || m_structRefs[end + 2].isValid() || (!structOnly && isJoinedAtEnd(end));
}

// Stores or clears a support and touches the atoms of its end, which setStructRef by itself does
// not do. Storing the id that is already there touches no atom.
void TrussElement::addStructRef(ElementId id, int index) {
    preTouchElement();
    TrussCurveDriver* driver = getTrussCurveDriverFW();
    if (!driver || index < 0 || index > 3) {
        return;
    }
    const int end = index % 2;
    ElementId current = driver->getStructRef(index);
    // Clearing a first slot that is already empty clears the second one instead. With slots {none,
    // none, C, none}, clearing index 0 removes C from slot 2. If both slots of the end are filled,
    // the same call empties slot 0 and leaves slot 2 for another call.
    if (!current.isValid() && !id.isValid() && index < 2) {
        const ElementId second = driver->getStructRef(index + 2);
        if (second.isValid()) {
            driver->setStructRef(*this, kInvalidId, index + 2);
            markAtomTouched(AtomKind::curveEnd, end);
            markAtomTouched(AtomKind::endJoin, end);
            // Taking the old second support as `current` makes it differ from the invalid id, so
            // the branch below runs too and rewrites the empty first slot.
            current = second;
        }
    }
    if (current != id) {
        driver->setStructRef(*this, id, index);
        markAtomTouched(AtomKind::curveEnd, end);
        markAtomTouched(AtomKind::endJoin, end);
    }
}

// Accepts an end or a slot index: 1 and 3 both clear slots 1 and 3. It returns whether either was
// filled. Unlike addStructRef it touches no curve-end or end-join atoms.
bool TrussCurveDriver::structDetachEnd(int end) {
    if (!dbgAssert(end >= 0 && end < 4)) {
        return false;
    }
    bool changed = false;
    for (const int index : {end % 2, end % 2 + 2}) {
        changed |= m_structRefs[index].isValid();
        preTouchElement();
        m_structRefs[index] = kInvalidId;
    }
    return changed;
}

// These are the ids that updateForDeletion tests for deletion. A new reference held by this driver
// belongs in both methods.
void TrussCurveDriver::addDeletionParents(DeletionParents& parents) const {
    for (const int index : {0, 2, 1, 3}) {
        parents.addWatched(m_structRefs[index]);
    }
    parents.addWatched(m_refLevelId);
    CurveDriver::addDeletionParents(parents);
}

void TrussCurveDriver::updateForDeletion(UpdateForDeletionArgs& args) {
    auto* truss = dynamic_cast<TrussElement*>(getElement());
    if (truss && !args.isForCopy()) {
        bool cleared = false;
        for (const int end : {0, 1}) {
            for (const int index : {end, end + 2}) {
                // The slot must be filled before addStructRef is called: clearing an empty first
                // slot would drop the second support of that end, which may well be staying.
                if (m_structRefs[index].isValid() && args.isDeleted(m_structRefs[index])) {
                    truss->addStructRef(kInvalidId, index);
                    cleared = true;
                }
            }
            // An ordinary join needs no slot cleared here, but the end has lost a neighbour. One
            // deleted neighbour is enough to touch the end, so the loop stops there.
            for (const EndInfo& joined : getElemsAtControlJoin(end)) {
                if (args.isDeleted(joined.id)) {
                    truss->markAtomTouched(AtomKind::curveEnd, end);
                    break;
                }
            }
        }
        if (m_refLevelId.isValid() && args.isDeleted(m_refLevelId)) {
            setRefLevelId(*truss, kInvalidId, false);
            truss->markParameterTouched(ParamId::trussReferenceLevel);
        }
        if (cleared) {
            truss->getDocument().getUndoMgr().requireUndoStep();
        }
    }
    // The base class is called in every case, also for a copy or when the element is not a truss.
    CurveDriver::updateForDeletion(args);
}

void TrussCurveDriver::updateAfterJoinChange(int end) {
    if (isEndIndex(end) && getElement()) {
        getElement()->markParameterTouched(ParamId::startReference);
    }
    CurveDriver::updateAfterJoinChange(end);
}

// Keeping an end on its column

XYZ TrussCurveDriver::computeEndMoveForStructRef(const TrussElement& truss, int index, ElementId supportId,
                                                 bool checkOnly, bool* cannotKeep) const {
    // Zero is returned for several reasons: no support, an end already on its column, or a support
    // that cannot be kept. Only `cannotKeep` tells the last from the others, and it is set but not
    // reset here, so the caller must start it at false.
    const XYZ none;
    const ADocument& doc = truss.getDocument();
    const int end = index % 2;
    // A valid `supportId` stands in for the stored one, which lets joinTrussEndToColumn try out a
    // column before anything is stored.
    const auto* support = doc.get<FamilyInstance>(supportId.isValid() ? supportId : m_structRefs[index]);
    if (!support) {
        return none;
    }
    if (support->getStructType() != StructType::Column) {
        dbgWarn("Truss attached to something other than column or beam");
        return none;
    }
    const auto* line = dynamic_cast<const GLine*>(getDriveCurve());
    const std::optional<Outline> box = FamInstUtil::getSymbolBBox(*support);
    if (!line || !box) {
        return none;
    }
    // The dereference relies on the line test above: getDirVec returns null just when the drive
    // curve is not a line.
    const XYZ& direction = *getDirVec();
    // The box is in the column's own coordinates, so the end is taken there too. This way a turned
    // or slanted column is tested against its own sides.
    const Trf toColumn = support->getTrf().inverse();
    const XYZ endPoint = line->getEnd(end);
    const XYZ local = toColumn.transformPoint(endPoint);
    if (FamInstUtil::isPointInBBox(local, *box, kOnColumnTolerance)) {
        return none;
    }
    // Shared way out for a support that is lost. The move stays zero, so callers that look at the
    // move alone leave the end where it is.
    const auto cannotBeKept = [&] {
        if (cannotKeep) {
            *cannotKeep = true;
        }
        if (!checkOnly) {
            postCantKeepJoinedFailure(truss, {truss.getId(), support->getId()}, end, hasNoDetachedEnd);
        }
        return none;
    };
    const Outline endsBox = Outline::around(line->getEnd(0), line->getEnd(1));
    // Comes before the plan test, so an end that fails here is reported even if it lies within the
    // column in plan.
    if (!FamInstUtil::doesEndZSpanIntersectBBox(endsBox, endPoint, *box, toColumn, kOnColumnTolerance)) {
        return cannotBeKept();
    }
    // Flattens box and point to height 0 to compare them in plan. For a box from height 0 to 10
    // and an end at (0, 0, 12) in column coordinates, the full box test fails but this one passes,
    // and the end stays.
    Outline plan = *box;
    plan.min.z = 0;
    plan.max.z = 0;
    if (FamInstUtil::isPointInBBox(local.withZ(0), plan, kOnColumnTolerance)) {
        return none;
    }

    // A point and a direction describe the column's axis. An upright column uses its origin and
    // the vertical, a curve-driven one its own line, since its axis may lean.
    XYZ columnPoint = support->getInstanceOrigin();
    XYZ axis = kZAxis;
    if (support->isCurveDrivenColumn()) {
        const CurveDriver* columnDriver = support->getCurveDriver();
        const auto* columnLine = columnDriver ? dynamic_cast<const GLine*>(columnDriver->getDriveCurve()) : nullptr;
        if (!columnLine) {
            dbgWarn("Can't find curve driver line for slanted column");
            return cannotBeKept();
        }
        axis = columnLine->getDirVec();
        columnPoint = columnLine->getEnd(0);
    }
    // With a computed plane these defaults stand: a horizontal plane through the end, so the end
    // keeps its height as it moves. The computed plane itself is not used, as it follows from the
    // line being moved.
    XYZ origin = endPoint;
    XYZ normal = kZAxis;
    if (!truss.hasComputedSketchPlane() && getTrussPlaneParams(&truss, origin, normal) != Err::Ok) {
        return none;
    }
    const XYZ onPlane = projectOnPlane(endPoint, origin, normal);
    // Prefers to slide the end along the truss. If the point of the truss line nearest to the
    // column point is inside the column, the end goes by that point and the truss keeps its
    // direction; otherwise it goes by the column's axis.
    const XYZ alongTruss = projectOnLine(columnPoint, onPlane, direction);
    if (FamInstUtil::isPointInBBox(toColumn.transformPoint(alongTruss), *box, kOnColumnTolerance)) {
        columnPoint = alongTruss;
    }
    const double across = axis.dot(normal);
    // Meets the axis with the plane. With the plane at height 10, an upright column at (5, 0, 0)
    // and an end at (4, 0, 10), the factor is 10, the target (5, 0, 10) and the move (1, 0, 0).
    // When the axis runs in or along the plane, `across` is near zero and cannot be divided by, so
    // the point of the axis nearest to the end is taken.
    const XYZ target = std::abs(across) >= kAxisInPlaneTolerance
                           ? columnPoint + axis * ((origin - columnPoint).dot(normal) / across)
                           : projectOnLine(onPlane, columnPoint, axis);
    // Measured from the projected end, so that a part of the move along the normal shows that the
    // target is off the plane. Take a plane with normal (0, 1, 0) through the origin, an end at
    // (4, 0, 10) and a one-foot-wide column at (5, 3, 0): the move is (1, 3, 0), and
    // getEndMoveBasedOnJoin refuses it.
    return target - onPlane;
}

// `move` is filled in even when Failed is returned, and the two regeneration methods below go by
// it and ignore the result. Failed means that a support is lost or that the move would leave a
// plane that is not computed.
Err TrussCurveDriver::getEndMoveBasedOnJoin(const TrussElement& truss, int end, XYZ& move, ElementId supportId,
                                            bool checkOnly) const {
    bool cannotKeep = false;
    const XYZ first = computeEndMoveForStructRef(truss, end, supportId, checkOnly, &cannotKeep);
    // `supportId` replaces the first slot alone; the second is read as stored, and the moves for
    // the two are added.
    const XYZ second = computeEndMoveForStructRef(truss, end + 2, kInvalidId, checkOnly, &cannotKeep);
    move = vecIsNull(first) && vecIsNull(second) ? XYZ{} : first + second;
    if (cannotKeep) {
        return Err::Failed;
    }
    XYZ origin;
    XYZ normal;
    if (getTrussPlaneParams(&truss, origin, normal) != Err::Ok || std::abs(move.dot(normal)) <= kEpsilon) {
        return Err::Ok;
    }
    return truss.hasComputedSketchPlane() ? Err::Ok : Err::Failed;
}

// Despite being a question, this runs with `checkOnly` off, so a support that cannot be kept is
// reported from here.
bool TrussCurveDriver::isRegenNeededForAttachedStructElem(const TrussElement& truss, int end) const {
    XYZ move;
    getEndMoveBasedOnJoin(truss, end, move, kInvalidId, false);
    return move.length() > kEpsilon;
}

Err TrussCurveDriver::regenForAttachedStructElem(TrussElement& truss, int end, bool* notMoved) {
    XYZ move;
    getEndMoveBasedOnJoin(truss, end, move, kInvalidId, false);
    const auto report = [&](bool stays) {
        if (notMoved) {
            *notMoved = stays;
        }
    };
    if (move.length() <= kEpsilon) {
        report(true);
        return Err::Ok;
    }
    report(false);
    XYZ origin;
    XYZ normal;
    // A truss on a sketch plane may move within that plane alone. One with a computed plane may
    // move freely, since its plane is worked out again from the new line.
    const bool staysInPlane =
        getTrussPlaneParams(&truss, origin, normal) == Err::Ok && std::abs(normal.dot(move)) <= kEpsilon;
    if (staysInPlane || truss.hasComputedSketchPlane()) {
        return CDUtil::setLineEnd(truss, end, getControlPnt(end) + move);
    }
    // The move would leave the sketch plane, so the end stays put and the failure names the truss
    // and both supports of the end. `notMoved` is turned back to true to match.
    IdSet failing{truss.getId()};
    for (const int index : {end, end + 2}) {
        if (m_structRefs[index].isValid()) {
            failing.insert(m_structRefs[index]);
        }
    }
    postCantKeepJoinedFailure(truss, std::move(failing), end == 1 ? 1 : 0, {});
    report(true);
    return Err::Ok;
}

// With `checkOnly` the result goes to `found` and nothing is posted, so `found` is then required.
// Otherwise detached ends are reported, or unjoined when silent unjoining is preferred.
Err TrussCurveDriver::checkForAttachedStructElems(const TrussElement& truss, bool checkOnly, bool* found) const {
    if (!dbgAssert(!checkOnly || found)) {
        return Err::BadArguments;
    }
    if (found) {
        *found = false;
    }
    IdSet failing{truss.getId()};
    Arr<int> detached;
    for (const int end : {0, 1}) {
        bool cannotKeep = false;
        const XYZ first = computeEndMoveForStructRef(truss, end, kInvalidId, checkOnly, &cannotKeep);
        const XYZ second = computeEndMoveForStructRef(truss, end + 2, kInvalidId, checkOnly, &cannotKeep);
        // In the other mode computeEndMoveForStructRef has already posted this failure itself. Its
        // move is zero, so the end does not enter `detached` on its account.
        if (cannotKeep && checkOnly) {
            *found = true;
        }
        if (first.length() <= kEpsilon && second.length() <= kEpsilon) {
            continue;
        }
        const ElementId support = m_structRefs[end].isValid() ? m_structRefs[end] : m_structRefs[end + 2];
        if (support.isValid()) {
            failing.insert(support);
            detached.push_back(end);
        }
    }
    if (detached.empty()) {
        return Err::Ok;
    }
    // One failure covers both ends: {0, 1} becomes kBothTrussEnds, a single entry stays the number
    // of its end.
    const int endCode = detached.size() == 2 ? kBothTrussEnds : detached.front();
    if (checkOnly) {
        *found = true;
        return Err::Ok;
    }
    if (shouldPreferSilentUnjoin()) {
        // The truss is const here and a regeneration step may be running, so the unjoining is
        // handed to a callback that finds the truss again by id.
        truss.getDocument().postAfterExecutionCallback(
            std::make_unique<SilentUnjoinTrussElemCB>(truss.getId(), endCode));
    } else {
        postCantKeepJoinedFailure(truss, std::move(failing), endCode, hasNoDetachedEnd);
    }
    return Err::Ok;
}

// Letting go

void unjoinTrussEnds(ADocument& doc, ElementId trussId, int endCode) {
    // The truss is looked up at the time of the call, because it may have been deleted since the
    // resolution or callback was made.
    auto* truss = doc.get<TrussElement>(trussId);
    if (!truss) {
        return;
    }
    if (endCode == 0 || endCode == kBothTrussEnds) {
        // Passes the first slot of the end; addStructRef turns to the second one if the first is
        // empty.
        truss->addStructRef(kInvalidId, 0);
    }
    if (endCode == 1 || endCode == kBothTrussEnds) {
        truss->addStructRef(kInvalidId, 1);
    }
}

UnjoinTrussElement::UnjoinTrussElement(ElementId trussId, int endCode, TrussEndCheck check)
    : m_ends{{trussId, endCode}}, m_check(std::move(check)) {}

Err UnjoinTrussElement::execute(ADocument& doc) {
    for (const auto& [trussId, endCode] : m_ends) {
        unjoinTrussEnds(doc, trussId, endCode);
    }
    return Err::Ok;
}

// Without a check the resolution counts as needed. With one it is needed while at least one listed
// truss fails it, so hasNoDetachedEnd returning true for them makes it superfluous.
bool UnjoinTrussElement::isCallbackStillNecessary(const ADocument& doc) const {
    if (!m_check) {
        return true;
    }
    return std::ranges::any_of(m_ends, [&](const auto& entry) { return !m_check(doc, entry.first); });
}

Err SilentUnjoinTrussElemCB::operator()(ADocument& doc) {
    unjoinTrussEnds(doc, m_trussId, m_endCode);
    return Err::Ok;
}

// The steps

namespace {

const TrussElement* trussOfEndStep(const ADocument& doc, const RegenStep& step) {
    return doc.get<TrussElement>(step.getElementId());
}

}  // namespace

CheckTrussEndsAttachedStep::CheckTrussEndsAttachedStep(ElementId trussId)
    : RegenStep(AtomKind::trussEndsCheck, trussId) {}

void CheckTrussEndsAttachedStep::getOrderOnlyParents(const ADocument& doc, Arr<Atom>& parents) const {
    const TrussElement* truss = trussOfEndStep(doc, *this);
    const TrussCurveDriver* driver = truss ? truss->getTrussCurveDriver() : nullptr;
    if (!driver) {
        return;
    }
    // The check compares the ends with the columns, so it must come after them. Slots that are
    // empty or hold no family instance add nothing.
    for (int index = 0; index < 4; ++index) {
        if (doc.get<FamilyInstance>(driver->getStructRef(index))) {
            parents.push_back(Atom::element(driver->getStructRef(index)));
        }
    }
    parents.emplace_back(AtomKind::workPlane, getElementId());
    parents.emplace_back(AtomKind::trussRefLevelHeight, getElementId());
}

Err CheckTrussEndsAttachedStep::executeOrGetParents(ADocument& doc, Arr<Atom>* parents) {
    // One method serves two calls: with `parents` it just lists what the step depends on, without
    // it the step runs. Here the truss's own curve is that dependency, while the supports are
    // given for order alone.
    if (parents) {
        parents->emplace_back(AtomKind::curve, getElementId());
        return Err::Ok;
    }
    const TrussElement* truss = trussOfEndStep(doc, *this);
    const TrussCurveDriver* driver = truss ? truss->getTrussCurveDriver() : nullptr;
    if (driver) {
        driver->checkForAttachedStructElems(*truss, false);
    }
    return Err::Ok;
}

// There is a step for each end: the end number is part of the atom, and the methods read it back
// through getOtherData.
KeepTrussEndsAttachedStep::KeepTrussEndsAttachedStep(ElementId trussId, int end, bool slanted)
    : RegenStep(AtomKind::trussAttachedEnd, trussId, end), m_slanted(slanted) {}

void KeepTrussEndsAttachedStep::getOrderOnlyParents(const ADocument& /*doc*/, Arr<Atom>& parents) const {
    parents.emplace_back(AtomKind::workPlane, getElementId());
    parents.emplace_back(AtomKind::trussRefLevelHeight, getElementId());
}

Err KeepTrussEndsAttachedStep::executeOrGetParents(ADocument& doc, Arr<Atom>* parents) {
    if (parents) {
        const TrussElement* truss = trussOfEndStep(doc, *this);
        const TrussCurveDriver* driver = truss ? truss->getTrussCurveDriver() : nullptr;
        if (!driver) {
            return Err::Ok;
        }
        const int end = static_cast<int>(getAtom().getOtherData());
        for (const int index : {end, end + 2}) {
            const Element* support = doc.getElement(driver->getStructRef(index));
            if (!support) {
                continue;
            }
            // The end is placed by the support's box and position, so both have to be up to date
            // first.
            parents->push_back(GeomStepList::snapshotAtom(*support, GStepType::finishing));
            const auto* column = dynamic_cast<const FamilyInstance*>(support);
            if (column && column->getStructType() == StructType::Column) {
                parents->emplace_back(AtomKind::origin, column->getId());
                // A column with its own solid depends on its last solid step, or step 0 if it has
                // no step list. Other columns take their shape from the computed symbol.
                if (instanceHasOwnGeometry(*column)) {
                    parents->emplace_back(AtomKind::geomStep, column->getId(),
                                          column->getGeomSteps() ? column->getGeomSteps()->lastBRepGStep() : 0);
                } else {
                    parents->emplace_back(AtomKind::computedSymbol, column->getId());
                }
            } else {
                parents->push_back(Atom::element(support->getId()));
            }
        }
        // Braces joined at this end are not in the support slots, so their curves are added
        // separately.
        for (const ElementId id : driver->getReferencedElements(end)) {
            const auto* brace = id != truss->getId() ? doc.get<FamilyInstance>(id) : nullptr;
            if (brace && brace->getStructType() == StructType::Brace) {
                parents->emplace_back(AtomKind::curve, id);
            }
        }
        if (doc.get<SketchPlane>(truss->getAssocSketchPlaneId())) {
            truss->getSketchPlaneParents(*parents);
        }
        parents->emplace_back(AtomKind::endAttachment, getElementId(), end);
        parents->emplace_back(AtomKind::endAttachmentPlace, getElementId(), end);
        return Err::Ok;
    }
    auto* truss = doc.get<TrussElement>(getElementId());
    TrussCurveDriver* driver = truss ? truss->getTrussCurveDriverFW() : nullptr;
    const int end = static_cast<int>(getAtom().getOtherData());
    // Reporting that nothing was done when the end stays put keeps the step from counting as a
    // change to the truss.
    if (!driver || !driver->isRegenNeededForAttachedStructElem(*truss, end)) {
        setStepDidNothing();
        return Err::Ok;
    }
    bool notMoved = true;
    driver->regenForAttachedStructElem(*truss, end, &notMoved);
    setStepDidNothing(notMoved);
    return Err::Ok;
}

// Joining an end to a column

namespace {

/// A truss may rest on a column of its own design option or of the main model.
bool canTrussReferenceColumn(const ADocument& doc, ElementId trussId, ElementId columnId) {
    const Element* truss = doc.getElement(trussId);
    const Element* column = doc.getElement(columnId);
    if (!truss || !column) {
        dbgWarn("unexpectedly element(s) not found in doc");
        return true;
    }
    return canReferenceOneWayGivenDesignOptionRules(*truss, *column);
}

}  // namespace

// Joins at most one end in a call and returns after the first that fits, trying end 0 before end
// 1. The outputs are optional and are written just when a join is made.
void joinTrussEndToColumn(ADocument& doc, Element& element, Element& columnElement, Set<EndInfo>* joinedEnds,
                          bool* joined) {
    auto* truss = dynamic_cast<TrussElement*>(&element);
    TrussCurveDriver* driver = truss ? truss->getTrussCurveDriverFW() : nullptr;
    const auto* column = dynamic_cast<const FamilyInstance*>(&columnElement);
    if (!driver || !column || column->getStructType() != StructType::Column ||
        driver->structRefContains(column->getId()) == Err::Ok) {
        return;
    }
    const std::optional<Outline> box = FamInstUtil::getSymbolBBox(*column);
    if (!box || !driver->getDriveCurve()) {
        return;
    }
    const Trf toColumn = column->getTrf().inverse();
    for (const int end : {0, 1}) {
        const XYZ point = driver->getControlPnt(end);
        // An end that still lies on the column in its first slot keeps it. If it has left that
        // column, the new one may take over the slot.
        if (driver->getStructRef(end).isValid() || driver->getStructRef(end + 2).isValid()) {
            const auto* current = doc.get<FamilyInstance>(driver->getStructRef(end));
            const std::optional<Outline> currentBox = current ? FamInstUtil::getSymbolBBox(*current) : std::nullopt;
            if (currentBox && FamInstUtil::isPointInBBox(current->getTrf().inverse().transformPoint(point), *currentBox,
                                                         kOnColumnTolerance)) {
                continue;
            }
        }
        if (!FamInstUtil::isPointInBBox(toColumn.transformPoint(point), *box, kOnColumnTolerance) ||
            !StructCurveDriverBase::isStructJoinViable(*column, *truss)) {
            continue;
        }
        // These conditions concern the truss and column as a whole, not the end, so failing them
        // ends the search instead of trying the other end.
        if (!canTrussReferenceColumn(doc, truss->getId(), column->getId()) ||
            !EditabilityUtil::establishEditability(doc, truss->getId())) {
            return;
        }
        XYZ move;
        // Tried with `checkOnly` before anything is changed, so a column that cannot hold the end
        // leaves the truss as it was and posts nothing.
        if (driver->getEndMoveBasedOnJoin(*truss, end, move, column->getId(), true) != Err::Ok) {
            continue;
        }
        SuspendAtomVerification::untilNextRegeneration(doc, truss->getId());
        // The ordinary join is released before the column is stored, so the end is not held by
        // both.
        if (driver->isJoinedAtEnd(end)) {
            detachEntEnd(*truss, end);
        }
        if (joinedEnds) {
            joinedEnds->insert(EndInfo{truss->getId(), end});
        }
        truss->addStructRef(column->getId(), end);
        // `point` was read before the detaching and `move` was worked out for that position, so
        // the two belong together.
        if (move.length() > kEpsilon) {
            CDUtil::setLineEnd(*truss, end, point + move);
        }
        if (joined) {
            *joined = true;
        }
        return;
    }
}

}  // namespace trabeon
