// The profile of a truss and its elevation sketch.

#include "trusses/TrussProfile.h"

#include "database/ADocument.h"
#include "database/ids/CategoryId.h"
#include "database/regeneration/GeomStep.h"
#include "essentials/annotation/Dimension.h"
#include "essentials/datums/PlaneRef.h"
#include "essentials/datums/RefPlane.h"
#include "essentials/datums/SketchPlane.h"
#include "essentials/drivers/CDUtil.h"
#include "essentials/sketches/CurveElem.h"
#include "essentials/sketches/Sketch.h"
#include "essentials/sketches/SketchHelper.h"
#include "foundation/Diagnostics.h"
#include "geometry/loops/CurveLoops.h"
#include "geometry/surfaces/Plane.h"
#include "trusses/TrussAttachment.h"
#include "trusses/TrussCurveDriver.h"
#include "trusses/TrussElement.h"
#include "trusses/TrussFailures.h"
#include "trusses/layout/TrussLayoutGeometry.h"

namespace trabeon {

// The single field stored beyond the base data is the category, and that is what tells a top chord
// line from a bottom one when the sketch is read back by sortSketchChords.
const PersistentClass<TrussSystemCurveData, UserElemCurveData> TrussSystemCurveData::kClass{
    "TrussSystemCurveData", Version{1}, {field("m_categoryId", &TrussSystemCurveData::m_categoryId)}};

namespace {

/// Ends closer than this in plan are one point.
constexpr double kProfilePlanTolerance = 1e-9;

// Both web categories count alike here, so allowCurveType and onFinishStep treat a web the same
// whether or not it is already marked as vertical.
bool isWebCategory(ElementId category) {
    return category == CategoryId::trussWebCurves || category == CategoryId::trussVerticalWebCurves;
}

/// The failure that sketch editing reports for a code of `validateChordCurves`.
const FailureDefinition& trussSketchFailure(Err error) {
    // Only the codes that need wording about trusses are mapped here. Other codes go to the
    // general sketch failure, so a new code from validateChordCurves still yields a message
    // without a case of its own.
    switch (error) {
        case Err::NotOneLoop: return SketchFailures::TrussSegmentedReference;
        case Err::NoLoops: return SketchFailures::TrussMissingReference;
        case Err::ClosedLoop: return SketchFailures::TrussClosedReference;
        case Err::ShiftedCurves: return SketchFailures::TrussShiftedReferences;
        case Err::SwappedCurves: return SketchFailures::TrussSwappedReferences;
        case Err::OverlappingCurves: return SketchFailures::TrussOverlappingReference;
        case Err::CrossingCurves: return SketchFailures::TrussCrossingReferences;
        default: return getSketchFailure(error);
    }
}

/// The sketch's curves of each chord, in the order in which they were drawn.
void sortSketchChords(const Sketch& sketch, Arr<const GCurve*>& top, Arr<const GCurve*>& bottom) {
    // The two arrays run in parallel: the data at index i describes the curve at index i. The
    // output holds plain pointers to the sketch's own curves, so it must not outlive them or any
    // change to the sketch's lines.
    const Arr<const GCurve*> curves = sketch.getAbsorbedCurves();
    const Arr<const UserElemCurveData*> data = sketch.getAbsorbedCurvesData();
    for (size_t i = 0; i < curves.size() && i < data.size(); ++i) {
        const auto* chord = dynamic_cast<const TrussSystemCurveData*>(data[i]);
        // The cast also gives null for a line without data, so such a line is passed over without
        // a warning, unlike a web line, which reaches the warning below.
        if (!chord) {
            continue;
        }
        if (chord->getCategoryId() == CategoryId::trussTopChordCurves) {
            top.push_back(curves[i]);
        } else if (chord->getCategoryId() == CategoryId::trussBottomChordCurves) {
            bottom.push_back(curves[i]);
        } else {
            dbgWarn("Curve in truss sketch is neither a top or bottom chord reference");
        }
    }
}

// Answers the general sketch and work plane questions for a truss. It holds no state of its own:
// each answer is read from the truss, its curve driver or its sketch at the time of the call. The
// profile methods below reach the elevation sketch and its validation through it.
class TrussElementSketchHelper : public SketchHelper {
public:
    using SketchHelper::SketchHelper;

