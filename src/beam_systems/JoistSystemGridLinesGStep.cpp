/*
 * Lays out the grid lines of a beam system when it regenerates, and ties each cut piece of a line
 * to a held beam. regen first reads what the last run left behind (direction, line positions, line
 * count), because it then clears or overwrites that state. The boundary is stored before the
 * pieces, whose numbers start above its tags; the lines are spaced by the rule, fitted under clear
 * spacing, and then cut. A changed direction, or a line with more pieces than it had records,
 * marks held beams to be recreated. getParents names the inputs that the layout depends on.
 */
#include "beam_systems/JoistSystemGridLinesGStep.h"

#include <cmath>

#include "beam_systems/BeamWidthFitting.h"
#include "beam_systems/JoistSystem.h"
#include "beam_systems/LineSystem.h"
#include "beam_systems/SketchLoopFailures.h"
#include "beam_systems/SlopeSupports.h"
#include "database/ADocument.h"
#include "database/failures/FailureMessage.h"
#include "database/ids/ParamId.h"
#include "database/regeneration/AtomKind.h"
#include "database/regeneration/GeomStepList.h"
#include "essentials/sketches/CurveElem.h"
#include "essentials/sketches/Sketch.h"
#include "families/instances/FamilyInstance.h"
#include "families/types/FamilySymbol.h"
#include "foundation/Diagnostics.h"
#include "geometry/curves/GLine.h"
#include "module/TrabeonFailures.h"

