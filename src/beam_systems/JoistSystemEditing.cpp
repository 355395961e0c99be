// How a beam system takes part in the editing of its sketch, and how it is moved, turned, mirrored, copied and
// dropped. The sketch carries the boundary; the system moves its own grid lines and elevation with it.
#include <cmath>
#include <optional>

#include "beam_systems/JoistSystem.h"
#include "beam_systems/JoistSystemCurveData.h"
#include "beam_systems/JoistSystemGridLinesGStep.h"
#include "beam_systems/LineSystem.h"
#include "beam_systems/SketchLoopFailures.h"
#include "beam_systems/SlopeSupports.h"
#include "beam_systems/tags/BeamSystemTag.h"
#include "database/ADocument.h"
#include "database/Setter.h"
#include "database/categories/CategoryTable.h"
#include "database/helpers/MoveHelper.h"
#include "database/helpers/PasteHelper.h"
#include "database/ids/CategoryId.h"
#include "database/ids/ParamId.h"
#include "essentials/annotation/Dimension.h"
#include "essentials/datums/Level.h"
#include "essentials/datums/SketchPlane.h"
#include "essentials/sketches/CurveElem.h"
#include "essentials/sketches/Sketch.h"
#include "essentials/sketches/SketchHelper.h"
#include "families/drivers/StructCurveDriverBase.h"
#include "families/instances/FamilyInstance.h"
#include "foundation/Diagnostics.h"
#include "foundation/Resources.h"
#include "graphics/GRep.h"
#include "graphics/GeomRef.h"
#include "graphics/Pick.h"

namespace trabeon {

namespace {

FamilyInstance* heldBeamInstance(ADocument& doc, const HeldBeam& held) {
    return doc.get<FamilyInstance>(held.getBeamId());
}

class JoistSystemSketchHelper : public SketchHelper {
public:
    explicit JoistSystemSketchHelper(JoistSystem& system) : SketchHelper(system) {}

    JoistSystem& getJoistSystem() const { return getElement<JoistSystem>(); }

    ElementId getSketchId(int /*index*/) const override { return getJoistSystem().getSketchId(); }
    AString getSketchBasedElementName() const override { return loadString("String_Structural_StructuralJoistSystem"); }

    Err validateSketch(const Sketch& /*sketch*/, SketchFault* fault) const override {
        OwnerArr<CurveLoop> loops;
        const Err code = LineSystem::getCurveLoops(getJoistSystem(), fault ? &fault->offending : nullptr, loops, true);
        if (failed(code) && fault) {
            fault->failure = &getSketchLoopFailure(code, SketchLoopPhase::sketching);
        }
        return code;
    }

    /// A curve keeps data that serves a beam system, such as that of its direction line; any other gets the system's.
    void updateCurveAuxData(CurveElem& curve) const override {
        const UserElemCurveData* data = curve.getUserData();
        if (!data || !data->isAuxDataValidForUser(&getJoistSystem(), getSketch())) {
            curve.setUserData(std::make_unique<JoistSystemCurveData>());
        }
    }

    bool allowConstraintReference(ElementId id) const override { return !getJoistSystem().beamBelongs(id); }

    bool shouldNonContrDimNotBeContrInVarSketch(const Dimension& dimension) const override {
        const JoistSystem& system = getJoistSystem();
        return std::ranges::any_of(dimension.getReferencedIds(), [&](ElementId id) { return system.beamBelongs(id); });
    }

    /// A system may lie on any plane, level or tilted; its beams follow the sketch.
    PlaneValidator allowSketchPlane(SketchPlaneUse /*use*/, const Sketch* /*sketch*/) const override {
        return PlaneValidator::Any;
    }

    std::optional<ElementId> getWorkPlaneParam() const override {
        const Sketch* sketch = getSketch();
        return sketch ? sketch->getSketchPlaneId() : ElementId{};
    }

