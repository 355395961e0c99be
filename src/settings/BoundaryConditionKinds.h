// The kinds of boundary condition that have a symbol in the settings. They index `AtomKind::boundaryConditionSymbol`.
#pragma once

namespace trabeon {

inline constexpr int kFixedSupport = 0;
inline constexpr int kPinnedSupport = 1;
inline constexpr int kRollerSupport = 2;
inline constexpr int kUserDefinedSupport = 3;

}  // namespace trabeon
