/*
 * Keeps a plane as two end points and a cut vector, and moves these three together. A free plane
 * is moved through transform; one with a parent reference refuses that and is moved by its
 * regeneration step instead. The step compares the reference's present frame with the one last
 * followed, and applies the difference to the geometry.
 */
#include "essentials/datums/RefPlane.h"

#include "database/Setter.h"
#include "database/deletion/DeletionArgs.h"
#include "database/helpers/MoveHelper.h"
#include "database/ids/CategoryId.h"
#include "essentials/MemberStep.h"
#include "essentials/datums/PlaneRef.h"
#include "essentials/sketches/Sketch.h"
#include "foundation/Exceptions.h"

namespace brelm {

const PersistentClass<RefPlane, DatumPlane> RefPlane::kClass{
    "RefPlane",
    {
        field("m_cutVector", &RefPlane::m_cutVector),
        field("m_bubbleEnd", &RefPlane::m_bubbleEnd),
        field("m_freeEnd", &RefPlane::m_freeEnd),
        field("m_sketchId", &RefPlane::m_sketchId),
        field("m_parentRef", &RefPlane::m_parentRef),
        field("m_parentFrame", &RefPlane::m_parentFrame),
        field("m_deletionByUserAllowed", &RefPlane::m_deletionByUserAllowed),
    }};

namespace {

class RefPlaneMoveHelper : public MoveHelper {
public:
    using MoveHelper::MoveHelper;

    bool shouldSuppressGenTrf(TrfInfo& info) const override {
        return isMovedWithSketch(getElement().getDocument(), getElement<RefPlane>().getSketchId(), info);
    }
};

const HelperFactory<MoveHelper, RefPlane, RefPlaneMoveHelper> kRefPlaneMoveHelper;

}  // namespace

// Defined here and not in the header, where PlaneRef is incomplete and its Owner could not be
// destroyed.
RefPlane::RefPlane() = default;
RefPlane::~RefPlane() = default;

RefPlane::RefPlane(ADocument& doc, const XYZ& cutVector, const XYZ& bubbleEnd, const XYZ& freeEnd, ElementId sketchId)
    : DatumPlane(doc, {}), m_cutVector(cutVector), m_bubbleEnd(bubbleEnd), m_freeEnd(freeEnd), m_sketchId(sketchId) {
    // The cross product is null when the ends coincide, when the cut vector is null, or when it
    // runs along the line between the ends.
    const XYZ normal = (freeEnd - bubbleEnd).cross(cutVector);
    if (!normal.isFinite() || vecIsNull(normal)) {
        throw ArgumentException("cutVector", "The two ends and the cut vector must span a plane.");
    }
}

void RefPlane::setParentRef(Owner<PlaneRef> ref) {
    preTouchElement();
    m_parentRef = std::move(ref);
    // Only the starting frame is noted; the plane itself stays where it is, and later motion is
    // measured from here.
    m_parentFrame = m_parentRef ? m_parentRef->computeFrame(getDocument()).value_or(Trf{}) : Trf{};
}

void RefPlane::regenRefPlane() {
    const std::optional<Trf> frame = m_parentRef ? m_parentRef->computeFrame(getDocument()) : std::nullopt;
    if (frame && !frame->isAlmostEqual(m_parentFrame)) {
        // The motion leads from the old parent frame to the new one. If the parent goes from x = 2
        // to x = 7 without turning, the plane shifts by 5 in x, whatever its own distance from the
        // parent. The new frame must then be stored, or the next pass would apply the same shift
        // again.
        applyMotion(*frame * m_parentFrame.inverse());
        m_parentFrame = *frame;
    }
}

void RefPlane::applyMotion(const Trf& motion) {
    preTouchElement();
    m_cutVector = motion.transformVector(m_cutVector);
    m_bubbleEnd = motion.transformPoint(m_bubbleEnd);
    m_freeEnd = motion.transformPoint(m_freeEnd);
    markAtomTouched(AtomKind::datumPlane);
}

void RefPlane::setDeletionByUserAllowed(bool allowed) {
    setField(*this, m_deletionByUserAllowed, allowed);
}

// fromAxes gives a plain Plane, so the optional is filled and needs no test.
Owner<Surface> RefPlane::getSurface() const {
    return getPlane()->copy();
}

std::optional<Plane> RefPlane::getPlane() const {
    return Plane::fromAxes(m_bubbleEnd, m_freeEnd - m_bubbleEnd, m_cutVector);
}

ElementId RefPlane::getCategoryId() const {
    return CategoryId::referencePlanes;
}

void RefPlane::getDetermRegenSteps(RegenSteps& steps) const {
    // Without a reference there is nothing to catch up with, so no step is made.
    if (m_parentRef) {
        Arr<Atom> parents;
        m_parentRef->getParents(parents);
        steps.push_back(makeMemberStep(getPlaneAtom(), std::move(parents), &RefPlane::regenRefPlane));
    }
    DatumPlane::getDetermRegenSteps(steps);
}

Err RefPlane::transform(const Trf& trf, Arr<Atom>* atoms) {
    if (m_parentRef) {
        return Err::NotMine;
    }
    // With a list given, the call reports what would change and moves nothing.
    if (atoms) {
        atoms->push_back(getPlaneAtom());
    } else {
        applyMotion(trf);
    }
    return Err::Ok;
}

void RefPlane::addDeletionParents(DeletionParents& parents) const {
    DatumPlane::addDeletionParents(parents);
    parents.addEssential(m_sketchId);
    if (m_parentRef) {
        parents.addEssential(m_parentRef->getElementId());
    }
}

}  // namespace brelm
