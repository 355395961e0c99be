// The data that the curves of a line system's sketch carry: a beam system lays its lines along the curve that is marked
// as its direction. That curve is either one of the sides of the boundary, or a line drawn on its own for the purpose,
// which then never takes part in the loops.
#pragma once

#include "essentials/sketches/UserElemCurveData.h"

namespace brelm {

class LineSystemCurveData : public UserElemCurveData {
public:
    static const PersistentClass<LineSystemCurveData, UserElemCurveData> kClass;

    LineSystemCurveData() = default;
    explicit LineSystemCurveData(bool directionEdge) : m_directionEdge(directionEdge) {}

    /// Whether the line system lays its lines along this curve.
    virtual bool isDirectionEdge() const { return m_directionEdge; }
    void setDirectionEdge(bool directionEdge);

    bool isAuxDataValidForUser(const Element* user, const Sketch* sketch) const override;
    bool isSameForSketch(const UserElemCurveData& other, const Sketch* sketch) const override;

private:
    bool m_directionEdge = false;
};

/// A direction line drawn on its own.
class JoistSystemDirSpanData : public LineSystemCurveData {
public:
    static const PersistentClass<JoistSystemDirSpanData, LineSystemCurveData> kClass;

    JoistSystemDirSpanData() : LineSystemCurveData(true) {}

    bool isDirectionEdge() const override { return true; }
    bool takesPartInLoops() const override { return false; }
    bool allowCurveType(CurveType type) const override { return type == CurveType::Line; }
};

}  // namespace brelm
