// The direction curve of a beam system, and the boundary loops that its sketch gives the layout.
#include <algorithm>

#include "beam_systems/JoistSystem.h"
#include "beam_systems/LineSystem.h"
#include "building/floors/Floor.h"
#include "database/ADocument.h"
#include "database/helpers/ElementHelper.h"
#include "database/regeneration/Regenerator.h"
#include "essentials/sketches/CurveElem.h"
#include "essentials/sketches/DirectionCurveUtil.h"
#include "essentials/sketches/LineSystemCurveData.h"
#include "essentials/sketches/Sketch.h"
#include "essentials/sketches/SketchHelper.h"
#include "foundation/Diagnostics.h"
#include "geometry/curves/GLine.h"
#include "geometry/loops/CurveLoops.h"

namespace trabeon {

namespace {

// Hands out a writable sketch even for a const element, which the repair in `getCurveLoops` and
// `setDirectionId` rely on. A joist system gives its sketch directly; other elements go through
// their sketch helper, which is asked for sketch 0. Null means no helper or no sketch, and callers
// test for it.
Sketch* sketchOf(const Element& element) {
    if (const auto* system = dynamic_cast<const JoistSystem*>(&element)) {
        return system->getSketchForWrite();
    }
    const Owner<SketchHelper> helper = createHelper<SketchHelper>(element);
    return helper ? helper->getSketch(0) : nullptr;
}

/// Whether the curve may be taken into the loops. A direction line drawn on its own never is; the direction curve is
/// left out when it is asked to be.
bool takesPartInLoops(const CurveElem& curve, ElementId directionId, bool excludeDirection) {
    // A curve without user data counts as plain boundary and goes on to the second test.
    if (curve.getUserData() && !curve.getUserData()->takesPartInLoops()) {
        return false;
    }
    return !(excludeDirection && curve.getId() == directionId);
}

/// The loops of the sketch with or without its direction curve; the codes are those of `getCurveLoops`.
Err getCurveLoopsInternal(const Sketch& sketch, Arr<GeomRef>* offending, ElementId directionId, bool excludeDirection,
                          OwnerArr<CurveLoop>& loops) {
    loops.clear();
    // The direction is looked up before any chaining, so a sketch with sound loops still fails
    // here when `directionId` names none of its curves.
    const CurveElem* direction = sketch.getCurveElem(directionId);
    if (!direction) {
        return Err::NoDirection;
    }
    const auto* data = dynamic_cast<const LineSystemCurveData*>(direction->getUserData());
    if (!data) {
        return Err::NoDirection;
    }
    // Only a warning: the loops are still built and judged on their own.
    if (!data->isDirectionEdge()) {
        dbgWarn("That's not the right edge");
    }
    loops = sketch.chainCurves(
        [&](const CurveElem& curve) { return takesPartInLoops(curve, directionId, excludeDirection); });
    if (loops.empty()) {
        return Err::NoLoops;
    }
    const CurveLoopCheck check = checkAndFlipCurveLoops(loops, sketch.getNorm());
    if (failed(check.error)) {
        // Written only when the loop check itself fails; the other error codes leave the caller's
        // list as it was.
        if (offending) {
            *offending = sketch.convertTagsToRefs(check.offendingTags);
        }
        loops.clear();
        return check.error;
    }
    // Zero outer loops are refused as well as two or more. The loops are cleared on each failure
    // from here on, so a caller gets no half-checked boundary.
    if (check.outerLoopCount != 1) {
        loops.clear();
        return Err::NotOneOuterLoop;
    }
    // Counts over the whole sketch, whatever the filter above left out, so excluding the direction
    // curve cannot turn `ManyDirections` into success.
    const auto directionEdges = std::ranges::count_if(
        sketch.getCurveElems(), [](const CurveElem* curve) { return DirectionCurveUtil::isDirectionCurve(*curve); });
    if (directionEdges > 1) {
        loops.clear();
        return Err::ManyDirections;
    }
    return Err::Ok;
}

// The errors that one surplus curve among the boundary curves can cause, and that leaving it out
// may therefore cure. A missing direction or a sketch without loops would fail again in the same
// way, so a second attempt is pointless.
bool isRepairable(Err code) {
    return code == Err::OpenLoop || code == Err::LoopsIntersect || code == Err::LinesOverlap ||
           code == Err::NotOneOuterLoop;
}

}  // namespace

namespace LineSystem {

const GCurve* getDirectionCurve(const Element& element) {
    const Sketch* sketch = sketchOf(element);
    return sketch ? DirectionCurveUtil::getDirectionCurve(element, *sketch) : nullptr;
}

ElementId getEffectiveDirectionId(const Element& element) {
    const Sketch* sketch = sketchOf(element);
    return sketch ? DirectionCurveUtil::getEffectiveDirectionId(element, *sketch) : kInvalidId;
}

// The result is a `DirectionError` as a plain int; an element without a sketch gets the code for
// not being a line system.
int setDirectionId(ADocument& /*doc*/, Element& element, ElementId directionId) {
    Sketch* sketch = sketchOf(element);
    if (!sketch) {
        return static_cast<int>(DirectionCurveUtil::DirectionError::NotALineSystem);
    }
    return static_cast<int>(DirectionCurveUtil::setDirectionId(element, *sketch, directionId));
}

// Without a sketch it fails before touching the three output vectors.
Err getSpanAndShift(const Element& element, int flip, XYZ& origin, XYZ& lineDir, XYZ& spacingDir) {
    const Sketch* sketch = sketchOf(element);
    if (!sketch) {
        return Err::Failed;
    }
    return DirectionCurveUtil::getSpanAndShift(element, *sketch, flip, origin, lineDir, spacingDir);
}

// Floors are ruled out before the general test, so a floor is not a line system even if its sketch
// supports a direction.
bool isALineSystem(const Element* element) {
    return element && !dynamic_cast<const Floor*>(element) && DirectionCurveUtil::supportDirectionInSketch(*element);
}

bool isDirectionCurve(const Element* element) {
    return element && DirectionCurveUtil::isDirectionCurve(*element);
}

// Measures the extent over every curve the sketch holds; call the other overload to measure a
// chosen set instead.
ElementId addDirectionCurve(ADocument& doc, Sketch& sketch, const XYZ& direction) {
    Arr<const GCurve*> curves;
    for (const CurveElem* curve : sketch.getCurveElems()) {
        curves.push_back(&curve->getGeomCurve());
    }
    return addDirectionCurve(doc, sketch, curves, direction);
}

ElementId addDirectionCurve(ADocument& doc, Sketch& sketch, const Arr<const GCurve*>& curves, const XYZ& direction) {
    const XYZ normal = sketch.getNorm();
    // A zero direction, or one along the normal, whose cross product vanishes, has no unit vector
    // and ends in `kInvalidId`.
    const std::optional<XYZ> along = vecUnit(direction);
    const std::optional<XYZ> across = vecUnit(normal.cross(direction));
    if (!along || !across) {
        return kInvalidId;
    }
    Interval extentAlong = Interval::empty();
    Interval extentAcross = Interval::empty();
    for (const GCurve* curve : curves) {
        if (curve) {
            findCurveExtrema(*curve, kOrigin, *along, extentAlong);
            findCurveExtrema(*curve, kOrigin, *across, extentAcross);
        }
    }
    // An empty or unbounded profile has no middle to draw the line through.
    if (extentAlong.isEmpty() || extentAcross.isEmpty() || extentAlong.length() >= 1e30 ||
        extentAcross.length() >= 1e30) {
        // Nothing has been added to the document or the sketch yet, so this return leaves both
        // unchanged.
        return kInvalidId;
    }
    const double middle = extentAcross.middle();
    // The line spans the full extent along the direction at mid-height across it. With normal z
    // and direction x, curves covering x 0 to 10 and y 2 to 6 give a line from (0, 4) to (10, 4).
    const GLine line(*along * extentAlong.low + *across * middle, *along * extentAlong.high + *across * middle);
    auto curveElem = std::make_unique<CurveElem>(doc, line, sketch.getSketchPlaneId());
    curveElem->setUserData(std::make_unique<JoistSystemDirSpanData>());
    // The move empties `curveElem`, so the user data is set before it and the later steps use the
    // returned reference.
    CurveElem& added = doc.addElement(std::move(curveElem));
    sketch.addCurveElem(added);
    addDetermStepsToRegen(added);
    return added.getId();
}

// Tries the loops with the direction curve first and, if the error allows, once more without it.
// Take four sides and an unmarked line across them: if chaining all five curves gives
// `LinesOverlap`, the second attempt chains the four sides alone and may succeed.
Err getCurveLoops(const Element& element, Arr<GeomRef>* offending, OwnerArr<CurveLoop>& loops, bool validate,
                  bool repair) {
    loops.clear();
    Sketch* sketch = sketchOf(element);
    if (!sketch) {
        return Err::NoLoops;
    }
    const ElementId directionId = DirectionCurveUtil::getEffectiveDirectionId(element, *sketch);
    // A side of the boundary that gives the direction belongs to the loops. A direction line that was drawn on its own
    // but not marked so only closes the loops when it is left out, and is then marked for what it is.
    const Err first = getCurveLoopsInternal(*sketch, offending, directionId, false, loops);
    // Success leaves here too, since `Ok` is not a repairable code.
    if (validate || !isRepairable(first)) {
        return first;
    }
    // With null passed here, any offending curves reported are those of the first attempt, while
    // the error returned is that of the second.
    if (const Err second = getCurveLoopsInternal(*sketch, nullptr, directionId, true, loops); failed(second)) {
        return second;
    }
    // The caller still gets good loops, but the sketch stays unmarked, so the next call goes
    // through both attempts again.
    if (!repair) {
        return Err::Ok;
    }
    dbgWarn("Sketch has non-direction curve that defines direction but does not participate in sketch loop(s).");
    if (CurveElem* direction = sketch->getCurveElem(directionId)) {
        direction->setUserData(std::make_unique<JoistSystemDirSpanData>());
    }
    return Err::Ok;
}

}  // namespace LineSystem

}  // namespace trabeon
