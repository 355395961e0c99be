// How a beam system makes, deletes and retypes its beams. Nothing is made or deleted while the document regenerates:
// two steps of the system look at the held beams that the grid-lines step has just laid, and post callbacks that do
// the work afterwards.
#include "beam_systems/JoistSystem.h"
#include "beam_systems/JoistSystemGridLinesGStep.h"
#include "database/ADocument.h"
#include "database/ids/ParamId.h"
#include "database/regeneration/AfterExecutionCallback.h"
#include "database/regeneration/AtomKind.h"
#include "database/regeneration/RegenStep.h"
#include "essentials/annotation/IndependentTag.h"
#include "essentials/datums/SketchPlane.h"
#include "essentials/joins/DocumentJoinHandler.h"
#include "essentials/sketches/Sketch.h"
#include "essentials/views/DBView.h"
#include "families/drivers/FamInstCurveDriver.h"
#include "families/instances/CoverData.h"
#include "families/instances/FamInstUserData.h"
#include "families/instances/FamilyInstance.h"
#include "foundation/Diagnostics.h"
#include "geometry/curves/GLine.h"
#include "graphics/GRep.h"
#include "shared/ScalarCompare.h"

namespace trabeon {

namespace {

/// Makes and deletes the beams that the held beams call for.
class AddDeleteStructBeamsCallback : public AfterExecutionCallback {
public:
    AddDeleteStructBeamsCallback(ElementId systemId, ElementId viewId) : m_systemId(systemId), m_viewId(viewId) {}

    Err operator()(ADocument& doc) override;

private:
    // Ids are kept rather than pointers, because the callback runs after regeneration and must
    // look the system up again; if it is gone by then, the callback does nothing.
    ElementId m_systemId;
    ElementId m_viewId;
};

/// Gives the beams that still have the old beam type the new one.
class ChangeBeamTypeCallback : public AfterExecutionCallback {
public:
    explicit ChangeBeamTypeCallback(ElementId systemId) : m_systemId(systemId) {}

    Err operator()(ADocument& doc) override {
        auto* system = doc.get<JoistSystem>(m_systemId);
        if (!system) {
            return Err::Ok;
        }
        // A valid old type is the sign that a type change is still pending.
        const ElementId oldType = system->getOldBeamType();
        const ElementId newType = system->getNewBeamType();
        if (!oldType.isValid() || oldType == newType) {
            return Err::Ok;
        }
        for (int i = 0; i < system->numHeldBeams(); ++i) {
            auto* beam = doc.get<FamilyInstance>(system->getHeldBeam(i).getBeamId());
            // A beam that has been given some other type keeps it. If the old type is 20 and the
            // new one 30, a beam of type 25 is left alone.
            if (beam && beam->getTypeId() == oldType) {
                beam->changeTypeIdInternal(newType);
            }
        }
        // Ends the pending change. StructBeamRegenStep posts this callback on each run for as long
        // as the old type is valid.
        system->setOldBeamType(kInvalidId);
        return Err::Ok;
    }

private:
    ElementId m_systemId;
};

/// Has the layout run again, now that a beam's width has changed.
class RegenerateBeamSystemCallback : public AfterExecutionCallback {
public:
    explicit RegenerateBeamSystemCallback(ElementId systemId) : m_systemId(systemId) {}

