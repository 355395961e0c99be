// What numbering compares of an element or of one of its parts.
#pragma once

#include "geometry/GNode.h"

namespace brelm {

/// Graphics that are either the element's own, or computed for the question and owned here.
struct MatchingGeometry {
    Owner<GNode> owned;
    const GNode* node = nullptr;

    const GNode* get() const { return node; }
};

}  // namespace brelm
