/*
 * Keeps a footing under the column it is attached to. In regeneration, ColumnAttachStep reads the
 * footing's Column attachment, has computeColumnAttachMoveVector combine a sideways part with a
 * vertical one from computeFootingToColumnOffset, moves the footing and posts a callback that
 * touches its vertical position afterwards. The host uses the same geometry through
 * DLLAccess_TrabeonImpl: getAttachToInstanceDistance rates a footing and a column as a pair, and
 * attachInstanceToInstance stores the attachment that the step later reads. The step works with
 * the computed transform, the rating with the transform the footing has now.
 */
#include "grids/attachment/FootingAttachment.h"

#include "database/ADocument.h"
#include "database/failures/FailureMessage.h"
#include "database/ids/CategoryId.h"
#include "families/columns/ColumnAttachment.h"
#include "families/definition/FamilyGeometry.h"
#include "families/instances/FamilyInstance.h"
#include "families/types/FamilySymbol.h"
#include "foundation/Diagnostics.h"
#include "geometry/Polygon.h"
#include "graphics/Pick.h"
#include "grids/attachment/AttachmentData.h"
#include "grids/attachment/FamilyInstanceGridAttachmentUtils.h"
#include "grids/attachment/GridAttUtils.h"
#include "grids/attachment/StructAttRegen.h"
#include "module/DLLAccess_TrabeonImpl.h"
#include "module/TrabeonFailures.h"

namespace trabeon {

namespace {

/// A reference face of the instance's type, carried into the model by the transform.
std::optional<Plane> refFacePlane(const FamilyInstance& instance, RefFace face, const Trf& trf) {
    const std::optional<Plane> local = instance.getComputedSymbol().getRefFace(face);
    if (!local) {
        return std::nullopt;
    }
    return Plane(trf.transformNormal(local->getNorm()), trf.transformPoint(local->getOrigin()));
}

XYZ projectOnto(const Plane& plane, const XYZ& point) {
    return plane.projectPntToPlane(point);
}

std::optional<XYZ> footingPointOf(const FamilyInstance& footing, const Trf& trf) {
    const Plane plane(trf.transformVector(kZAxis), trf.origin);
    return FamilyInstanceGridAttachmentUtils::getOriginOnPlane(footing, plane, &trf);
}

/// Where the column stands: the base of a column along a curve, else the crossing of its centre planes.
std::optional<XYZ> columnPointOf(const ADocument& doc, const FamilyInstance& column, const StructAttachInfo* att,
                                 const Plane& plane) {
    // A curve-driven column answers with end 0 of its curve, which need not lie on the plane. For
    // others the references of the attachment are cut with the plane if there is one, and a pair
    // not yet attached falls back on the column's centre planes.
    if (column.isCurveDrivenColumn()) {
        return GridAttUtils::getSlantedColumnOriginAndPlane(column, 0);
    }
    if (att) {
        const std::optional<RefIntersection> crossing = att->getRefIntersection(doc, plane);
        return crossing ? std::optional(crossing->point) : std::nullopt;
    }
    return FamilyInstanceGridAttachmentUtils::getOriginOnPlane(column, plane);
}

/// After regeneration: moves the footing that its step could not move, and links it to the column again.
class RegenFootingAfterColumn final : public AfterExecutionCallback {
public:
    // Holds ids and not pointers, because the callback runs after regeneration and has to look the
    // elements up again.
    RegenFootingAfterColumn(ElementId footingId, ElementId columnId, const XYZ& move)
        : m_footingId(footingId), m_columnId(columnId), m_move(move) {}