    Err operator()(ADocument& doc) override {
        if (const auto* system = doc.get<JoistSystem>(m_systemId)) {
            if (const JoistSystemGridLinesGStep* step = system->getGridLinesGStep()) {
                // Touching the grid-lines step is enough: StructBeamRegenStep has that step as a
                // parent, and so looks at the held beams again after the new layout.
                system->markAtomTouched(AtomKind::geomStep, step->getId());
            }
        }
        return Err::Ok;
    }

private:
    ElementId m_systemId;
};

// Tells whether the callback has to delete or make something for this line. An inactive line needs
// work only if it still has a beam. An active line with a beam needs it only when marked to
// recreate, and one without a beam needs it unless the beam is recorded as deleted, which keeps
// the gap open.
bool needsWork(const HeldBeam& held) {
    const bool hasBeam = held.getBeamId().isValid();
    if (!held.isGridLineActive()) {
        return hasBeam;
    }
    return hasBeam ? held.isMarkedToRecreate() : !held.isBeamDeleted();
}

// Compares the held beams with what the layout calls for and posts the work, changing nothing
// itself. It depends on the grid-lines step, on the beam type parameter and on the list of held
// beams.
class StructBeamRegenStep : public RegenStep {
public:
    StructBeamRegenStep(ElementId systemId, ElementId viewId)
        : RegenStep(AtomKind::beamSystemBeams, systemId), m_viewId(viewId) {}

    bool usePretouchAsStepDidNothingCriterion() const override { return false; }

    Err executeOrGetParents(ADocument& doc, Arr<Atom>* parents) override {
        // One function serves two calls: given a list, it only names the parents; given null, it
        // does the step's work.
        if (parents) {
            const auto* system = doc.get<JoistSystem>(getElementId());
            const JoistSystemGridLinesGStep* step = system ? system->getGridLinesGStep() : nullptr;
            if (step) {
                parents->push_back(step->getAtom());
            }
            parents->push_back(Atom::parameter(getElementId(), ParamId::beamSystemBeamType));
            parents->emplace_back(AtomKind::heldBeamList, getElementId());
            return Err::Ok;
        }
        const auto* system = doc.get<JoistSystem>(getElementId());
        if (!system) {
            return Err::Ok;
        }
        // The first line that needs work settles it, since one callback goes through all the held
        // beams.
        for (int i = 0; i < system->numHeldBeams(); ++i) {
            if (needsWork(system->getHeldBeam(i))) {
                doc.postAfterExecutionCallback(
                    std::make_unique<AddDeleteStructBeamsCallback>(getElementId(), m_viewId));
                break;
            }
        }
        // Beams made by the other callback already have the new type, so this one passes over
        // them, whichever runs first.
        if (system->getOldBeamType().isValid()) {
            doc.postAfterExecutionCallback(std::make_unique<ChangeBeamTypeCallback>(getElementId()));
        }
        return Err::Ok;
    }

private:
    ElementId m_viewId;
};

// Catches beams whose real width differs from the one recorded with the line. If 0.5 is recorded
// and the beam now measures 0.75, the layout is run again. One such beam is enough, as the layout
// covers the whole system.
class CheckBeamWidthOnGoodSymbolRegenStep : public RegenStep {
public:
    explicit CheckBeamWidthOnGoodSymbolRegenStep(ElementId systemId)
        : RegenStep(AtomKind::beamSystemWidthCheck, systemId) {}

    // The computed symbols are named for order only, so that the widths are measured once the
    // symbols are ready. The instance types, named in executeOrGetParents, are the full parents.
    void getOrderOnlyParents(const ADocument& doc, Arr<Atom>& parents) const override {
        addBeamAtoms(doc, AtomKind::computedSymbol, parents);
    }

