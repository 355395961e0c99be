/*
 * Decides whether an arrow stands at one end of a beam, places and draws it, and carries out the
 * change that it stands for. regenAtomic reads the beam, its join and the view's detail level, and
 * stores the visibility and the arrow type. generateGRep relies on that state, and
 * computeArrowPosition uses the type to pick the flag that sets the direction. toggle switches on
 * the same type, so it changes the flag that the arrow was drawn from. The stored state is only as
 * fresh as the last regenAtomic.
 */
#include "framing/controls/BeamExtensionArrowControl.h"

#include "database/ADocument.h"
#include "database/categories/CategoryTable.h"
#include "database/ids/CategoryId.h"
#include "database/ids/ParamId.h"
#include "database/regeneration/Atom.h"
#include "essentials/views/DBView.h"
#include "families/drivers/FamInstCurveDriver.h"
#include "families/instances/FamInstUtil.h"
#include "families/instances/FamilyInstance.h"
#include "foundation/Diagnostics.h"
#include "framing/StructFramUserData.h"
#include "framing/joins/BeamFilterData.h"
#include "framing/joins/ExtensionAtJoin.h"
#include "framing/joins/JoinStatusUtil.h"
#include "graphics/GFlipControl.h"
#include "graphics/GRep.h"
#include "shared/ScalarCompare.h"

