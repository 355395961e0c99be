/*
 * Keeps and draws a lock icon at a mitered beam end, with a line along the miter and a leader to
 * the icon. Regeneration looks up the two extended beams at the join and stores which ends form
 * the miter and whether the lock shows; drawing and toggling then work from that stored pair.
 * Drawing finds the line in model space, adapts it to the view and sets the icon beside its
 * middle. The locked state is not stored here but read from the two beams each time it is needed.
 */
#include "framing/controls/BeamMiterLockControl.h"

#include "database/ADocument.h"
#include "database/categories/CategoryTable.h"
#include "database/ids/CategoryId.h"
#include "database/regeneration/Atom.h"
#include "database/units/AUnits.h"
#include "essentials/views/AnnotationSettings.h"
#include "essentials/views/DBView.h"
#include "essentials/views/GView.h"
#include "families/drivers/FamInstCurveDriver.h"
#include "families/instances/FamInstUtil.h"
#include "families/instances/FamilyInstance.h"
#include "families/positioning/GeomPosUtil.h"
#include "foundation/Diagnostics.h"
#include "framing/StructFramUserData.h"
#include "framing/joins/BeamFilterData.h"
#include "framing/joins/JoinStatusUtil.h"
#include "framing/miters/MiterGeometry.h"
#include "geometry/curves/GLine.h"
#include "graphics/GBitmap.h"
#include "graphics/GRep.h"