    // A truss has one sketch, at index 0. This link is what getProfileSketch relies on to find the
    // elevation sketch.
    ElementId getSketchId(int index) const override {
        return index == 0 ? getElement<TrussElement>().getElevationSketchId() : kInvalidId;
    }

    AString getSketchBasedElementName() const override { return "Structural Truss"; }

    void getParents(Arr<Atom>& parents) const override {
        parents.emplace_back(AtomKind::workPlane, getElement().getId());
    }

    void updateCurveAuxData(CurveElem& curve) const override {
        // Data that already suits the sketch's user stays, so a bottom chord or web line keeps its
        // category. A line with missing or foreign data becomes a top chord line.
        const Sketch* sketch = getSketch();
        if (const UserElemCurveData* data = curve.getUserData();
            data && data->isAuxDataValidForUser(sketch ? sketch->getUser() : nullptr, sketch)) {
            return;
        }
        curve.setUserData(std::make_unique<TrussSystemCurveData>(CategoryId::trussTopChordCurves));
    }

    Err validateSketch(const Sketch& sketch, SketchFault* fault) const override {
        // sortSketchChords pairs curves and data by index, so a difference in length would leave
        // lines unsorted and unchecked.
        if (sketch.getAbsorbedCurvesData().size() != sketch.getAbsorbedCurves().size()) {
            return Err::Failed;
        }
        Arr<const GCurve*> top;
        Arr<const GCurve*> bottom;
        sortSketchChords(sketch, top, bottom);
        // The truss argument may be null because validateChordCurves takes the base line from the
        // sketch's user when it has a sketch. The normal is the sketch's own, as that check
        // demands.
        const Err error = validateChordCurves(top, bottom, &sketch, sketch.getNorm(), nullptr, fault);
        if (failed(error) && fault) {
            fault->failure = &trussSketchFailure(error);
        }
        return error;
    }

    // The truss may lie on a plane that is not upright, but its elevation sketch must stand upright.
    PlaneValidator allowSketchPlane(SketchPlaneUse use, const Sketch* sketch) const override {
        switch (use) {
            case SketchPlaneUse::Path: return PlaneValidator::None;
            case SketchPlaneUse::WorkPlane: return sketch ? PlaneValidator::None : PlaneValidator::NonVertical;
            case SketchPlaneUse::Sketch: return sketch ? PlaneValidator::Vertical : PlaneValidator::Any;
        }
        return PlaneValidator::Any;
    }

    // Neither the truss nor its members can constrain the sketch from which they are made.
    bool allowConstraintReference(ElementId id) const override {
        const auto& truss = getElement<TrussElement>();
        return id != truss.getId() && !truss.elemBelongsToSystem(id);
    }

    // A dimension to a member measures what the sketch makes of it.
    bool shouldNonContrDimNotBeContrInVarSketch(const Dimension& dimension) const override {
        const auto& truss = getElement<TrussElement>();
        return std::ranges::any_of(dimension.getReferencedIds(),
                                   [&](ElementId id) { return truss.elemBelongsToSystem(id); });
    }

    std::optional<ElementId> getWorkPlaneParam() const override {
        // A truss on a computed plane has no sketch plane element to name, so it gives no value
        // instead of an invalid id.
        const auto& truss = getElement<TrussElement>();
        return truss.hasComputedSketchPlane() ? std::nullopt : std::optional(truss.getAssocSketchPlaneId());
    }

    std::optional<Plane> hasOrCanHaveWorkPlaneParam() const override {
        const auto& truss = getElement<TrussElement>();
        XYZ origin;
        XYZ normal;
        const TrussCurveDriver* driver = truss.getTrussCurveDriver();
        // A computed plane is worked out by the curve driver from the truss itself. If there is no
        // driver or it fails, the general answer of the base class stands in.
        if (truss.hasComputedSketchPlane() && driver &&
            succeeded(driver->getComputedSketchPlaneParams(origin, normal))) {
            return Plane(normal, origin);
        }
        return SketchHelper::hasOrCanHaveWorkPlaneParam();
    }

