/*
 * Builds a floor's outline by offsetting each curve of its sketch by the cantilever stored on the
 * matching curve element, then trimming the neighbours to meet again. Loop curves and curve
 * elements are matched by tag, so the index of elements is made before the loops are walked. The
 * result is all or nothing: one failing loop empties the output. When a cantilever is too big, the
 * failure can be posted to the document together with a resolution that sets the cantilevers of
 * the whole sketch to zero.
 */
#include "floors/SketchCantilevers.h"

#include "building/floors/Floor.h"
#include "building/floors/SlopeOffsetCurveData.h"
#include "database/ADocument.h"
#include "database/failures/FailureMessage.h"
#include "essentials/sketches/CurveElem.h"
#include "essentials/sketches/Sketch.h"
#include "foundation/Diagnostics.h"
#include "foundation/Resources.h"

const brelm::FailureDefinition brelm::SlabFailures::CantileverValueTooBig{
    "04BCA919-8201-4552-8A92-B8A7F01A8B4D", FailureSeverity::error, "IDS_CANTILEVER_VALUE_TOO_BIG",
    OfferedResolution{FailureResolutionType::fixElements, "String_Structural_RemoveAllCantelevers",
                      typeid(trabeon::RemoveAllCantelevers)}};

namespace trabeon {

namespace {

// The keys must match those named in the failure definition above.
const ResourceTable kCantileverTexts{
    {"IDS_CANTILEVER_VALUE_TOO_BIG", "A cantilever is too big for the outline of the floor."},
    {"String_Structural_RemoveAllCantelevers", "Remove all cantilevers"},
};

class SimpleNewGapTagHelper : public GapTagHelper {
public:
    explicit SimpleNewGapTagHelper(int lastTag) : m_lastTag(lastTag) {}

