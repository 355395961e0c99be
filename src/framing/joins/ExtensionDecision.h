// Settles whether an extended beam end stays so, is mitered or is retracted, from the other ends at its join.
//
// Each end decides only for itself, and a retracted end is never asked. Two beams of one type that meet in a vertical
// plane, as at a gable, are mitered unasked; beams of one work plane only on request (`adjustExtensionAtJoin`).
#pragma once

#include "foundation/Err.h"
#include "shared/Trabeon.h"

namespace brelm {
class FamilyInstance;
}

namespace trabeon {

enum class DecisionTime {
    /// Changes of miter steps wait until the pass is over.
    inPass,
    /// For all the extended ends of a join in turn. An end that is left alone also frees its former partner.
    afterPass,
    onRequest,
};

/// For an extended end, or any end of a concrete beam.
Err adjustBeamExtensionStatus(FamilyInstance& beam, int end, DecisionTime time);

}  // namespace trabeon