namespace trabeon {

const PersistentClass<BeamMiterLockControl, ViewControl> BeamMiterLockControl::kClass{
    "BeamMiterLockControl",
    Version{1},
    {
        field("m_end", &BeamMiterLockControl::m_end),
        field("m_miterInfo", &BeamMiterLockControl::m_miterInfo),
        field("m_lockVisible", &BeamMiterLockControl::m_lockVisible),
        field("m_supportFilter", &BeamMiterLockControl::m_supportFilter),
        field("m_inWindow", &BeamMiterLockControl::m_inWindow),
    }};

namespace {

/// The reference line runs on past the miter by a quarter of the miter's length at either end.
constexpr double kLineOverrun = 0.25;
/// Across beams that run in one line, the line reaches this share of the width to either side.
constexpr double kHalfLineAcrossWidth = 0.75;
// Measured from the axis: a section 2 high gives a line that reaches 1.4 to either side, 2.8 in
// all.
constexpr double kHalfLineAcrossHeight = 0.7;
/// Over the pixels per foot, the zoom at which the icon keeps its size on the screen.
constexpr double kImperialZoom = 4.0433201;
// Stands in for the value above when the document does not display imperial units.
constexpr double kMetricZoom = 4.6545451;

Owner<GLine> makeLine(const XYZ& start, const XYZ& end, ElementId style) {
    auto line = std::make_unique<GLine>(start, end);
    line->setGStyleId(style);
    return line;
}

// A segment in model space. The helpers below return no value instead of a degenerate segment, and
// the control then draws nothing.
struct LockLine {
    XYZ start;
    XYZ end;
};

/// Along the miter, run on past it at either end; across the end of `a` where the beams run in one line.
std::optional<LockLine> lineOfMiter(const FamilyInstance& a, int endA, const FamilyInstance& b, int endB,
                                    const FamInstCurveDriver& driver, const GCurve& centre, const XYZ& planeNormal) {
    MiterLine miter;
    const Err err = getBeamMiterLine(a, endA, b, endB, miter);
    if (err == Err::Ok) {
        // Each point is pushed away from the other. With the miter from 0 to 8, the start becomes
        // 0 * 1.25 - 8 * 0.25 = -2 and the end 8 * 1.25 - 0 * 0.25 = 10.
        return LockLine{miter[0] * (1 + kLineOverrun) - miter[1] * kLineOverrun,
                        miter[1] * (1 + kLineOverrun) - miter[0] * kLineOverrun};
    }
    // Only parallel beams get the substitute line below; any other error leaves no line at all.
    if (err != Err::Parallel) {
        return std::nullopt;
    }
    // Square to the beam within its plane. A tangent along the plane's normal makes the cross
    // product zero, so there is no direction to use.
    const std::optional<XYZ> across = vecUnit(planeNormal.cross(centre.getEndTangent(endA)));
    if (!across) {
        return std::nullopt;
    }
    const XYZ endPoint = centre.getEnd(endA);
    const XYZ reach = *across * (kHalfLineAcrossWidth * driver.getWidth());
    return LockLine{endPoint + reach, endPoint - reach};
}

/// In 3D the line stands across the beams' plane, through the middle of the end.
std::optional<LockLine> lineAcrossPlane(const FamilyInstance& a, int endA, const FamInstCurveDriver& driver,
                                        const XYZ& planeNormal) {
    const std::optional<SectionSize> size = GeomPosUtil::getStructFramSectionSize(a);
    if (!size) {
        dbgWarn("can not get symbol from beam inst");
        return std::nullopt;
    }
    const OwnerArr<GCurve> edges = driver.getBoundingCurves();
    // Edges 0 and 2 are read by index as opposite ones, which holds only for a section bounded by
    // four edges.
    if (edges.size() != 4) {
        dbgWarn("can not get boundary curves");
        return std::nullopt;
    }
    const XYZ middle = midpoint(edges[0]->getEnd(endA), edges[2]->getEnd(endA));
    // Puts the line over the beam's own end point. The middle of the section decides only how far
    // along the normal the line is centred.
    const XYZ onAxis = projectOnLine(middle, a.getEnds()[endA], planeNormal);
    const XYZ reach = planeNormal * (kHalfLineAcrossHeight * size->height);
    return LockLine{onAxis + reach, onAxis - reach};
}

/// A line that the view would see end-on is turned across the beam, about its middle.
std::optional<LockLine> turnedIfEndOn(const LockLine& line, const XYZ& tangent, const Plane& projection) {
    const XYZ along = line.end - line.start;
    const std::optional<XYZ> normal = vecUnit(tangent.cross(along));
    if (!normal) {
        return std::nullopt;
    }
    // The normal is square to both the beam and the line, so a zero here means that the view sees
    // their common plane edge-on. Looking along z at a beam along x with a line along z, the
    // normal is -y and the product is 0, so the line is laid along y instead.
    if (std::abs(projection.getNorm().dot(*normal)) > kEpsilon) {
        return line;
    }
    const XYZ mid = midpoint(line.start, line.end);
    // Half the old length to either side keeps both the length and the middle of the line.
    const XYZ half = *normal * (0.5 * along.length());
    return LockLine{mid - half, mid + half};
}

}  // namespace

BeamMiterLockControl::BeamMiterLockControl(ADocument& doc, ElementId viewId, ElementId beamId, int end, bool inWindow,
                                           bool supportFilter)
    : ViewControl(doc, beamId, viewId), m_end(end), m_supportFilter(supportFilter), m_inWindow(inWindow) {
    // The pair is filled in at once if the beam exists, but the lock stays invisible until
    // regenAtomic has run.
    if (const auto* beam = doc.get<FamilyInstance>(beamId)) {
        setMiterInfo(JoinStatusUtil::getExtendedBeamsAtJoin(*beam, end));
    }
}

// The pointer leads into the control's own array, so regeneration changes what it shows and it
// must not outlive the control.
const EndInfo* BeamMiterLockControl::getMiterInfo(int index) const {
    return isEndIndex(index) ? &m_miterInfo[index] : nullptr;
}

// Stores the pair only if exactly two ends meet and both are mitered; otherwise the former pair
// stays. The order of the set decides which beam gets index 0.
void BeamMiterLockControl::setMiterInfo(const Set<EndInfo>& ends) {
    if (ends.size() != 2) {
        return;
    }
    const EndInfo& first = *ends.begin();
    const EndInfo& second = *ends.rbegin();
    const auto* a = getDocument().get<FamilyInstance>(first.id);
    const auto* b = getDocument().get<FamilyInstance>(second.id);
    if (a && b && isBeamMiterAtEnd(*a, first.end) && isBeamMiterAtEnd(*b, second.end)) {
        m_miterInfo = {first, second};
    }
}

// The joined elements count as parents along with the beam, because a change to a partner can
// create or end the miter just as well.
void BeamMiterLockControl::getParentsAtomic(Arr<Atom>& parents) const {
    const auto* beam = getDocument().get<FamilyInstance>(getFamInstId());
    if (!beam) {
        return;
    }
    parents.push_back(Atom::element(beam->getId()));
    if (beam->getFamInstCurveDriver()) {
        for (const EndInfo& joined : FamInstUtil::getLogicalEndJoins(*beam, m_end)) {
            parents.push_back(Atom::element(joined.id));
        }
    }
}

Err BeamMiterLockControl::regenAtomic() {
    const auto* beam = getDocument().get<FamilyInstance>(getFamInstId());
    if (!beam || !beam->getStructCurveDriverBase()) {
        dbgWarn("Bad arguments");
        return Err::Failed;
    }
    // Another kind of member is no error; the stored pair and the visibility are left as they are.
    if (beam->getStructType() != StructType::Beam) {
        return Err::Ok;
    }
    const ExtensionSupport support = JoinStatusUtil::isJoinSupportExtension(*beam, m_end);
    const Set<EndInfo> extended = JoinStatusUtil::getExtendedBeamsAtJoin(*beam, m_end);
    // A miter takes exactly two extended beams, with no wall attached and no concrete at the join.
    // The pair is cleared together with the flag, so that ends of an earlier join do not linger.
    if (!support || support.wallAttached || support.hasConcrete || extended.size() != 2) {
        m_miterInfo = {};
        m_lockVisible = false;
        return Err::Ok;
    }
    const EndInfo& first = *extended.begin();
    const EndInfo& second = *extended.rbegin();
    const auto* a = getDocument().get<FamilyInstance>(first.id);
    const auto* b = getDocument().get<FamilyInstance>(second.id);
    if (!a || !b) {
        dbgWarn("invalid miter elements");
        return Err::Failed;
    }
    // Both ends must carry the miter. If one does not, the lock is hidden but the pair stored
    // before is kept.
    m_lockVisible = isBeamMiterAtEnd(*a, first.end) && isBeamMiterAtEnd(*b, second.end);
    if (m_lockVisible) {
        m_miterInfo = {first, second};
        // The filter asks for the material of the first beam. It comes after the pair is stored,
        // so getMiterInfo still answers for a lock that is hidden here.
        if (m_supportFilter && BeamFilterData::getInstance().isBeamFiltered(a->structMaterial())) {
            m_lockVisible = false;
        }
    }
    return Err::Ok;
}

double BeamMiterLockControl::computeZoomFactor(const DBView& view) const {
    if (!m_inWindow) {
        return 1.0;
    }
    const bool isImperial = getDocument().getAUnits().getDisplayUnitSystem() == UnitSystem::Imperial;
    return (isImperial ? kImperialZoom : kMetricZoom) / GView::of(view).getPixelScale();
}

// Goes from the miter's line in the model to the line as drawn in this view, then to the icon
// beside its middle. A step without a result ends it with no geometry.
std::optional<BeamMiterLockControl::LockGeometry> BeamMiterLockControl::computeMiterLockPosition(
    const DBView& view, const FamilyInstance& a, const FamilyInstance& b, int endA, int endB) const {
    const FamInstCurveDriver* driver = a.getFamInstCurveDriver();
    if (!driver || !b.getFamInstCurveDriver()) {
        dbgWarn("can not get drive curve from beam inst");
        return std::nullopt;
    }
    const Owner<GCurve> centre = driver->getCenterCurve();
    if (!centre) {
        dbgWarn("can not get center curve from beam inst");
        return std::nullopt;
    }
    const XYZ planeNormal = driver->getComputedSketchPlaneParams().getNorm();
    std::optional<LockLine> line = lineOfMiter(a, endA, b, endB, *driver, *centre, planeNormal);
    // The standing line needs beams that share a plane without offset; other beams keep the line
    // along the miter even in 3D. The result replaces the first line, so a failure here leaves no
    // lock.
    if (line && view.getViewType() == ViewType::ThreeD && inCommonPlaneNoOffset(a, b)) {
        line = lineAcrossPlane(a, endA, *driver, planeNormal);
    }
    if (!line) {
        return std::nullopt;
    }
    const Plane projection = view.getProjectionPlane();
    // Turning keeps the middle of the line, so the icon can be placed from the line before the
    // turn.
    const std::optional<LockLine> drawn =
        view.getViewType() == ViewType::ThreeD ? line : turnedIfEndOn(*line, centre->getEndTangent(endA), projection);
    if (!drawn) {
        return std::nullopt;
    }
    const ElementId style = getDocument().getCategoryTable().getGStyleId(CategoryId::lockControls);
    const XYZ mid = midpoint(line->start, line->end);
    // Twice the offset of a dimension line, in each of the view's two directions.
    const double reach =
        computeZoomFactor(view) * 2 * annotationSetting(AnnotationSetting::DimensionOffset, getDocument().getAUnits());
    const XYZ x = projection.getXVec() * reach;
    const XYZ y = projection.getYVec() * reach;
    // The four diagonals in the view's directions, beginning with plus x and plus y. The first one
    // whose point lies inside the window wins, and if none does the first is used anyway.
    const std::array<XYZ, 4> candidates{x + y, y - x, -x - y, x - y};
    XYZ offset = candidates[0];
    if (m_inWindow) {
        const GView& window = GView::of(view);
        const auto inside = std::ranges::find_if(
            candidates, [&](const XYZ& candidate) { return window.isModelPointInsideDisplay(mid + candidate); });
        offset = inside == candidates.end() ? candidates[0] : *inside;
    }
    // The line takes the style of the lock controls, while the leader from its middle to the icon
    // is given no style.
    return LockGeometry{mid + offset, makeLine(drawn->start, drawn->end, style),
                        makeLine(mid, mid + offset, kInvalidId)};
}

// A null result draws nothing. The flag is cleared before the first return, so the caller gets a
// defined value on each path.
Owner<GRep> BeamMiterLockControl::generateGRep(const DBView& view, bool& useModelGRep) const {
    useModelGRep = false;
    if (!m_lockVisible || !m_miterInfo[0].id.isValid() || !m_miterInfo[1].id.isValid()) {
        return nullptr;
    }
    const auto* a = getDocument().get<FamilyInstance>(m_miterInfo[0].id);
    const auto* b = getDocument().get<FamilyInstance>(m_miterInfo[1].id);
    if (!a || !b) {
        return nullptr;
    }
    const int endA = m_miterInfo[0].end;
    const int endB = m_miterInfo[1].end;
    const bool isLocked = isBeamMiterLockedAtEnd(*a, endA) && isBeamMiterLockedAtEnd(*b, endB);
    std::optional<LockGeometry> geometry = computeMiterLockPosition(view, *a, *b, endA, endB);
    if (!geometry) {
        return nullptr;
    }
    auto graphics = std::make_unique<GRep>(kInvalidId, GObjectType::Annotation);
    graphics->setFlag(NodeFlag::OnTop);
    graphics->attachSubNode(std::move(geometry->line));
    graphics->attachSubNode(std::move(geometry->leader));
    // The icon carries the command id, which is how a click on it is led to toggle.
    graphics->add<GBitmap>(isLocked ? BitmapType::Locked : BitmapType::Unlocked, geometry->icon, getCommandId());
    return graphics;
}

void BeamMiterLockControl::toggle() {
    auto* a = getDocument().get<FamilyInstance>(m_miterInfo[0].id);
    auto* b = getDocument().get<FamilyInstance>(m_miterInfo[1].id);
    if (!a || !b) {
        return;
    }
    // The same test as for the icon: only two locked ends count as locked. With one end locked the
    // icon is open, and a click locks both ends.
    const bool lock =
        !(isBeamMiterLockedAtEnd(*a, m_miterInfo[0].end) && isBeamMiterLockedAtEnd(*b, m_miterInfo[1].end));
    setBeamMiterLockedAtEnd(*a, m_miterInfo[0].end, lock);
    setBeamMiterLockedAtEnd(*b, m_miterInfo[1].end, lock);
}

}  // namespace trabeon