namespace trabeon {

const PersistentClass<BeamExtensionArrowControl, ViewControl> BeamExtensionArrowControl::kClass{
    "BeamExtensionArrowControl",
    {
        field("m_end", &BeamExtensionArrowControl::m_end),
        field("m_arrowType", &BeamExtensionArrowControl::m_arrowType),
        field("m_arrowVisible", &BeamExtensionArrowControl::m_arrowVisible),
        field("m_supportFilter", &BeamExtensionArrowControl::m_supportFilter),
    }};

namespace {

/// In pixels.
constexpr double kArrowSize = 16.0;
/// The arrow stands this far beside the beam's side, and at least this far from its line.
constexpr double kArrowClearance = 0.2;
constexpr double kLeastArrowOffset = 0.25;

// Shared by computeArrowPosition, which reads the parameter, and toggle, which writes it, so that
// both act on the same end.
ElementId wallAttachmentParam(int end) {
    return end == 0 ? ParamId::startExtendedAtWall : ParamId::endExtendedAtWall;
}

/// How far the section reaches from the end's centre to the side, seen in the view.
double reachToSide(const FamInstCurveDriver& driver, int end, const XYZ& centre, const XYZ& side,
                   const XYZ& viewDirection, const XYZ& origin) {
    // Edges on the far side or level with the centre are passed over, and the result is 0 when
    // none lies towards the side. The distance is the full one in the view plane, not just its
    // part along the side.
    double reach = 0;
    for (const Owner<GCurve>& edge : driver.getBoundingCurves()) {
        const XYZ toEdge = projectOnPlane(edge->getEnd(end), origin, viewDirection) - centre;
        if (toEdge.dot(side) > kEpsilon) {
            reach = std::max(reach, toEdge.length());
        }
    }
    return reach;
}

}  // namespace

const FamilyInstance* BeamExtensionArrowControl::getBeam() const {
    return getDocument().get<FamilyInstance>(getFamInstId());
}

// The joined elements count as parents because regenAtomic looks at the extensions and miters of
// the other beams at the join. Without them the arrow could go stale when only a neighbour
// changes.
void BeamExtensionArrowControl::getParentsAtomic(Arr<Atom>& parents) const {
    if (getFamInstId().isValid()) {
        parents.push_back(Atom::element(getFamInstId()));
    }
    const FamilyInstance* beam = getBeam();
    if (beam && beam->getFamInstCurveDriver()) {
        for (const EndInfo& joined : FamInstUtil::getLogicalEndJoins(*beam, m_end)) {
            parents.push_back(Atom::element(joined.id));
        }
    }
}

// On failure the stored visibility and type stay as they were.
Err BeamExtensionArrowControl::regenAtomic() {
    const auto* view = getDocument().get<DBView>(getDBViewId());
    const FamilyInstance* beam = getBeam();
    if (!view || !beam || !beam->getFamInstCurveDriver()) {
        dbgWarn("Bad arguments");
        return Err::Failed;
    }
    const StructuralMaterialType material = beam->structMaterial();
    if (material == StructuralMaterialType::Concrete ||
        (m_supportFilter && BeamFilterData::getInstance().isBeamFiltered(material))) {
        m_arrowVisible = false;
        return Err::Ok;
    }
    // Attachment to a wall takes precedence: the join is not looked at, and the arrow then follows
    // the wall parameter.
    if (beam->getStructCurveDriverBase()->isAttachedToWall(m_end)) {
        m_arrowVisible = true;
        m_arrowType = ArrowType::WallAttachment;
        return Err::Ok;
    }
    const bool isCoarse = view->getViewDetailLevel(CategoryId::structuralFraming) == DetailLevel::Coarse;
    const FamInstUserData* data = beam->getFamInstUserData();
    const bool fromSettings = data && data->fromProjectSettings();
    bool isMitered = false;
    bool isLocked = false;
    const Set<EndInfo> extended = JoinStatusUtil::getExtendedBeamsAtJoin(*beam, m_end);
    if (extended.size() > 2) {
        m_arrowVisible = false;
    } else if (extended.size() < 2) {
        m_arrowVisible = true;
    } else {
        // The set holds exactly two entries here, so the first and the last are the pair. It
        // counts as mitered, and as locked, only when both ends are.
        const EndInfo& first = *extended.begin();
        const EndInfo& last = *extended.rbegin();
        const auto* a = getDocument().get<FamilyInstance>(first.id);
        const auto* b = getDocument().get<FamilyInstance>(last.id);
        if (a && b && isBeamMiterAtEnd(*a, first.end) && isBeamMiterAtEnd(*b, last.end)) {
            isMitered = true;
            isLocked = isBeamMiterLockedAtEnd(*a, first.end) && isBeamMiterLockedAtEnd(*b, last.end);
            // A locked miter is only drawn apart from its extension in coarse views of sticks.
            const bool isOfPair = beam->getId() == first.id || beam->getId() == last.id;
            // With a locked miter between beams 10 and 12, beam 15 at the same join gets no arrow,
            // and beam 10 gets one only in a coarse view and with its data from the project
            // settings. An unlocked miter shows the arrow for both beams of the pair.
            m_arrowVisible = isOfPair && (!isLocked || (isCoarse && fromSettings));
        }
    }
    // Worked out after the visibility, which it depends on. All other cases fall back to Extended,
    // even while the arrow is hidden.
    m_arrowType =
        m_arrowVisible && isMitered && isLocked && isCoarse ? ArrowType::SymbolicExtended : ArrowType::Extended;
    return Err::Ok;
}

Err BeamExtensionArrowControl::computeArrowPosition(const DBView& view, const FamilyInstance& beam, XYZ& point,
                                                    XYZ& direction) const {
    const FamInstCurveDriver* driver = beam.getFamInstCurveDriver();
    if (!driver) {
        dbgWarn("bad arguments");
        return Err::BadArguments;
    }
    const bool isCoarse = view.getViewDetailLevel(CategoryId::structuralFraming) == DetailLevel::Coarse;
    Owner<GCurve> curve;
    // The arrow has to stand at the line that the view draws: the symbolic curve in coarse views,
    // the centre curve otherwise. If there is none, the error makes generateGRep draw nothing.
    if (isCoarse) {
        const auto* data = beam.getUserData<StructFramUserData>();
        if (!data) {
            return Err::Failed;
        }
        curve = data->getSymbolicCurve(view);
    } else {
        curve = driver->getCenterCurve();
    }
    if (!curve) {
        dbgWarn("can not get center curve from curve driver.");
        return Err::BadArguments;
    }
    double param = curve->getEndParam(m_end);
    const double setback = driver->getSetBack(m_end);
    if (std::abs(setback) > kEpsilon && !isCoarse) {
        // A positive setback moves the arrow into the beam, a negative one out of it.
        const bool forward = (setback > 0) == (m_end == 0);
        // The sign is relative to the curve's direction. A setback of 0.5 gives +0.5 at end 0 and
        // -0.5 at end 1, both into the beam; -0.5 at end 1 gives +0.5, past the end.
        param = curve->findNextParamGivenDist(param, forward ? std::abs(setback) : -std::abs(setback));
    }
    const XYZ foot = curve->evaluate(param);
    XYZ inward = curve->getTangent(param);
    // The tangent follows the curve from end 0 to end 1, so at end 1 it points out of the beam.
    if (m_end == 1) {
        inward = -inward;
    }
    double offset = driver->getWidth() < kLeastArrowOffset ? kLeastArrowOffset : driver->getWidth() / 2;
    XYZ side;
    if (view.getViewType() != ViewType::ThreeD) {
        const ViewDirections axes = view.getViewDirections();
        const Plane plane = view.getProjectionPlane();
        const XYZ up = plane.getYVec();
        const XYZ origin = plane.getOrigin();
        // The beam's direction as it appears in the view. A beam seen end on projects to a point
        // and has no direction, so it gets no arrow.
        const std::optional<XYZ> seen =
            vecUnit(projectOnPlane(foot + inward, origin, axes.view) - projectOnPlane(foot, origin, axes.view));
        if (!seen) {
            return Err::Failed;
        }
        inward = *seen;
        // A beam level in the view has its arrow towards the view's up. Otherwise the sign keeps
        // both ends of a straight beam on the same side: with view axis (0, 0, 1) and up (0, 1,
        // 0), inward (0, 1, 0) and (0, -1, 0) both give (1, 0, 0).
        side = std::abs(inward.dot(up)) <= kEpsilon ? up : inward.cross(axes.view) * (inward.dot(up) < 0 ? -1 : 1);
        // Measured from the end of the section's centre line, which no setback or cutback has moved.
        const Owner<GCurve> centreLine = driver->getCenterCurve();
        const XYZ centre = projectOnPlane(centreLine ? centreLine->getEnd(m_end) : foot, origin, axes.view);
        const double reach = reachToSide(*driver, m_end, centre, side, axes.view, origin);
        if (!scalarAlmostEqual(reach, offset)) {
            offset = reach;
        }
    } else {
        // In 3D the offset stays as derived from the width. The side changes sign with inward, so
        // the two ends of a straight beam have their arrows on opposite sides.
        side = driver->getComputedSketchPlaneParams().getNorm().cross(inward);
    }
    const std::optional<XYZ> unitSide = vecUnit(side);
    if (!unitSide) {
        return Err::Failed;
    }
    // An offset of 0.5 puts the arrow 0.7 beside the foot and 0.5 along the beam from it.
    point = foot + *unitSide * (offset + kArrowClearance) + inward * offset;
    bool reverses = false;
    switch (m_arrowType) {
        // An end whose flag is set points into the beam and one whose flag is clear points out,
        // which is the way a click would take it.
        case ArrowType::Extended: reverses = !isBeamExtendedAtEnd(beam, m_end); break;
        case ArrowType::SymbolicExtended: reverses = !isBeamSymbolicExtendedAtEnd(beam, m_end); break;
        case ArrowType::WallAttachment: {
            const std::optional<int> attached = beam.getIntParam(wallAttachmentParam(m_end));
            if (!attached) {
                return Err::Failed;
            }
            reverses = *attached == 0;
            break;
        }
        case ArrowType::None: break;
    }
    direction = reverses ? -inward : inward;
    return Err::Ok;
}

Owner<GRep> BeamExtensionArrowControl::generateGRep(const DBView& view, bool& useModelGRep) const {
    useModelGRep = false;
    const FamilyInstance* beam = getBeam();
    if (!beam) {
        dbgWarn("Bad arguments");
        return nullptr;
    }
    XYZ point;
    XYZ direction;
    // The visibility is tested first, so a hidden arrow costs no geometry. The point and direction
    // are used only once computeArrowPosition has succeeded.
    if (!m_arrowVisible || view.getId() != getDBViewId() ||
        failed(computeArrowPosition(view, *beam, point, direction))) {
        return nullptr;
    }
    const ElementId style = getDocument().getCategoryTable().getGStyleId(CategoryId::viewControls);
    auto graphics = std::make_unique<GRep>(kInvalidId, GObjectType::Annotation);
    graphics->setFlag(NodeFlag::OnTop);
    graphics->add<GFlipControl>(point, direction, style, getCommandId(),
                                GFlipControl::Shape{ArrowStyle::Single, kArrowSize, 0});
    return graphics;
}

// Changes the beam but not the arrow's stored type or visibility, which regenAtomic alone sets.
void BeamExtensionArrowControl::toggle() {
    FamilyInstance& beam = getDocument().require<FamilyInstance>(getFamInstId());
    switch (m_arrowType) {
        case ArrowType::SymbolicExtended:
            setBeamSymbolicExtendedAtEnd(beam, m_end, !isBeamSymbolicExtendedAtEnd(beam, m_end));
            break;
        case ArrowType::WallAttachment:
            // A missing value does not compare equal to 0, so it is written as 0 just as a set one
            // is.
            beam.setParameterValue(wallAttachmentParam(m_end),
                                   beam.getIntParam(wallAttachmentParam(m_end)) == 0 ? 1 : 0);
            break;
        // Covers Extended and also None, the type that a new control has before its first
        // regenAtomic.
        default: adjustExtensionAtJoin(beam, m_end, !isBeamExtendedAtEnd(beam, m_end)); break;
    }
}

}  // namespace trabeon
