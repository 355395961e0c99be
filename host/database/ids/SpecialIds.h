// Negative ids that stand in the place of an element's.
#pragma once

#include "foundation/ElementId.h"

/// In the place of the datum plane that an analytical model is projected onto.
namespace brelm::AnalyticalPlaneId {

inline constexpr ElementId autodetect{-1};
inline constexpr ElementId top{-2};
inline constexpr ElementId center{-3};
inline constexpr ElementId bottom{-4};
inline constexpr ElementId defaultHorizontal{-7};
inline constexpr ElementId keptInCell{-12};  // the analytical cell's projection holds
inline constexpr ElementId locationLine{-14};

}  // namespace brelm::AnalyticalPlaneId

/// In the place of the element that cuts an end of a slanted column.
namespace brelm::CutterId {

inline constexpr ElementId columnBase{-10};
inline constexpr ElementId columnTop{-11};

}  // namespace brelm::CutterId

/// In the place of the type that copy and monitor gives to a copy.
namespace brelm::CopyTypeId {

inline constexpr ElementId matchingType{-1016000};
inline constexpr ElementId doNotCopy{-1016001};

}  // namespace brelm::CopyTypeId
