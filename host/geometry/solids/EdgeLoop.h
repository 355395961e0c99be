// A closed boundary of a face. Seen from outside the solid the face lies to its left, so an outer loop runs
// counter-clockwise and a hole clockwise.
#pragma once

#include "geometry/Envelope.h"
#include "geometry/solids/Edge.h"

namespace brelm {

class CurveLoop;
class Surface;

/// An edge as one of its faces sees it. Everything here runs in the direction of that face's loop.
class EdgeUse {
public:
    EdgeUse(Edge& edge, int side) : m_edge(&edge), m_side(side) {}

    const Edge& edge() const { return *m_edge; }
    Edge& edge() { return *m_edge; }
    /// 0 when the loop runs along the edge, 1 when against it.
    int side() const { return m_side; }
    /// The same edge as the face across it sees it.
    EdgeUse opposite() const { return {*m_edge, 1 - m_side}; }

    const XYZ& start() const { return m_edge->getCurve().endPoint(m_side); }
    const XYZ& end() const { return m_edge->getCurve().endPoint(1 - m_side); }
    EdgeCurve curve() const { return m_side == 0 ? m_edge->getCurve() : m_edge->getCurve().reversed(); }
    Arr<XYZ> evaluatePnts() const { return curve().points(); }
    Owner<GCurve> convertToCrv() const;

    bool operator==(const EdgeUse&) const = default;

private:
    Edge* m_edge;
    int m_side;
};

class EdgeLoop {
public:
    EdgeLoop() = default;
    explicit EdgeLoop(Arr<EdgeUse> uses) : m_uses(std::move(uses)) {}

    int size() const { return static_cast<int>(m_uses.size()); }
    bool isEmpty() const { return m_uses.empty(); }
    const EdgeUse& operator[](int index) const { return m_uses[index]; }
    EdgeUse& operator[](int index) { return m_uses[index]; }
    auto begin() const { return m_uses.begin(); }
    auto end() const { return m_uses.end(); }
    auto begin() { return m_uses.begin(); }
    auto end() { return m_uses.end(); }

    // For a loop that no face holds yet. A face's loops change through Face::setLoops and the editing of Edge.
    void append(const EdgeUse& use) { m_uses.push_back(use); }
    void insert(int index, const EdgeUse& use) { m_uses.insert(m_uses.begin() + index, use); }
    void erase(int index) { m_uses.erase(m_uses.begin() + index); }
    /// The same edges the other way round, as the faces across them see them.
    [[nodiscard]] EdgeLoop opposite() const;

    /// Its length is the area of a flat loop, which runs counter-clockwise about it.
    XYZ areaVector() const;
    /// The exact area that it encloses on the surface; negative when it runs clockwise in (u, v).
    double signedArea(const Surface& surface) const;
    /// The rectangle around it in (u, v). On a cylinder, u lies about the middle of the surface's envelope.
    Envelope envelopeOn(const Surface& surface) const;
    /// Appends the v of each place where it crosses the surface's straight line of constant u.
    void addCrossings(const Surface& surface, double u, Arr<double>& crossings) const;

private:
    Arr<EdgeUse> m_uses;
};

/// The curves all run the same way round, and carry their edges' tags.
CurveLoop convertEdgeLoopToCurveLoop(const EdgeLoop& loop);

}  // namespace brelm
