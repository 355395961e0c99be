// The two kinds of node that the symbolic graphics of framing are made of: curves and their end points.
#pragma once

#include "geometry/curves/GCurve.h"
#include "graphics/GPoint.h"
#include "shared/Trabeon.h"

namespace trabeon {

/// A copy of the curve. `referenceable` has it measured to; `pickable` has it picked and snapped to.
inline Owner<GCurve> makeSymbolicCurve(const GCurve& curve, int tag, VisibleType visibleType, ElementId gStyleId,
                                       bool referenceable, bool pickable) {
    Owner<GCurve> copy = curve.copy();
    copy->setTag(tag);
    copy->setGStyleId(gStyleId);
    copy->setVisibleType(visibleType);
    copy->setFlag(NodeFlag::Referenceable, referenceable);
    copy->setFlag(NodeFlag::Snappable, pickable);
    copy->setFlag(NodeFlag::Pickable, pickable);
    return copy;
}

/// Outside a view the point is hidden; in one it is there to be snapped to.
inline Owner<GPoint> makeEndPoint(const XYZ& point, int tag, bool inView, ElementId gStyleId) {
    auto node = std::make_unique<GPoint>(point);
    node->setTag(tag);
    node->setGStyleId(gStyleId);
    node->setVisibleType(inView ? VisibleType::SnapOnly : VisibleType::Hidden);
    for (const NodeFlag flag : {NodeFlag::Pickable, NodeFlag::Referenceable, NodeFlag::Snappable}) {
        node->setFlag(flag, inView);
    }
    return node;
}

}  // namespace trabeon
