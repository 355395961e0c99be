/*
 * Works out which regions of a wall foundation's analytical curves changed in one regeneration.
 * The constructor copies the curves before they are cleared, `setOutline` then gives the box of
 * the new ones, and the destructor compares old with new. Equal lists mark the step as having done
 * nothing; otherwise the step receives an outline with a box for what changed. The checker refers
 * to the step, which must outlive it.
 */
#include "foundations/wall/WallFoundationAnalyticalRegenChecker.h"

#include <algorithm>
#include <new>

#include "foundation/memory/RollbackReserve.h"
#include "foundations/wall/AnalyticalWallFoundationGStep.h"
#include "geometry/intersection/CurveRelations.h"

namespace trabeon {

namespace {

/// Whichever way they run.
bool isSameStretch(const GCurve* a, const GCurve* b) {
    if (!a || !b) {
        // Two null entries count as the same, and a null against a curve as a change.
        return a == b;
    }
    const auto endsMatch = [&](int startOfB) {
        return vecAlmostEqual(a->getEnd(0), b->getEnd(startOfB)) &&
               vecAlmostEqual(a->getEnd(1), b->getEnd(1 - startOfB));
    };
    // Coincidence and matching ends are not enough for arcs: a quarter and the other three
    // quarters of a circle share both ends, and only their lengths, 1.57 and 4.71 at radius 1,
    // tell them apart.
    return curvesAreCoincident(*a, *b) && almostEqual(a->length(), b->length()) && (endsMatch(0) || endsMatch(1));
}

void mergeBox(Arr<Outline>& boxes, const Outline& box) {
    const auto met = std::ranges::find_if(boxes, [&box](const Outline& other) { return other.intersects(box); });
    if (met != boxes.end()) {
        // Only the first box met grows. Boxes that come to overlap through this stay separate
        // entries.
        met->add(box);
    } else if (!box.isEmpty()) {
        boxes.push_back(box);
    }
}

/// Nothing when the lists are the same.
std::optional<Arr<Outline>> findChangeBoxes(const OwnerArr<GCurve>& shorter, const OwnerArr<GCurve>& longer) {
    // Curves are compared by position, so a new order counts as a change. An extra entry does too,
    // even a null one that adds no box.
    bool changed = longer.size() > shorter.size();
    Arr<Outline> boxes;
    for (std::size_t i = 0; i < shorter.size(); ++i) {
        if (!isSameStretch(shorter[i].get(), longer[i].get())) {
            changed = true;
            std::ranges::copy(AnalyticalOutline::determineCurveChangeOutlines(shorter[i].get(), longer[i].get()),
                              std::back_inserter(boxes));
        }
    }
    for (std::size_t i = shorter.size(); i < longer.size(); ++i) {
        if (longer[i]) {
            mergeBox(boxes, longer[i]->getOutline());
        }
    }
    return changed ? std::optional(std::move(boxes)) : std::nullopt;
}

}  // namespace

WallFoundationAnalyticalRegenChecker::WallFoundationAnalyticalRegenChecker(AnalyticalWallFoundationGStep& step)
    : m_step(step) {
    for (const Owner<GCurve>& curve : step.getAnalyticalCurves()) {
        m_previousCurves.push_back(curve ? curve->copy() : nullptr);
        if (curve) {
            m_previousBox.add(curve->getOutline());
        }
    }
}

WallFoundationAnalyticalRegenChecker::~WallFoundationAnalyticalRegenChecker() {
    // A destructor has nobody to hand a failed allocation to, so the comparison may spend the reserve that rollbacks
    // keep; where even that is gone, the step is told that all of the old and the new curves may have changed.
    try {
        const RollbackRunning mayNotFail;
        recordChanges();
    } catch (const std::bad_alloc&) {
        recordEverythingChanged();
    }
}

void WallFoundationAnalyticalRegenChecker::recordChanges() {
    const OwnerArr<GCurve>& curves = m_step.getAnalyticalCurves();
    // The shorter list must come first, because `findChangeBoxes` indexes both by its length.
    // Which list is the old one makes no difference to the boxes.
    const std::optional<Arr<Outline>> boxes = curves.size() <= m_previousCurves.size()
                                                  ? findChangeBoxes(curves, m_previousCurves)
                                                  : findChangeBoxes(m_previousCurves, curves);
    if (!boxes) {
        m_step.setStepDidNothing(true);
        return;
    }
    // Null if `setOutline` was not reached; the step's outline then becomes null as well.
    if (m_outline) {
        for (const Outline& box : *boxes) {
            m_outline->addSubOutline(box);
        }
    }
    m_step.setAnalyticalOutline(std::move(m_outline));
}

void WallFoundationAnalyticalRegenChecker::recordEverythingChanged() noexcept {
    if (m_outline) {
        // Sub-outlines added before the failure would name only some of the changes.
        Outline whole = m_outline->getOutline();
        // The old box is added so that places which the curves have left are covered too: new
        // curves from 8 to 20 and old ones from 0 to 10 give 0 to 20. The result is assigned into
        // the existing object, which spares a new one.
        whole.add(m_previousBox);
        *m_outline = AnalyticalOutline(whole, m_outline->getChangeFlags());
    }
    m_step.setAnalyticalOutline(std::move(m_outline));
}

void WallFoundationAnalyticalRegenChecker::setOutline(const Outline& outline) {
    m_outline = std::make_unique<AnalyticalOutline>(outline);
}

}  // namespace trabeon
