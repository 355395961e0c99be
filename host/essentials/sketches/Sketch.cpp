/*
 * Keeps a list of curve elements on one sketch plane and turns them into tagged, checked loops for
 * the user element. Curves enter through `addCurveElem`, which tags them and lets the user's
 * helper fill in their data; `chainCurves` and `getCurveLoops` read them back. Much of the code
 * relies on each id in the curve list naming a live element, which `updateForDeletion` maintains
 * by striking out the deleted ones. Changes to the curve list or the plane are reported under one
 * atom, which the user's steps depend on.
 */
#include "essentials/sketches/Sketch.h"

#include <algorithm>

#include "database/ADocument.h"
#include "database/Setter.h"
#include "database/deletion/DeletionArgs.h"
#include "database/helpers/MoveHelper.h"
#include "database/regeneration/DoNothingStep.h"
#include "essentials/datums/PlaneRef.h"
#include "essentials/datums/RefPlane.h"
#include "essentials/datums/SketchPlane.h"
#include "essentials/sketches/CurveElem.h"
#include "essentials/sketches/SketchHelper.h"
#include "foundation/Exceptions.h"

namespace brelm {

// The tag counter is stored with the rest: were it to start again at 0 after loading, new curves
// would get tags that older ones still have.
const PersistentClass<Sketch, Element> Sketch::kClass{"Sketch",
                                                      {
                                                          field("m_sketchPlaneId", &Sketch::m_sketchPlaneId),
                                                          field("m_userId", &Sketch::m_userId),
                                                          field("m_curveIds", &Sketch::m_curveIds),
                                                          field("m_datumIds", &Sketch::m_datumIds),
                                                          field("m_dimIds", &Sketch::m_dimIds),
                                                          field("m_nextTag", &Sketch::m_nextTag),
                                                      }};

const PersistentClass<VarSketch, Sketch> VarSketch::kClass{"VarSketch"};

namespace {

class SketchMoveHelper : public MoveHelper {
public:
    using MoveHelper::MoveHelper;

