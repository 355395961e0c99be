// The layout of beam systems of the first version, which keep the lines with which they were first made: each line
// is a short carrier cut against the sketch's loops, laid one after the other outwards from a start line until one
// no longer meets the sketch.
#include <cmath>

#include "beam_systems/JoistSystem.h"
#include "beam_systems/JoistSystemGridLinesGStep.h"
#include "beam_systems/LineSystem.h"
#include "essentials/sketches/Sketch.h"
#include "foundation/Diagnostics.h"
#include "geometry/curves/GLine.h"
#include "geometry/loops/CurveLoops.h"

namespace trabeon {

namespace {

/// The fixed-distance rule lays lines until they leave the sketch, but never more than this.
constexpr int kMaxLegacyLines = 10000000;
constexpr double kCarrierHalfLength = 10.0;

/// Where the lines start, how far apart and how many there are, and whether they go to both sides of the start.
struct LegacyPlan {
    double spacing = 0;
    int count = 0;
    bool bothSides = false;
};

LegacyPlan planLines(const JoistSystem& system, double low, double high, XYZ& origin, XYZ& spacingDir) {
    LegacyPlan plan;
    double offset = 0;
    switch (system.getLayoutRule()) {
        case JoistSystem::FixedDistance:
            plan.spacing = system.getFixedSpacing();
            plan.count = kMaxLegacyLines;
            switch (system.getJustification()) {
                case JoistSystem::Center: offset = (low + high) * 0.5, plan.bothSides = true; break;
                case JoistSystem::End:
                    spacingDir = -spacingDir;
                    offset = plan.spacing - high;
                    break;
                case JoistSystem::Begin: offset = low + plan.spacing; break;
                case JoistSystem::DirectionCurve: plan.bothSides = true; break;
                default: dbgWarn("Unknown justification type"), plan.bothSides = true; break;
            }
            if (std::abs(offset) > 1e-9) {
                origin += spacingDir * offset;
            }
            break;
        case JoistSystem::FixedNumber:
            plan.count = system.getNumberOfLines();
            plan.spacing = std::abs(high - low) / (plan.count + 1);
            origin += spacingDir * (low + plan.spacing);
            break;
        case JoistSystem::MaximumSpacing: {
            // A maximum of nothing would ask for lines without end.
            if (system.getMaximumSpacing() <= 1e-9) {
                break;
            }
            const double span = std::abs(high - low);
            plan.count = static_cast<int>(std::ceil(span / system.getMaximumSpacing()));
            plan.spacing = span / (plan.count + 1);
            origin += spacingDir * (low + plan.spacing);
            break;
        }
        default: break;
    }
    return plan;
}

}  // namespace

bool JoistSystem::trimGridLineToSketch(const GLine& line, const OwnerArr<CurveLoop>& loops, const XYZ& normal,
                                       OwnerArr<GCurve>& pieces, int& nextId) const {
    // The carrier only gives the line; its pieces reach as far as the loops do.
    trimLineToLoops(GLine::unbound(line.getOrigin(), line.getDirVec(), line.getTag()), nullptr, loops, true, normal,
                    pieces, &nextId);
    return true;
}

Err JoistSystemGridLinesGStep::regenLegacy(JoistSystem& system) {
    const Sketch& sketch = *system.getSketch();
    XYZ normal = sketch.getNorm();
    const XYZ previousDirection = getGridLinesDirection(normal);
    clearGridLines();
    const Arr<const GCurve*> absorbed = sketch.getAbsorbedCurves();
    if (absorbed.empty()) {
        return Err::Ok;
    }
    XYZ origin;
    XYZ lineDir;
    XYZ spacingDir;
    double low = 0;
    double high = 0;
    system.getDirectionsAndSpan_old(origin, lineDir, spacingDir, normal, low, high);
    const XYZ elevation = elevationOffset(normal, system.getElevation());
    const bool directionChanged = std::abs(lineDir.dot(previousDirection)) + 1e-9 < 1;

    // A line that has as many pieces as it had beams before keeps them, whatever records it once had more.
    Map<int, int> activeOfLine;
    Map<int, int> recordsOfLine;
    for (int i = 0; i < system.numHeldBeams(); ++i) {
        HeldBeam& held = system.getHeldBeam(i);
        ++recordsOfLine[held.getIdx1()];
        if (held.isGridLineActive()) {
            ++activeOfLine[held.getIdx1()];
        }
        held.setGridLineActive(false);
    }
    for (const GCurve* curve : absorbed) {
        storeCurve(curve->copy(), curve->getTag(), elevation);
    }

    const LegacyPlan plan = planLines(system, low, high, origin, spacingDir);
    OwnerArr<CurveLoop> loops = sketch.chainCurves();
    if (loops.empty()) {
        dbgWarn("No loop from sketch");
        return Err::Failed;
    }
    if (failed(checkAndFlipCurveLoops(loops, normal).error)) {
        dbgWarn("Can't flip loops");
        return Err::Failed;
    }

    int count = plan.count;
    int nextId = static_cast<int>(absorbed.size());
    for (int k = 0, step = 1, line = 0; count > 0 && plan.spacing > 1e-9; k += step, ++line) {
        const XYZ across = spacingDir * (k * plan.spacing);
        const GLine carrier(origin + lineDir * kCarrierHalfLength + across,
                            origin - lineDir * kCarrierHalfLength + across, line);
        OwnerArr<GCurve> pieces;
        system.trimGridLineToSketch(carrier, loops, normal, pieces, nextId);
        if (pieces.empty()) {
            if (step > 0 && plan.bothSides) {
                step = -1;
                k = 0;
                continue;
            }
            break;
        }
        const int piecesOfLine = static_cast<int>(pieces.size());
        const bool remake = piecesOfLine != recordsOfLine[line] && piecesOfLine != activeOfLine[line];
        --count;
        for (int j = 0; j < piecesOfLine; ++j) {
            const HeldBeam::Ends ends = pieces[j]->getEnds();
            const int tag = pieces[j]->getTag();
            storeCurve(std::move(pieces[j]), tag, elevation);
            HeldBeam& held = system.addOrUpdateHeldBeam({line, j}, ends);
            held.setGridLineActive(true);
            if (!directionChanged && remake) {
                held.markToRecreate();
            }
        }
    }
    if (directionChanged) {
        for (int i = 0; i < system.numHeldBeams(); ++i) {
            system.getHeldBeam(i).markToRecreate();
        }
    }
    return Err::Ok;
}

}  // namespace trabeon