    Err operator()(ADocument& doc) override {
        auto* footing = doc.get<FamilyInstance>(m_footingId);
        if (!footing) {
            return Err::Failed;
        }
        // A null move skips this whole block. ColumnAttachStep posts XYZ{}, having moved the
        // footing itself, so its callback goes straight to touching the vertical position. With a
        // real move the user is told of any vertical part, the footing is moved, and it is
        // attached again if it has lost its Column attachment.
        if (!vecIsNull(m_move)) {
            postFootingWillMoveToBottom(doc, m_move, m_footingId, m_columnId);
            footing->movePick(m_move, Pick(m_footingId));
            const AttachmentData* data = getStructAttData(*footing);
            if (Element* column = doc.getElement(m_columnId); data && column && !data->findAtt(JoinType::Column)) {
                DLLAccess_Trabeon::getInstance().attachInstanceToInstance(*footing, *column);
            }
        }
        if (footing->getStructType() == StructType::Footing) {
            footing->markAtomTouched(AtomKind::verticalPosition);
        }
        return Err::Ok;
    }

private:
    ElementId m_footingId;
    ElementId m_columnId;
    XYZ m_move;
};

}  // namespace

// Projects the column point onto the top and bottom of both elements, then measures along u, the
// direction from the footing's bottom to its top. The move takes the footing's top p8 to the level
// of the column's base q6. With the footing's top at 0 and bottom at -2 and a column from -1 to 9,
// the offset is -1 along u.
std::optional<XYZ> computeFootingToColumnOffset(const FamilyInstance& footing, const FamilyInstance& column,
                                                const XYZ& columnPoint, const Trf& footingTrf) {
    const std::optional<Plane> top = refFacePlane(footing, RefFace::Top, footingTrf);
    const std::optional<Plane> bottom = refFacePlane(footing, RefFace::Bottom, footingTrf);
    if (!top || !bottom) {
        dbgWarn("Cannot get instance planes");
        return std::nullopt;
    }
    const XYZ p8 = projectOnto(*top, columnPoint);
    const XYZ p6 = projectOnto(*bottom, columnPoint);
    XYZ q8;
    XYZ q6;
    if (column.isCurveDrivenColumn()) {
        const std::optional<XYZ> base = GridAttUtils::getSlantedColumnOriginAndPlane(column, 0);
        const std::optional<XYZ> head = GridAttUtils::getSlantedColumnOriginAndPlane(column, 1);
        if (!base || !head) {
            return std::nullopt;
        }
        q6 = *base;
        q8 = *head;
    } else {
        const std::optional<Plane> columnTop = refFacePlane(column, RefFace::Top, column.getTrf());
        const std::optional<Plane> columnBottom = refFacePlane(column, RefFace::Bottom, column.getTrf());
        if (!columnTop || !columnBottom) {
            dbgWarn("Cannot get instance planes");
            return std::nullopt;
        }
        q8 = projectOnto(*columnTop, columnPoint);
        q6 = projectOnto(*columnBottom, columnPoint);
        // Zero means that the two axes are not parallel, and then a move along u could not bring
        // the faces together.
        if (vecsAreParallel(q8 - q6, p8 - p6) == 0) {
            return std::nullopt;
        }
    }
    const XYZ u = (p8 - p6).unit();
    const XYZ offset = u * (q6 - p8).dot(u);
    // The longer of the two heights bounds how far top may lie from top and bottom from bottom.
    // For a footing from -2 to 0 and a column from -1 to 9 it is 10, and the gaps are 9 and 1, so
    // the offset stands.
    const double tolerance = std::max((p8 - p6).length(), (q8 - q6).length()) + kEpsilon;
    if (std::abs((p8 - q8).dot(u)) > tolerance || std::abs((p6 - q6).dot(u)) > tolerance) {
        return std::nullopt;
    }
    return offset;
}

bool isPointWithinFootingOutline(const FamilyInstance& footing, const XYZ& point, const Trf& footingTrf) {
    const FamilySymbol& symbol = footing.getComputedSymbol();
    // The faces go round the outline, so neighbours in the array share a corner; another order
    // would pair opposite faces and spoil the polygon.
    const std::array order{RefFace::Front, RefFace::Left, RefFace::Back, RefFace::Right};
    std::array<std::optional<Plane>, 4> sides;
    for (std::size_t i = 0; i < order.size(); ++i) {
        sides[i] = symbol.getRefFace(order[i]);
        if (!sides[i]) {
            dbgWarn("Can't get instance planes");
            return false;
        }
    }
    // In the footing's own coordinates, where its top and bottom are level.
    const XYZ local = footingTrf.inverse().transformPoint(point);
    std::array<UV, 4> corners;
    for (std::size_t i = 0; i < order.size(); ++i) {
        // Projecting onto one side and then onto the next lands on their common corner when the
        // two are perpendicular. With Front at y = -1, Left at x = -2 and the point at (0, 0), the
        // first step gives (0, -1) and the second (-2, -1). The modulo pairs Right with Front
        // again to close the outline.
        const XYZ onFirst = sides[i]->projectPntToPlane(local);
        const XYZ corner = sides[(i + 1) % order.size()]->projectPntToPlane(onFirst);
        corners[i] = {corner.x, corner.y};
    }
    return pntInsidePolygon({local.x, local.y}, corners);
}

bool postFootingWillMoveToBottom(const ADocument& doc, const XYZ& move, ElementId footingId, ElementId columnId) {
    // A purely sideways move or an invalid id posts nothing and returns false; the sign of z does
    // not matter.
    if (!footingId.isValid() || !columnId.isValid() || std::abs(move.z) <= kEpsilon) {
        return false;
    }
    doc.postFailure(FailureMessage(JoinElementsFailures::FootingWillMoveToBottom, IdSet{footingId, columnId}));
    return true;
}

std::optional<XYZ> computeColumnAttachMoveVector(const ADocument& doc, const FamilyInstance& footing,
                                                 const StructAttachInfo& att) {
    const Trf trf = footing.computeTrf();
    const Plane plane(trf.transformVector(kZAxis), trf.origin);
    const auto* column = doc.get<FamilyInstance>(att.getRefOwnerId(0));
    if (!column) {
        return std::nullopt;
    }
    const std::optional<XYZ> footingPoint = footingPointOf(footing, trf);
    const std::optional<XYZ> columnPoint = columnPointOf(doc, *column, &att, plane);
    if (!footingPoint || !columnPoint) {
        dbgWarn("No reference intersection point(s) or origin.", DebugSeverity::Low);
        return std::nullopt;
    }
    // An offset that could not be found counts as zero here, so the footing can still follow
    // sideways. getAttachToInstanceDistance treats the same case as no match.
    const XYZ offset = computeFootingToColumnOffset(footing, *column, *columnPoint, trf).value_or(XYZ{});
    if (isPointWithinFootingOutline(footing, *columnPoint, trf)) {
        return offset;
    }
    // The height difference of the points is struck out because offset already carries the
    // vertical part. Column point (5, 0, 3), footing point (1, 0, 2) and offset (0, 0, 1) give a
    // move of (4, 0, 1).
    return (*columnPoint - *footingPoint).withZ(0) + offset;
}

// The footing's step

void ColumnAttachStep::getOrderOnlyParents(const ADocument& doc, Arr<Atom>& parents) const {
    const auto* footing = doc.get<FamilyInstance>(getElementId());
    const AttachmentData* data = footing ? getStructAttData(*footing) : nullptr;
    if (!data || m_attIndex >= data->getNumAtt()) {
        return;
    }
    // The type's last step and the footing's grid attachment, if it has one, go first, so the
    // column attachment works on their results.
    parents.push_back(footing->getComputedSymbol().getLastGStepAtom());
    if (const int grids = data->getAttOfType(JoinType::Grids); grids >= 0) {
        data->addAttachmentAtoms(grids, parents);
    }
}

Err ColumnAttachStep::executeOrGetParents(ADocument& doc, Arr<Atom>* parents) {
    // One method serves two calls: with an array it reports the parents and changes nothing, with
    // null it does the work. An attachment that is not complete adds no parents.
    if (parents) {
        const auto* footing = doc.get<FamilyInstance>(getElementId());
        const AttachmentData* data = footing ? getStructAttData(*footing) : nullptr;
        const StructAttachInfo* att = data ? data->getAtt(m_attIndex) : nullptr;
        if (att && att->isValidAndComplete(doc)) {
            att->addParentAtoms(doc, *parents);
        }
        return Err::Ok;
    }
    auto* footing = doc.get<FamilyInstance>(getElementId());
    if (!footing) {
        dbgWarn("Cannot find element assoc with atom in ColumnAttachStep");
        return Err::Ok;
    }
    const AttachmentData* data = getStructAttData(*footing);
    if (!data) {
        dbgWarn("No att data in FamInst.");
        return Err::Ok;
    }
    const StructAttachInfo* att = data->getAtt(m_attIndex);
    if (!att || !att->isValidAndComplete(doc)) {
        dbgWarn("Att Info data is corrupt");
        return Err::Ok;
    }
    // An attachment without references is removed by a callback, not here; -1 stands for the whole
    // attachment.
    if (att->getNumRefs() == 0) {
        removeAttachmentCB::post(*footing, *att, -1);
        return Err::Ok;
    }
    const std::optional<XYZ> move = computeColumnAttachMoveVector(doc, *footing, *att);
    if (!move) {
        return Err::Ok;
    }
    if (move->length() <= kEpsilon) {
        setStepDidNothing();
        return Err::Ok;
    }
    const ElementId columnId = att->getRefOwnerId(0);
    postFootingWillMoveToBottom(doc, *move, footing->getId(), columnId);
    footing->movePick(*move, Pick(footing->getId()));
    doc.postAfterExecutionCallback(
        std::make_unique<RegenFootingAfterColumn>(footing->getId(), columnId, XYZ{}),
        FailureMessage(AnalyticalModelFailures::CannotMakeAnalyticalGeometry, footing->getId()));
    return Err::Ok;
}

// What the host asks

void DLLAccess_TrabeonImpl::attachInstanceToInstance(Element& child, Element& parent) {
    auto* footing = dynamic_cast<FamilyInstance*>(&child);
    const auto* column = dynamic_cast<const FamilyInstance*>(&parent);
    if (!footing || !column) {
        dbgWarn("Expecting family instances");
        return;
    }
    AttachmentData* data = getStructAttData(*footing);
    if (!data) {
        dbgWarn("No att data in famInst to perform join.", DebugSeverity::Low);
        return;
    }
    // The references go in as CenterX, then CenterY, and reference 0 is the one by which the step
    // finds the column. Afterwards the footing's data owns the attachment, which is touched
    // through the index that addAtt returns.
    auto att = std::make_unique<StructAttachInfo>(JoinType::Column);
    for (const RefFace face : {RefFace::CenterX, RefFace::CenterY}) {
        att->addRef(FamilyInstanceGridAttachmentUtils::createReferenceFaceRef(*column, face));
    }
    data->touchAttachment(data->addAtt(std::move(att)));
}

// kHuge means that the pair is not to be joined. A footing that has a column, a column that
// already has a foundation among its children, in-place instances and a column attachment between
// the two are ruled out before any geometry is computed.
double DLLAccess_TrabeonImpl::getAttachToInstanceDistance(const Element& child, const Element& parent) {
    const auto* footing = dynamic_cast<const FamilyInstance*>(&child);
    const auto* column = dynamic_cast<const FamilyInstance*>(&parent);
    if (!footing || !column) {
        dbgWarn("Expecting family instances");
        return kHuge;
    }
    const AttachmentData* data = getStructAttData(*footing);
    if (data && data->findAtt(JoinType::Column)) {
        return kHuge;
    }
    const ADocument& doc = footing->getDocument();
    for (const ElementId id : doc.viewChildren(column->getId())) {
        const auto* other = doc.get<FamilyInstance>(id);
        if (other && other->getCategoryId() == CategoryId::structuralFoundations) {
            return kHuge;
        }
    }
    if (column->isInPlace() || footing->isInPlace() ||
        ColumnAttachment::getColumnAttachment(*column, footing->getId())) {
        return kHuge;
    }
    const Trf& trf = footing->getTrf();
    const Plane plane(trf.transformVector(kZAxis), trf.origin);
    const std::optional<XYZ> footingPoint = FamilyInstanceGridAttachmentUtils::getOriginOnPlane(*footing, plane);
    const std::optional<XYZ> columnPoint = columnPointOf(doc, *column, nullptr, plane);
    if (!footingPoint || !columnPoint) {
        dbgWarn("Cannot get either parent or child origin.");
        return kHuge;
    }
    if (!isPointWithinFootingOutline(*footing, *columnPoint, trf)) {
        return kHuge;
    }
    const std::optional<XYZ> offset = computeFootingToColumnOffset(*footing, *column, *columnPoint, trf);
    if (!offset) {
        return kHuge;
    }
    // The smaller the sum, the closer the pair: points 5 apart with a vertical offset of 2 rate as
    // 7.
    return (*columnPoint - *footingPoint).length() + offset->length();
}

}  // namespace trabeon
