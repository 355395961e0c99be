/*
 * Derives a member's curves from one another and finds what carries its ends. The drive curve plus
 * an offset at each end gives the location curve, the justification of the section shifts that
 * into the insertion curve, and cutting back the ends gives the solid curve. For each end, the
 * elements nearby are ranked and the best two are stored as its supports; the first of them is
 * also what the attachment distance and ratio are measured on. Changes are announced by touching
 * atoms, and values that come out the same are left alone so that nothing is touched needlessly.
 */
#include "families/drivers/StructCurveDriverBase.h"

#include <algorithm>
#include <array>
#include <tuple>

#include "database/ADocument.h"
#include "database/Cell.h"
#include "database/Setter.h"
#include "database/deletion/DeletionArgs.h"
#include "database/ids/ParamId.h"
#include "essentials/drivers/CDUtil.h"
#include "essentials/joins/DocumentJoinHandler.h"
#include "families/instances/FamilyInstance.h"
#include "families/positioning/GeomPositioningCell.h"
#include "families/types/FamilySymbol.h"
#include "foundation/InlineArr.h"
#include "geometry/curves/GArc.h"
#include "geometry/curves/GLine.h"

namespace brelm {

const PersistentClass<StructCurveDriverBase, GenFamInstCurveDriver> StructCurveDriverBase::kClass{
    "StructCurveDriverBase",
    Version{1},
    {
        field("m_rotation", &StructCurveDriverBase::m_rotation),
        field("m_locationLineOffsets", &StructCurveDriverBase::m_locationLineOffsets),
        field("m_locationCurve", &StructCurveDriverBase::m_locationCurve),
        field("m_insertionCurve", &StructCurveDriverBase::m_insertionCurve),
        field("m_structRefs", &StructCurveDriverBase::m_structRefs),
        field("m_attachment", &StructCurveDriverBase::m_attachment),
    }};

namespace {

/// However its ends are cut back, this much of a member's length is left.
constexpr double kLeastSolidShare = 0.05;

StructType structTypeOf(const Element* element) {
    const auto* instance = classCast<const FamilyInstance*>(element);
    return instance ? instance->getStructType() : StructType::NonStructural;
}

bool isWallMember(const Element* element) {
    return element && element->getCurveDriver() && element->getCurveDriver()->getJoinRole() == JoinRole::Wall;
}

// `support` is read only when it is of the kind asked for. Otherwise `id` keeps the value the
// caller gave it.
bool answerSupport(bool isOfKind, const Element* support, ElementId* id) {
    if (isOfKind && id) {
        *id = support->getId();
    }
    return isOfKind;
}

// Scales the cuts so that the least share of the length remains. With a length of 10 and cuts of 6
// and 6, the total of 12 exceeds the limit of 9.5, so each becomes 4.75 and 0.5 is left. A
// negative value lengthens the end; it neither counts towards the total nor is scaled.
std::array<double, 2> limitShortenings(std::array<double, 2> shortenings, double length) {
    const double total = std::max(shortenings[0], 0.0) + std::max(shortenings[1], 0.0);
    const double limit = length * (1 - kLeastSolidShare);
    for (double& shortening : shortenings) {
        shortening *= shortening > 0 && total > limit ? limit / total : 1;
    }
    return shortenings;
}

bool leavesOnDriveCurve(const std::array<XYZ, 2>& offsets) {
    return vecAlmostEqual(offsets[0], XYZ{}) && vecAlmostEqual(offsets[1], XYZ{});
}

}  // namespace

// The point is taken into the member's own axes first, so the box leans and turns with the member.
bool isPointInMember(const FamilyInstance& member, const XYZ& point) {
    return member.getLocalBox().contains(member.getTrf().inverse().transformPoint(point), kVertexTolerance);
}

// A line is simply moved. An arc keeps its axis: the part of the shift along its normal moves it,
// and the rest changes its radius, measured in the direction of its start. An arc of radius 10 in
// plan that starts at (10, 0, 0) from its center, shifted by (2, 0, 3), gets a radius of 12 and
// rises by 3. The result is null when the radius would shrink below the tolerance, so callers must
// check it for arcs.
Owner<GCurve> shiftCurve(const GCurve& curve, const XYZ& shift) {
    const auto* arc = classCast<const GArc*>(&curve);
    const VecParts parts = arc ? vecDecompose(shift, arc->getPlaneNormal()) : VecParts{shift, {}};
    Owner<GCurve> shifted = curve.copy();
    if (arc) {
        const double radius = arc->getRadius() + parts.across.dot((arc->getEnd(0) - arc->getCenter()).unit());
        if (radius < kShortCurveTolerance) {
            return nullptr;
        }
        static_cast<GArc&>(*shifted).setRadius(radius);
    }
    shifted->move(parts.along);
    return shifted;
}

void StructCurveDriverBase::bindTo(Element& element) {
    GenFamInstCurveDriver::bindTo(element);
    m_attachment.bindTo(element);
}

void StructCurveDriverBase::setRotation(double angle) {
    if (setParameterField(*this, m_rotation, angle, ParamId::crossSectionRotation)) {
        // The rotation turns the section, and with it the direction in which justification shifts
        // the insertion curve.
        markAtomTouched(AtomKind::insertionCurve);
        getInstance().updatePlacement();
    }
}

bool StructCurveDriverBase::isVerticalCurvedBeam() const {
    return isCurvedBeam() && almostZero(getComputedSketchPlaneParams().getNorm().z);
}

XYZ StructCurveDriverBase::getUnturnedUp(const GCurve& curve, int end) const {
    const XYZ normal = getComputedSketchPlaneParams().getNorm();
    if (isVerticalCurvedBeam()) {
        // An arch stands in its plane: its up is the side that points up at its middle.
        const bool upward = normal.cross(curve.getTangent(curve.getEndParams().middle())).z >= 0;
        // The sign is taken once, at the middle, so both ends share it even where the tangent at
        // one of them is vertical or turns back.
        return normal.cross(curve.getEndTangent(end)) * (upward ? 1 : -1);
    }
    // Up is the part of the normal that is square to the member. With a normal of (0, 0, 1) and a
    // tangent of (0.6, 0, 0.8), that part is (-0.48, 0, 0.36), which gives (-0.8, 0, 0.6).
    return vecDecompose(normal, curve.getEndTangent(end)).across.unit();
}

// Builds the section's frame at one end of the given curve, with its axes in the order along,
// across, up. The curve is passed in because the same section is needed on the drive, location and
// solid curves. The ranges are relative to the symbol's origin, and stay at their defaults when
// the symbol's box is empty.
MemberSection StructCurveDriverBase::getSectionOn(const GCurve& curve, int end) const {
    const FamilyInstance& instance = getInstance();
    const XYZ along = curve.getEndTangent(end);
    XYZ up = getUnturnedUp(curve, end);
    if (m_rotation != 0) {
        // The axis is the reversed tangent. `transform` measures its angle about the same axis,
        // and the two must agree or a moved member would turn the wrong way.
        up = Trf::rotation(-along, m_rotation).transformVector(up);
    }
    // Along (1, 0, 0) with up (0, 0, 1) gives across (0, 1, 0). Mirroring reverses across alone,
    // which makes the frame left-handed.
    const XYZ across = up.cross(along) * (instance.isMirrored() ? -1 : 1);
    MemberSection section{Trf::frame(curve.getEnd(end), along, across, up), {}, {}};

    const FamilySymbol& symbol = instance.getComputedSymbol();
    if (!symbol.getBBox().isEmpty()) {
        const Outline box{symbol.getBBox().min - symbol.getOrigin(), symbol.getBBox().max - symbol.getOrigin()};
        const bool isColumn = instance.getStructType() == StructType::Column;
        // Flipping swaps the bounds as well as their signs, so the lower one stays first: -2 to 6
        // becomes -6 to 2.
        const Interval y = instance.flippedY() ? Interval{-box.max.y, -box.min.y} : box.span(1);
        // A column family runs along its Z, so its X and Y span the section; other members run
        // along X and use Y and Z.
        section.across = isColumn ? box.span(0) : y;
        section.up = isColumn ? y : box.span(2);
    }
    return section;
}

Owner<GCurve> StructCurveDriverBase::computeLocationCurve(const std::array<XYZ, 2>& offsets) const {
    if (leavesOnDriveCurve(offsets)) {
        return nullptr;
    }
    return curveWithEnds(*getDriveCurve(), getStart() + offsets[0], getEnd() + offsets[1]);
}

bool StructCurveDriverBase::setLocationLineOffset(int end, const XYZ& offset) {
    std::array<XYZ, 2> offsets = m_locationLineOffsets;
    offsets[end != 0] = offset;
    if (offsets == m_locationLineOffsets) {
        return true;
    }
    // Null from computeLocationCurve can mean that there is no offset or that no curve fits the
    // moved ends. Asking for the first case beforehand leaves null to mean failure, and nothing
    // has been stored by then.
    if (!offset.isFinite() || (!leavesOnDriveCurve(offsets) && !computeLocationCurve(offsets))) {
        return false;
    }
    setField(*this, m_locationLineOffsets, offsets, AtomKind::insertionCurve);
    getInstance().updatePlacement();
    return true;
}

// Only stores. Unlike setLocationLineOffset, it names no atom and does not update the placement.
void StructCurveDriverBase::swapLocationLineOffsets() {
    setField(*this, m_locationLineOffsets, {m_locationLineOffsets[1], m_locationLineOffsets[0]});
}

// Brings both stored curves up to date, the location curve first because the shift is measured on
// it. Each is null when it is not needed: the location curve without offsets, the insertion curve
// without a shift of the section.
void StructCurveDriverBase::computeInsertionCurve() {
    Owner<GCurve> locationCurve = computeLocationCurve(m_locationLineOffsets);
    const bool isSameLocation = locationCurve && m_locationCurve
                                    ? curvesAreAlmostEqual(*locationCurve, *m_locationCurve)
                                    : !locationCurve && !m_locationCurve;
    if (!isSameLocation) {
        // The element must be told before the stored curve is replaced, and only when the curve
        // really differs.
        preTouchElement();
        m_locationCurve = std::move(locationCurve);
        markAtomTouched(AtomKind::insertionCurve);
    }
    const GCurve& location = getLocationCurve();
    Owner<GCurve> insertion;
    // The cell gives its shift in the section's axes, and the frame at that end turns it into
    // model directions. A curved beam uses the shift at its start for its whole length.
    if (const auto* cell = getInstance().getCell<GeomPositioningCell>(); cell && cell->shiftsSection()) {
        const auto shiftAt = [&](int end) {
            const MemberSection section = getSectionOn(location, end);
            return section.frame.transformVector(cell->getShift(end, section.across, section.up));
        };
        // Only a line can be justified differently at its two ends.
        insertion = isCurvedBeam()
                        ? shiftCurve(location, shiftAt(0))
                        : curveWithEnds(location, location.getEnd(0) + shiftAt(0), location.getEnd(1) + shiftAt(1));
    }
    const bool isSame = insertion && m_insertionCurve ? curvesAreAlmostEqual(*insertion, *m_insertionCurve)
                                                      : !insertion && !m_insertionCurve;
    if (!isSame) {
        preTouchElement();
        m_insertionCurve = std::move(insertion);
        markAtomTouched(AtomKind::insertionCurve);
    }
}

Owner<GCurve> StructCurveDriverBase::getCenterCurve(VCurveShiftDir vertical, HCurveShiftDir horizontal) const {
    const MemberSection section = getSection(0);
    // Left is the high side of the section, or the low side when mirrored. As across is reversed
    // then too, the curve stays on the same side in the model: with a range of -0.5 to 0.5, -0.5
    // times the reversed axis is the same shift as 0.5 times the unmirrored one.
    const bool isHigh = (horizontal == HCurveShiftDir::Left) != getInstance().isMirrored();
    const double y = horizontal == HCurveShiftDir::None ? section.across.middle() : section.across[isHigh];
    const double z =
        vertical == VCurveShiftDir::None ? section.up.middle() : section.up[vertical == VCurveShiftDir::Top];
    return shiftCurve(getInsertionCurve(), section.frame.transformVector({0, y, z}));
}

OwnerArr<GCurve> StructCurveDriverBase::getBoundingCurves() const {
    const MemberSection section = getSection(0);
    OwnerArr<GCurve> curves;
    for (const XYZ& corner : section.getCorners()) {
        // A corner that would shrink an arc to nothing is left out, so there can be fewer curves
        // than corners.
        if (Owner<GCurve> edge = shiftCurve(getInsertionCurve(), corner - section.frame.origin)) {
            curves.push_back(std::move(edge));
        }
    }
    return curves;
}

Owner<GCurve> StructCurveDriverBase::computeSolidCurve() const {
    Owner<GCurve> curve = getInsertionCurve().copy();
    const auto [start, end] = limitShortenings(getSolidShortenings(), curve->length());
    // Both distances are measured on the uncut curve, since both parameters are found before it is
    // bounded. A length of 20 with cuts of 1 and 0.5 leaves 18.5.
    curve->boundCurve(curve->findNextParamGivenDist(curve->getEndParam(0), start),
                      curve->findNextParamGivenDist(curve->getEndParam(1), -end));
    return curve;
}

double StructCurveDriverBase::computeSolidLength() const {
    return computeSolidCurve()->length();
}

Trf StructCurveDriverBase::computeSolidFrame() const {
    // Taken on the solid curve, so the origin lies at the cut-back start and, on an arc, the
    // direction is the one found there.
    return getSectionOn(*computeSolidCurve(), 0).frame;
}

// Moves the curve, then finds the rotation that keeps the section facing the way the transform
// carried it. The up direction has to be taken before the curve changes, because it depends on the
// old curve and rotation. A plain translation alters neither the rotation nor the offsets and
// skips that part.
Err StructCurveDriverBase::transform(const Trf& trf) {
    // The instance already knows whether it is mirrored, which does not change the section's up.
    const XYZ up = trf.transformVector(getSectionOn(*getDriveCurve(), 0).frame.basis[2]);
    // Each end keeps its own offset, even where the curve is turned end for end.
    const std::array<XYZ, 2> offsets = m_locationLineOffsets;
    const Err err = CDUtil::transformCurve(getInstance(), trf);
    if (succeeded(err) && !trf.isTranslation()) {
        const double angle = vecAngle(getUnturnedUp(*getDriveCurve(), 0), up, -getTangAtEnd(0));
        // Brings the angle into the half turn on either side of zero: three quarters of a turn
        // becomes minus one quarter.
        const double rotation = almostZero(angle) ? 0 : angle > kPi + kEpsilon ? angle - kTwoPi : angle;
        // Angles that differ by whole turns count as equal, so a stored rotation of -pi is not
        // replaced by pi.
        if (!almostZero(std::remainder(rotation - m_rotation, kTwoPi))) {
            setRotation(rotation);
        }
        setField(*this, m_locationLineOffsets, {trf.transformVector(offsets[0]), trf.transformVector(offsets[1])});
        getInstance().updatePlacement();
    }
    return err;
}

// Slots 0 and 1 hold the first support of the start and the end, slots 2 and 3 the second. The
// remainder by 2 gives the end, so slot 3 belongs to end 1. An index outside the four slots is
// ignored.
void StructCurveDriverBase::setStructRef(ElementId id, int index) {
    if (index < 0 || index >= 4 || !setField(*this, m_structRefs[index], id, AtomKind::endAttachment, index % 2)) {
        return;
    }
    markParameterTouched(index % 2 == 0 ? ParamId::startReference : ParamId::endReference);
    markAtomTouched(AtomKind::endJoin, index % 2);
}

const Element* StructCurveDriverBase::findSupport(int end) const {
    return isEndIndex(end) ? getDocument().getElement(m_structRefs[end]) : nullptr;
}

Arr<ElementId> StructCurveDriverBase::getReferencedElements(int end) const {
    EndReferences ids;
    getReferencedElements(end, ids);
    return {ids.begin(), ids.end()};
}

// Lists the first support, the second, and then the joined elements, leaving out invalid ids and
// repeats. The list is cleared first, so the caller can use it again for another end.
void StructCurveDriverBase::getReferencedElements(int end, EndReferences& ids) const {
    ids.clear();
    if (!isEndIndex(end)) {
        return;
    }
    const EndJoin& joined = getElemsAtControlJoin(end);
    ids.reserve(2 + joined.size());
    const auto add = [&ids](ElementId id) {
        if (id.isValid() && std::ranges::find(ids, id) == ids.end()) {
            ids.push_back(id);
        }
    };
    add(m_structRefs[end]);
    add(m_structRefs[end + 2]);
    std::ranges::for_each(joined, add, &EndInfo::id);
}

// Looks at the first support only: an end that has a column first and a beam second is not
// attached to a beam by this test.
bool StructCurveDriverBase::isAttachedToBeam(int end, ElementId* id) const {
    const Element* support = findSupport(end);
    return answerSupport(structTypeOf(support) == StructType::Beam, support, id);
}

bool StructCurveDriverBase::isAttachedToColumn(int end, ElementId* id) const {
    const Element* support = findSupport(end);
    return answerSupport(structTypeOf(support) == StructType::Column, support, id);
}

bool StructCurveDriverBase::isAttachedToWall(int end, ElementId* id) const {
    const Element* support = findSupport(end);
    return answerSupport(isWallMember(support), support, id);
}

bool StructCurveDriverBase::blocksEndExtension(int end) const {
    // The cast holds because structTypeOf answers Column only for a family instance, and it is
    // reached only after that test.
    return isAttachedToColumn(end) && !static_cast<const FamilyInstance*>(findSupport(end))->isSlantedColumn();
}

bool StructCurveDriverBase::isStructJoinViable(const FamilyInstance& column, const Element& other) {
    return column.getStructType() == StructType::Column && !column.isInvisible() &&
           DocumentJoinHandler::mayJoin(other, column);
}

// Ranks what could carry the end and returns the best two, with default ids where fewer are found.
// Columns come first, then beams met at their side, then beams that a brace joins at an end, then
// walls and, for a brace, other braces. A vertical column gets no supports.
std::array<ElementId, 2> StructCurveDriverBase::findSupports(int end, const Arr<const Element*>& nearby) const {
    const FamilyInstance& self = getInstance();
    if (self.getStructType() == StructType::Column && !self.isSlantedColumn()) {
        return {};
    }
    // By rank, then by height, then by id. An end meets a few elements, which the list keeps in itself.
    struct Candidate {
        int rank;
        double height;
        ElementId id;
        auto key() const { return std::tuple(rank, height, id); }
    };
    InlineArr<Candidate, 4> found;
    for (const Element* other : nearby) {
        const auto* column = classCast<const FamilyInstance*>(other);
        const StructType type = column ? column->getStructType() : StructType::NonStructural;
        const std::optional<int> joinEnd = getJoinEndOf(end, other->getId());
        const bool isAtSide = joinEnd && !isEndIndex(*joinEnd);
        const bool isBrace = self.getStructType() == StructType::Brace;
        if (type == StructType::Column) {
            // Two slanted columns that meet end to end carry neither each other.
            const bool carries = !column->isSlantedColumn() || !self.isSlantedColumn() || isAtSide;
            // A column needs no join with this end; it is enough that the end lies in its box.
            // Among columns the lower origin wins, so of two stacked at heights 0 and 10 the one
            // at 0 comes first.
            if (carries && isStructJoinViable(*column, self) && isPointInMember(*column, getControlPnt(end))) {
                found.emplace_back(0, column->getInstanceOrigin().z, other->getId());
            }
        } else if (type == StructType::Beam && (isAtSide || (joinEnd && isBrace))) {
            found.emplace_back(isAtSide ? 1 : 2, 0, other->getId());
        } else if (isAtSide && (isWallMember(other) || (isBrace && type == StructType::Brace))) {
            found.emplace_back(3, 0, other->getId());
        }
    }
    // The id is the last key, so the result does not depend on the order of `nearby`.
    std::ranges::sort(found, {}, &Candidate::key);
    std::array<ElementId, 2> best{};
    std::ranges::transform(found.begin(), found.begin() + std::min<std::size_t>(found.size(), best.size()),
                           best.begin(), &Candidate::id);
    return best;
}

void StructCurveDriverBase::updateSupportsAtEnd(int end, const Arr<const Element*>& nearby) {
    const std::array<ElementId, 2> ids = findSupports(end, nearby);
    // Both slots are set before the measuring, which reads the first one.
    setStructRef(ids[0], end);
    setStructRef(ids[1], end + 2);
    updateDistanceRatioInformation(end);
}

// Records where the end lies along its first support. On a support 20 long, a point a quarter of
// the way along gives a ratio of 0.25 and a distance of 5 from end 0, or 0.75 and 15 from end 1.
// Without a support or its curve, the old values stay.
void StructCurveDriverBase::updateDistanceRatioInformation(int end) {
    const auto* support = classCast<const FamilyInstance*>(findSupport(end));
    const Owner<GCurve> curve = support ? support->getCurve() : nullptr;
    if (!curve) {
        return;
    }
    // An end that has not rested on a member yet has -1 here and starts by measuring from end 0.
    const int measuringEnd = std::max(m_attachment.getEndOfReferencedElement(end), 0);
    const double fraction = curve->normalizeParam(curve->closestPointWithinBounds(getControlPnt(end)).param);
    const double ratio = measuringEnd == 0 ? fraction : 1 - fraction;
    m_attachment.setEndOfReferencedElement(end, measuringEnd);
    if (!almostEqual(ratio, m_attachment.getAttachmentRatio(end))) {
        m_attachment.setAttachmentRatio(end, ratio);
    }
    if (!almostEqual(ratio * curve->length(), m_attachment.getAttachmentDistance(end))) {
        m_attachment.setAttachmentDistance(end, ratio * curve->length());
    }
}

// -1 stands for both ends; a number that is neither that nor an end does nothing.
void StructCurveDriverBase::detachFromJoinedElems(int end) {
    for (const int each : {0, 1}) {
        if (end == each || end == -1) {
            detachEntEnd(getInstance(), each);
        }
    }
}

// Takes an end or a slot, and empties both slots of that end either way: 3 clears slots 1 and 3.
// The answer is read before clearing and tells whether either slot was filled.
bool StructCurveDriverBase::structDetachEnd(int end) {
    if (end < 0 || end >= 4) {
        return false;
    }
    const bool hadSupport = m_structRefs[end % 2].isValid() || m_structRefs[end % 2 + 2].isValid();
    setStructRef(kInvalidId, end % 2);
    setStructRef(kInvalidId, end % 2 + 2);
    return hadSupport;
}

bool StructCurveDriverBase::mayRestOn(const Element& other) const {
    return classCast<const FamilyInstance*>(&other) != nullptr || isWallMember(&other);
}

// The second support counts here as well, unlike in the isAttachedTo methods.
bool StructCurveDriverBase::isEndSupportedBy(int end, ElementId supportId) const {
    return isEndIndex(end) && (m_structRefs[end] == supportId || m_structRefs[end + 2] == supportId);
}

void StructCurveDriverBase::getAllAtoms(Arr<Atom>& atoms) const {
    GenFamInstCurveDriver::getAllAtoms(atoms);
    atoms.emplace_back(AtomKind::insertionCurve, getElementId());
    // There is one atom of each kind per end, not per slot, so both supports of an end share
    // theirs.
    for (const int end : {0, 1}) {
        atoms.emplace_back(AtomKind::endAttachment, getElementId(), end);
        atoms.emplace_back(AtomKind::endAttachmentPlace, getElementId(), end);
    }
}

void StructCurveDriverBase::addDeletionParents(DeletionParents& parents) const {
    GenFamInstCurveDriver::addDeletionParents(parents);
    for (const ElementId id : m_structRefs) {
        parents.addWatched(id);
    }
}

void StructCurveDriverBase::updateForDeletion(UpdateForDeletionArgs& args) {
    GenFamInstCurveDriver::updateForDeletion(args);
    for (int index = 0; index < 4; ++index) {
        if (args.isDeleted(m_structRefs[index])) {
            // Only the slot of the deleted element is emptied. If it was the first, the second
            // does not move up here.
            setStructRef(kInvalidId, index);
            // Something else may carry the end now.
            markAtomTouched(AtomKind::curveEnd, index % 2);
        }
    }
}

}  // namespace brelm