    // Counts on from the largest tag in the loop, so curves that fill gaps cannot share a tag with
    // its offset curves: after 7 come 8 and 9.
    int newTag() override { return ++m_lastTag; }

private:
    int m_lastTag;
};

using CurveElemsByTag = Map<int, CurveElem*>;

CurveElemsByTag indexCurveElems(const Sketch& sketch) {
    CurveElemsByTag byTag;
    for (const ElementId id : sketch.getCurveElemIds()) {
        CurveElem& curveElem = sketch.getDocument().require<CurveElem>(id);
        // If two elements share a tag, the first one stays, as emplace does not overwrite.
        byTag.emplace(curveElem.getTag(), &curveElem);
    }
    return byTag;
}

Err getLoopsOfSketch(const Sketch& sketch, OwnerArr<CurveLoop>& loops) {
    const Err result = sketch.getCurveLoops(loops);
    // A sketch that yields no loops counts as failed, so callers need not test for an empty
    // result.
    return succeeded(result) && loops.empty() ? Err::Failed : result;
}

/// To the right of the loop's curve, which may run against the curve as it was drawn.
double cantileverOf(const GCurve& loopCurve, const CurveElem& drawn, Cantilever cantilever) {
    const auto* data = drawn.getCell<SlopeOffsetCurveData>();
    if (!data) {
        return 0;
    }
    const double value =
        cantilever == Cantilever::Concrete ? data->getConcreteCantilever() : data->getSteelCantilever();
    const auto middleTangent = [](const GCurve& curve) { return curve.getTangent(curve.rawParam(0.5)); };
    // The tangents at mid-curve show whether the loop runs against the drawn curve. If so, a
    // cantilever of 0.3 becomes -0.3, which moves the curve to the same side as before.
    return middleTangent(loopCurve).dot(middleTangent(drawn.getGeomCurve())) < 0 ? -value : value;
}

struct CantileveredLoop {
    Err result = Err::Ok;
    CurveLoop loop{};
    /// The curve element that could not be offset; -1 when it was the trimming that failed.
    ElementId failingCurveId{};
};

CantileveredLoop cantileverLoop(const CurveLoop& sketchLoop, const CurveElemsByTag& drawnCurves,
                                Cantilever cantilever) {
    CurveLoop loop;
    int largestTag = kNoTag;
    for (const GCurve& curve : sketchLoop) {
        if (curve.isTooShort()) {
            continue;
        }
        largestTag = std::max(largestTag, curve.getTag());
        const auto drawn = drawnCurves.find(curve.getTag());
        if (drawn == drawnCurves.end()) {
            // Without its element the cantilever is unknown, so the loop fails with a plain error,
            // which is never posted as too big.
            dbgWarn("loop curve is not found in sketch");
            return {Err::Failed};
        }
        const double value = cantileverOf(curve, *drawn->second, cantilever);
        // A cantilever of almost zero copies the curve, so a null edge means that a real offset
        // was impossible.
        Owner<GCurve> edge = almostZero(value) ? curve.copy() : curve.offset(value);
        if (!edge) {
            return {.result = kCantileverTooBig, .failingCurveId = drawn->second->getId()};
        }
        loop.append(std::move(edge));
    }
    // Trimming needs the complete loop, since it may add curves between neighbours, and their tags
    // must follow the largest one seen.
    SimpleNewGapTagHelper gapTags(largestTag);
    if (!loop.trimCurvesToNbrs({.open = sketchLoop.isOpen(), .gapTagHelper = &gapTags})) {
        return {kCantileverTooBig};
    }
    return {Err::Ok, std::move(loop)};
}

void postCantileverTooBig(const Sketch& sketch, ElementId curveElemId) {
    FailureMessage message(SlabFailures::CantileverValueTooBig, sketch.getUserId());
    // When trimming failed there is no single curve to blame, and the message names only the
    // floor.
    if (curveElemId.isValid()) {
        message.addFailingElement(curveElemId);
    }
    message.addResolution(FailureResolutionType::fixElements,
                          std::make_unique<RemoveAllCantelevers>(sketch.getUserId()));
    sketch.getDocument().postFailure(std::move(message));
}

}  // namespace

Err applySketchCantilevers(const Sketch& sketch, OwnerArr<CurveLoop>& loops, Cantilever cantilever,
                           OnCantileverFailure onFailure) {
    OwnerArr<CurveLoop> sketchLoops;
    if (const Err error = getLoopsOfSketch(sketch, sketchLoops); failed(error)) {
        return error;
    }
    const CurveElemsByTag drawnCurves = indexCurveElems(sketch);
    for (const Owner<CurveLoop>& sketchLoop : sketchLoops) {
        CantileveredLoop made = cantileverLoop(*sketchLoop, drawnCurves, cantilever);
        if (failed(made.result)) {
            // Also drops whatever the caller had in the array. An error while reading the sketch
            // returns earlier and leaves the array alone.
            loops.clear();
            if (made.result != kCantileverTooBig || onFailure == OnCantileverFailure::Quiet) {
                return made.result;
            }
            postCantileverTooBig(sketch, made.failingCurveId);
            // The failure has been reported through the document, so the caller sees Ok and must
            // recognise the case by the empty array.
            return Err::Ok;
        }
        // A loop made up only of curves that are too short comes out empty and is left out.
        if (!made.loop.isEmpty()) {
            loops.push_back(std::make_unique<CurveLoop>(std::move(made.loop)));
        }
    }
    return Err::Ok;
}

Err RemoveAllCantelevers::execute(ADocument& doc) {
    const auto* floor = doc.get<Floor>(m_floorId);
    const Sketch* sketch = floor ? floor->getSketch() : nullptr;
    if (!sketch) {
        return Err::NotFound;
    }
    OwnerArr<CurveLoop> loops;
    // The loops are read only as a check before the first write, so a sketch without usable loops
    // is left unchanged.
    if (const Err error = getLoopsOfSketch(*sketch, loops); failed(error)) {
        return error;
    }
    // Every curve of a floor's sketch lies in one of its loops.
    for (const auto& [tag, curveElem] : indexCurveElems(*sketch)) {
        // Elements without cantilever data are passed over; the others lose both values, whichever
        // kind was too big.
        if (auto* data = curveElem->getCellForWrite<SlopeOffsetCurveData>()) {
            data->setConcreteCantilever(0);
            data->setSteelCantilever(0);
        }
    }
    return Err::Ok;
}

}  // namespace trabeon
