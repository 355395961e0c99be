// The fixed kinds of end connection that documents had before connection types were elements.
#pragma once

#include "families/StructuralConnectionApplyTo.h"
#include "foundation/Containers.h"
#include "foundation/ElementId.h"

namespace brelm::ObsoleteStructConnectionType {

enum class SCT {
    None = 0,
    MomentFilled = 1,
    MomentNotFilled = 2,
    ColumnWeld = 4,
    ColumnPlate = 5,
    ColumnWeldMoment = 6
};

/// Packs a kind into the id of an end's connection type, where it waits for the upgrade that makes the types. The id
/// names no element; that of `None` is the invalid one.
ElementId encodeSCT(SCT kind);
/// `None` for an id that holds no kind.
SCT decodeSCT(ElementId encoded);

/// The name of the connection type that takes the kind's place.
AString getSCTName(SCT kind);
StructuralConnectionApplyTo getStructConnectionApplyTo(SCT kind);

}  // namespace brelm::ObsoleteStructConnectionType
