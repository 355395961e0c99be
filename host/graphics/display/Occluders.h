// The flat patches that hide what lies behind them. Everything here is in view space: x to the right, y up and z
// towards the viewer, in millimetres on paper.
#pragma once

#include "foundation/Containers.h"
#include "geometry/Outline.h"

namespace brelm {

class Occluders {
public:
    /// A patch bounded by closed rings of points, holes included. It hides only what lies more than `slack` behind its
    /// plane, which lets a facet stand for a curved face without hiding that face's own edges.
    void add(Arr<Arr<XYZ>> rings, const XYZ& normal, double slack = 0);
    /// Call between the last `add` and the first query.
    void index();

    /// The stretches of a segment that can be seen, as ascending fractions of it. A segment straight behind the border
    /// of a patch is hidden, so nothing shows through the joint of two patches.
    Arr<Interval> visibleParts(const XYZ& from, const XYZ& to) const;

private:
    struct Patch {
        Arr<Arr<XYZ>> rings;
        XYZ normal;
        double slack = 0;
        Outline box;

        void addHiddenParts(const XYZ& from, const XYZ& to, Arr<Interval>& hidden) const;
    };

    // The patches are ordered as a balanced tree: the middle one of a range is its root, and m_rangeBoxes holds the
    // box of the whole range at the root's place.
    Outline indexRange(size_t begin, size_t end);
    void addHiddenParts(size_t begin, size_t end, const XYZ& from, const XYZ& to, Arr<Interval>& hidden) const;

    Arr<Patch> m_patches;
    Arr<Outline> m_rangeBoxes;
};

}  // namespace brelm