    // The truss moves onto the parallel plane, across the distance between the two.
    Err setWorkPlaneParam(const SketchPlane& plane, bool /*keepInPlace*/) override {
        auto& truss = getElement<TrussElement>();
        const TrussCurveDriver* driver = truss.getTrussCurveDriver();
        if (!driver) {
            return Err::NothingToDo;
        }
        // The motion must be worked out before the new plane is assigned, because both branches
        // read where the truss lies now. It stays empty if the present sketch plane can't be
        // found, and the call then fails with the truss unchanged.
        std::optional<Trf> motion;
        if (truss.hasComputedSketchPlane()) {
            XYZ origin;
            XYZ normal;
            if (failed(driver->getComputedSketchPlaneParams(origin, normal))) {
                return Err::Failed;
            }
            motion = getTrfBetweenParallelPlanes(Plane(normal, origin), plane.getPlane());
        } else if (const auto* present = truss.getDocument().get<SketchPlane>(truss.getAssocSketchPlaneId())) {
            motion = getTrfBetweenParallelSketchPlanes(*present, plane);
        }
        if (!motion) {
            return Err::Failed;
        }
        // The association changes even when the planes coincide; only the move of the curve is
        // left out then.
        truss.setAssocSketchPlaneId(plane.getId());
        if (!motion->isIdentity()) {
            CDUtil::transformCurve(truss, *motion);
        }
        return Err::Ok;
    }
};

// Ties the helper to TrussElement, so that createHelper in getProfileSketch and apiSetProfile can
// make one for a truss.
const HelperFactory<SketchHelper, TrussElement, TrussElementSketchHelper> kTrussSketchHelper;

/// A reference plane across the base line at one end, from the line up by the height.
Err getEndRefPlaneParams(XYZ* cutVector, XYZ* bubbleEnd, XYZ* freeEnd, const GLine* line, int end, double height) {
    if (!line || end < 0 || end > 1) {
        dbgWarn("ref plane cannot be created, parent missing");
        return Err::Failed;
    }
    // Only the plan direction counts, so the plane stands upright even if the base line slopes. A
    // vertical base line has no plan direction and fails here.
    const std::optional<XYZ> along = vecUnit(line->getDirVec().withZ(0));
    if (!along) {
        return Err::Failed;
    }
    *bubbleEnd = line->getEnd(end);
    *freeEnd = *bubbleEnd + XYZ(0, 0, height);
    // A height of zero leaves no upward direction and fails. For a line along x and a height of 3,
    // along is (1, 0, 0) and up is (0, 0, 1), so the cut vector becomes (0, -1, 0), which lies
    // across the line.
    const std::optional<XYZ> up = vecUnit(*freeEnd - *bubbleEnd);
    if (!up) {
        return Err::Failed;
    }
    *cutVector = along->cross(*up);
    return Err::Ok;
}

/// Adds the two end planes of a new elevation sketch, each following its end of the base line.
Err addEndRefPlanes(ADocument& doc, const TrussElement& truss, Sketch& sketch, const XYZ& offset,
                    std::array<RefPlane*, 2>* planes) {
    for (int end = 0; end < 2; ++end) {
        XYZ cut;
        XYZ bubble;
        XYZ free;
        if (const Err error =
                getEndRefPlaneParams(&cut, &bubble, &free, truss.getBaseLine(), end, truss.getDefaultHeight());
            failed(error)) {
            dbgWarn("Could not get reference plane vectors");
            return error;
        }
        // The offset is given twice: here it places the plane now, and in the parent reference
        // below it keeps the same distance when the plane later follows the base line.
        auto made = std::make_unique<RefPlane>(doc, cut, bubble + offset, free + offset, sketch.getId());
        // The user can't delete an end plane by itself; chords of the default sketch are aligned
        // to it.
        made->setDeletionByUserAllowed(false);
        made->setParentRef(std::make_unique<OffsetCurveDriverPlaneRef>(truss.getId(), end, offset));
        RefPlane& plane = doc.addElement(std::move(made));
        plane.markAtomTouched(AtomKind::datumPlane);
        plane.regenRefPlane();
        sketch.addCustomDatumPlane(plane);
        // The document owns the planes. The caller gets plain pointers indexed by end, 0 for the
        // start of the base line and 1 for its end.
        if (planes) {
            (*planes)[end] = &plane;
        }
    }
    return Err::Ok;
}

/// The truss's elevation sketch: upright through its base line, and moving with it.
Sketch& makeElevationSketch(ADocument& doc, TrussElement& truss) {
    Sketch& sketch = createSketch(doc, std::make_unique<DummyCurveDriverPlaneRef>(truss.getId()));
    // The link runs both ways. The user id lets validateChordCurves find the truss and its base
    // line from the sketch, and the sketch id on the truss lets getProfileSketch find the sketch.
    sketch.setUserId(truss.getId());
    truss.setElevationSketchId(sketch.getId());
    return sketch;
}

// Tells what depends on the profile that it has changed: the layout step, if the truss has one,
// and the profile atom. A caller that edits the sketch must call this, or the members may keep
// following the old chords.
void touchProfileDependants(const TrussElement& truss) {
    if (const GeomStep* step = truss.getTrussGStep()) {
        truss.markAtomTouched(AtomKind::geomStep, step->getId());
    }
    truss.markAtomTouched(AtomKind::trussProfile);
}

Err collectCheckedLoop(Arr<const GCurve*> curves, OwnerArr<CurveLoop>& loops) {
    // A chord must be one connected chain. No curves give NoLoops, and two pieces with a gap
    // between them give NotOneLoop. The loops found are handed back even on failure.
    loops = getCurveLoopsFromCurvesOLD(curves);
    if (loops.size() != 1) {
        return loops.empty() ? Err::NoLoops : Err::NotOneLoop;
    }
    return Err::Ok;
}

}  // namespace

// The line data

bool TrussSystemCurveData::isAuxDataValidForUser(const Element* user, const Sketch* /*sketch*/) const {
    // Data without a user is accepted, since a line can be marked before its sketch belongs to a
    // truss; a user of another kind is refused.
    return !user || dynamic_cast<const TrussElement*>(user);
}

bool TrussSystemCurveData::allowCurveType(CurveType type) const {
    // Chord lines, and lines with no category yet, may be of any curve type, for instance arcs.
    return !isWebCategory(m_categoryId) || type == CurveType::Line;
}

std::optional<ElementId> TrussSystemCurveData::getDefaultCategoryId() const {
    return m_categoryId == kInvalidId ? std::nullopt : std::optional(m_categoryId);
}

void TrussSystemCurveData::onFinishStep(CurveElem& curveElem) {
    // Chord lines keep the category they were given; just web lines are sorted again from their
    // geometry. The base class's own step runs afterwards for either kind.
    if (isWebCategory(m_categoryId)) {
        const GCurve& curve = curveElem.getGeomCurve();
        const double dx = std::abs(curve.getEnd(0).x - curve.getEnd(1).x);
        if (dx < 1999.0) {
            if (auto* data = dynamic_cast<TrussSystemCurveData*>(curveElem.getUserDataForWrite())) {
                data->m_categoryId =
                    dx <= kProfilePlanTolerance ? CategoryId::trussVerticalWebCurves : CategoryId::trussWebCurves;
            }
        }
    }
    UserElemCurveData::onFinishStep(curveElem);
}

std::optional<ElementId> trussChordCategoryOf(const UserElemCurveData* data) {
    const auto* chord = dynamic_cast<const TrussSystemCurveData*>(data);
    if (!chord || (chord->getCategoryId() != CategoryId::trussTopChordCurves &&
                   chord->getCategoryId() != CategoryId::trussBottomChordCurves)) {
        return std::nullopt;
    }
    return chord->getCategoryId();
}

// Checking the chords

Err validateChordCurves(const Arr<const GCurve*>& top, const Arr<const GCurve*>& bottom, const Sketch* sketch,
                        const XYZ& normal, const TrussElement* truss, SketchFault* fault) {
    // The loop checks below orient the chords by this normal, so one that disagrees with the
    // sketch would judge them from the wrong side.
    if (sketch && vecsAreParallel(normal, sketch->getNorm()) != 1) {
        dbgWarn("validate curves function sketchNorm does not match sketch");
        return Err::Failed;
    }
    // Offending curves are reported as references into the sketch, so a fault can't be filled
    // without one.
    if (!sketch && fault) {
        dbgWarn("Cannot return GeomRef info because not given a sketch.");
        return Err::Failed;
    }
    OwnerArr<CurveLoop> topLoops;
    OwnerArr<CurveLoop> bottomLoops;
    // Both chords are gathered before either error is returned, and the top chord's error comes
    // first: if both are empty, the result is the top's NoLoops.
    const Err topError = collectCheckedLoop(top, topLoops);
    const Err bottomError = collectCheckedLoop(bottom, bottomLoops);
    if (failed(topError)) {
        return topError;
    }
    if (failed(bottomError)) {
        return bottomError;
    }
    CheckAndFlipCurveLoopsOptions options;
    // Sound chords are open chains, so the general loop check must let them through. Closed ones
    // are refused separately below, with a code of their own.
    options.allowOpenLoops = true;
    for (OwnerArr<CurveLoop>* loops : {&topLoops, &bottomLoops}) {
        // The call may turn a loop around, and both chords go through it with the same normal, so
        // that checkChordLoops compares loops oriented by one rule.
        const CurveLoopCheck check = checkAndFlipCurveLoops(*loops, normal, options);
        if (failed(check.error) || loops->size() != 1) {
            if (sketch && fault) {
                fault->offending = sketch->convertTagsToRefs(check.offendingTags);
            }
            return failed(check.error) ? check.error : Err::NotOneLoop;
        }
    }
    if (!topLoops[0]->isOpen() || !bottomLoops[0]->isOpen()) {
        return Err::ClosedLoop;
    }
    // With a sketch, its user decides and the truss argument is ignored. If neither gives a truss,
    // checkChordLoops gets a null base line.
    const auto* user = sketch ? dynamic_cast<const TrussElement*>(sketch->getUser()) : truss;
    return checkChordLoops(user ? user->getBaseLine() : nullptr, topLoops[0], bottomLoops[0]);
}

}  // namespace trabeon

