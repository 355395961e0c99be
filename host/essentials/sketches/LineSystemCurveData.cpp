/*
 * Stores the direction mark of a sketch curve as persistent data and compares it between curves. A
 * change of the mark is set under the curve's atom, which a sketch's own atom takes as a parent,
 * so it counts as a change of the sketch even though no geometry moved.
 */
#include "essentials/sketches/LineSystemCurveData.h"

#include "database/Setter.h"
#include "database/regeneration/AtomKind.h"
#include "essentials/sketches/DirectionCurveUtil.h"

namespace brelm {

const PersistentClass<LineSystemCurveData, UserElemCurveData> LineSystemCurveData::kClass{
    "LineSystemCurveData", {field("m_directionEdge", &LineSystemCurveData::m_directionEdge)}};

const PersistentClass<JoistSystemDirSpanData, LineSystemCurveData> JoistSystemDirSpanData::kClass{
    "JoistSystemDirSpanData"};

void LineSystemCurveData::setDirectionEdge(bool directionEdge) {
    setField(*this, m_directionEdge, directionEdge, AtomKind::sketchCurve);
}

bool LineSystemCurveData::isAuxDataValidForUser(const Element* user, const Sketch* /*sketch*/) const {
    return user && DirectionCurveUtil::supportDirectionInSketch(*user);
}

// Compares through the virtual getter, so a line that is a direction by its class counts the same
// here as one that carries the mark.
bool LineSystemCurveData::isSameForSketch(const UserElemCurveData& other, const Sketch* sketch) const {
    const auto* data = dynamic_cast<const LineSystemCurveData*>(&other);
    return UserElemCurveData::isSameForSketch(other, sketch) && data && data->isDirectionEdge() == isDirectionEdge();
}

}  // namespace brelm
