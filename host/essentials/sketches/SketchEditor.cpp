/*
 * Runs one editing session on an element's sketch, from the constructor that marks the sketch as
 * edited to `finish` or the destructor. Edits go through `requireCurve`, which keeps them to
 * curves of this sketch, while the user's helper decides what follows from them. `finish` hands
 * the changed sketch to the helper and either posts a failure or settles what is selected
 * afterwards. The functions at the end let an element choose that selection and move an element to
 * another work plane.
 */
#include "essentials/sketches/SketchEditor.h"

#include "database/ADocument.h"
#include "database/DocumentState.h"
#include "database/failures/FailureMessage.h"
#include "database/ids/CategoryId.h"
#include "database/modules/DLLAccess_Trabeon.h"
#include "essentials/datums/SketchPlane.h"
#include "essentials/sketches/CurveElem.h"
#include "essentials/sketches/Sketch.h"
#include "essentials/sketches/SketchHelper.h"
#include "essentials/sketches/UserElemCurveData.h"
#include "foundation/Exceptions.h"

namespace brelm {

namespace {

/// What the element chose to have selected while its sketch finished.
class SketchEndSelection : public DocumentState {
public:
    using DocumentState::DocumentState;

    // Filled by `selectSubelement` and emptied by `finish`, both before and after use.
    std::optional<Pick> pick;
};

// The index is tested before the helper is asked, so one that is negative or too high ends in the
// same exception as an element without a helper.
Sketch& requireSketchToEdit(const ADocument& doc, const SketchHelper* helper, int index) {
    if (doc.inSketchMode()) {
        throw InvalidOperationException("Another sketch is being edited.");
    }
    Sketch* sketch = helper && index >= 0 && index < helper->getNumSketches() ? helper->getSketch(index) : nullptr;
    if (!sketch) {
        throw ArgumentException("id", "The element has no sketch.");
    }
    return *sketch;
}

}  // namespace

// The sketch comes from the helper, so `m_helper` has to be declared before `m_sketch`. If the
// check throws, the body does not run and neither does the destructor, so a session that is
// already open keeps its mark.
SketchEditor::SketchEditor(Element& user, int index)
    : m_doc(user.getDocument()),
      m_helper(createHelper<SketchHelper>(user)),
      m_sketch(requireSketchToEdit(m_doc, m_helper.get(), index)) {
    m_doc.setEditedSketchId(m_sketch.getId());
}

// Also ends sketch mode for a session that was abandoned or whose `finish` failed.
SketchEditor::~SketchEditor() {
    m_doc.setEditedSketchId(kInvalidId);
}

CurveElem& SketchEditor::requireCurve(ElementId curveElemId) const {
    CurveElem* curveElem = m_sketch.getCurveElem(curveElemId);
    if (!curveElem) {
        throw ArgumentException("curveElemId", "The element is not a curve of this sketch.");
    }
    return *curveElem;
}

CurveElem& SketchEditor::addCurve(const GCurve& curve) {
    CurveElem& curveElem = m_sketch.addCurve(curve);
    m_helper->updateForAddedCurve(curveElem.getId());
    return curveElem;
}

void SketchEditor::setCurve(ElementId curveElemId, const GCurve& curve) {
    requireCurve(curveElemId).setGeomCurve(curve);
}

// Deletes the element from the document, unlike `Sketch::removeCurveElem`, which leaves it as a
// model line. The sketch drops the id when it is told of the deletion.
void SketchEditor::removeCurve(ElementId curveElemId) {
    m_doc.deleteElementAndChildren(requireCurve(curveElemId).getId());
}

void SketchEditor::setTrussLineKind(ElementId curveElemId, ElementId categoryId) {
    CurveElem& curveElem = requireCurve(curveElemId);
    DLLAccess_Trabeon& module = DLLAccess_Trabeon::getInstance();
    if (!module.isTrussSystemCurveData(curveElem.getUserData())) {
        throw ArgumentException("curveElemId", "The line is no line of a truss.");
    }
    const std::array kinds{CategoryId::trussTopChordCurves, CategoryId::trussBottomChordCurves,
                           CategoryId::trussWebCurves, CategoryId::trussVerticalWebCurves};
    if (std::ranges::find(kinds, categoryId) == kinds.end()) {
        throw ArgumentException("categoryId", "A truss line is a chord, a web or a vertical web.");
    }
    Owner<UserElemCurveData> data = module.createTrussSystemCurveData(categoryId);
    // The new data is tested against the curve before it is attached, so a refused kind leaves the
    // line with the data it had.
    if (!data->allowCurveType(curveElem.getGeomCurve().curveType())) {
        throw ArgumentException("categoryId", "A line of this kind must be straight.");
    }
    curveElem.setUserData(std::move(data));
}

// An invalid id takes the support away. Otherwise the helper has to agree, because a sketch
// resting on something built from it would depend on its own result.
void SketchEditor::setSupport(ElementId curveElemId, ElementId supportId) {
    CurveElem& curveElem = requireCurve(curveElemId);
    if (!supportId.isValid()) {
        curveElem.setCurveAssocProp(nullptr);
    } else if (m_helper->allowConstraintReference(m_doc.require(supportId).getId())) {
        curveElem.setCurveAssocProp(std::make_unique<CurveSupportAssocProp>(supportId));
    } else {
        throw ArgumentException("supportId", "A sketch cannot rest on what is made from it.");
    }
}

ElementId SketchEditor::getDirection() const {
    Element* user = m_sketch.getUser();
    return user ? DLLAccess_Trabeon::getInstance().getEffectiveDirectionId(*user) : kInvalidId;
}

void SketchEditor::setDirection(ElementId curveElemId) {
    // Called for its exception alone: a curve of another sketch is refused before the user is
    // touched.
    requireCurve(curveElemId);
    Element* user = m_sketch.getUser();
    if (!user || DLLAccess_Trabeon::getInstance().setDirectionId(m_doc, *user, curveElemId) != 0) {
        throw ArgumentException("curveElemId", "The element lays no lines along a direction.");
    }
}

// On failure it returns with the sketch still marked as edited, so the curves can be corrected and
// `finish` called again. The failure that the helper names is preferred to the general one for the
// error code.
Err SketchEditor::finish() {
    m_sketch.makeConsistent();
    SketchFault fault;
    if (const Err error = m_helper->updateForChangedSketch(m_sketch, &fault); failed(error)) {
        FailureMessage message(fault.failure ? *fault.failure : getSketchFailure(error), m_sketch.getUserId());
        for (const GeomRef& ref : fault.offending) {
            message.addFailingElement(ref.getElementId());
        }
        m_doc.postFailure(std::move(message));
        return error;
    }
    m_helper->endEditingUpdate();
    // Asked first: finishing may delete the element whose helper answers.
    m_finalSelection = m_helper->getSelectionPickOnEndOrCancelSketchEditing();
    m_doc.setEditedSketchId(kInvalidId);
    SketchEndSelection& chosen = m_doc.getState<SketchEndSelection>();
    // Drops a pick left from earlier, so that only one made during the next call counts. Such a
    // pick replaces the helper's answer from above.
    chosen.pick.reset();
    m_helper->possiblyDeleteSketchAfterEditing();
    if (chosen.pick) {
        m_finalSelection = *std::exchange(chosen.pick, std::nullopt);
    }
    return Err::Ok;
}

// The pick waits in the document's state until `finish` collects it; a later call replaces an
// earlier one.
void selectSubelement(ADocument& doc, const Pick& pick) {
    doc.getState<SketchEndSelection>().pick = pick;
}

// Tests the plane before changing anything: there must be a present work plane, the new one must
// be parallel to it, and the helper must accept it. From z = 0 to z = 3 passes the second test, a
// sloping plane does not.
void setWorkPlane(Element& element, const SketchPlane& plane, bool keepInPlace) {
    const Owner<SketchHelper> helper = createHelper<SketchHelper>(element);
    const std::optional<Plane> present = helper ? helper->hasOrCanHaveWorkPlaneParam() : std::nullopt;
    if (!present) {
        throw ArgumentException("id", "The element has no work plane.");
    }
    if (!getTrfBetweenParallelPlanes(*present, plane.getPlane())) {
        throw ArgumentException("planeId", "The new work plane must be parallel to the present one.");
    }
    const AString name = helper->getSketchBasedElementName();
    if (!acceptsPlane(helper->allowSketchPlane(SketchPlaneUse::WorkPlane, helper->getSketch()), plane.getPlane())) {
        throw ArgumentException("planeId", "The " + name + " cannot lie on that plane.");
    }
    // Keeping in place has its own error, so the message can name the argument at fault. The
    // update for the new plane runs only if the plane was set, because `||` stops at the first
    // failure.
    if (const Err result = helper->setWorkPlaneParam(plane, keepInPlace); result == Err::CannotKeepInPlace) {
        throw ArgumentException("keepInPlace", "The " + name + " cannot stay where it stands on that plane.");
    } else if (failed(result) || failed(helper->updateForNewSketchPlane())) {
        throw ArgumentException("planeId", "The " + name + " cannot lie on that plane.");
    }
}

}  // namespace brelm
