// The parameters that only walls, floors and wall foundations have. The others are in "database/ids/ParamId.h".
#pragma once

#include "foundation/ElementId.h"

namespace brelm::ParamId {

// Of a curve of a floor's sketch
inline constexpr ElementId concreteCantilever{-1900300};
inline constexpr ElementId steelCantilever{-1900301};

// Of a wall foundation
inline constexpr ElementId footingStartExtension{-1900302};
inline constexpr ElementId footingEndExtension{-1900303};

}  // namespace brelm::ParamId
