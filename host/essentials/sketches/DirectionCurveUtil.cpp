/*
 * Manages which curve of a sketch gives a line system its direction, and derives the system's
 * origin and axes from that curve. The choice stands in two places: the id in the element's
 * `LineSystemCell` and a flag in the curve's `LineSystemCurveData`. `setDirectionId` writes both,
 * and `getEffectiveDirectionId` settles any disagreement when they are read, so callers should go
 * through it and not through the cell.
 */
#include "essentials/sketches/DirectionCurveUtil.h"

#include "database/ADocument.h"
#include "database/Setter.h"
#include "database/deletion/DeletionArgs.h"
#include "essentials/sketches/CurveElem.h"
#include "essentials/sketches/LineSystemCurveData.h"
#include "essentials/sketches/Sketch.h"

namespace brelm {

const PersistentClass<LineSystemCell, Cell> LineSystemCell::kClass{
    "LineSystemCell", {field("m_directionCurveId", &LineSystemCell::m_directionCurveId)}};

void LineSystemCell::initDirectionCell(Element& element, ElementId directionCurveId) {
    if (LineSystemCell* cell = element.getCellForWrite<LineSystemCell>()) {
        cell->setDirectionCurveId(directionCurveId);
    } else {
        element.addCell(std::make_unique<LineSystemCell>(directionCurveId));
    }
}

void LineSystemCell::setDirectionCurveId(ElementId id) {
    setField(*this, m_directionCurveId, id);
}

void LineSystemCell::updateForDeletion(UpdateForDeletionArgs& args) {
    // With the id cleared, `getEffectiveDirectionId` falls back to a flagged curve, if the sketch
    // has one.
    if (args.isDeleted(m_directionCurveId)) {
        setDirectionCurveId(kInvalidId);
    }
}

namespace DirectionCurveUtil {

namespace {

// Null both for user data of another kind and for a line system curve whose flag is off.
const LineSystemCurveData* directionData(const CurveElem& curve) {
    const auto* data = dynamic_cast<const LineSystemCurveData*>(curve.getUserData());
    return data && data->isDirectionEdge() ? data : nullptr;
}

}  // namespace

bool supportDirectionInSketch(const Element& element) {
    return element.getCell<LineSystemCell>() != nullptr;
}

// A named curve that is also flagged wins, then the first flagged curve of the sketch, then the
// named one without a flag. If the cell names 7 but only 9 is flagged, the answer is 9; with no
// flag at all it is 7. A named curve that is no longer in the sketch does not count.
ElementId getEffectiveDirectionId(const Element& element, const Sketch& sketch) {
    const LineSystemCell* cell = element.getCell<LineSystemCell>();
    const ElementId named = cell ? cell->getDirectionCurveId() : kInvalidId;
    const CurveElem* namedCurve = named.isValid() ? sketch.getCurveElem(named) : nullptr;
    if (namedCurve && directionData(*namedCurve)) {
        return named;
    }
    for (const CurveElem* curve : sketch.getCurveElems()) {
        if (directionData(*curve)) {
            return curve->getId();
        }
    }
    return namedCurve ? named : kInvalidId;
}

const GCurve* getDirectionCurve(const Element& element, const Sketch& sketch) {
    const CurveElem* curve = sketch.getCurveElem(getEffectiveDirectionId(element, sketch));
    return curve ? &curve->getGeomCurve() : nullptr;
}

DirectionError setDirectionId(Element& element, Sketch& sketch, ElementId curveElemId) {
    // Both refusals come before the first write, so the former direction survives them.
    if (!supportDirectionInSketch(element)) {
        return DirectionError::NotALineSystem;
    }
    CurveElem* chosen = sketch.getCurveElem(curveElemId);
    if (!chosen) {
        return DirectionError::NotACurveOfTheSketch;
    }
    // Only one curve of the sketch is the direction.
    for (const ElementId id : sketch.getCurveElemIds()) {
        CurveElem* curve = sketch.getCurveElem(id);
        // Only curves that carry the flag are opened for writing; the others are not touched.
        if (curve && curve != chosen && directionData(*curve)) {
            if (auto* data = dynamic_cast<LineSystemCurveData*>(curve->getUserDataForWrite())) {
                data->setDirectionEdge(false);
            }
        }
    }
    if (auto* data = dynamic_cast<LineSystemCurveData*>(chosen->getUserDataForWrite())) {
        data->setDirectionEdge(true);
    } else {
        chosen->setUserData(std::make_unique<LineSystemCurveData>(true));
    }
    LineSystemCell::initDirectionCell(element, curveElemId);
    return DirectionError::None;
}

Err getSpanAndShift(const Element& element, const Sketch& sketch, int flip, XYZ& origin, XYZ& lineDir,
                    XYZ& spacingDir) {
    const GCurve* curve = getDirectionCurve(element, sketch);
    if (!curve) {
        return Err::NoDirection;
    }
    const XYZ normal = sketch.getNorm();
    // The middle of the curve stands for the whole, so an arc gives its tangent at half its length
    // of parameter.
    const CurveDerivatives middle = curve->evaluateDerivatives(curve->rawParam(0.5));
    const XYZ along = vecDecompose(middle.first, normal).across.unit();
    // No direction is left when the tangent runs along the sketch's normal. The outputs are not
    // yet written at this point.
    if (vecIsNull(along)) {
        return Err::Failed;
    }
    origin = middle.point;
    lineDir = along;
    // Lies in the sketch plane, square to the lines. A direction of (1, 0, 0) and a normal of (0,
    // 0, 1) give (0, -1, 0), or (0, 1, 0) when `flip` is -1; every other value of `flip` leaves it
    // unturned.
    spacingDir = along.cross(normal) * (flip == -1 ? -1.0 : 1.0);
    return Err::Ok;
}

bool isDirectionCurve(const Element& element) {
    const auto* curve = dynamic_cast<const CurveElem*>(&element);
    return curve && directionData(*curve);
}

}  // namespace DirectionCurveUtil

}  // namespace brelm
