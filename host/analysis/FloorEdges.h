// The edges of a floor's analytical model. Each stands for a curve of the floor's sketch, whose `SlopeOffsetCurveData`
// says what the edge follows in plan: a wall or a beam that lies along it, or two columns.
#pragma once

#include <optional>

#include "foundation/Containers.h"
#include "foundation/ElementId.h"

namespace brelm {

class AnalyticalModelFloor;
class AnalyticalShape;
class CurveElem;
class Floor;
class SlopeOffsetCurveData;

struct EdgeLeaders {
    ElementId primary;
    /// Only beside a column.
    ElementId secondary;

    bool operator==(const EdgeLeaders&) const = default;
};

/// Takes the leaders from the first group of candidates that has any along the edge; those that only cross it do not
/// count. An edge that does not autodetect has none. Nothing for a curve that is no edge of an analytical floor.
std::optional<EdgeLeaders> chooseEdgeLeaders(const CurveElem& curve, const Arr<IdSet>& groups);

/// The curves of the floor's sketch that have edge data; none for null.
Arr<const CurveElem*> getEdgeElements(const Floor* floor);
/// Of one of those.
const SlopeOffsetCurveData& getEdgeData(const CurveElem& curve);

/// Puts the edges that keep to a datum onto it. The curves of the shape have the tags of the sketch.
void projectFloorEdges(const Floor& floor, AnalyticalShape& shape);
/// Moves the edges of a copy of the model's base geometry onto their leaders, and then by their offsets.
void adjustFloorEdges(const AnalyticalModelFloor& model, AnalyticalShape& shape);

}  // namespace brelm