    // The user carries its sketch along from its own `transform`, so when both are in the motion
    // the sketch's own move is suppressed; otherwise the curves would be shifted twice.
    bool shouldSuppressGenTrf(TrfInfo& info) const override { return info.movesToo(getElement<Sketch>().getUserId()); }
};

const HelperFactory<MoveHelper, Sketch, SketchMoveHelper> kSketchMoveHelper;

// The plane has to exist before the sketch, which stores its id, while the owner can be set only
// once the sketch has an id of its own.
Sketch& addSketchOn(ADocument& doc, SketchPlane& ownPlane) {
    Sketch& sketch = doc.addElement(std::make_unique<Sketch>(doc, ownPlane.getId()));
    ownPlane.setOwnerId(sketch.getId());
    return sketch;
}

Owner<SketchHelper> findSketchHelper(const Element* user) {
    return user ? createHelper<SketchHelper>(*user) : nullptr;
}

void giveCurveItsData(const Element* user, CurveElem& curve) {
    if (const Owner<SketchHelper> helper = findSketchHelper(user)) {
        helper->updateCurveAuxData(curve);
    }
}

}  // namespace

Element* Sketch::getUser() const {
    return getDocument().getElement(m_userId);
}

// The field is set before the loop because `getUser` reads it. Curves that were added before there
// was a user get their data here; later ones get it in `addCurveElem`.
void Sketch::setUserId(ElementId userId) {
    setField(*this, m_userId, userId);
    for (const ElementId id : m_curveIds) {
        giveCurveItsData(getUser(), *getCurveElem(id));
    }
}

const SketchPlane& Sketch::getSketchPlane() const {
    return getDocument().require<SketchPlane>(m_sketchPlaneId);
}

Plane Sketch::getPlane() const {
    return getSketchPlane().getPlane();
}

XYZ Sketch::getNorm() const {
    return getSketchPlane().getZVector();
}

Err Sketch::setSketchPlaneExternal(SketchPlane& plane) {
    // Brings the curves up to date on the old plane first, so that the shift is applied to their
    // current positions.
    makeConsistent();
    const std::optional<Trf> shift = getTrfBetweenParallelSketchPlanes(getSketchPlane(), plane);
    if (!shift || plane.getOwnerId().isValid()) {
        return Err::BadArguments;
    }
    // Fetched before the id is overwritten; afterwards the same lookup would find the new plane,
    // and that one would lose its owner.
    SketchPlane& oldPlane = getDocument().require<SketchPlane>(m_sketchPlaneId);
    plane.setOwnerId(getId());
    setField(*this, m_sketchPlaneId, plane.getId(), AtomKind::sketchAbsorbedCurves);
    for (const ElementId id : m_curveIds) {
        getCurveElem(id)->moveWithPlane(plane, *shift);
    }
    // What was placed on the old plane may still lie on it, so it stays, as a plane that anything can share.
    oldPlane.setOwnerId(kInvalidId);
    return Err::Ok;
}

CurveElem& Sketch::addCurve(const GCurve& curve) {
    return addCurve(curve, nullptr);
}

CurveElem& Sketch::addCurve(const GCurve& curve, Owner<UserElemCurveData> data) {
    ADocument& doc = getDocument();
    auto made = std::make_unique<CurveElem>(doc, curve, m_sketchPlaneId);
    // The data is in place before `addCurveElem` runs, so the user's helper finds it there when it
    // updates the curve.
    made->setUserData(std::move(data));
    made->m_sketchId = getId();
    CurveElem& curveElem = doc.addElement(std::move(made));
    addCurveElem(curveElem);
    return curveElem;
}

// The plane is checked before anything is changed, so a refused curve leaves the sketch as it was.
// A curve that is already in the list returns early and keeps its tag.
void Sketch::addCurveElem(CurveElem& curveElem) {
    if (hasCurveElem(curveElem.getId())) {
        return;
    }
    if (curveElem.getSketchPlaneId() != m_sketchPlaneId) {
        throw ArgumentException("curveElem", "The curve does not lie on the plane of the sketch.");
    }
    preTouchElement();
    m_curveIds.push_back(curveElem.getId());
    // The counter only goes up, so a freed tag is not given out again: with curves 0, 1 and 2,
    // removing 1 and adding another gives 0, 2 and 3.
    curveElem.joinSketch(getId(), m_nextTag++);
    giveCurveItsData(getUser(), curveElem);
    markAtomTouched(AtomKind::sketchAbsorbedCurves);
}

// Does nothing for an id that is not in the list. The curve keeps its old tag outside the sketch,
// but gets a new one if it is added again.
void Sketch::removeCurveElem(ElementId curveElemId) {
    if (CurveElem* curveElem = getCurveElem(curveElemId)) {
        preTouchElement();
        std::erase(m_curveIds, curveElemId);
        curveElem->joinSketch(kInvalidId, curveElem->getTag());
        markAtomTouched(AtomKind::sketchAbsorbedCurves);
    }
}

Arr<const CurveElem*> Sketch::getCurveElems() const {
    Arr<const CurveElem*> curves;
    for (const ElementId id : m_curveIds) {
        curves.push_back(&getDocument().require<CurveElem>(id));
    }
    return curves;
}

bool Sketch::hasCurveElem(ElementId id) const {
    return std::ranges::find(m_curveIds, id) != m_curveIds.end();
}

CurveElem* Sketch::getCurveElem(ElementId id) const {
    return hasCurveElem(id) ? getDocument().get<CurveElem>(id) : nullptr;
}

// The pointers lead into the curve elements themselves, so they are good only as long as those
// elements and their curves stay in place.
Arr<const GCurve*> Sketch::getAbsorbedCurves() const {
    Arr<const GCurve*> curves;
    for (const CurveElem* curveElem : getCurveElems()) {
        curves.push_back(&curveElem->getGeomCurve());
    }
    return curves;
}

Arr<const UserElemCurveData*> Sketch::getAbsorbedCurvesData() const {
    Arr<const UserElemCurveData*> data;
    for (const CurveElem* curveElem : getCurveElems()) {
        data.push_back(curveElem->getUserData());
    }
    return data;
}

Atom Sketch::getAbsorbedCurvesAtom(ElementId sketchId) {
    return {AtomKind::sketchAbsorbedCurves, sketchId};
}

const CurveElem* Sketch::findByTag(int tag) const {
    const Arr<const CurveElem*> curves = getCurveElems();
    const auto found = std::ranges::find(curves, tag, &CurveElem::getTag);
    return found == curves.end() ? nullptr : *found;
}

ElementId Sketch::getCurveElementIdFromTag(int tag) const {
    const CurveElem* curveElem = findByTag(tag);
    return curveElem ? curveElem->getId() : kInvalidId;
}

int Sketch::getAbsorbedCurveGeomTagFromCurveElem(ElementId curveElemId) const {
    const CurveElem* curveElem = getCurveElem(curveElemId);
    return curveElem ? curveElem->getTag() : kNoTag;
}

const UserElemCurveData* Sketch::getUserDataForCurveId(int tag) const {
    const CurveElem* curveElem = findByTag(tag);
    return curveElem ? curveElem->getUserData() : nullptr;
}

// A curve without data counts as an ordinary one and takes part. Data can opt out, as that of a
// direction line drawn on its own does.
OwnerArr<CurveLoop> Sketch::chainCurves() const {
    return chainCurves(
        [](const CurveElem& curve) { return !curve.getUserData() || curve.getUserData()->takesPartInLoops(); });
}

OwnerArr<CurveLoop> Sketch::chainCurves(const std::function<bool(const CurveElem&)>& takesPart) const {
    Arr<const GCurve*> curves;
    for (const CurveElem* curveElem : getCurveElems()) {
        if (takesPart(*curveElem)) {
            curves.push_back(&curveElem->getGeomCurve());
        }
    }
    return getCurveLoopsFromCurvesOLD(curves);
}

// On failure the loops are cleared, so a caller cannot go on with unchecked ones. `offending` is
// written only then, and keeps its contents on success.
Err Sketch::getCurveLoops(OwnerArr<CurveLoop>& loops, Arr<GeomRef>* offending) const {
    loops = chainCurves();
    const CurveLoopCheck check = checkAndFlipCurveLoops(loops, getNorm());
    if (failed(check.error)) {
        loops.clear();
        if (offending) {
            *offending = convertTagsToRefs(check.offendingTags);
        }
    }
    return check.error;
}

// A tag that no curve has is skipped, so the result can be shorter than the input.
Arr<GeomRef> Sketch::convertTagsToRefs(const Arr<int>& tags) const {
    Arr<GeomRef> refs;
    for (const int tag : tags) {
        if (const CurveElem* curveElem = findByTag(tag)) {
            refs.emplace_back(curveElem->getId(), tag);
        }
    }
    return refs;
}

// The datum list is an array, so a repeated plane has to be filtered out here; the dimensions are
// kept in a set and need no such test.
void Sketch::addCustomDatumPlane(const RefPlane& plane) {
    if (std::ranges::count(m_datumIds, plane.getId()) == 0) {
        preTouchElement();
        m_datumIds.push_back(plane.getId());
    }
}

void Sketch::addDim(ElementId dimensionId) {
    preTouchElement();
    m_dimIds.insert(dimensionId);
}

Arr<ElementId> Sketch::getElems() const {
    Arr<ElementId> ids = m_curveIds;
    ids.insert(ids.end(), m_datumIds.begin(), m_datumIds.end());
    ids.insert(ids.end(), m_dimIds.begin(), m_dimIds.end());
    return ids;
}

// Relies on every listed id resolving to a curve, and reports success whatever the curves do.
Err Sketch::makeConsistent() {
    for (const ElementId id : m_curveIds) {
        getCurveElem(id)->followConstraints();
    }
    return Err::Ok;
}

ElementId Sketch::getAssocLevelId() const {
    const auto* plane = getDocument().get<SketchPlane>(m_sketchPlaneId);
    return plane ? plane->getAssocLevelId() : kInvalidId;
}

// The step computes nothing. It makes the sketch's atom depend on the plane's position, on what
// the helper adds and on each curve, so the user needs only that one atom as a parent. A sketch of
// three curves gives four parents besides those of the helper.
void Sketch::getDetermRegenSteps(RegenSteps& steps) const {
    Arr<Atom> parents{{AtomKind::sketchPlanePosition, m_sketchPlaneId}};
    if (const Owner<SketchHelper> helper = findSketchHelper(getUser())) {
        helper->getParents(parents);
    }
    for (const ElementId id : m_curveIds) {
        parents.emplace_back(AtomKind::sketchCurve, id);
    }
    steps.push_back(std::make_unique<DoNothingStep>(getAbsorbedCurvesAtom(getId()), parents));
    Element::getDetermRegenSteps(steps);
}

// Works in three ways. A plane that carries its contents needs nothing from here; on another
// referenced plane the curves move and the plane stays; without a reference the plane moves and
// takes the curves along.
Err Sketch::transform(const Trf& trf, Arr<Atom>* atoms) {
    ADocument& doc = getDocument();
    SketchPlane& plane = doc.require<SketchPlane>(m_sketchPlaneId);
    const PlaneRef* ref = plane.getPlaneRef();
    if (ref && ref->carriesItsContents()) {
        return Err::Ok;
    }
    // A referenced plane cannot be tilted from here. On a level with normal (0, 0, 1), a turn
    // about z passes, while a quarter turn about x takes the normal into the level and is refused.
    if (ref && !vecsAreParallel(trf.transformVector(getNorm()), getNorm())) {
        return Err::BadArguments;
    }
    // With `atoms` given, nothing is moved: the caller only learns what the motion would change.
    // The tests above come first, so an impossible motion is refused in this case as well.
    if (atoms) {
        atoms->push_back(getAbsorbedCurvesAtom(getId()));
        return Err::Ok;
    }
    if (!ref) {
        // The order counts: the curves are brought up to date on the plane where it still is, then
        // the plane moves, and the curves follow onto the moved plane.
        makeConsistent();
        plane.transform(trf);
    }
    for (const ElementId id : m_curveIds) {
        if (ref) {
            getCurveElem(id)->transform(trf);
        } else {
            getCurveElem(id)->moveWithPlane(plane, trf);
        }
    }
    for (const ElementId id : m_datumIds) {
        doc.require(id).transform(trf);
    }
    return Err::Ok;
}

// The sketch cannot do without its plane and its user. Its parts are only watched, so losing one
// leads to `updateForDeletion` and not to the end of the sketch.
void Sketch::addDeletionParents(DeletionParents& parents) const {
    Element::addDeletionParents(parents);
    parents.addEssential(m_sketchPlaneId);
    parents.addEssential(m_userId);
    for (const ElementId id : getElems()) {
        parents.addWatched(id);
    }
    // The sketch of an element that is modelled in place on a face belongs, through its plane, to that element: it
    // hears of the face's element going, and is told among its children.
    const auto* plane = getDocument().get<SketchPlane>(m_sketchPlaneId);
    if (plane && plane->getOwnerId().isValid() && plane->getOwnerId() != getId()) {
        parents.addWatched(plane->getRefElemId());
    }
}

void Sketch::updateForDeletion(UpdateForDeletionArgs& args) {
    // Takes its ids by value, so the fields keep their old contents until `setField` replaces
    // them. Being generic, it serves the arrays and the set alike.
    const auto survivors = [&args](auto ids) {
        std::erase_if(ids, args.getDeletionTest());
        return ids;
    };
    setField(*this, m_curveIds, survivors(m_curveIds), AtomKind::sketchAbsorbedCurves);
    setField(*this, m_datumIds, survivors(m_datumIds));
    setField(*this, m_dimIds, survivors(m_dimIds));
    Element::updateForDeletion(args);
}

// The plane is added separately because `getElems` leaves it out. The user is not named; it is the
// user that names the sketch.
void Sketch::addCopyChildren(IdSet& children) const {
    Element::addCopyChildren(children);
    const Arr<ElementId> parts = getElems();
    children.insert(parts.begin(), parts.end());
    children.insert(m_sketchPlaneId);
}

// Clones the plane, since a sketch becomes the owner of the plane it stands on and the given one
// may belong to something else.
Sketch& createSketch(ADocument& doc, const SketchPlane& plane) {
    return addSketchOn(doc, cloneSketchPlane(doc, plane));
}

Sketch& createSketch(ADocument& doc, Owner<PlaneRef> ref) {
    return addSketchOn(doc, SketchPlane::create(doc, std::move(ref)));
}

Sketch& createSketch(ADocument& doc, const Plane& plane) {
    return addSketchOn(doc, SketchPlane::create(doc, plane));
}

bool isMovedWithSketch(const ADocument& doc, ElementId sketchId, const TrfInfo& info) {
    const auto* sketch = doc.get<Sketch>(sketchId);
    return sketch && (info.movesToo(sketchId) || info.movesToo(sketch->getUserId()));
}

}  // namespace brelm
