/*
 * Holds a plane as a right-handed frame that is either fixed or follows a PlaneRef. Both kinds
 * meet in one regeneration step, followPlaneRef: a fixed plane has been moved by transform before
 * the pass, while a following one takes its new frame in the step. Either way the step leaves the
 * motion in m_lastMotion, and later steps read it through getAdjustingTrf. The frame before the
 * first move is kept until the step has used it.
 */
#include "essentials/datums/SketchPlane.h"

#include "database/ADocument.h"
#include "database/Setter.h"
#include "database/deletion/DeletionArgs.h"
#include "database/helpers/MoveHelper.h"
#include "database/ids/CategoryId.h"
#include "essentials/MemberStep.h"
#include "essentials/datums/Level.h"
#include "essentials/datums/PlaneRef.h"
#include "essentials/sketches/Sketch.h"
#include "foundation/Cloning.h"
#include "foundation/Exceptions.h"

namespace brelm {

const PersistentClass<SketchPlane, Element> SketchPlane::kClass{"SketchPlane",
                                                                {
                                                                    field("m_frame", &SketchPlane::m_frame),
                                                                    field("m_ref", &SketchPlane::m_ref),
                                                                    field("m_ownerId", &SketchPlane::m_ownerId),
                                                                }};

namespace {

class SketchPlaneMoveHelper : public MoveHelper {
public:
    using MoveHelper::MoveHelper;

