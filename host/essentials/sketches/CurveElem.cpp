/*
 * Holds one curve on a sketch plane and keeps it there as the plane, the aligned datums or the
 * user change it. New geometry is checked and laid onto the plane, then passes through `store`,
 * which ignores changes too small to matter, keeps the tag and marks the `curve` atom.
 * Regeneration runs `followConstraints` for that atom, lets `sketchCurve` follow it, and builds
 * the graphics in the finish step. The remembered plane frame is what tells how far the plane has
 * moved since the curve was last put on it.
 */
#include "essentials/sketches/CurveElem.h"

#include "database/Setter.h"
#include "database/categories/CategoryTable.h"
#include "database/deletion/DeletionArgs.h"
#include "database/helpers/MoveHelper.h"
#include "database/ids/CategoryId.h"
#include "database/regeneration/DoNothingStep.h"
#include "essentials/MemberStep.h"
#include "essentials/annotation/Dimension.h"
#include "essentials/datums/DatumPlane.h"
#include "essentials/datums/SketchPlane.h"
#include "essentials/sketches/Sketch.h"
#include "foundation/Exceptions.h"
#include "geometry/curves/GLine.h"
#include "geometry/intersection/SurfaceIntersection.h"
#include "graphics/GRep.h"
#include "graphics/GeomRef.h"

namespace brelm {

const PersistentClass<CurveAssocProp, AObject> CurveAssocProp::kClass{
    "CurveAssocProp",
    {
        field("m_elementId", &CurveAssocProp::m_elementId),
    }};
const PersistentClass<CurveSupportAssocProp, CurveAssocProp> CurveSupportAssocProp::kClass{"CurveSupportAssocProp"};

const PersistentClass<CurveElem, Element> CurveElem::kClass{"CurveElem",
                                                            {
                                                                field("m_curve", &CurveElem::m_curve),
                                                                field("m_sketchPlaneId", &CurveElem::m_sketchPlaneId),
                                                                field("m_planeFrame", &CurveElem::m_planeFrame),
                                                                field("m_sketchId", &CurveElem::m_sketchId),
                                                                field("m_assocProp", &CurveElem::m_assocProp),
                                                                field("m_gStyleId", &CurveElem::m_gStyleId),
                                                                field("m_alignmentIds", &CurveElem::m_alignmentIds),
                                                            }};

namespace {

class CurveElemMoveHelper : public MoveHelper {
public:
    using MoveHelper::MoveHelper;