namespace trabeon {

// Both fields carry state between runs: regen takes the old direction from the stored curves, and
// the old line count serves the fitting under clear spacing.
const PersistentClass<JoistSystemGridLinesGStep, GeomStep> JoistSystemGridLinesGStep::kClass{
    "JoistSystemGridLinesGStep",
    Version{6},
    {
        field("m_numLines", &JoistSystemGridLinesGStep::m_numLines),
        field("m_pGridLines", &JoistSystemGridLinesGStep::m_pGridLines),
    }};

namespace {

/// The history under which the step keeps a curve, so that its tag outlives each new layout.
constexpr int kGridLineHistory = 53;

/// Tells the user why the sketch gives no boundary, as its validation would.
void postLoopFailure(const JoistSystem& system) {
    // Asks again with the last argument true, where regen passes false, to learn the reason. regen
    // also comes here when its call succeeded but gave no loops, so a code that is no failure is
    // turned into NoLoops and a message is still posted.
    OwnerArr<CurveLoop> loops;
    Err code = LineSystem::getCurveLoops(system, nullptr, loops, true);
    if (!failed(code)) {
        dbgWarn("getCurveLoops() and validateSketchErrorImpl() disagree");
        code = Err::NoLoops;
    }
    system.getDocument().postFailure(
        FailureMessage(getSketchLoopFailure(code, SketchLoopPhase::regenerating), system.getId()));
}

// The extent of the symbol's box along y: from -0.25 to 0.25 gives 0.5. A missing symbol or an
// empty box gives 0, so the layout goes on without a width.
double typeWidth(const ADocument& doc, ElementId typeId) {
    const auto* symbol = doc.get<FamilySymbol>(typeId);
    if (!symbol || symbol->getBBox().isEmpty()) {
        return 0.0;
    }
    return symbol->getBBox().max.y - symbol->getBBox().min.y;
}

}  // namespace

void JoistSystemGridLinesGStep::getParents(Arr<Atom>& parents) const {
    const auto* system = dynamic_cast<const JoistSystem*>(getElement());
    if (!system) {
        return;
    }
    const ElementId id = system->getId();
    const ADocument& doc = system->getDocument();
    if (const Sketch* sketch = system->getSketch()) {
        parents.push_back(Sketch::getAbsorbedCurvesAtom(sketch->getId()));
        // Supports matter only to a 3D system, since only then does layPieces lift the pieces onto
        // them.
        if (system->get3D()) {
            for (const CurveElem* curve : sketch->getCurveElems()) {
                parents.emplace_back(AtomKind::curveSupport, curve->getId());
            }
            for (const ElementId supportId : collectSlopeSupportIds(*system)) {
                if (const Element* support = doc.getElement(supportId)) {
                    if (const std::optional<Atom> snapshot = slopeSupportSnapshotAtom(*support)) {
                        parents.push_back(*snapshot);
                    }
                }
            }
            // A support's curve becomes a parent even where the loop above found no element or no
            // snapshot for it.
            for (const ElementId supportId : collectSlopeSupportIds(*system)) {
                parents.emplace_back(AtomKind::curve, supportId);
            }
        }
    }
    // The fitting under clear spacing depends on the widths of the standing beams, so a change to
    // a beam's symbol has to run the layout again.
    if (system->getLayoutRule() == JoistSystem::ClearSpacing) {
        for (int i = 0; i < system->numHeldBeams(); ++i) {
            if (const auto* beam = doc.get<FamilyInstance>(system->getHeldBeam(i).getBeamId())) {
                parents.push_back(beam->getComputedSymbol().getFirstGStepAtom());
            }
        }
    }
    parents.push_back(Atom::element(system->getTypeId()));
    for (const ElementId paramId : {ParamId::beamSystemElevation, ParamId::beamSystemIs3D,
                                    ParamId::beamSystemLayoutRule, ParamId::beamSystemJustification}) {
        parents.push_back(Atom::parameter(id, paramId));
    }
    parents.emplace_back(AtomKind::beamSystemMirror, id);
    // Only the value that the current rule uses is a parent: under FixedNumber a new clear spacing
    // does not concern the layout. A change of the rule itself comes in through the layout rule
    // parameter above.
    if (const ElementId paramId = JoistSystem::getRuleValueParam(system->getLayoutRule()); paramId.isValid()) {
        parents.push_back(Atom::parameter(id, paramId));
    } else {
        dbgWarn("Unexpected layout rule");
    }
}

// The pointers are lent: the step goes on owning the curves, and clearGridLines or the next regen
// ends their life.
void JoistSystemGridLinesGStep::getNonBRepGeomPtrs(Arr<const GNode*>& nodes) const {
    for (const Owner<GCurve>& curve : m_pGridLines) {
        nodes.push_back(curve.get());
    }
}

// Takes the tangent at the start of the last curve and drops its part along the normal, so a piece
// lifted onto a slope still gives its direction in the sketch plane: (3, 0, 4) with normal (0, 0,
// 1) gives (1, 0, 0). The last curve is a piece if any was stored, as the boundary goes in first.
XYZ JoistSystemGridLinesGStep::getGridLinesDirection(const XYZ& normal) const {
    if (m_pGridLines.empty()) {
        return {};
    }
    const GCurve& last = *m_pGridLines.back();
    return vecDecompose(last.evaluateDerivatives(last.rawParam(0)).first, normal).across.unit();
}

void JoistSystemGridLinesGStep::clearGridLines() {
    m_pGridLines.clear();
}

// For normal (0, 0, -1) and elevation 2 the offset is (0, 0, 2). A vertical sketch, whose normal
// has z = 0, keeps its normal as it is.
XYZ JoistSystemGridLinesGStep::elevationOffset(const XYZ& normal, double elevation) {
    return (normal.z < 0 ? -normal : normal) * elevation;
}

void JoistSystemGridLinesGStep::storeCurve(Owner<GCurve> curve, int sourceId, const XYZ& elevation) {
    curve->move(elevation);
    updateForCurve(*curve, CurveHist{.kind = kGridLineHistory, .first = sourceId});
    curve->setVisibleType(VisibleType::Reference);
    curve->setFlag(NodeFlag::Pickable);
    curve->setFlag(NodeFlag::Referenceable);
    m_pGridLines.push_back(std::move(curve));
}

int JoistSystemGridLinesGStep::storeBoundary(const OwnerArr<CurveLoop>& loops, const XYZ& elevation) {
    // The pieces of the beam lines are numbered on from the sides. A sketch that has been edited numbers its sides
    // beyond their count, so the pieces begin above the highest side as well: two curves kept under one number would
    // share one tag.
    int firstPieceId = 0;
    for (const Owner<CurveLoop>& loop : loops) {
        for (const GCurve& curve : *loop) {
            storeCurve(curve.copy(), curve.getTag(), elevation);
            // Sides tagged 0 to 3 give 4. Sides tagged 7 and 2 give 8 and then 9, which is above
            // the highest tag and no less than the number of sides.
            firstPieceId = std::max(firstPieceId + 1, curve.getTag() + 1);
        }
    }
    return firstPieceId;
}

bool JoistSystemGridLinesGStep::layOutLines(JoistSystem& system, const OwnerArr<CurveLoop>& loops, const XYZ& origin,
                                            const XYZ& lineDir, const XYZ& spacingDir,
                                            const Map<int, double>& activeLinePositions,
                                            OwnerArr<GCurve>& lines) const {
    const double width = typeWidth(system.getDocument(), system.getNewBeamType());
    const LineSystemLayoutRule rule(static_cast<LineSystem::RuleType>(system.getLayoutRule()),
                                    static_cast<LineSystem::JustifyType>(system.getJustification()),
                                    system.getApprSpacing(), system.getNumberOfLines());
    const int version = system.getVersion();
    const TessellationTols tols{JoistSystem::kTessellationTolerance, TessellationTols{}.maxTurn};
    // Systems below version 3 are laid without tolerances, and the three flags below go by version
    // too: version 4 gets tolerances and the flags false, true, true. Shifting a limit could move
    // the lines of existing systems.
    const TessellationTols* tolerances = version >= 3 ? &tols : nullptr;
    const LegacyLayout legacy{version <= 2, version <= 4, version <= 5};

    LineSystemLayout layout;
    if (version >= JoistSystem::kCurrentVersion) {
        // The lines are counted before any is made, so that a spacing next to nothing costs nothing.
        layout.countOnly = true;
        // Only a count that succeeds and exceeds the limit stops here: 500 lines are laid, 501 are
        // refused. A count that fails falls through to the real call below.
        if (succeeded(
                makeLineSystem(loops, origin, lineDir, spacingDir, rule, width, lines, &layout, tolerances, legacy)) &&
            layout.lineCount > kMaxLines) {
            system.getDocument().postFailure(
                FailureMessage(BeamSystemFailures::BeamSystemHasTooManyBeams, system.getId()));
            return false;
        }
        layout.countOnly = false;
    }
    if (failed(makeLineSystem(loops, origin, lineDir, spacingDir, rule, width, lines, &layout, tolerances, legacy))) {
        dbgWarn("makeLineSystem() failure");
        return false;
    }

    if (!lines.empty() && system.getLayoutRule() == JoistSystem::ClearSpacing) {
        // rule.m_spacing is the clear spacing here, because getApprSpacing answers by the layout
        // rule. The span, reference index and shift come from the layout call just made, so the
        // fitting has to follow it.
        BeamWidthFitting fitting{.system = system,
                                 .clearSpacing = rule.m_spacing,
                                 .origin = origin,
                                 .spacingDir = spacingDir,
                                 .span = layout.span,
                                 .width = width,
                                 .previousLineCount = previousLineCount(system),
                                 .refIndex = layout.refIndex,
                                 .shift = layout.shift.value_or(0.0),
                                 .activeLinePositions = activeLinePositions};
        fitting.fit(lines);
    }
    return true;
}

// Answers Ok even when the layout stops early. Past the version 1 branch the old curves are gone
// by then, so the step holds nothing or only the boundary until a later run succeeds.
Err JoistSystemGridLinesGStep::regen(Element& element) {
    auto* system = dynamic_cast<JoistSystem*>(&element);
    const Sketch* sketch = system ? system->getSketch() : nullptr;
    if (!sketch) {
        clearGridLines();
        return Err::Ok;
    }
    // Leaves before anything is cleared, so regenLegacy still finds the curves of the last run.
    if (system->getVersion() == 1) {
        return regenLegacy(*system);
    }
    const XYZ normal = sketch->getNorm();
    // Must come before clearGridLines, which empties the list that the direction is read from.
    const XYZ previousDirection = getGridLinesDirection(normal);
    clearGridLines();

    XYZ origin;
    XYZ lineDir;
    XYZ spacingDir;
    if (failed(LineSystem::getSpanAndShift(*system, system->getFlipShiftDir(), origin, lineDir, spacingDir))) {
        return Err::Ok;
    }
    const XYZ elevation = elevationOffset(normal, system->getElevation());
    // A reversed direction has a dot product of -1 and counts as unchanged; a quarter turn gives 0
    // and counts as changed. Without earlier curves the previous direction is zero, so a first
    // layout also counts as changed. The 1e-9 absorbs rounding.
    const bool directionChanged = std::abs(lineDir.dot(previousDirection)) + 1e-9 < 1;

    // Where the lines stood that had beams before this layout, for the fitting to find its reference line again.
    const Map<int, double> activeLinePositions = activeLinePositionsOf(*system, origin, spacingDir);
    // The flags are dropped only after activeLinePositionsOf has read them. layPieces sets them
    // again for the pieces it lays, so a held beam that stays inactive has no piece in the new
    // layout.
    for (int i = 0; i < system->numHeldBeams(); ++i) {
        system->getHeldBeam(i).setGridLineActive(false);
    }

    OwnerArr<CurveLoop> loops;
    if (failed(LineSystem::getCurveLoops(*system, nullptr, loops, false)) || loops.empty()) {
        postLoopFailure(*system);
        return Err::Ok;
    }
    const int firstPieceId = storeBoundary(loops, elevation);
    OwnerArr<GCurve> lines;
    if (!layOutLines(*system, loops, origin, lineDir, spacingDir, activeLinePositions, lines)) {
        return Err::Ok;
    }
    // Set only after layOutLines, which still reads the count of the earlier layout through
    // previousLineCount.
    m_numLines = static_cast<int>(lines.size());

    layPieces(*system, loops, lines, normal, elevation, firstPieceId, directionChanged);
    // Runs after layPieces so that the held beams it has just added are marked as well.
    if (directionChanged) {
        for (int i = 0; i < system->numHeldBeams(); ++i) {
            system->getHeldBeam(i).markToRecreate();
        }
    }
    return Err::Ok;
}

int JoistSystemGridLinesGStep::previousLineCount(const JoistSystem& system) const {
    if (m_numLines > 0) {
        return m_numLines;
    }
    int count = 0;
    for (int i = 0; i < system.numHeldBeams(); ++i) {
        const HeldBeam& held = system.getHeldBeam(i);
        if (held.getBeamId().isValid()) {
            count = std::max(count, held.getIdx1() + 1);
        }
    }
    return count;
}

Map<int, double> JoistSystemGridLinesGStep::activeLinePositionsOf(const JoistSystem& system, const XYZ& origin,
                                                                  const XYZ& spacingDir) {
    Map<int, double> positions;
    for (int i = 0; i < system.numHeldBeams(); ++i) {
        const HeldBeam& held = system.getHeldBeam(i);
        if (held.isGridLineActive()) {
            // Measures from the origin along the spacing direction: an end at (3, 8, 0), with the
            // origin at zero and direction (0, 1, 0), gives 8. A line cut into several pieces
            // keeps the position of the first one met.
            positions.try_emplace(held.getIdx1(), (held.getEndsOnSketch()[0] - origin).dot(spacingDir));
        }
    }
    return positions;
}

void JoistSystemGridLinesGStep::layPieces(JoistSystem& system, const OwnerArr<CurveLoop>& loops,
                                          const OwnerArr<GCurve>& lines, const XYZ& normal, const XYZ& elevation,
                                          int firstPieceId, bool directionChanged) {
    // Counted before the loop below adds records, or new pieces would hide the difference that
    // extra measures.
    Map<int, int> recordsOfLine;
    for (int i = 0; i < system.numHeldBeams(); ++i) {
        ++recordsOfLine[system.getHeldBeam(i).getIdx1()];
    }
    const std::optional<SlopeSupports> supports =
        system.get3D() ? collectSlopeSupports(system, loops) : std::optional<SlopeSupports>{};
    int pieceId = firstPieceId;
    for (int i = 0; i < static_cast<int>(lines.size()); ++i) {
        const auto* line = dynamic_cast<const GLine*>(lines[i].get());
        if (!line) {
            continue;
        }
        OwnerArr<GCurve> pieces;
        Arr<LineEndIdentity> identities;
        trimLineToLoops(*line, nullptr, loops, true, normal, pieces, &pieceId, &identities);
        const int extra = static_cast<int>(pieces.size()) - recordsOfLine[i];
        for (int j = 0; j < static_cast<int>(pieces.size()); ++j) {
            Owner<GCurve> piece = pieces[j]->copy();
            // Read before storeCurve moves the piece, so the held beam gets ends without the
            // elevation.
            HeldBeam::Ends ends = piece->getEnds();
            if (supports && !supports->empty()) {
                ends = supports->liftEnds(ends, identities[j]);
                piece = std::make_unique<GLine>(ends[0], ends[1], pieces[j]->getTag());
            }
            // Read on its own line because the piece is moved away in the call, and the order in
            // which arguments are evaluated is not fixed.
            const int tag = piece->getTag();
            storeCurve(std::move(piece), tag, elevation);
            HeldBeam& held = system.addOrUpdateHeldBeam({i, j}, ends);
            held.setGridLineActive(true);
            // A line with 1 record that is now cut into 2 pieces has extra = 1, and both its beams
            // are recreated. After a change of direction regen marks every held beam itself.
            if (!directionChanged && extra > 0) {
                held.markToRecreate();
            }
        }
    }
}

}  // namespace trabeon
