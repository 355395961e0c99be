// Which of the beams that end at a join takes precedence there: the P1 beam, whose end stays extended.
#pragma once

#include "essentials/drivers/EndInfo.h"
#include "shared/Trabeon.h"

namespace brelm {
class ADocument;
}

namespace trabeon {

/// A bottom chord comes before other truss members, and those before other beams; then the shorter, and then the later
/// one. The invalid id when the first end is not that of a beam.
ElementId getP1Beam(const ADocument& doc, const Set<EndInfo>& ends);
/// The first few in that order, which must be fewer than all.
IdSet getP1Beams(const ADocument& doc, Set<EndInfo> ends, int count);

}  // namespace trabeon