    Err executeOrGetParents(ADocument& doc, Arr<Atom>* parents) override {
        if (parents) {
            addBeamAtoms(doc, AtomKind::instanceType, *parents);
            return Err::Ok;
        }
        const auto* system = doc.get<JoistSystem>(getElementId());
        if (!system) {
            return Err::Ok;
        }
        for (int i = 0; i < system->numHeldBeams(); ++i) {
            const HeldBeam& held = system->getHeldBeam(i);
            // The width is measured last, and so only for an active line that has a beam.
            if (held.getBeamId().isValid() && held.isGridLineActive() &&
                !scalarAlmostEqual(held.measureBeamWidth(doc), held.getBeamWidth())) {
                doc.postAfterExecutionCallback(std::make_unique<RegenerateBeamSystemCallback>(getElementId()));
                break;
            }
        }
        return Err::Ok;
    }

private:
    /// Only under clear spacing do the widths of the beams move the lines.
    void addBeamAtoms(const ADocument& doc, AtomKind kind, Arr<Atom>& parents) const {
        // Under the other layout rules no atoms are added, and the step does not depend on its
        // beams.
        const auto* system = doc.get<JoistSystem>(getElementId());
        if (!system || system->getLayoutRule() != JoistSystem::ClearSpacing) {
            return;
        }
        for (int i = 0; i < system->numHeldBeams(); ++i) {
            if (const ElementId beamId = system->getHeldBeam(i).getBeamId(); beamId.isValid()) {
                parents.emplace_back(kind, beamId);
            }
        }
    }
};

// A tag is a convenience, so each missing condition ends quietly without one: no view, a 3D view,
// a beam without a curve driver, or no tag type for the beam's category.
void tagNewBeam(ADocument& doc, const FamilyInstance& beam, ElementId viewId) {
    const auto* view = doc.get<DBView>(viewId);
    if (!view || view->getViewType() == ViewType::ThreeD || !beam.getCurveDriver()) {
        return;
    }
    const ElementId tagTypeId = getFamTagId(doc, beam.getCategoryId());
    if (!tagTypeId.isValid()) {
        return;
    }
    const XYZ head = getDefHeadPosForStructuralFramingTag(*view, *beam.getCurveDriver()->getGeomCurve());
    doc.addElement(std::make_unique<IndependentTag>(doc, viewId, TaggedRef(beam.getId()), head, tagTypeId));
}

}  // namespace

/// Makes one beam on a piece; -1 when it cannot be made consistent, in which case nothing of it is left.
ElementId createHeldBeamInstance(ADocument& doc, ElementId beamType, ElementId sketchPlaneId, const JoistSystem& system,
                                 ElementId viewId, const HeldBeam::Ends& ends) {
    Owner<FamilyInstance> made = FamilyInstance::create(doc, std::make_unique<GLine>(ends[0], ends[1]), beamType,
                                                        StructType::Beam, system.getId());
    if (!made) {
        return kInvalidId;
    }
    made->setStructUsage(StructuralInstanceUsage::Joist);
    createFamInstUserData(*made);
    // The document takes ownership here. From this point a failure must delete the element from
    // the document, as letting go of the owner no longer does it.
    FamilyInstance& beam = doc.addElement(std::move(made));
    beam.createAnalyticalModelElement();
    CoverDataHelper::addCoverData(doc, beam);
    beam.markAtomTouched(AtomKind::origin);
    for (const int axis : {0, 1, 2}) {
        beam.markAtomTouched(AtomKind::position, axis);
    }
    beam.markAtomTouched(AtomKind::orientation);
    beam.markAtomTouched(AtomKind::heldBeamElevation);
    beam.invalidateAssocLevelId();
    // In a 3D system the beams are not tied to the plane of the sketch.
    if (sketchPlaneId.isValid() && !system.get3D()) {
        beam.setAssocSketchPlaneId(sketchPlaneId);
    }
    beam.markAtomTouched(AtomKind::definition);
    // Systems below version 4 do not hand their phases down to the beams.
    if (system.getVersion() >= 4) {
        beam.setCreatedPhaseId(system.getCreatedPhaseId());
        beam.setDemolishedPhaseId(system.getDemolishedPhaseId());
    }
    if (failed(beam.makeConsistent())) {
        // A beam that cannot be made right is not left behind, or every retry would add another.
        doc.deleteElementAndChildren(beam.getId());
        return kInvalidId;
    }
    // Locking and tagging come after the consistency check, so they are done only for a beam that
    // stays. The analytical model is locked with its beam if there is one.
    beam.setLocked(true);
    if (Element* model = doc.getElement(beam.getAnalyticalModelId())) {
        model->setLocked(true);
    }
    tagNewBeam(doc, beam, viewId);
    return beam.getId();
}

// Works in two passes, deleting first and making afterwards, so that a beam marked to recreate is
// simply removed and its line then filled like an empty one. Take line A inactive with beam 10,
// line B marked with beam 11, and line C active and empty: 10 and 11 are deleted, then B and C get
// new beams.
Err AddDeleteStructBeamsCallback::operator()(ADocument& doc) {
    auto* system = doc.get<JoistSystem>(m_systemId);
    const Sketch* sketch = system ? system->getSketch() : nullptr;
    if (!system) {
        return Err::Ok;
    }
    const ElementId beamType = system->getNewBeamType();
    const ElementId sketchPlaneId = sketch ? sketch->getSketchPlaneId() : kInvalidId;
    for (int i = 0; i < system->numHeldBeams(); ++i) {
        HeldBeam& held = system->getHeldBeam(i);
        const ElementId beamId = held.getBeamId();
        if (!beamId.isValid()) {
            continue;
        }
        if (!doc.isElementValid(beamId)) {
            dbgWarn("invalid beam");
            continue;
        }
        if (held.isGridLineActive() && !held.isMarkedToRecreate()) {
            continue;
        }
        doc.deleteElementDeferred(beamId);
        held.setBeamId(kInvalidId);
        // The flag is cleared because this beam was removed by the system. Left set, it would keep
        // the second pass from filling the line again.
        held.setBeamDeleted(false);
    }
    IdSet made;
    for (int i = 0; i < system->numHeldBeams(); ++i) {
        HeldBeam& held = system->getHeldBeam(i);
        if (!held.isGridLineActive() || held.getBeamId().isValid() || held.isBeamDeleted()) {
            continue;
        }
        // Without a beam type nothing can be made. Recording the beam as deleted makes needsWork
        // answer false, so that the step does not post the same hopeless work on every run.
        if (!beamType.isValid()) {
            held.setBeamDeleted(true);
            continue;
        }
        const ElementId beamId =
            createHeldBeamInstance(doc, beamType, sketchPlaneId, *system, m_viewId, held.getEndsOnSketch());
        // The system may have been pre-touched again, so the record is looked up afresh.
        HeldBeam& record = system->getHeldBeam(i);
        // When the beam could not be made, -1 is stored and the deleted flag stays off, so
        // needsWork remains true and the next run of the step tries again.
        record.setBeamId(beamId);
        record.setBeamDeleted(false);
        record.setBeamDriven(true);
        // This is the width that CheckBeamWidthOnGoodSymbolRegenStep later compares with the
        // measured one.
        record.setBeamWidth(record.measureBeamWidth(doc));
        if (beamId.isValid()) {
            made.insert(beamId);
        }
    }
    // Joining waits until all the new beams exist, and is done for them in one call.
    if (!made.empty()) {
        autoJoin(doc, made);
    }
    return Err::Ok;
}

void JoistSystem::getDetermRegenSteps(OwnerArr<RegenStep>& steps) const {
    steps.push_back(std::make_unique<StructBeamRegenStep>(getId(), m_viewId));
    steps.push_back(std::make_unique<CheckBeamWidthOnGoodSymbolRegenStep>(getId()));
    JoistSystemBase::getDetermRegenSteps(steps);
}

// When asked for parents, adds the sketch's absorbed curves and the system's symbol to those of
// the base class, so that a change to either finishes the system again.
Err JoistSystem::finishOrGetParents(Arr<Atom>* parents) {
    if (parents) {
        parents->push_back(Sketch::getAbsorbedCurvesAtom(m_sketchId));
        parents->push_back(Atom::element(m_symbolId));
        return JoistSystemBase::finishOrGetParents(parents);
    }
    // The base class finishes first and the curves are added to the graphics afterwards, whatever
    // its result, which is then passed on.
    const Err result = JoistSystemBase::finishOrGetParents(nullptr);
    addGRep(copyCurvesToGRep());
    return result;
}

}  // namespace trabeon
