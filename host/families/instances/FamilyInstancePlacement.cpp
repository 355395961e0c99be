// Where an instance stands: its transform, its levels and its work plane, and how it is moved.

#include "database/ADocument.h"
#include "database/Setter.h"
#include "database/helpers/MoveHelper.h"
#include "database/ids/ParamId.h"
#include "essentials/datums/Level.h"
#include "essentials/datums/SketchPlane.h"
#include "essentials/drivers/CDUtil.h"
#include "essentials/joins/DocumentJoinHandler.h"
#include "essentials/sketches/Sketch.h"
#include "essentials/sketches/SketchHelper.h"
#include "essentials/views/DBView.h"
#include "families/columns/ColumnAttachment.h"
#include "families/drivers/CarriedEnds.h"
#include "families/drivers/StructColumnCurveDriver.h"
#include "families/instances/FamInstUserData.h"
#include "families/instances/FamilyInstance.h"
#include "families/solids/SketchedFormGStep.h"
#include "families/types/FamilySymbol.h"
#include "geometry/curves/GLine.h"

namespace brelm {

namespace {

// A level that is not found counts as elevation 0, so the offset of an end without a level is its
// absolute height.
double elevationOfLevel(const ADocument& doc, ElementId levelId) {
    const auto* level = doc.get<Level>(levelId);
    return level ? level->getElevation() : 0;
}

bool keepsUpright(const Trf& trf) {
    return vecsAreParallel(trf.transformVector(kZAxis), kZAxis) == 1;
}

class FamilyInstanceMoveHelper : public MoveHelper {
public:
    using MoveHelper::MoveHelper;

    /// A nested instance follows its owner, and one on a face the element whose face it is.
    bool shouldSuppressGenTrf(TrfInfo& info) const override {
        const auto& instance = getElement<FamilyInstance>();
        const auto* plane = instance.getDocument().get<SketchPlane>(instance.getAssocSketchPlaneId());
        // A plane that belongs to the instance's own level is not a face, so moving that level
        // along does not suppress the instance's own motion. Any other reference element does so
        // when it is part of the same move.
        const bool followsFace =
            plane && plane->getRefElemId() != instance.getAssocLevelId() && info.movesToo(plane->getRefElemId());
        return followsFace || instance.getSuperComponentId().isValid();
    }

    std::optional<bool> isMirrored() const override { return getElement<FamilyInstance>().isMirrored(); }

    /// An instance that its host holds, as a truss its members, is laid out again along the mirrored host unless it
    /// is mirrored itself: what stands beside it hears that its frame has not taken the mirror.
    void afterParentMirrored(ElementId parentId, const TrfInfo& mirror) override {
        const auto& instance = getElement<FamilyInstance>();
        // Two cases need no message: the mirrored parent is not the host, or the instance takes
        // part in the mirror itself and its frame is reflected with it.
        if (parentId != instance.getHostId() || mirror.movesToo(instance.getId())) {
            return;
        }
        const ADocument& doc = instance.getDocument();
        for (const ElementId childId : doc.getChildren(instance.getId())) {
            doc.require(childId).getMoveHelper()->afterHostFollowedMirror(instance.getId(), mirror.trf);
        }
    }

    // transform asks this when a motion tips the vertical axis. A footing and a vertical column
    // refuse such a motion; a slanted column and the other structural types accept it.
    bool allowMirrorOrRotateZ() const override {
        const auto& instance = getElement<FamilyInstance>();
        const StructType type = instance.getStructType();
        return type != StructType::Footing && (type != StructType::Column || instance.isSlantedColumn());
    }
};

class FamilyInstanceSketchHelper : public SketchHelper {
public:
    using SketchHelper::SketchHelper;

    ElementId getSketchId(int) const override { return kInvalidId; }

    std::optional<ElementId> getWorkPlaneParam() const override {
        const ElementId planeId = getElement<FamilyInstance>().getAssocSketchPlaneId();
        return planeId.isValid() ? std::optional(planeId) : std::nullopt;
    }

