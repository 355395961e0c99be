/*
 * Keeps an ordered list of references to geometry and follows what becomes of them. An edit calls
 * preTouchElement, changes the list and then calls onReferencesChanged, which touches the content
 * atom. The regeneration step of that atom drops references whose elements are gone, or has the
 * dimension deleted when too few would be left. An alignment is a dimension between a line's end
 * and a datum, and `create` ties it to the line and its sketch.
 */
#include "essentials/annotation/Dimension.h"

#include <algorithm>

#include "database/RejectedViewRules.h"
#include "database/deletion/DeletionArgs.h"
#include "database/ids/CategoryId.h"
#include "essentials/MemberStep.h"
#include "essentials/datums/DatumPlane.h"
#include "essentials/sketches/CurveElem.h"
#include "essentials/sketches/Sketch.h"
#include "essentials/sketches/SketchHelper.h"
#include "foundation/Exceptions.h"

namespace brelm {

const PersistentClass<Dimension, Element> Dimension::kClass{"Dimension", {field("m_refs", &Dimension::m_refs)}};
const PersistentClass<Alignment, Dimension> Alignment::kClass{"Alignment"};

Dimension::Dimension(ADocument& doc, ElementId viewId) : Element(doc) {
    setOwnerDBView(viewId);
}

// Answers null for an index out of range, which setWitnessRef relies on for its own check.
const CurveSegInPlaneRef* Dimension::getWitnessRef(int index) const {
    return index >= 0 && index < countWitnessRefs() ? m_refs[index].get() : nullptr;
}

void Dimension::setWitnessRef(int index, Owner<CurveSegInPlaneRef> ref) {
    requireNonNull(ref.get(), "ref");
    if (!getWitnessRef(index)) {
        throw ArgumentOutOfRangeException("index", "The dimension has no such reference.");
    }
    // Comes after the checks and before the change, so a refused call leaves the element
    // untouched.
    preTouchElement();
    m_refs[index] = std::move(ref);
    onReferencesChanged();
}

void Dimension::setWitnessGeomRef(int index, const GeomRef& ref) {
    const CurveSegInPlaneRef* old = getWitnessRef(index);
    // Starts from a copy, so that the old reference is not changed before preTouchElement has run.
    // For an index out of range a plain reference is made, and setWitnessRef then throws.
    Owner<CurveSegInPlaneRef> changed = old ? old->copyRef() : std::make_unique<GeomSegInPlaneRef>();
    changed->setGeomRef(ref);
    setWitnessRef(index, std::move(changed));
}

void Dimension::addWitnessRef(Owner<CurveSegInPlaneRef> ref) {
    preTouchElement();
    m_refs.push_back(std::move(ref));
    onReferencesChanged();
}

void Dimension::onReferencesChanged() {
    // The step made in getDetermRegenSteps belongs to this atom, so a changed list leads to its
    // references being checked again.
    markAtomTouched(AtomKind::content);
}

IdSet Dimension::getReferencedIds() const {
    IdSet ids;
    for (const Owner<CurveSegInPlaneRef>& ref : m_refs) {
        ids.insert(ref->getElementId());
    }
    return ids;
}

// Drops all the references that the test calls gone, or none at all: false means that too few
// would be left and that nothing was changed.
bool Dimension::dropReferences(const IdPredicate& isGone) {
    const auto refIsGone = [&isGone](const Owner<CurveSegInPlaneRef>& ref) { return isGone(ref->getElementId()); };
    const auto gone = std::ranges::count_if(m_refs, refIsGone);
    // If the least count is two, three references can lose one, as 2 remain; losing two would
    // leave 1, so the answer is false.
    if (countWitnessRefs() - gone < getLeastWitnessCount()) {
        return false;
    }
    // With nothing gone the element is not touched, so a regeneration that finds all in order
    // causes no further change.
    if (gone > 0) {
        preTouchElement();
        std::erase_if(m_refs, refIsGone);
        onReferencesChanged();
    }
    return true;
}

void Dimension::regenerateReferences() {
    ADocument& doc = getDocument();
    if (!dropReferences([&doc](ElementId id) { return !doc.isElementValid(id); })) {
        // Deferred because this runs as a regeneration step of the very element that is to go.
        doc.deleteElementDeferred(getId());
    }
}

ElementId Dimension::getCategoryId() const {
    return CategoryId::dimensions;
}

void Dimension::getDetermRegenSteps(RegenSteps& steps) const {
    Arr<Atom> parents;
    for (const Owner<CurveSegInPlaneRef>& ref : m_refs) {
        if (ref->getElementId().isElement()) {
            // The atoms are asked for with the owner view, since an element may follow other atoms
            // in one view than in another.
            ref->getParentAtoms(getDocument(), getOwnerDBViewId(), parents);
        }
    }
    steps.push_back(makeMemberStep({AtomKind::content, getId()}, std::move(parents), &Dimension::regenerateReferences));
    Element::getDetermRegenSteps(steps);
}

// Goes by the set of ids, so an element that is referenced twice is named once.
void Dimension::addDeletionParents(DeletionParents& parents) const {
    Element::addDeletionParents(parents);
    // It lets go of those that it can do without when it hears of their deletion.
    for (const ElementId id : getReferencedIds()) {
        parents.addEssential(id);
    }
}

void Dimension::updateForDeletion(UpdateForDeletionArgs& args) {
    // The test covers elements that are still being deleted, whereas regenerateReferences asks the
    // document which are valid.
    dropReferences(args.getDeletionTest());
    Element::updateForDeletion(args);
}

// Null when the line cannot be aligned to the datum or its user's helper refuses. The document,
// line and sketch are changed only after all the checks.
Alignment* Alignment::create(CurveElem& line, int end, const DatumPlane& datum) {
    const GCurve& curve = line.getGeomCurve();
    const std::optional<Plane> plane = datum.getPlane();
    // The line has to cross the datum. With a normal of (1, 0, 0) and a tangent of (0, 1, 0) it
    // runs parallel to it, and moving its end along the line would never bring it there.
    if (curve.curveType() != CurveType::Line || !plane || vecsAreOrthogonal(plane->getNorm(), curve.getEndTangent(0))) {
        return nullptr;
    }
    ADocument& doc = line.getDocument();
    auto made = std::make_unique<Alignment>(doc);
    // The order is fixed: index 0 is the line's end and index 1 the datum, as getDatumId and
    // getValues read them.
    made->addWitnessRef(std::make_unique<GeomSegInPlaneRef>(line.createRefForEnd(end)));
    made->addWitnessRef(std::make_unique<GeomSegInPlaneRef>(GeomRef(datum.getId())));
    // A line without a user, or a user without a helper, sets no limits.
    const Owner<SketchHelper> helper = line.getUser() ? createHelper<SketchHelper>(*line.getUser()) : nullptr;
    // The helper judges the finished alignment, so both references are in place before it is
    // asked.
    if (helper &&
        (!helper->allowConstraintReference(datum.getId()) || helper->shouldNonContrDimNotBeContrInVarSketch(*made))) {
        return nullptr;
    }
    Alignment& alignment = doc.addElement(std::move(made));
    // Needs the id, so it follows addElement.
    line.setEndAlignment(end, alignment.getId());
    if (auto* sketch = doc.get<Sketch>(line.getSketchId())) {
        sketch->addDim(alignment.getId());
    }
    return &alignment;
}

ElementId Alignment::getDatumId() const {
    const CurveSegInPlaneRef* ref = getWitnessRef(1);
    return ref ? ref->getElementId() : kInvalidId;
}

// One value, the distance of the line's end from the datum, or none when either cannot be found.
// An end at -2 gives 2, as the side does not count.
Arr<double> Alignment::getValues() const {
    const auto* datum = getDocument().get<DatumPlane>(getDatumId());
    // A datum is found only through reference 1, so reference 0 exists when it is read here.
    const std::optional<XYZ> end =
        datum ? getReferencedPoint(getDocument(), getWitnessRef(0)->getGeomRef()) : std::nullopt;
    return end ? Arr<double>{std::abs(datum->getSurface()->signedDistance(*end))} : Arr<double>{};
}

RejectedViewRules Alignment::getRejectedViewRules() const {
    return RejectedViewRules::rejectAllViewTypes();
}

}  // namespace brelm
