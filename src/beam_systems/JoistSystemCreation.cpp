// Making a beam system from code: a profile of boundary curves on a sketch plane or a level, and a direction given by
// one of the profile's lines or by a vector. A failed creation leaves no sketch, curve or system behind.
#include "beam_systems/JoistSystem.h"
#include "beam_systems/JoistSystemAttr.h"
#include "beam_systems/JoistSystemGridLinesGStep.h"
#include "beam_systems/LineSystem.h"
#include "database/ADocument.h"
#include "database/Transaction.h"
#include "database/helpers/ElementHelper.h"
#include "database/ids/CategoryId.h"
#include "database/regeneration/GeomStepList.h"
#include "database/regeneration/Regenerator.h"
#include "essentials/datums/Level.h"
#include "essentials/datums/SketchPlane.h"
#include "essentials/sketches/CurveElem.h"
#include "essentials/sketches/DirectionCurveUtil.h"
#include "essentials/sketches/Sketch.h"
#include "essentials/sketches/SketchHelper.h"
#include "essentials/views/DBViewPlan.h"
#include "foundation/Exceptions.h"
#include "geometry/curves/GLine.h"
#include "shared/DefaultSymbol.h"

namespace trabeon {

namespace {

/// The direction of a new system: a vector, or the profile curve with this index.
struct NewDirection {
    // Callers fill exactly one of the two: a non-null vector wins, and otherwise the index is
    // used. The vector is borrowed from the caller's argument, so it must outlive the creation
    // call.
    const XYZ* vector = nullptr;
    int curveIndex = -1;
};

// The plane on which the system is really drawn may differ from the one passed in, and may be
// null. The checks and the creation both go through here, so the plane that was tested is the one
// that gets used.
const SketchPlane* choosePlane(const SketchPlane& plane) {
    return plane.chooseSketchPlaneForModelElement();
}

// Builds in a fixed order: sketch, boundary curves, system, direction, 3D flag, validation. Each
// exception leaves before the commit at the end, so the elements added up to that point go with
// the subtransaction. The caller must have ruled out null curves, since each one is dereferenced
// here.
JoistSystem& createBeamSystemInternal(const FunctionId& entry, ADocument& doc, const Arr<const GCurve*>& profile,
                                      NewDirection direction, ElementId sketchPlaneId, bool is3D) {
    SubTransaction transaction(doc);
    const auto* plane = doc.get<SketchPlane>(sketchPlaneId);
    if (!plane) {
        throw InvalidOperationException("Invalid sketch plane object", entry);
    }
    // A 3D system needs a plane that refers to a level; a plane set on anything else is refused
    // before the sketch is made.
    if (is3D && !dynamic_cast<const Level*>(plane->getRefElem())) {
        throw InvalidOperationException("The sketch plane for 3D BeamSystem must be a level.", entry);
    }
    // The sketch comes before the system because the system's constructor takes its id. The link
    // back, from sketch to system, is set further down, once the system has been added.
    Sketch& sketch = createSketch(doc, *plane);
    const ElementId beamType = getDefaultSymbolIdForCategory(doc, CategoryId::structuralFraming);
    const ElementId systemType = JoistSystemAttr::getDefaultTypeId(doc);
    // Only the system type is demanded here; the framing type is handed on as it was found.
    if (!systemType.isValid()) {
        throw InvalidOperationException("JoistSystemAttr need to be exported.", entry);
    }
    auto made = std::make_unique<JoistSystem>(doc, sketch.getId(), systemType, kInvalidId, beamType);

    // Ids are gathered in profile order, so index 2 of the profile is also index 2 here. The
    // direction lookup below depends on this match.
    Arr<ElementId> curveIds;
    for (const GCurve* curve : profile) {
        auto curveElem = std::make_unique<CurveElem>(doc, *curve, sketch.getSketchPlaneId());
        CurveElem& added = doc.addElement(std::move(curveElem));
        sketch.addCurveElem(added);
        addDetermStepsToRegen(added);
        curveIds.push_back(added.getId());
    }
    sketch.makeConsistent();
    // The cell is added while the system is still held locally. The next statement moves ownership
    // into the document, after which only the returned reference may be used.
    made->addCell(std::make_unique<LineSystemCell>());
    JoistSystem& system = doc.addElement(std::move(made));
    system.getGeomStepsForWrite().addGStep(std::make_unique<JoistSystemGridLinesGStep>());
    sketch.setUserId(system.getId());
    addDetermStepsToRegen(sketch);
    addDetermStepsToRegen(system);

    if (direction.vector) {
        // Only the part of the vector that lies in the sketch plane counts. With a normal of (0,
        // 0, 1), a direction of (1, 0, 2) becomes (1, 0, 0).
        const XYZ inPlane = vecDecompose(*direction.vector, sketch.getNorm()).across;
        if (!LineSystem::addDirectionCurve(doc, sketch, profile, inPlane).isValid()) {
            throw ArgumentException("direction", "Fail to set direction.", entry);
        }
        // The steps of both were first added before the direction curve existed, so they are added
        // again now that the sketch has it.
        addDetermStepsToRegen(system);
        addDetermStepsToRegen(sketch);
    } else {
        const int index = direction.curveIndex;
        // An index outside the profile falls back to the first curve, and an empty profile gives
        // the invalid id. The public overloads have already rejected both cases with
        // requireDirectionCurve.
        const ElementId chosen = index >= 0 && index < static_cast<int>(curveIds.size()) ? curveIds[index]
                                 : curveIds.empty()                                      ? kInvalidId
                                                                                         : curveIds.front();
        const CurveElem* curve = doc.get<CurveElem>(chosen);
        if (!curve || curve->getGeomCurve().curveType() != CurveType::Line) {
            throw ArgumentException(
                "curveIndexForDirection",
                "The curveIndexForDirection is not valid. Please use an index value of a Line in the input profile",
                entry);
        }
        LineSystem::setDirectionId(doc, system, chosen);
    }
    if (is3D) {
        system.set3D(true);
    }
    // Validation comes last, when boundary, direction and 3D flag are all in place. Without a
    // sketch helper the loops are computed directly, and their error code decides instead.
    const Owner<SketchHelper> helper = createHelper<SketchHelper>(system);
    OwnerArr<CurveLoop> loops;
    const Err valid = helper ? helper->validateSketch(sketch) : LineSystem::getCurveLoops(system, nullptr, loops, true);
    if (failed(valid)) {
        throw InvalidOperationException("Sketch is not valid.", entry);
    }
    transaction.commit();
    return system;
}

/// The plane on which new elements of a level's plan are drawn.
ElementId sketchPlaneOfLevel(const FunctionId& entry, ADocument& doc, const Level& level) {
    // The plan is only tested for existence; the plane returned is the level's own. This runs
    // while the arguments of createBeamSystemInternal are evaluated, so a failure here comes
    // before its subtransaction opens.
    const DBViewPlan* plan = DBViewPlan::findPlanOfLevel(doc, level.getId());
    if (!plan) {
        throw ArgumentException("level", "the input level does not have associated plan view.", entry);
    }
    if (!doc.get<SketchPlane>(level.getSketchPlaneId())) {
        throw ArgumentException("level", "Can not get valid sketch plane from the input level.", entry);
    }
    return level.getSketchPlaneId();
}

// An empty profile passes, as there is no null in it.
void requireNoNullCurve(const Arr<const GCurve*>& profile) {
    for (const GCurve* curve : profile) {
        if (!curve) {
            throw ArgumentException("profile", "The profile must not hold a null curve.");
        }
    }
}

// Nulls are looked for first so that they get their own message; the plane test would report them
// as curves lying out of the plane.
void requireProfileInPlane(ADocument& doc, const Arr<const GCurve*>& profile, const SketchPlane& plane) {
    requireNoNullCurve(profile);
    if (!JoistSystem::isProfileCurvesInSketchPlane(doc, profile, plane)) {
        throw ArgumentException("profile", "The profile curves must be in the sketch plane.");
    }
}

void requireModifiable(const ADocument& doc) {
    if (!doc.isModifiable()) {
        throw InvalidOperationException("The document is not modifiable.");
    }
}

void requireSketchPlane(ADocument& doc, const SketchPlane& sketchPlane) {
    if (!JoistSystem::isSketchPlaneValid(doc, sketchPlane)) {
        throw ArgumentException("sketchPlane", "SketchPlane is not valid for BeamSystem creation.");
    }
}

void requireDirectionCurve(const Arr<const GCurve*>& profile, int curveIndexForDirection) {
    if (!JoistSystem::isDirectionCurveValid(profile, curveIndexForDirection)) {
        throw ArgumentException("curveIndexForDirection",
                                "The curve index must be valid and the curve to be used as direction must be a Line.");
    }
}

}  // namespace

bool JoistSystem::isSketchPlaneValid(ADocument& /*doc*/, const SketchPlane& sketchPlane) {
    return choosePlane(sketchPlane) != nullptr;
}

// The curves are compared with the chosen plane, not with the one passed in. An empty profile
// counts as in plane as long as a plane can be chosen, while a null curve makes the answer false.
bool JoistSystem::isProfileCurvesInSketchPlane(ADocument& /*doc*/, const Arr<const GCurve*>& profile,
                                               const SketchPlane& sketchPlane) {
    const SketchPlane* plane = choosePlane(sketchPlane);
    return plane && std::ranges::all_of(
                        profile, [&](const GCurve* curve) { return curve && isCurveInSketchPlane(*curve, *plane); });
}

// For a profile of four curves the index may run from 0 to 3. The range is tested before the
// element is read, and the null test comes before the curve type is asked for.
bool JoistSystem::isDirectionCurveValid(const Arr<const GCurve*>& profile, int index) {
    return index >= 0 && index < static_cast<int>(profile.size()) && profile[index] &&
           profile[index]->curveType() == CurveType::Line;
}

// The plane check must stay ahead of the creation call, which dereferences the result of
// choosePlane without testing it again.
JoistSystem& JoistSystem::create(ADocument& doc, const Arr<const GCurve*>& profile, const SketchPlane& sketchPlane,
                                 int curveIndexForDirection) {
    requireSketchPlane(doc, sketchPlane);
    requireProfileInPlane(doc, profile, sketchPlane);
    requireModifiable(doc);
    requireDirectionCurve(profile, curveIndexForDirection);
    // Taken outside the lambda so that it names this overload; inside, the source location would
    // be that of the lambda.
    const FunctionId entry = std::source_location::current();
    return publicEntry(
        [&]() -> JoistSystem& {
            return createBeamSystemInternal(entry, doc, profile, {.curveIndex = curveIndexForDirection},
                                            choosePlane(sketchPlane)->getId(), false);
        },
        entry);
}

// No index has to be checked here. Whether the vector gives a usable direction is found out only
// during creation, after it has been projected into the sketch plane.
JoistSystem& JoistSystem::create(ADocument& doc, const Arr<const GCurve*>& profile, const SketchPlane& sketchPlane,
                                 const XYZ& direction, bool is3D) {
    requireSketchPlane(doc, sketchPlane);
    requireProfileInPlane(doc, profile, sketchPlane);
    requireModifiable(doc);
    const FunctionId entry = std::source_location::current();
    return publicEntry(
        [&]() -> JoistSystem& {
            return createBeamSystemInternal(entry, doc, profile, {.vector = &direction},
                                            choosePlane(sketchPlane)->getId(), is3D);
        },
        entry);
}

// No plane is passed in, so the profile is tested for nulls but not against a plane beforehand.
// The sketch plane is looked up inside the entry, and its errors are therefore reported under this
// function's id.
JoistSystem& JoistSystem::create(ADocument& doc, const Arr<const GCurve*>& profile, const Level& level,
                                 int curveIndexForDirection, bool is3D) {
    requireNoNullCurve(profile);
    requireModifiable(doc);
    requireDirectionCurve(profile, curveIndexForDirection);
    const FunctionId entry = std::source_location::current();
    return publicEntry(
        [&]() -> JoistSystem& {
            return createBeamSystemInternal(entry, doc, profile, {.curveIndex = curveIndexForDirection},
                                            sketchPlaneOfLevel(entry, doc, level), is3D);
        },
        entry);
}

// The pointer to the direction stays valid because the lambda is run before this call returns.
JoistSystem& JoistSystem::create(ADocument& doc, const Arr<const GCurve*>& profile, const Level& level,
                                 const XYZ& direction, bool is3D) {
    requireNoNullCurve(profile);
    requireModifiable(doc);
    const FunctionId entry = std::source_location::current();
    return publicEntry(
        [&]() -> JoistSystem& {
            return createBeamSystemInternal(entry, doc, profile, {.vector = &direction},
                                            sketchPlaneOfLevel(entry, doc, level), is3D);
        },
        entry);
}

}  // namespace trabeon