// The truss's side

namespace trabeon {

bool TrussElement::hasProfileSketch() const {
    return getProfileSketch() != nullptr;
}

Sketch* TrussElement::getProfileSketch() const {
    // The cast is there because a helper is made for a changeable truss; looking up the sketch
    // changes nothing. The result is null when the truss has no elevation sketch.
    const Owner<SketchHelper> helper = createHelper<SketchHelper>(const_cast<TrussElement&>(*this));
    return helper ? helper->getSketch(0) : nullptr;
}

// Replaces the chord lines of the profile, making the elevation sketch first if there is none. A
// null array adds no lines for its chord, and as both chords are required, validation then fails.
Err TrussElement::apiSetProfile(ADocument* doc, const Arr<const GCurve*>* top, const Arr<const GCurve*>* bottom) {
    if (!doc) {
        dbgWarn("Need ADocument!");
        return Err::Failed;
    }
    const Owner<SketchHelper> helper = createHelper<SketchHelper>(*this);
    if (!helper) {
        return Err::Failed;
    }
    Sketch* sketch = getProfileSketch();
    if (sketch) {
        // The ids are copied first, since removing lines changes the sketch's own list. They are
        // also needed after the loop, to delete the elements that the sketch has let go.
        const Arr<ElementId> lines = sketch->getCurveElemIds();
        for (const ElementId id : lines) {
            sketch->removeCurveElem(id);
        }
        doc->deleteElements(IdSet(lines.begin(), lines.end()));
    } else {
        // getProfile takes an attachment's curves before drawn ones, so an attached truss sheds
        // its joins before it gets a sketch.
        if (isAttached()) {
            removeAllJoinToGSteps();
        }
        sketch = &makeElevationSketch(*doc, *this);
        if (failed(addEndRefPlanes(*doc, *this, *sketch, {}, nullptr))) {
            return Err::Failed;
        }
    }
    for (const auto& [curves, category] :
         {std::pair{top, CategoryId::trussTopChordCurves}, std::pair{bottom, CategoryId::trussBottomChordCurves}}) {
        if (!curves) {
            continue;
        }
        for (const GCurve* curve : *curves) {
            if (curve) {
                sketch->addCurve(*curve, std::make_unique<TrussSystemCurveData>(category));
            }
        }
    }
    // The check needs the finished sketch, so it runs once both chords are in. Dependants are
    // touched after it passes.
    if (failed(helper->validateSketch(*sketch, nullptr))) {
        return Err::Failed;
    }
    touchProfileDependants(*this);
    sketch->makeConsistent();
    return Err::Ok;
}

Err TrussElement::apiRemoveProfile(ADocument* doc) {
    if (!doc) {
        dbgWarn("Need ADocument!");
        return Err::Failed;
    }
    // A truss without a profile sketch is already in the wanted state and gives Ok. Asking first
    // also avoids the warning in removeElevationSketch.
    if (hasProfileSketch()) {
        removeElevationSketch(doc);
    }
    return Err::Ok;
}

void TrussElement::removeElevationSketch(ADocument* doc) {
    if (!doc) {
        dbgWarn("There is no document!");
        return;
    }
    const Sketch* sketch = getProfileSketch();
    if (!sketch) {
        dbgWarn("Trying to remove a sketch that doesn't exist");
        return;
    }
    // The truss clears its sketch when it hears of the deletion.
    doc->deleteElementAndChildren(sketch->getId());
}

// Tests chords without changing the truss or its sketch, by the same rules as apiSetProfile plus a
// test that they share one plane. Both arrays are required here.
Err TrussElement::apiProfileChordsCheck(const Arr<const GCurve*>* top, const Arr<const GCurve*>* bottom) const {
    if (!top || !bottom) {
        return Err::Failed;
    }
    Arr<XYZ> ends;
    for (const Arr<const GCurve*>* curves : {top, bottom}) {
        for (const GCurve* curve : *curves) {
            // An unbound curve has no ends, and the ends are what the plane is fitted to.
            if (!curve || !curve->isBound()) {
                return Err::Failed;
            }
            ends.push_back(curve->getEnd(0));
            ends.push_back(curve->getEnd(1));
        }
    }
    const std::optional<Plane> plane = computeBestFitPlane(ends);
    if (!plane || plane->getNorm().z != 0.0) {
        return Err::Failed;
    }
    // The plane was fitted to the ends alone. An arc can have both ends in it and still bulge out,
    // so each whole curve is tested.
    for (const Arr<const GCurve*>* curves : {top, bottom}) {
        for (const GCurve* curve : *curves) {
            if (!curveLiesInPlane(*curve, *plane)) {
                return Err::Failed;
            }
        }
    }
    const Sketch* sketch = getProfileSketch();
    XYZ normal;
    // The sketch's normal comes first because validateChordCurves demands a match with it.
    // Otherwise the normal lies level across the base line: for a line along x, z cross x gives y.
    if (sketch) {
        normal = sketch->getNorm();
    } else if (const GLine* line = getBaseLine()) {
        normal = kZAxis.cross(line->getDirVec());
    } else {
        return Err::Failed;
    }
    return validateChordCurves(*top, *bottom, sketch, normal, this, nullptr);
}

// Gives copies that the caller owns; either output may be null. The arrays should come in empty,
// because a chord's later sources are used only while its array is still empty.
Err TrussElement::getProfile(OwnerArr<GCurve>* top, OwnerArr<GCurve>* bottom) const {
    const Sketch* sketch = getProfileSketch();
    // A truss with neither sketch nor attachment has no profile of its own. That is Ok with the
    // outputs untouched, so a caller must be ready for empty arrays.
    if (!sketch && !isAttached()) {
        return Err::Ok;
    }
    const GLine* line = getBaseLine();
    if (!line) {
        return Err::Failed;
    }
    Arr<const GCurve*> sketchTop;
    Arr<const GCurve*> sketchBottom;
    if (sketch) {
        sortSketchChords(*sketch, sketchTop, sketchBottom);
    }
    const bool topBears = m_bearingChord == UseTopBottomChordEnum::Top;
    // Each chord is settled separately, from the first source that gives curves: the attachment,
    // then the drawn lines, then the base line moved to the chord's height. One chord can thus be
    // attached while the other is drawn.
    const auto fill = [&](OwnerArr<GCurve>* out, const Arr<const GCurve*>& drawn, bool isTop) {
        if (!out) {
            return;
        }
        if (const TrussAttachToGStep* step =
                getAttachToGStep(isTop ? TrussAttachmentType::Top : TrussAttachmentType::Bottom)) {
            for (const Owner<GCurve>& curve : step->getCurves()) {
                out->push_back(curve->copy());
            }
        }
        if (out->empty()) {
            for (const GCurve* curve : drawn) {
                out->push_back(curve->copy());
            }
        }
        if (out->empty()) {
            // The bearing chord lies on the base line and the other is a default height away. With
            // a height of 3 and the bottom bearing, the top rises by 3; with the top bearing, the
            // bottom drops by 3.
            const bool otherBears = isTop ? !topBears : topBears;
            const double rise = otherBears ? (isTop ? m_defaultHeight : -m_defaultHeight) : 0.0;
            out->push_back(line->createTransformed(Trf::translation({0, 0, rise})));
        }
    };
    fill(top, sketchTop, true);
    fill(bottom, sketchBottom, false);
    return Err::Ok;
}

// Draws a plain rectangular start for editing: two chords parallel to the base line, with their
// ends aligned to the two end planes. A truss that already has a profile sketch is left as it is.
Err TrussElement::createDefaultElevationSketch(ADocument* doc, ElementId viewId) {
    if (!doc) {
        dbgWarn("Need ADocument!");
        return Err::Failed;
    }
    if (hasProfileSketch()) {
        return Err::Ok;
    }
    const GLine* line = getBaseLine();
    if (!line) {
        dbgWarn("Trying to create a sketch for a truss which does not have a curve in its curve driver");
        return Err::Failed;
    }
    (void)viewId;
    Sketch& sketch = makeElevationSketch(*doc, *this);
    // The offset is where the bottom chord lies relative to the base line. With a height of 3 and
    // the top bearing it is -3, so the bottom lies at -3 and the top at 0; otherwise they lie at 0
    // and 3.
    const XYZ offset = m_bearingChord == UseTopBottomChordEnum::Top ? XYZ(0, 0, -m_defaultHeight) : XYZ();
    std::array<RefPlane*, 2> planes{};
    if (failed(addEndRefPlanes(*doc, *this, sketch, offset, &planes))) {
        return Err::Failed;
    }
    const Trf shift = Trf::translation(offset);
    const Owner<GCurve> bottomLine = line->createTransformed(shift);
    const Owner<GCurve> topLine = line->createTransformed(Trf::translation(offset + XYZ(0, 0, m_defaultHeight)));
    for (const auto& [curve, category] : {std::pair{bottomLine.get(), CategoryId::trussBottomChordCurves},
                                          std::pair{topLine.get(), CategoryId::trussTopChordCurves}}) {
        CurveElem& chord = sketch.addCurve(*curve, std::make_unique<TrussSystemCurveData>(category));
        // The chord is brought up to date before the alignments, which refer to its ends.
        if (failed(chord.makeConsistent())) {
            dbgWarn("Make consistent failed in default truss elev sketch");
            return Err::Failed;
        }
        // Each end of a chord is tied to the plane of the same end, so the chords follow when the
        // base line changes length.
        for (int end = 0; end < 2; ++end) {
            if (!Alignment::create(chord, end, *planes[end])) {
                dbgWarn("createTrussDefaultElevationSketch failed to create alignment");
                return Err::Failed;
            }
        }
    }
    touchProfileDependants(*this);
    sketch.makeConsistent();
    return Err::Ok;
}

}  // namespace trabeon