    // The owner may be a sketch, so isMovedWithSketch is asked whether the plane already moves
    // along with it.
    bool shouldSuppressGenTrf(TrfInfo& info) const override {
        return isMovedWithSketch(getElement().getDocument(), getElement<SketchPlane>().getOwnerId(), info);
    }
    std::optional<Trf> getElementRefPointTrf() const override { return getElement<SketchPlane>().getFrame(); }
};

const HelperFactory<MoveHelper, SketchPlane, SketchPlaneMoveHelper> kSketchPlaneMoveHelper;

/// Lends the plane the question that only steps may ask.
struct RunningPass : RegenStep {
    using RegenStep::hasChanged;
};

}  // namespace

SketchPlane& SketchPlane::create(ADocument& doc, const Plane& plane) {
    if (!plane.getVecs().isFinite()) {
        throw ArgumentException("plane", "The plane must be given by finite numbers.");
    }
    return doc.addElement(std::make_unique<SketchPlane>(doc, plane.getVecs(), nullptr));
}

SketchPlane& SketchPlane::create(ADocument& doc, Owner<PlaneRef> ref) {
    // The reference must not be null. Its frame is taken before ownership passes to the new
    // element, which therefore starts in the right place without waiting for a regeneration.
    const std::optional<Trf> frame = ref->computeFrame(doc);
    if (!frame) {
        throw ArgumentException("ref", "The reference does not name anything flat.");
    }
    return doc.addElement(std::make_unique<SketchPlane>(doc, *frame, std::move(ref)));
}

SketchPlane::SketchPlane() = default;
SketchPlane::SketchPlane(ADocument& doc, const Trf& frame, Owner<PlaneRef> ref)
    : Element(doc), m_frame(frame), m_ref(std::move(ref)) {}
SketchPlane::~SketchPlane() = default;

// While the reference gives no plane, the stored frame stands in, so the sketch plane stays where
// it last was.
Trf SketchPlane::getFrameFromPlaneRef() const {
    return m_ref ? m_ref->computeFrame(getDocument()).value_or(m_frame) : m_frame;
}

ElementId SketchPlane::getRefElemId() const {
    return m_ref ? m_ref->getElementId() : kInvalidId;
}

const Element* SketchPlane::getRefElem() const {
    return getDocument().getElement(getRefElemId());
}

void SketchPlane::getPlaneRefParents(Arr<Atom>& parents) const {
    if (m_ref) {
        m_ref->getParents(parents);
    }
}

Atom SketchPlane::atom() const {
    return {AtomKind::sketchPlanePosition, getId()};
}

// m_lastMotion outlives the pass that set it, so it counts only while a pass runs in which this
// plane's atom has changed.
Trf SketchPlane::getAdjustingTrf() const {
    return getDocument().isInRegen() && RunningPass::hasChanged(getDocument(), atom()) ? m_lastMotion : Trf{};
}

void SketchPlane::setOwnerId(ElementId ownerId) {
    setField(*this, m_ownerId, ownerId);
}

// Several planes may follow the same level; this leads from any of them to the one that the level
// names as its own.
const SketchPlane* SketchPlane::chooseSketchPlaneForModelElement() const {
    if (isViewSpecific()) {
        return nullptr;
    }
    const auto* level = dynamic_cast<const Level*>(getRefElem());
    return level ? getDocument().get<SketchPlane>(level->getSketchPlaneId()) : this;
}

void SketchPlane::followPlaneRef() {
    // A fixed plane was moved before the pass; one that follows something moves now.
    const Trf before = m_frameBeforeMove.value_or(m_frame);
    // To be cleared after `before` is read, or the next pass would count the same move twice.
    m_frameBeforeMove.reset();
    // A difference within tolerance is not written, which leaves the element untouched and the
    // motion of a following plane at the identity.
    if (const Trf frame = getFrameFromPlaneRef(); !frame.isAlmostEqual(m_frame)) {
        setField(*this, m_frame, frame);
    }
    // A fixed plane moved from z = 0 to z = 3 has `before` at 0 and m_frame at 3 already; a
    // following one gets its 3 just above. Both give a translation by 3.
    m_lastMotion = m_frame * before.inverse();
}

// Following a level is not enough: the level must also name this plane as its own.
bool SketchPlane::isPlaneOfLevel() const {
    const auto* level = dynamic_cast<const Level*>(getRefElem());
    return level && level->getSketchPlaneId() == getId();
}

AString SketchPlane::getName() const {
    const auto* datum = dynamic_cast<const DatumPlane*>(getRefElem());
    return datum && !datum->getText().empty() ? datum->getText() : "Work Plane";
}

ElementId SketchPlane::getCategoryId() const {
    return CategoryId::sketchPlanes;
}

ElementId SketchPlane::getAssocLevelId() const {
    const Element* followed = getRefElem();
    if (!followed) {
        return kInvalidId;
    }
    return followed->isKindOf(Level::kClass) ? followed->getId() : followed->getAssocLevelId();
}

// A fixed plane gets the step too, with no parents, because the step turns a move made by
// transform into m_lastMotion.
void SketchPlane::getDetermRegenSteps(RegenSteps& steps) const {
    Arr<Atom> parents;
    getPlaneRefParents(parents);
    steps.push_back(makeMemberStep(atom(), std::move(parents), &SketchPlane::followPlaneRef));
    Element::getDetermRegenSteps(steps);
}

Err SketchPlane::transform(const Trf& trf, Arr<Atom>* atoms) {
    if (m_ref) {
        return Err::NotMine;
    }
    if (atoms) {
        atoms->push_back(atom());
        return Err::Ok;
    }
    // Several moves before one pass add up: from z = 0 to 3 and then to 5, the frame at 0 is kept
    // and the pass reports 5.
    const Trf before = m_frameBeforeMove.value_or(m_frame);
    // A mirror keeps the normal on its side, and the frame right-handed.
    Trf frame = trf * m_frame;
    // Mirrored in x, the axes X, Y, Z become -X, Y, Z, which is left-handed; y is then replaced by
    // Z × -X = -Y. After a plain rotation the product equals the y axis already there.
    frame.basis[1] = frame.basis[2].cross(frame.basis[0]);
    if (setField(*this, m_frame, frame, AtomKind::sketchPlanePosition)) {
        m_frameBeforeMove = before;
    }
    return Err::Ok;
}

void SketchPlane::resetUnstoredMembers() {
    Element::resetUnstoredMembers();
    m_lastMotion = {};
    m_frameBeforeMove.reset();
}

void SketchPlane::addDeletionParents(DeletionParents& parents) const {
    Element::addDeletionParents(parents);
    // The plane goes when the element it follows or its owner is deleted.
    parents.addEssential(getRefElemId());
    parents.addEssential(m_ownerId);
}

bool SketchPlane::canBeDeleted() const {
    return !m_ownerId.isValid() && !isPlaneOfLevel();
}

bool SketchPlane::retainAsParentInCutting() const {
    return !m_ownerId.isValid();
}

SketchPlane& cloneSketchPlane(ADocument& doc, const SketchPlane& source) {
    Owner<PlaneRef> ref = source.getPlaneRef() ? cloneObject(*source.getPlaneRef()) : nullptr;
    // Taken from the reference and not from getFrame, so that the copy is up to date even if the
    // source has yet to regenerate.
    return doc.addElement(std::make_unique<SketchPlane>(doc, source.getFrameFromPlaneRef(), std::move(ref)));
}

bool isCurveInSketchPlane(const GCurve& curve, const SketchPlane& plane) {
    return curveLiesInPlane(curve, plane.getPlane());
}

std::optional<Trf> getTrfBetweenParallelPlanes(const Plane& from, const Plane& to) {
    if (!vecsAreParallel(from.getNorm(), to.getNorm())) {
        return std::nullopt;
    }
    // From the origin (1,2,0) to a horizontal plane at z = 3 the projection is (1,2,3), which
    // leaves the translation (0,0,3).
    return Trf::translation(to.projectPntToPlane(from.getOrigin()) - from.getOrigin());
}

std::optional<Trf> getTrfBetweenParallelSketchPlanes(const SketchPlane& from, const SketchPlane& to) {
    return getTrfBetweenParallelPlanes(from.getPlane(), to.getPlane());
}

}  // namespace brelm
