#include "beam_systems/BeamWidthFitting.h"

#include <cmath>

#include "database/ADocument.h"
#include "database/failures/FailureMessage.h"
#include "foundation/Diagnostics.h"
#include "geometry/Tolerances.h"
#include "module/TrabeonFailures.h"
#include "shared/ScalarCompare.h"

namespace trabeon {

namespace {

constexpr double kFitTol = 1e-9;

}  // namespace

double BeamWidthFitting::oldWidth(int line) const {
    if (line < 0 || line >= previousLineCount) {
        return width;
    }
    return system.widestBeamOfLine(line).value_or(width);
}

int BeamWidthFitting::oldReferenceLine(const OwnerArr<GCurve>& lines) const {
    const int justification = system.getJustification();
    if ((justification == JoistSystem::Center || justification == JoistSystem::DirectionCurve) && refIndex >= 0 &&
        refIndex < static_cast<int>(lines.size())) {
        // The old reference line is the one that stands where this layout's reference line stands. Guessing it
        // from the old line count and the shift misses it once a fitting has dropped or added lines at one end only
        // (a wide beam off the middle), and can miss it whenever the direction line lies off the middle of the bay:
        // the records would then move one line over on each regeneration, their beams with them, and regeneration
        // would never settle. The guess is kept for a layout with no line there.
        const double reference = (lines[refIndex]->getEnd(0) - origin).dot(spacingDir);
        for (const auto& [line, position] : activeLinePositions) {
            if (line >= 0 && std::abs(position - reference) < kVertexTolerance) {
                return line;
            }
        }
    }
    return static_cast<int>((previousLineCount - 1) * shift + 0.5);
}

void BeamWidthFitting::offset(OwnerArr<GCurve>& lines, int line, double distance) const {
    if (std::abs(distance) > kFitTol) {
        lines[line]->move(spacingDir * distance);
    }
}

// Where the fitting stands as it works outwards from the reference line.
struct BeamWidthFitting::Reach {
    /// The reference line, in the new layout and in the last one.
    int r = 0;
    int R = 0;
    /// Where the reference line's beam would stand at the type's width.
    double x = 0;
    /// How far the beams placed so far reach, below and above.
    double low = 0;
    double high = 0;
    int lowest = 0;
    int highest = 0;
    int addedLow = 0;
    bool minEdge = false;
    bool maxEdge = false;
};

void BeamWidthFitting::fit(OwnerArr<GCurve>& lines) {
    const int n = static_cast<int>(lines.size());
    if (n == 0 || previousLineCount == 0) {
        return;
    }
    const double f = shift;
    const int r = refIndex;
    if (f < -kFitTol || f > 1.000000001) {
        dbgWarn("Illegal param");
    }
    if (r < 0 || r >= n) {
        // There is no line to fit the others to, and placing it would move a line that is not there.
        dbgWarn("Illegal param");
        return;
    }
    Reach reach;
    reach.r = r;
    reach.R = oldReferenceLine(lines);
    reach.highest = n - 1;
    if (!placeReferenceLine(lines, reach)) {
        return;
    }
    fitTowardsMinimum(lines, reach);
    fitTowardsMaximum(lines, reach);
    const int removedLow = reach.lowest;
    const int removedHigh = n - 1 - reach.highest;
    lines.erase(lines.begin() + reach.highest + 1, lines.end());
    lines.erase(lines.begin(), lines.begin() + reach.lowest);
    if (removedLow == 0) {
        extendAtMinimum(lines, reach);
    }
    if (removedHigh == 0) {
        extendAtMaximum(lines, reach);
    }

    rekey(r - removedLow + reach.addedLow, reach.R, static_cast<int>(lines.size()), reach.minEdge, reach.maxEdge);
    for (int i = 0; i < static_cast<int>(lines.size()); ++i) {
        lines[i]->setTag(i);
    }
}

bool BeamWidthFitting::placeReferenceLine(OwnerArr<GCurve>& lines, Reach& reach) const {
    const double c = clearSpacing;
    const double w = width;
    const double L = span;
    const double f = shift;
    const int r = reach.r;
    double x = L * f;
    const double wR = oldWidth(reach.R);
    double low = 0;
    double high = 0;
    switch (system.getJustification()) {
        case JoistSystem::Center:
        case JoistSystem::DirectionCurve:
            low = x - wR / 2;
            high = x + wR / 2;
            break;
        case JoistSystem::End:
            x -= c + w / 2;
            low = L * f - (wR + c);
            high = L * f;
            if (!scalarAlmostEqual(wR, w)) {
                offset(lines, r, (w - wR) / 2);
            }
            break;
        case JoistSystem::Begin:
            x += c + w / 2;
            low = L * f;
            high = L * f + wR + c;
            if (!scalarAlmostEqual(wR, w)) {
                offset(lines, r, (wR - w) / 2);
            }
            break;
        default: dbgWarn("Illegal param"); return false;
    }
    reach.x = x;
    reach.low = low;
    reach.high = high;
    return true;
}

// Towards the minimum: each old beam keeps its width while it fits; the first that does not is given the type's
// width if that fits, and the lines beyond go.
void BeamWidthFitting::fitTowardsMinimum(OwnerArr<GCurve>& lines, Reach& reach) const {
    const double c = clearSpacing;
    const double w = width;
    const double p = c + w;
    const int r = reach.r;
    const double x = reach.x;
    double& low = reach.low;
    for (int m = r - 1, k = 1; m >= 0; --m, ++k) {
        const double wk = oldWidth(reach.R - k);
        if (low + kFitTol >= wk + c) {
            low -= wk + c;
            offset(lines, m, (low + wk / 2) - (x - k * p));
            continue;
        }
        if (low + kFitTol >= p) {
            low -= p;
            offset(lines, m, (low + w / 2) - (x - (r - m) * p));
            reach.minEdge = true;
            reach.lowest = m;
        } else {
            reach.lowest = m + 1;
        }
        break;
    }
}

// Towards the maximum, as towards the minimum.
void BeamWidthFitting::fitTowardsMaximum(OwnerArr<GCurve>& lines, Reach& reach) const {
    const double c = clearSpacing;
    const double w = width;
    const double p = c + w;
    const double L = span;
    const int n = static_cast<int>(lines.size());
    const int r = reach.r;
    const double x = reach.x;
    double& high = reach.high;
    for (int m = r + 1, k = 1; m < n; ++m, ++k) {
        const double wk = oldWidth(reach.R + k);
        if (L - high + kFitTol >= wk + c) {
            high += wk + c;
            offset(lines, m, (high - wk / 2) - (x + k * p));
            continue;
        }
        if (L - high + kFitTol >= p) {
            high += p;
            offset(lines, m, (high - w / 2) - (x + (m - r) * p));
            reach.maxEdge = true;
            reach.highest = m;
        } else {
            reach.highest = m - 1;
        }
        break;
    }
}

// Room left below the lowest line takes further lines, of the old widths where they fit.
void BeamWidthFitting::extendAtMinimum(OwnerArr<GCurve>& lines, Reach& reach) const {
    const double c = clearSpacing;
    const double w = width;
    const double p = c + w;
    double& low = reach.low;
    double previous = oldWidth(reach.R - reach.r);
    for (int old = reach.R - reach.r - 1; low + kFitTol >= p; --old) {
        double wk = oldWidth(old);
        if (wk + c > low + kFitTol) {
            wk = w;
            reach.minEdge = true;
        }
        low -= wk + c;
        Owner<GCurve> added = lines.front()->copy();
        added->move(spacingDir * -(wk / 2 + c + previous / 2));
        lines.insert(lines.begin(), std::move(added));
        previous = wk;
        ++reach.addedLow;
    }
}

// Room left above the highest line takes further lines, of the old widths where they fit.
void BeamWidthFitting::extendAtMaximum(OwnerArr<GCurve>& lines, Reach& reach) const {
    const double c = clearSpacing;
    const double w = width;
    const double p = c + w;
    const double L = span;
    double& high = reach.high;
    int old = reach.R + (reach.highest - reach.r);
    double previous = oldWidth(old);
    for (++old; L - high + kFitTol >= p; ++old) {
        double wk = oldWidth(old);
        if (wk + c > L - high + kFitTol) {
            wk = w;
            reach.maxEdge = true;
        }
        high += wk + c;
        Owner<GCurve> added = lines.back()->copy();
        added->move(spacingDir * (wk / 2 + c + previous / 2));
        lines.push_back(std::move(added));
        previous = wk;
    }
}

void BeamWidthFitting::rekey(int newRefIndex, int oldRefIndex, int newCount, bool minEdge, bool maxEdge) {
    const int shiftBy = newRefIndex - oldRefIndex;
    const int recordCount = system.numHeldBeams();
    bool posted = false;
    for (int i = 0; i < recordCount; ++i) {
        HeldBeam& held = system.getHeldBeam(i);
        const int k = held.getIdx1();
        const int moved = k + shiftBy;
        const bool onMinEdge = moved == 0 && minEdge;
        const bool onMaxEdge = moved == newCount - 1 && maxEdge;
        if (moved >= 0 && moved < newCount && !onMinEdge && !onMaxEdge) {
            held.setIdx1(moved);
            continue;
        }
        // Out of the new lines, or on an edge line where its beam no longer fits: its beam is to go.
        held.setIdx1(recordCount + k);
        if ((onMinEdge || onMaxEdge) && held.getBeamId().isValid() && !posted) {
            system.getDocument().postFailure(
                FailureMessage(BeamSystemFailures::BeamSystemEdgeBeamTooWide, system.getId())
                    .setRefToShow(system.getId()));
            posted = true;
        }
    }
}

}  // namespace trabeon