    /// The beams of a system that lies flat go onto the new plane with it, and leave what they were joined to. Asked
    /// to keep in place, the system goes onto the new plane only where its beams need not move, and keeps their joins;
    /// elsewhere it refuses and changes nothing.
    Err setWorkPlaneParam(const SketchPlane& plane, bool keepInPlace) override {
        JoistSystem& system = getJoistSystem();
        Sketch* sketch = getSketch();
        if (!sketch) {
            return Err::Failed;
        }
        if (keepInPlace && !beamsStayOn(system, *sketch, plane)) {
            return Err::CannotKeepInPlace;
        }
        const std::optional<Trf> across = getTrfBetweenParallelSketchPlanes(sketch->getSketchPlane(), plane);
        ADocument& doc = system.getDocument();
        SketchPlane& clone = cloneSketchPlane(doc, plane);
        if (const Err result = sketch->setSketchPlaneExternal(clone); failed(result)) {
            return result;
        }
        if (system.get3D()) {
            return Err::Ok;
        }
        for (int i = 0; i < system.numHeldBeams(); ++i) {
            if (FamilyInstance* beam = heldBeamInstance(doc, system.getHeldBeam(i))) {
                // The beam's line goes across with the sketch now, where its piece will lie: a member keeps only a
                // plane that it lies on.
                if (StructCurveDriverBase* driver = beam->getStructCurveDriverBaseForWrite()) {
                    if (!keepInPlace) {
                        driver->detachFromJoinedElems();
                    }
                    driver->transform(*across);
                }
                beam->setAssocSketchPlaneId(clone.getId());
            }
        }
        return Err::Ok;
    }

private:
    /// Whether the beams stand where they stood, lines and all, once the sketch lies on the plane. A beam's line lies
    /// on the sketch, and the elevation lifts only its solid: a sketch taken to another height takes the lines along,
    /// and with them the beams' joins and analytical model. Only the beams of a 3D system that rests on supports take
    /// their heights from the supports wherever a level sketch lies; on a sloped plane the sketch moves sideways too.
    static bool beamsStayOn(const JoistSystem& system, const Sketch& sketch, const SketchPlane& plane) {
        const std::optional<Trf> across = getTrfBetweenParallelSketchPlanes(sketch.getSketchPlane(), plane);
        if (!across) {
            return false;
        }
        if (vecAlmostEqual(across->origin, kOrigin)) {
            return true;
        }
        return system.canChangeJoistSystemHeight() && system.get3D() && !collectSlopeSupportIds(system).empty();
    }
};

class JoistSystemMoveHelper : public MoveHelper {
public:
    explicit JoistSystemMoveHelper(JoistSystem& system) : MoveHelper(system) {}

    /// The frame of the sketch plane, raised to the beams when the system lies flat.
    std::optional<Trf> getElementRefPointTrf() const override {
        const auto& system = getElement<JoistSystem>();
        const Sketch* sketch = system.getSketch();
        if (!sketch) {
            return std::nullopt;
        }
        Trf frame = sketch->getSketchPlane().getFrame();
        if (system.canChangeJoistSystemHeight()) {
            frame.origin.z += system.getElevation();
        }
        return frame;
    }

protected:
    /// Turns, mirrors or transforms the sketch, and the grid lines with it.
    Err genericTrfImpl(const TrfInfo& info, Arr<Atom>* atoms) override {
        auto& system = getElement<JoistSystem>();
        Sketch* sketch = system.getSketchForWrite();
        if (!sketch) {
            return Err::NotMine;
        }
        if (const Err result = sketch->transform(info.trf, atoms); failed(result)) {
            return result;
        }
        BeamSystemTag::followSystem(system, info.trf, atoms);
        if (atoms) {
            if (info.type == MoveType::mirror) {
                atoms->emplace_back(AtomKind::beamSystemMirror, system.getId());
            }
            return Err::Ok;
        }
        system.applyTransform(info.trf);
        return Err::Ok;
    }
};

class JoistSystemPasteHelper : public PasteHelper {
public:
    explicit JoistSystemPasteHelper(JoistSystem& system) : PasteHelper(system) {}

