/*
 * Turns the reserved cutter id of a cut step into an end number and answers the step's questions
 * for that end. The plane comes from `SlantedColumnUtil`, while the uncut flag is read from the
 * column's `SlantedColumnEndGeometryCell`. The step depends on the end's geometry atom, the same
 * one the cell touches when that flag changes. The object has no state of its own, so one kind of
 * helper serves both ends.
 */
#include "columns/slanted/CutSlantedColumnEndHpr.h"

#include "columns/slanted/CantCutSCEndWarning.h"
#include "columns/slanted/SlantedColumnEndGeometryCell.h"
#include "database/ADocument.h"
#include "database/failures/FailureMessage.h"
#include "database/ids/SpecialIds.h"
#include "database/regeneration/Atom.h"
#include "families/columns/SlantedColumnUtil.h"
#include "families/instances/FamilyInstance.h"
#include "foundation/Diagnostics.h"
#include "module/TrabeonFailures.h"

namespace trabeon {

const PersistentClass<CutSlantedColumnEndHpr, CutStructureWithPlaneHpr> CutSlantedColumnEndHpr::kClass{
    "CutSlantedColumnEndHpr", OlderName{"CutSlantedColumnWithBeamHpr"}, Version{}};

namespace {

bool isEndCutter(ElementId cutterId) {
    return cutterId == CutterId::columnBase || cutterId == CutterId::columnTop;
}

// Any id other than the base cutter yields the top, so an id that may be foreign has to pass
// `isEndCutter` first.
int endOfCutter(ElementId cutterId) {
    return cutterId == CutterId::columnBase ? kBaseEnd : kTopEnd;
}

}  // namespace

// Inverse of `endOfCutter` for the two ends: 0 gives `columnBase` and 1 gives `columnTop`. Any
// other number also gives `columnTop`.
ElementId CutSlantedColumnEndHpr::cutterOf(int end) {
    return end == kBaseEnd ? CutterId::columnBase : CutterId::columnTop;
}

void CutSlantedColumnEndHpr::addStepParents(Arr<Atom>& parents, const Element& column, ElementId cutterId) const {
    if (isEndCutter(cutterId)) {
        parents.emplace_back(AtomKind::columnEndGeometry, column.getId(), endOfCutter(cutterId));
    }
}

std::optional<Plane> CutSlantedColumnEndHpr::getCutPlane(const Element& column, ElementId cutterId) const {
    const auto* instance = dynamic_cast<const FamilyInstance*>(&column);
    // An element that is no family instance takes the same path as an end without a plane: a
    // diagnostic and an empty result.
    std::optional<Plane> plane =
        instance ? SlantedColumnUtil::getOffsetEndCutPlane(*instance, endOfCutter(cutterId)) : std::nullopt;
    if (!plane) {
        dbgWarn("Undefined Cutter's Plane");
    }
    return plane;
}

bool CutSlantedColumnEndHpr::isValidCutter(const Element& column, ElementId cutterId) const {
    const auto* instance = dynamic_cast<const FamilyInstance*>(&column);
    if (!instance || !instance->isCurveDrivenColumn()) {
        return false;
    }
    // The diagnostic is kept for a curve driven column with a foreign cutter; a wrong kind of
    // element has already been turned away silently.
    if (!isEndCutter(cutterId)) {
        dbgWarn("Slanted column has unexpected reference in end cut step");
    }
    return isEndCutter(cutterId);
}

bool CutSlantedColumnEndHpr::isEndUncut(const Element& column, ElementId cutterId) const {
    if (!isValidCutter(column, cutterId)) {
        // An invalid cutter or a missing cell counts as uncut, so the answer errs towards leaving
        // the end alone.
        return true;
    }
    const auto* cell = column.getCell<SlantedColumnEndGeometryCell>();
    if (!cell) {
        dbgWarn("Unable to find end geometry cell for step cutting slanted column");
        return true;
    }
    return cell->isEndUncut(endOfCutter(cutterId));
}

void CutSlantedColumnEndHpr::updateCantCutWarning(bool wasCut, const Element& column, ElementId cutterId) const {
    // The temporary warning serves as the key of column and end. The flag is inverted: a
    // successful cut passes false, a failed one true.
    CantCutSCEndWarning(column.getId(), endOfCutter(cutterId)).updateWarning(column.getDocument(), !wasCut);
}

void CutSlantedColumnEndHpr::reportUnorientedCutPlane(Element& column) const {
    dbgWarn("Unable to determine orientation of cut plane for slanted column");
    column.getDocument().postFailure(
        FailureMessage{SlantedColumnFailures::SlantedColumnCannotCutEnd, column.getId()}.addDeleteResolution());
}

}  // namespace trabeon