    bool shouldSuppressGenTrf(TrfInfo& info) const override {
        const CurveElem& curve = getElement<CurveElem>();
        return isMovedWithSketch(curve.getDocument(), curve.getSketchId(), info);
    }
};

const HelperFactory<MoveHelper, CurveElem, CurveElemMoveHelper> kCurveElemMoveHelper;

/// A copy of the curve on the plane of the frame; null for one that is tilted to it.
Owner<GCurve> layOntoFrame(const GCurve& curve, const Trf& frame) {
    const XYZ& normal = frame.basis[2];
    // The lowest and highest place of the curve along the plane's normal. A curve parallel to the
    // plane has almost no spread, whatever its distance from the plane.
    const Interval heights = curve.spanAlong(normal, curve.getEndParams());
    if (heights.length() > kVertexTolerance) {
        return nullptr;
    }
    Owner<GCurve> laid = curve.copy();
    // Moves the curve along the normal by the plane's height less its own: with the plane at 10
    // and the curve at 3, by 7. The middle of the heights evens out a spread within the tolerance.
    laid->move(normal * (normal.dot(frame.origin) - heights.middle()));
    return laid;
}

Owner<GCurve> requireSketchable(const GCurve& curve, const Trf& frame) {
    // The ends are asked for only once the curve is known to be bound.
    if (!curve.isBound() || !curve.getEnd(0).isFinite() || !curve.getEnd(1).isFinite() || curve.isTooShort()) {
        throw ArgumentException("curve", "The curve must have ends and some length.");
    }
    Owner<GCurve> laid = layOntoFrame(curve, frame);
    if (!laid) {
        throw ArgumentException("curve", "The curve must be parallel to its sketch plane.");
    }
    return laid;
}

// Null when the id is unset, the alignment is gone, or what it names is not a datum plane; callers
// then treat the end as free.
const DatumPlane* findAlignedDatum(const ADocument& doc, ElementId alignmentId) {
    const auto* alignment = doc.get<Alignment>(alignmentId);
    return alignment ? doc.get<DatumPlane>(alignment->getDatumId()) : nullptr;
}

}  // namespace

CurveElem::CurveElem(ADocument& doc, const GCurve& curve, ElementId sketchPlaneId)
    : Element(doc), m_sketchPlaneId(sketchPlaneId), m_planeFrame(doc.require<SketchPlane>(sketchPlaneId).getFrame()) {
    // Set in the body because `m_curve` is declared before `m_planeFrame`: in the initializer list
    // it would be made first and read a frame not yet set.
    m_curve = requireSketchable(curve, m_planeFrame);
    // The tag stays 0 until `joinSketch` gives the curve the one chosen by its sketch.
    m_curve->setTag(0);
}

const SketchPlane& CurveElem::getSketchPlane() const {
    return getDocument().require<SketchPlane>(m_sketchPlaneId);
}

// Later changes of the geometry go through here. An almost equal curve is dropped without marking
// anything, so a repeated `followConstraints` causes no further regeneration. The tag is copied
// from the old curve before that is replaced; without this, references to the curve by tag would
// lose it. The caller must have put the curve on the plane already.
void CurveElem::store(Owner<GCurve> curve) {
    if (!curvesAreAlmostEqual(*curve, *m_curve)) {
        preTouchElement();
        curve->setTag(getTag());
        m_curve = std::move(curve);
        markAtomTouched(AtomKind::curve);
    }
}

void CurveElem::setGeomCurve(const GCurve& curve) {
    if (const UserElemCurveData* data = getUserData(); data && !data->allowCurveType(curve.curveType())) {
        throw ArgumentException("curve", "This line of the sketch cannot be a curve of that kind.");
    }
    store(requireSketchable(curve, m_planeFrame));
}

GeomRef CurveElem::createRefForEnd(int end) const {
    return GeomRef(getId(), getTag(), end);
}

const Sketch* CurveElem::getSketch() const {
    return getDocument().get<Sketch>(m_sketchId);
}

const Element* CurveElem::getUser() const {
    const Sketch* sketch = getSketch();
    return sketch ? sketch->getUser() : nullptr;
}

// Marks `sketchCurve` but not `curve`, for changes that matter to the sketch while the shape stays
// the same, such as new user data.
void CurveElem::notifySketchOfChange() const {
    markAtomTouched(AtomKind::sketchCurve);
}

void CurveElem::joinSketch(ElementId sketchId, int tag) {
    preTouchElement();
    m_sketchId = sketchId;
    // The tag is written straight into the curve, since `store` would put the old one back.
    m_curve->setTag(tag);
    notifySketchOfChange();
}

void CurveElem::setUserData(Owner<UserElemCurveData> data) {
    if (data) {
        addCell(std::move(data));
    } else if (const UserElemCurveData* old = getUserData()) {
        removeCell(*old);
    }
    notifySketchOfChange();
}

void CurveElem::setCurveAssocProp(Owner<CurveAssocProp> prop) {
    if (!prop && !m_assocProp) {
        return;
    }
    preTouchElement();
    // The user data hears of the old property while it still exists, hence before the assignment.
    // This happens on replacement as well as on removal.
    if (UserElemCurveData* data = getUserDataForWrite(); data && m_assocProp) {
        data->onAssocPropDeletion(*this, *m_assocProp);
    }
    m_assocProp = std::move(prop);
    markAtomTouched(AtomKind::curveSupport);
}

ElementId CurveElem::getGStyleId() const {
    return m_gStyleId.isValid() ? m_gStyleId : getDocument().getCategoryTable().getGStyleId(getCategoryId());
}

void CurveElem::setGStyleId(ElementId styleId) {
    setField(*this, m_gStyleId, styleId, AtomKind::element);
}

void CurveElem::setEndAlignment(int end, ElementId alignmentId) {
    // An end other than 0 or 1 throws from `at`. The line does not move here; the alignment takes
    // effect when `followConstraints` next runs.
    setField(*this, m_alignmentIds.at(end), alignmentId, AtomKind::curve);
}

void CurveElem::moveWithPlane(const SketchPlane& plane, const Trf& motion) {
    Owner<GCurve> curve = m_curve->copy();
    curve->transform(motion);
    store(std::move(curve));
    setField(*this, m_sketchPlaneId, plane.getId());
    // The frame must be remembered along with the moved curve, or the next `followConstraints`
    // would apply the same motion again.
    setField(*this, m_planeFrame, plane.getFrame());
}

void CurveElem::followConstraints() {
    if (const SketchPlane& plane = getSketchPlane(); plane.getFrame() != m_planeFrame) {
        // Undoes the old frame, then applies the new one, so the curve keeps its place relative to
        // the plane. A plane that rises from height 0 to 3 gives a shift by 3. This comes before
        // the alignments, which must be met by the line in its new place.
        moveWithPlane(plane, plane.getFrame() * m_planeFrame.inverse());
    }
    // Taken only after the move with the plane, because `store` replaces the curve object and an
    // earlier pointer would dangle. Alignments apply to straight lines alone.
    const auto* line = dynamic_cast<const GLine*>(m_curve.get());
    if (!line) {
        return;
    }
    Interval params = line->getEndParams();
    for (const int end : {0, 1}) {
        if (const DatumPlane* datum = findAlignedDatum(getDocument(), m_alignmentIds[end])) {
            // The line counts as endless, so an end can be drawn out to its datum as well as cut
            // back. With parameters 0 to 10 and a datum met at 12 by end 1, the line then runs
            // from 0 to 12. Where the line does not cross the datum, the end keeps its parameter.
            const SurfaceCurveIntersection meeting =
                intersectSurfWithCurve(*datum->getSurface(), *line, Extent::Unbounded);
            params[end] = meeting.crosses() ? meeting.points.front().param : params[end];
        }
    }
    // The length may be negative: datums met at 8 and 2 turn the line round, and each end still
    // lies on its own datum. If the two would nearly coincide, the line is left as it was instead
    // of becoming too short.
    if (params != line->getEndParams() && std::abs(params.length()) > kShortCurveTolerance) {
        store(std::make_unique<GLine>(line->evaluate(params.low), line->evaluate(params.high)));
    }
}

ElementId CurveElem::getCategoryId() const {
    const ElementId plain = m_sketchId.isValid() ? CategoryId::sketchLines : CategoryId::lines;
    const UserElemCurveData* data = getUserData();
    return data ? data->getDefaultCategoryId().value_or(plain) : plain;
}

Err CurveElem::makeConsistent() {
    followConstraints();
    return Err::Ok;
}

void CurveElem::getDetermRegenSteps(RegenSteps& steps) const {
    const Atom curveAtom(AtomKind::curve, getId());
    Arr<Atom> parents{{AtomKind::sketchPlanePosition, m_sketchPlaneId}};
    // The datum's plane is the parent, not the alignment, so moving the datum brings the line
    // along. An end without a datum adds no parent.
    for (const ElementId alignmentId : m_alignmentIds) {
        if (const DatumPlane* datum = findAlignedDatum(getDocument(), alignmentId)) {
            parents.push_back(datum->getPlaneAtom());
        }
    }
    steps.push_back(makeMemberStep(curveAtom, std::move(parents), &CurveElem::followConstraints));
    // Lets `sketchCurve` change whenever `curve` does, with no work of its own. The reverse does
    // not hold, so `notifySketchOfChange` does not set off `followConstraints`.
    steps.push_back(std::make_unique<DoNothingStep>(Atom(AtomKind::sketchCurve, getId()), curveAtom));
    Element::getDetermRegenSteps(steps);
}

void CurveElem::getAllAtoms(Arr<Atom>& atoms) const {
    for (const AtomKind kind : {AtomKind::curve, AtomKind::sketchCurve, AtomKind::curveSupport}) {
        atoms.emplace_back(kind, getId());
    }
    Element::getAllAtoms(atoms);
}

Err CurveElem::finishOrGetParents(Arr<Atom>* parents) {
    // With a list given, this only reports the parents and must not build anything.
    if (parents) {
        return Element::finishOrGetParents(parents);
    }
    // The user data gets its finish step before the graphics are made, so that they show what it
    // leaves behind.
    if (UserElemCurveData* data = getUserDataForWrite()) {
        data->onFinishStep(*this);
    }
    Owner<GRep> gRep = createBaseGRep();
    gRep->setGStyleId(getGStyleId());
    // A copy goes into the graphics; the element keeps its own curve for later changes.
    gRep->attachSubNode(m_curve->copy())->setFlag(NodeFlag::Referenceable);
    if (const UserElemCurveData* data = getUserData()) {
        gRep->attachSubNode(data->getSpecialGraphics(*this));
    }
    gRep->setBBox();
    addGRep(std::move(gRep));
    return Err::Ok;
}

Owner<GRep> CurveElem::generateGRep(const DBView&, bool& useModelGRep) const {
    // Null is returned either way; the flag decides what shows. A model line uses the graphics
    // from the finish step, and a sketch's curve does so only while its own sketch is the edited
    // one.
    useModelGRep = !m_sketchId.isValid() || m_sketchId == getDocument().getEditedSketchId();
    return nullptr;
}

Outline CurveElem::getBoundingBox() const {
    return m_sketchId.isValid() ? Outline{} : m_curve->getOutline();
}

Err CurveElem::transform(const Trf& trf, Arr<Atom>* atoms) {
    // Tested before the question about atoms, so that a motion that tilts the plane is refused
    // there too.
    if (!vecsAreParallel(trf.transformVector(m_planeFrame.basis[2]), m_planeFrame.basis[2])) {
        return Err::BadArguments;
    }
    if (atoms) {
        atoms->emplace_back(AtomKind::curve, getId());
        return Err::Ok;
    }
    Owner<GCurve> curve = m_curve->copy();
    curve->transform(trf);
    // Laying the curve back onto the plane drops the part of the motion along the normal. On a
    // level plane, a move by (2, 0, 5) comes out as (2, 0, 0).
    store(requireSketchable(*curve, m_planeFrame));
    return Err::Ok;
}

Err CurveElem::movePick(const XYZ& delta, const Pick& pick, Arr<Atom>* atoms) {
    const int end = pick.last().getEnd();
    // A pick that is not of an end, and a mere question about atoms, go to the general handling.
    if (end < 0 || atoms) {
        return Element::movePick(delta, pick, atoms);
    }
    // A line's end goes where it is put; any other curve keeps its shape, and its end slides along it.
    const XYZ target = projectOnPlane(m_curve->getEnd(end) + delta, m_planeFrame.origin, m_planeFrame.basis[2]);
    // Works on a copy, so that the refusals below leave the element's curve untouched.
    Owner<GCurve> curve = m_curve->copy();
    if (auto* line = dynamic_cast<GLine*>(curve.get())) {
        line->setEnd(end, target);
    } else if (!curve->setEndParam(end, curve->projectPoint(target).param)) {
        return Err::BadArguments;
    }
    if (curve->isTooShort()) {
        return Err::BadArguments;
    }
    store(std::move(curve));
    return Err::Ok;
}

void CurveElem::addDeletionParents(DeletionParents& parents) const {
    Element::addDeletionParents(parents);
    parents.addEssential(m_sketchPlaneId);
    parents.addEssential(m_sketchId);
    // The curve outlives the watched elements, and `updateForDeletion` clears its ids of them. An
    // id newly watched here needs its own branch there.
    parents.addWatched(m_assocProp ? m_assocProp->getElementId() : kInvalidId);
    for (const ElementId id : {m_gStyleId, m_alignmentIds[0], m_alignmentIds[1]}) {
        parents.addWatched(id);
    }
}

void CurveElem::updateForDeletion(UpdateForDeletionArgs& args) {
    if (m_assocProp && args.isDeleted(m_assocProp->getElementId())) {
        setCurveAssocProp(nullptr);
    }
    if (args.isDeleted(m_gStyleId)) {
        setGStyleId(kInvalidId);
    }
    // An end that loses its alignment stays where it is, since `followConstraints` then finds no
    // datum for it.
    for (const int end : {0, 1}) {
        if (args.isDeleted(m_alignmentIds[end])) {
            setEndAlignment(end, kInvalidId);
        }
    }
    Element::updateForDeletion(args);
}

}  // namespace brelm
