// Beam systems of older files keep the beams they had. Their data version says which of the layout's older rules they
// follow; these upgrades raise it where that changes nothing that shows, move old spacings into the fields of their
// rules, and clear references that no longer make sense.
#include "beam_systems/JoistSystem.h"
#include "beam_systems/LineSystem.h"
#include "database/ADocument.h"
#include "database/ids/ParamId.h"
#include "database/modules/DLLAccess_Trabeon.h"
#include "database/upgrades/Upgrades.h"
#include "essentials/sketches/Sketch.h"
#include "essentials/views/DBView.h"
#include "geometry/curves/GArc.h"
#include "geometry/curves/GLine.h"
#include "geometry/intersection/CurveIntersection.h"

namespace trabeon {

namespace {

/// The tolerance with which versions from 3 on measure the extent of the boundary.
const TessellationTols kExtentTols{1.0 / 12};

/// Projects from before beam system types get the default one; families have none.
void addDefaultJoistSystemTypes(ADocument& doc) {
    if (doc.getKind() == DocumentKind::project) {
        DLLAccess_Trabeon::getInstance().addDefaultJoistSystemType(doc);
    }
}

void upgradeVersion(JoistSystem& system) {
    system.upgradeVersion();
}

/// A direction line that was drawn on its own, but closes the loops only when it is left out, is marked for what it is.
void markLoneDirectionLine(JoistSystem& system) {
    OwnerArr<CurveLoop> loops;
    LineSystem::getCurveLoops(system, nullptr, loops, false);
}

void applySpacingToItsRule(JoistSystem& system) {
    const double spacing = system.getFixedSpacing();
    switch (system.getLayoutRule()) {
        case JoistSystem::MaximumSpacing: system.setMaximumSpacing(spacing); break;
        case JoistSystem::ClearSpacing: system.setClearSpacing(spacing); break;
        case JoistSystem::FixedNumber: break;
        default: return;
    }
    system.setFixedSpacing(6.0);
}

/// Beams cannot be tagged in a 3D view.
void clearTaggingIn3dView(JoistSystem& system) {
    const auto* view = system.getDocument().get<DBView>(system.getTaggingViewId());
    if ((view && view->getViewType() != ViewType::ThreeD) || !system.getTaggingViewId().isValid()) {
        return;
    }
    system.markParameterTouched(ParamId::beamSystemTaggingView);
    system.setTaggingViewId({});
}

/// Their sloped beams are laid out again.
void recomputeGeometryOf3dSystems(ADocument& doc) {
    for (const JoistSystem* system : doc.getAll<JoistSystem>()) {
        if (system->getVersion() == JoistSystem::kCurrentVersion) {
            system->markParameterTouched(ParamId::beamSystemIs3D);
        }
    }
}

const NumberedUpgrade kAddDefaultJoistSystemTypes{931, onDocument(addDefaultJoistSystemTypes)};
const NumberedUpgrade kLineDistribution{1315, forEachElement<JoistSystem>(upgradeVersion)};
const NumberedUpgrade kLineDistributionAgain{1506, forEachElement<JoistSystem>(upgradeVersion)};
const NumberedUpgrade kLineDistribution3{1588, forEachElement<JoistSystem>(upgradeVersion)};
const NumberedUpgrade kLineDistribution4{1596, forEachElement<JoistSystem>(upgradeVersion)};
const NumberedUpgrade kMarkLoneDirectionLines{1618, forEachElement<JoistSystem>(markLoneDirectionLine)};
const NumberedUpgrade kApplySpacingToItsRule{1648, forEachElement<JoistSystem>(applySpacingToItsRule)};
const NumberedUpgrade kRemove3dTaggingView{1937, forEachElement<JoistSystem>(clearTaggingIn3dView)};
const NamedUpgrade kUpdate3dGeometry{
    {"update3DBeamSysyemsGeometry", ReleaseVersion{9}, "D8CD563F-E5AF-466A-A432-10FC39BCFD8D", RunOn::oldDocuments},
    onDocument(recomputeGeometryOf3dSystems)};

}  // namespace

// Versions

void JoistSystem::getDirectionsAndSpan_old(XYZ& origin, XYZ& lineDir, XYZ& spacingDir, XYZ& normal, double& low,
                                           double& high) const {
    const Sketch* sketch = getSketch();
    const Arr<const GCurve*> curves = sketch ? sketch->getAbsorbedCurves() : Arr<const GCurve*>{};
    const GCurve* direction = LineSystem::getDirectionCurve(*this);
    if (curves.empty() || !direction) {
        return;
    }
    normal = sketch->getNorm();
    const CurveDerivatives at = direction->evaluateDerivatives(direction->isBound() ? direction->rawParam(0.5) : 0.0);
    origin = at.point;
    lineDir = at.first;
    spacingDir = lineDir.cross(normal) * (m_flipShiftDir == -1 ? -1.0 : 1.0);
    low = 1e30;
    high = -1e30;
    const auto widen = [&](const XYZ& point) {
        const double v = (point - origin).dot(spacingDir);
        low = std::min(low, v);
        high = std::max(high, v);
    };
    for (const GCurve* curve : curves) {
        if (curve->curveType() == CurveType::Line || curve->curveType() == CurveType::Arc) {
            widen(curve->evaluateNormalized(0));
            widen(curve->evaluateNormalized(1));
            if (const auto* arc = dynamic_cast<const GArc*>(curve)) {
                // The arc reaches furthest across the lines where the line through its centre across them meets it.
                const GLine across = GLine::unbound(arc->getCenter(), spacingDir);
                for (const CurveCrossing& crossing : intersectCurves(across, *arc, Extent::Unbounded).points) {
                    widen(crossing.point);
                }
            }
        } else {
            const Outline box = curve->computeSegmentBBox(curve->getEndParams());
            for (int corner = 0; corner < 8; ++corner) {
                widen(box.getCorner(corner));
            }
        }
    }
}

void JoistSystem::upgradeVersion() {
    int version = m_version;
    if (version == 0) {
        version = guessVersionOfOldJoistSystem();
    }
    if (version == 2) {
        version = tryToUpgradeTo3();
    }
    if (version == 3) {
        version = tryToUpgradeTo4();
    }
    if (version == 4) {
        version = tryToUpgradeTo5();
    }
    setVersion(version);
}

int JoistSystem::guessVersionOfOldJoistSystem() const {
    if (m_layoutRule != FixedDistance || (m_justification != Center && m_justification != End) ||
        m_heldBeams.size() < 2) {
        return 2;
    }
    XYZ origin, lineDir, spacingDir, normal;
    double low = 0, high = 0;
    getDirectionsAndSpan_old(origin, lineDir, spacingDir, normal, low, high);
    // The start of the first record of each line, in the order of the lines.
    Map<int, XYZ> startOfLine;
    for (const HeldBeam& held : m_heldBeams) {
        if (held.getIdx1() >= 0) {
            startOfLine.try_emplace(held.getIdx1(), held.getEndsOnSketch()[0]);
        }
    }
    // Lines that were laid against the spacing direction tell the first version.
    std::optional<XYZ> previous;
    for (const auto& [line, start] : startOfLine) {
        if (previous && (start - *previous).dot(spacingDir) < -1e-9) {
            return 1;
        }
        previous = start;
    }
    return 2;
}

int JoistSystem::tryToUpgradeTo3() const {
    if (m_layoutRule == FixedDistance && m_justification == End && !m_heldBeams.empty()) {
        return 2;
    }
    XYZ origin, lineDir, spacingDir;
    const Sketch* sketch = getSketch();
    if (failed(getSpanAndShift(origin, lineDir, spacingDir)) || !sketch) {
        return 3;
    }
    // Version 3 measures the extent through a tessellation; where that gives the same extent, nothing moves.
    for (const GCurve* curve : sketch->getAbsorbedCurves()) {
        Interval exact{kHuge, -kHuge};
        Interval tessellated{kHuge, -kHuge};
        findCurveExtrema(*curve, origin, spacingDir, exact);
        findCurveExtrema(*curve, origin, spacingDir, tessellated, &kExtentTols);
        if (std::abs(exact.low - tessellated.low) > 1e-9 || std::abs(exact.high - tessellated.high) > 1e-9) {
            return 2;
        }
    }
    return 3;
}

int JoistSystem::tryToUpgradeTo4() const {
    const ADocument& doc = getDocument();
    for (const HeldBeam& held : m_heldBeams) {
        const Element* beam = doc.getElement(held.getBeamId());
        if (beam && (beam->getCreatedPhaseId() != getCreatedPhaseId() ||
                     beam->getDemolishedPhaseId() != getDemolishedPhaseId())) {
            return 3;
        }
    }
    return 4;
}

int JoistSystem::tryToUpgradeTo5() const {
    // Under maximum spacing the versions up to 4 lay one gap more; a system that has beams keeps them where they are.
    return m_layoutRule == MaximumSpacing && !m_heldBeams.empty() ? 4 : 5;
}

}  // namespace trabeon
