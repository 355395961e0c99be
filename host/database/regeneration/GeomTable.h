// The tags of an element's graphics nodes. A tag is given once and for ever, to a history or to whoever reserves it, so
// that references to a curve or a face outlive the rebuilding of the geometry.
#pragma once

#include <optional>

#include "database/ElementPart.h"
#include "geometry/solids/History.h"

namespace brelm {

class GNode;

/// Where a curve came from: a kind, and up to four numbers whose meaning is the kind's.
struct CurveHist {
    int kind = -1;
    int first = -1;
    int second = -1;
    int third = -1;
    int fourth = -1;

    bool operator==(const CurveHist&) const = default;
};

class GeomTable : public ElementPart {
public:
    static const PersistentClass<GeomTable, ElementPart> kClass;

    /// The tags below this are left to the element's first solid step, for the faces and edges that it makes.
    static constexpr int kFirstId = kFirstElementTag;

    /// A tag that belongs to no geometry step.
    int reserveId();
    /// Room for that many more tags at once, for an owner that gives several together: the table then takes only the
    /// room that they need, where growing one tag at a time would leave up to as much again unused.
    void makeRoomForIds(int count);
    /// The tag of this history of the step, given now if it has none.
    int updateId(int stepId, const CurveHist& history);
    /// -1 when the history has none.
    int findId(int stepId, const CurveHist& history) const;

    /// -1 for a tag that no step has from this table.
    int getStepId(int id) const;
    std::optional<CurveHist> getHistory(int id) const;
    /// The curve, face or edge that the element's geometry steps now have under the tag; null for none.
    const GNode* getGNode(int id) const;

private:
    /// A row is a step id and the five numbers of a history; its place gives its tag.
    static constexpr std::size_t kRowSize = 6;

    const int* findRow(int id) const;
    int appendRow(int stepId, const CurveHist& history);

    Arr<int> m_rows;
};

}  // namespace brelm