    /// A copy into another document goes onto the level of the same name, if it has one.
    void addDummyParents(IdSet& parents) const override {
        if (const ElementId levelId = getElement<JoistSystem>().getLevelOfSketch(); levelId.isValid()) {
            parents.insert(levelId);
        }
        PasteHelper::addDummyParents(parents);
    }
};

const HelperFactory<SketchHelper, JoistSystem, JoistSystemSketchHelper> kJoistSystemSketchHelper;
const HelperFactory<MoveHelper, JoistSystem, JoistSystemMoveHelper> kJoistSystemMoveHelper;
const HelperFactory<PasteHelper, JoistSystem, JoistSystemPasteHelper> kJoistSystemPasteHelper;

}  // namespace

// Moving

Err JoistSystem::move(const XYZ& delta, Arr<Atom>* atoms) {
    // On a level the sketch takes only the part of the move that lies in its plane; the rest is elevation.
    XYZ raised;
    if (std::abs(delta.z) > 1e-9) {
        if (atoms) {
            atoms->push_back(Atom::parameter(getId(), ParamId::beamSystemElevation));
        } else if (canChangeJoistSystemHeight() && hasNonDummyWorkPlane()) {
            setElevation(m_elevation + delta.z);
            raised = {0, 0, delta.z};
        }
    }
    Sketch* sketch = getSketchForWrite();
    if (!sketch) {
        return Err::Ok;
    }
    // A sketch on a plane that follows something keeps to that plane, and one on a plane that carries it stays: the
    // tags go as far as the sketch does.
    const auto sketchPoint = [&]() -> std::optional<XYZ> {
        const Arr<const CurveElem*> curves = sketch->getCurveElems();
        return curves.empty() ? std::nullopt : std::optional(curves.front()->getGeomCurve().getEnd(0));
    };
    const std::optional<XYZ> before = atoms ? std::nullopt : sketchPoint();
    if (const Err result = sketch->move(delta, atoms); failed(result)) {
        return result;
    }
    const std::optional<XYZ> after = before ? sketchPoint() : std::nullopt;
    const XYZ taken = before && after ? *after - *before + raised : delta;
    BeamSystemTag::followSystem(*this, Trf::translation(taken), atoms);
    return Err::Ok;
}

std::optional<XYZ> JoistSystem::getPreferredMoveNormVector(const Pick& pick) const {
    const Sketch* sketch = getSketch();
    if (!pick.isWholeElement() || !sketch) {
        return JoistSystemBase::getPreferredMoveNormVector(pick);
    }
    return sketch->getSketchPlane().getNormFromPlaneRef();
}

void JoistSystem::applyTransform(const Trf& trf) {
    preTouchElement();
    if (JoistSystemGridLinesGStep* step = getGridLinesGStepFW()) {
        for (const Owner<GCurve>& curve : step->getGridLinesForWrite()) {
            curve->transform(trf);
        }
    }
    // A mirror turns the spacing direction to the other side, so the beams keep theirs.
    if (trf.determinant() < 1e-9) {
        m_flipShiftDir = -m_flipShiftDir;
    }
}

// Drawing

Owner<GRep> JoistSystem::copyCurvesToGRep() const {
    Owner<GRep> gRep = createBaseGRep();
    const ElementId styleId = getDocument().getCategoryTable().getGStyleId(CategoryId::beamSystems);
    const JoistSystemGridLinesGStep* step = getGridLinesGStep();
    if (getSketch() && step) {
        for (const Owner<GCurve>& curve : step->getGridLines()) {
            Owner<GCurve> drawn = curve->copy();
            drawn->setGStyleId(styleId);
            gRep->attachSubNode(std::move(drawn));
        }
    }
    gRep->setBBox();
    return gRep;
}

// Dropping

bool JoistSystem::dropBeamSystem(ADocument& doc, ElementId systemId) {
    auto* system = doc.get<JoistSystem>(systemId);
    if (!system) {
        dbgWarn("Cannot explode the invalid beam system");
        return false;
    }
    Arr<ElementId> beamIds;
    for (const HeldBeam& held : system->m_heldBeams) {
        beamIds.push_back(held.getBeamId());
    }
    Sketch* sketch = system->getSketchForWrite();
    if (!sketch) {
        dbgWarn("The beamsystem has not a valid sketch");
        return false;
    }
    auto* plane = doc.get<SketchPlane>(sketch->getSketchPlaneId());
    if (!plane) {
        dbgWarn("The beamsystem has not a valid sketch plane");
        return false;
    }
    // The beams keep standing on the plane, so it stays when the sketch goes.
    plane->setOwnerId({});
    plane->setDesignOptionId(system->getDesignOptionId());
    for (const ElementId beamId : beamIds) {
        if (auto* beam = doc.get<FamilyInstance>(beamId)) {
            beam->setHostId({});
            beam->setDesignOptionId(system->getDesignOptionId());
            beam->setLocked(false);
        }
    }
    doc.deleteElementAndChildren(systemId);
    return true;
}

}  // namespace trabeon