    /// An instance goes with its plane.
    Err setWorkPlaneParam(const SketchPlane& plane, bool /*keepInPlace*/) override {
        // This also refers both ends to the plane's level, with offsets that keep their
        // elevations.
        getElement<FamilyInstance>().setAssocSketchPlaneId(plane.getId());
        return Err::Ok;
    }
};

const HelperFactory<MoveHelper, FamilyInstance, FamilyInstanceMoveHelper> kInstanceMoveHelper;
const HelperFactory<SketchHelper, FamilyInstance, FamilyInstanceSketchHelper> kInstanceSketchHelper;

}  // namespace

// Maps family coordinates to the model. A curve driver replaces the frame built from m_origin,
// m_refDir, m_normal and m_mirrored, while m_flippedY applies to either frame. The final
// translation brings the symbol's origin onto the frame's origin: with a symbol origin of (2, 0,
// 0) and an unrotated frame at (10, 0, 0), the family point (2, 0, 0) lands on (10, 0, 0).
Trf FamilyInstance::computeTrf() const {
    Trf frame = Trf::frame(m_origin, m_refDir, m_normal.cross(m_refDir) * (m_mirrored ? -1 : 1), m_normal);
    if (m_curveDriver) {
        frame = m_curveDriver->computeSolidFrame();
    }
    if (m_flippedY) {
        // Done before the symbol's origin is taken off, so the flip turns about that origin and
        // the instance stays at its insertion point.
        frame.basis[1] = -frame.basis[1];
    }
    return frame * Trf::translation(-getComputedSymbol().getOrigin());
}

// Derives m_trf, m_localBox and m_solidLength from the placement fields or the driver, so it has
// to run after any of those change. The insertion curve is computed first, before the frame and
// the length are asked of the driver.
void FamilyInstance::updatePlacement() {
    if (m_curveDriver) {
        m_curveDriver->computeInsertionCurve();
    }
    const FamilySymbol& symbol = getComputedSymbol();
    const Trf trf = computeTrf();
    const double length = m_curveDriver ? m_curveDriver->computeSolidLength() : m_height;
    Outline box = symbol.getBBox();
    if (length > 0 && !box.isEmpty()) {
        // The symbol may still be of another length.
        const int axis = m_structType == StructType::Column ? 2 : 0;
        // Stretches the far side by the difference in length: a symbol made for 10 whose box ends
        // at 10 ends at 12 for a member of length 12. The length runs along z for a column and
        // along x otherwise.
        box.max[axis] += length - symbol.getMemberLength();
        const Trf toFamily = trf.inverse();
        // The location line may reach past the solid, so the box is widened to hold both ends.
        // getEnds does not read the old m_trf or m_localBox here, because a positive length means
        // that there is a driver or a positive m_height.
        for (const XYZ& end : getEnds()) {
            const double along = toFamily.transformPoint(end)[axis];
            box.min[axis] = std::min(box.min[axis], along);
            box.max[axis] = std::max(box.max[axis], along);
        }
    }
    // Leaving here without a touch keeps an unchanged instance, and whatever depends on its atoms,
    // from being regenerated.
    if (trf == m_trf && box == m_localBox && length == m_solidLength) {
        return;
    }
    preTouchElement();
    // A change of length counts as a change of height too, even when the origin stays where it is.
    if (trf.origin.z != m_trf.origin.z || length != m_solidLength) {
        markAtomTouched(AtomKind::referencePointHeight);
    }
    if (trf.origin != m_trf.origin) {
        markAtomTouched(AtomKind::referencePointPlace);
    }
    if (trf.basis != m_trf.basis) {
        markAtomTouched(AtomKind::orientation);
    }
    markAtomTouched(AtomKind::placement);
    m_trf = trf;
    m_localBox = box;
    m_solidLength = length;
    // The stored graphics no longer match; finishOrGetParents sets the flag again, and until then
    // getBoundingBox uses the new local box.
    m_graphicsArePlaced = false;
}

void FamilyInstance::placeAt(const XYZ& origin, double height) {
    // The old values are saved before the fields change, because what joins the ends is found by
    // where they were. A column moved in plan from (0, 0, 0) with height 10 passes on (0, 0, 0)
    // and (0, 0, 10). A change of height alone carries nothing.
    const XYZ oldOrigin = m_origin;
    const double oldHeight = m_height;
    if (setField(*this, m_origin, origin, AtomKind::origin)) {
        markAtomTouched(AtomKind::position);
        if (m_structType == StructType::Column && !vecAlmostEqual2d(origin, oldOrigin)) {
            carryEndsAfterPass(*this, {oldOrigin, oldOrigin + kZAxis * oldHeight});
        }
    }
    setField(*this, m_height, height, AtomKind::origin);
    updatePlacement();
}

// Called after the curve has changed, with the ends from before. The order matters: levels and
// offsets are settled first, then the placement is derived, and last the joined ends are carried
// along.
void FamilyInstance::updateForNewCurve(const std::array<XYZ, 2>& oldEnds) {
    preTouchElement();
    m_graphicsArePlaced = false;
    markAtomTouched(AtomKind::origin);
    markAtomTouched(AtomKind::insertionCurve);
    markAtomTouched(AtomKind::placement);
    const std::array<XYZ, 2> ends = getEnds();
    // The ends have traded places, so the member was reversed and not moved. For a slope from 0 to
    // 3 the offsets 0 and 3 become 3 and 0, and measureOffsets below then finds them already
    // right.
    if (vecAlmostEqual(ends[0], oldEnds[1]) && vecAlmostEqual(ends[1], oldEnds[0])) {
        // Each end of a flipped member keeps its level, and its location line where it was.
        std::swap(m_refIds[0], m_refIds[1]);
        std::swap(m_refOffsets[0], m_refOffsets[1]);
        if (m_curveDriver) {
            m_curveDriver->swapLocationLineOffsets();
        }
    }
    // A move in plan keeps the offsets, also while a level that has just moved is yet to be followed.
    if (almostEqual(ends[0].z, oldEnds[0].z) && almostEqual(ends[1].z, oldEnds[1].z)) {
        updateWorkPlane();
    } else {
        measureOffsets();
    }
    updatePlacement();
    carryEndsAfterPass(*this, oldEnds);
}

// Works from geometry to references: the levels stay, and the offsets are recomputed to match the
// ends. An end at 12.5 on a level at 10 gets the offset 2.5. An instance without two ends uses its
// origin for both, and an end that already agrees is not written.
void FamilyInstance::measureOffsets() {
    const ADocument& doc = getDocument();
    const bool hasTwoEnds = m_curveDriver || isPointColumn();
    const std::array<XYZ, 2> ends = hasTwoEnds ? getEnds() : std::array{m_origin, m_origin};
    for (const int end : {0, 1}) {
        // An attached end keeps the offset that it will return to.
        if (!almostEqual(getRefElevation(end), ends[end].z) && !ColumnAttachment::getColumnAttachment(*this, end)) {
            setRefElevation(end, m_refIds[end], ends[end].z - elevationOfLevel(doc, m_refIds[end]));
        }
    }
    updateWorkPlane();
}

void FamilyInstance::updateWorkPlane() {
    if (!isCurveDrivenFramer()) {
        return;
    }
    const ADocument& doc = getDocument();
    // A hosted member gets its work plane from its host.
    const Level* level = m_hostId.isValid() || m_structType != StructType::Beam ? nullptr : getAssocLevel();
    const auto* plane = doc.get<SketchPlane>(m_sketchPlaneId);
    const auto liesOn = [&](const Plane& surface) {
        return curveLiesInPlane(*m_curveDriver->getDriveCurve(), surface);
    };
    // The present plane is kept as long as the curve still lies in it. Otherwise an unhosted beam
    // takes its level's plane if the curve lies there, and in the remaining cases the member is
    // left without a work plane.
    if (!plane || !liesOn(Plane(plane->getNormFromPlaneRef(), plane->getOriginFromPlaneRef()))) {
        const bool isLevel = level && liesOn(*level->getPlane());
        setField(*this, m_sketchPlaneId, isLevel ? level->getSketchPlaneId() : kInvalidId, AtomKind::workPlane);
    }
}

// Stores the references and reports them under the parameter that shows them, but does not move
// the instance; callers follow up with followReferences or a touched atom where a move is wanted.
// Outside columns both ends report the same level parameter.
void FamilyInstance::setRefElevation(int end, ElementId levelId, double offset) {
    const bool isColumn = m_structType == StructType::Column;
    const ElementId levelParam = !isColumn         ? ParamId::referenceLevel
                                 : end == kBaseEnd ? ParamId::baseLevel
                                                   : ParamId::topLevel;
    const ElementId offsetParam = isCurveDrivenFramer()
                                      ? (end == 0 ? ParamId::startLevelOffset : ParamId::endLevelOffset)
                                      : (end == 0 ? ParamId::baseOffset : ParamId::topOffset);
    setParameterField(*this, m_refIds[end], levelId, levelParam);
    if (setParameterField(*this, m_refOffsets[end], offset, offsetParam) && isCurveDrivenFramer()) {
        markAtomTouched(AtomKind::endElevations);
    }
}

// An index that is not an end gives an invalid id here and 0 for the offset, so the arrays are not
// read out of range.
ElementId FamilyInstance::getRefId(int end) const {
    return isEndIndex(end) ? m_refIds[end] : kInvalidId;
}

double FamilyInstance::getRefLevelOffset(int end) const {
    return isEndIndex(end) ? m_refOffsets[end] : 0;
}

double FamilyInstance::getRefElevation(int end) const {
    return elevationOfLevel(getDocument(), getRefId(end)) + getRefLevelOffset(end);
}

const Level* FamilyInstance::getAssocLevel() const {
    return getDocument().get<Level>(m_refIds[0]);
}

// Resets both offsets to 0, so the ends are meant to go to the levels themselves. The move is not
// made here; the touched atom calls for it.
void FamilyInstance::setRefIds(ElementId baseLevelId, ElementId topLevelId) {
    setRefElevation(kBaseEnd, baseLevelId, 0);
    setRefElevation(kTopEnd, topLevelId, 0);
    markAtomTouched(AtomKind::verticalPosition);
}

void FamilyInstance::setRefLevel(int end, ElementId levelId) {
    if (isEndIndex(end)) {
        // The offset absorbs the change of level so that the end stays where it is. From a level
        // at 0 with offset 2 to a level at 10, the offset becomes -8 and the elevation is still 2.
        setRefElevation(end, levelId, getRefElevation(end) - elevationOfLevel(getDocument(), levelId));
    }
}

void FamilyInstance::setAssocSketchPlaneId(ElementId sketchPlaneId) {
    setField(*this, m_sketchPlaneId, sketchPlaneId, AtomKind::workPlane);
    if (const auto* plane = getDocument().get<SketchPlane>(sketchPlaneId)) {
        setRefLevel(0, plane->getAssocLevelId());
        setRefLevel(1, plane->getAssocLevelId());
    }
}

// Computes where the ends should be without moving anything. A point found by an attachment takes
// precedence over level and offset.
std::array<XYZ, 2> FamilyInstance::getEndsFromReferences() const {
    const std::array<XYZ, 2> ends = getEnds();
    const XYZ axis = ends[1] - ends[0];
    std::array<XYZ, 2> wanted;
    for (const int end : {0, 1}) {
        const ColumnAttachment* attachment = ColumnAttachment::getColumnAttachment(*this, end);
        const std::optional<XYZ> attached = attachment ? attachment->findAttachedPoint() : std::nullopt;
        const double rise = getRefElevation(end) - ends[end].z;
        // Dividing the axis by its z gives the shift for one unit of rise. With an axis of (3, 0,
        // 10), a rise of 2 moves the end by (0.6, 0, 2), along the slope. A flat axis would divide
        // by zero, so it is moved straight up instead.
        const bool keepsAngle = getColumnType() == SlantedOrVericalColumnType::SlantedByAngle && !almostZero(axis.z);
        wanted[end] = attached.value_or(ends[end] + (keepsAngle ? axis / axis.z : kZAxis) * rise);
    }
    return wanted;
}

// Brings the instance to its references, and the order of the cases decides what leads: an owner,
// then a host that holds it, then a work plane that is not its level's, then levels and offsets.
// Where a host leads, the offsets are measured from the instance and not the other way round.
Err FamilyInstance::followReferences() {
    if (m_superComponentId.isValid()) {
        return Err::Ok;
    }
    if (isLocked() && m_hostId.isValid()) {
        // Its host places it.
        measureOffsets();
        return Err::Ok;
    }
    const auto* plane = getDocument().get<SketchPlane>(m_sketchPlaneId);
    // On such a plane the plane's own motion is applied to the whole instance, and the levels do
    // not move it in this call.
    if (plane && plane->getRefElemId() != m_refIds[0]) {
        const Trf motion = plane->getAdjustingTrf();
        return motion.isIdentity() ? Err::Ok : transform(motion);
    }
    if (!m_curveDriver && !isPointColumn()) {
        if (!almostEqual(m_origin.z, getRefElevation(0))) {
            placeAt(m_origin.withZ(getRefElevation(0)), 0);
        }
        return Err::Ok;
    }
    const std::array<XYZ, 2> old = getEnds();
    const auto [start, end] = getEndsFromReferences();
    if (vecAlmostEqual(start, old[0]) && vecAlmostEqual(end, old[1])) {
        return Err::Ok;
    }
    // Tested before anything moves, so a failure leaves the geometry as it was. A base raised to
    // 12 under a top at 10 gives -2 and is refused.
    if (m_structType == StructType::Column && end.z - start.z < kShortCurveTolerance) {
        return Err::Failed;
    }
    if (m_curveDriver) {
        return CDUtil::setElemCurve(*this, curveWithEnds(*m_curveDriver->getDriveCurve(), start, end));
    }
    placeAt(start, end.z - start.z);
    return Err::Ok;
}

std::optional<Plane> FamilyInstance::getRefPlane(RefFace face) const {
    const FamilySymbol& symbol = getComputedSymbol();
    std::optional<Plane> plane = symbol.getRefFace(face);
    if (!plane) {
        return std::nullopt;
    }
    // The far end is where the member ends, also while its symbol is still of another length.
    if (m_solidLength > 0 && face == (m_structType == StructType::Column ? RefFace::Top : RefFace::Right)) {
        // The shift is made in family coordinates, before m_trf is applied. With a length of 12
        // and a symbol made for 10, the plane moves 2 along its normal.
        plane->move(plane->getNorm() * (m_solidLength - symbol.getMemberLength()));
    }
    return Plane(m_trf.transformNormal(plane->getNorm()), m_trf.transformPoint(plane->getOrigin()));
}

XYZ FamilyInstance::getInstanceOrigin() const {
    return m_curveDriver ? m_curveDriver->getStart() : m_origin;
}

void FamilyInstance::setInstanceOrigin(const XYZ& origin) {
    const XYZ delta = origin - getInstanceOrigin();
    // A vertical column is moved in plan, and its rise goes into the base offset, so the top stays
    // with its own level. Raising an unattached column that runs from 0 to 10 by 1 leaves it
    // running from 1 to 10. Other instances move as a whole.
    if (m_structType == StructType::Column && !isSlantedColumn() && !isInPlace()) {
        transform(Trf::translation(delta.withZ(0)));
        setRefElevation(kBaseEnd, m_refIds[kBaseEnd], m_refOffsets[kBaseEnd] + delta.z);
        followReferences();
    } else {
        transform(Trf::translation(delta));
    }
}

void FamilyInstance::setRefDir(const XYZ& direction) {
    if (isCurveDrivenFramer()) {
        // A framer's direction is that of its line, so it is turned about its start by moving end
        // 1 at the same length. A curve that is not a line is left alone.
        if (m_curveDriver->getDriveCurve()->curveType() == CurveType::Line) {
            CDUtil::setLineEnd(*this, 1, m_curveDriver->getStart() + direction.unit() * m_curveDriver->getLength());
        }
        return;
    }
    // Just the part of the direction that lies in the placement plane counts. Nothing is left of
    // one along the normal, and the call then changes nothing.
    const std::optional<XYZ> inPlane = vecUnit(vecDecompose(direction, getPlacementNormal()).across);
    if (!inPlane || isSlantedColumn() || vecAlmostEqual(*inPlane, getRefDir())) {
        return;
    }
    if (m_curveDriver) {
        // The driver's angle runs opposite to the usual one in plan: the direction (0, 1) gives
        // minus a quarter turn.
        m_curveDriver->setRotation(std::atan2(-inPlane->y, inPlane->x));
    } else {
        setField(*this, m_refDir, *inPlane);
        updatePlacement();
    }
}

void FamilyInstance::adjustRefDirForView(const DBView& view) {
    if (!m_curveDriver) {
        // Both directions are set before the placement is derived, so that the frame is not built
        // from a new direction and an old normal.
        setField(*this, m_refDir, view.getViewDirections().right);
        setField(*this, m_normal, view.getViewDirection());
        updatePlacement();
    }
}

void FamilyInstance::flipY() {
    setField(*this, m_flippedY, !m_flippedY, AtomKind::definition);
    updatePlacement();
}

// Falls back step by step: the driver, the height along the normal, the first modelled line, and
// last the height of the local box on the vertical through the symbol's origin. With no height and
// an empty box both ends are m_origin, which getCurve answers with null.
std::array<XYZ, 2> FamilyInstance::getEnds() const {
    if (m_curveDriver) {
        return m_curveDriver->getEnds();
    }
    if (m_height > 0 || m_localBox.isEmpty()) {
        return {m_origin, m_origin + m_normal * m_height};
    }
    if (const OwnerArr<GCurve> lines = getAnalyticalModelLines(); !lines.empty()) {
        return lines.front()->getEnds();
    }
    const XYZ& axis = getComputedSymbol().getOrigin();
    return {m_trf.transformPoint(axis.withZ(m_localBox.min.z)), m_trf.transformPoint(axis.withZ(m_localBox.max.z))};
}

Owner<GCurve> FamilyInstance::getCurve() const {
    if (m_curveDriver) {
        return m_curveDriver->getDriveCurve()->copy();
    }
    const auto [start, end] = getEnds();
    return vecAlmostEqual(start, end) ? nullptr : std::make_unique<GLine>(start, end);
}

OwnerArr<GCurve> FamilyInstance::getAnalyticalModelLines() const {
    OwnerArr<GCurve> lines;
    if (isInPlace()) {
        for (CategorizedCurve& line : getComputedSymbol().getCurves()) {
            line.curve->transform(m_trf);
            lines.push_back(std::move(line.curve));
        }
    }
    return lines;
}

SlantedOrVericalColumnType FamilyInstance::getColumnType() const {
    return isCurveDrivenColumn() ? getStructColumnCurveDriver()->getColumnType() : SlantedOrVericalColumnType::Vertical;
}

// Changes how a column is stored as well as its style. A point column reports Vertical, so it gets
// past the first test just for a slanted style, and then receives a driver built from its present
// axis.
void FamilyInstance::setColumnType(SlantedOrVericalColumnType type) {
    if (type == getColumnType() || (!isCurveDrivenColumn() && !isPointColumn())) {
        return;
    }
    if (!m_curveDriver) {
        // Saved first, because the new driver has its own rotation and setRefDir has to give it
        // the old direction.
        const XYZ refDir = m_refDir;
        setCurveDriver(std::make_unique<StructColumnCurveDriver>(getCurve()));
        setRefDir(refDir);
    }
    getStructColumnCurveDriverForWrite()->setColumnType(type);
    if (type == SlantedOrVericalColumnType::Vertical &&
        !StructColumnCurveDriver::areCurveDrivenVerticalColumnsEnabled()) {
        detachEntEnd(*this, kBaseEnd);
        detachEntEnd(*this, kTopEnd);
        // Start, length and direction are copied out while the driver still exists; they are what
        // the column stands on once the driver is dropped.
        m_origin = m_curveDriver->getStart();
        m_height = m_curveDriver->getLength();
        m_refDir = getRefDir();
        setCurveDriver(nullptr);
        markAtomTouched(AtomKind::origin);
    }
}

Err FamilyInstance::movePick(const XYZ& delta, const Pick& pick, Arr<Atom>* atoms) {
    const int end = pick.last().getEnd();
    // A single end moves when the pick names one and the member is a framer or a slanted column.
    // When atoms are asked for, transform lists them and nothing moves.
    if (atoms || !isEndIndex(end) || !(isCurveDrivenFramer() || isSlantedColumn())) {
        return transform(Trf::translation(delta), atoms);
    }
    return CDUtil::setLineEnd(*this, end, m_curveDriver->getControlPnt(end) + delta);
}

Err FamilyInstance::transform(const Trf& trf, Arr<Atom>* atoms) {
    // An element modelled in place stands where its sketch does, and the instance itself at the origin.
    if (const SketchedFormGStep* form = SketchedFormGStep::getFormStep(*this)) {
        Sketch* sketch = getDocument().get<Sketch>(form->getSketchId());
        return sketch ? sketch->transform(trf, atoms) : Err::Failed;
    }
    // With a list, the call reports which atoms the motion would change and leaves the instance as
    // it is.
    if (atoms) {
        for (const AtomKind kind :
             {AtomKind::origin, AtomKind::placement, m_curveDriver ? AtomKind::curve : AtomKind::position}) {
            atoms->emplace_back(kind, getId());
        }
        return Err::Ok;
    }
    if (!keepsUpright(trf) && !getMoveHelper()->allowMirrorOrRotateZ()) {
        return Err::BadArguments;
    }
    if (trf.hasReflection()) {
        // m_refDir and m_normal alone cannot express a reflection, so computeTrf needs this sign.
        // Mirroring x turns m_refDir from (1, 0, 0) to (-1, 0, 0); the cross product then gives
        // -y, and the sign brings it back to +y. A second mirror cancels the first.
        setField(*this, m_mirrored, !m_mirrored, AtomKind::definition);
    }
    if (m_curveDriver) {
        return m_curveDriver->transform(trf);
    }
    // A translation leaves both directions as they are. They are set before placeAt, which derives
    // the new transform from them.
    if (!trf.isTranslation()) {
        setField(*this, m_refDir, trf.transformVector(m_refDir).unit());
        setField(*this, m_normal, trf.transformVector(m_normal).unit());
    }
    const double oldElevation = m_origin.z;
    placeAt(trf.transformPoint(m_origin), m_height);
    // A move in plan keeps the offsets as they are, even when the instance has not yet followed a
    // level that moved.
    if (!almostEqual(m_origin.z, oldElevation)) {
        measureOffsets();
    }
    return Err::Ok;
}

void FamilyInstance::preMoveUpdateIfNeeded(const IdSet& movedIds) {
    Element::preMoveUpdateIfNeeded(movedIds);
    if (m_userData) {
        m_userData->preMoveUpdateIfNeeded(movedIds);
    }
}

}  // namespace brelm
