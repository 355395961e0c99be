// The lengths, in feet, that the structural settings of a new document start with.
#pragma once

namespace trabeon::SettingsDefaults {

inline constexpr double parallelBraceOffset = 1.0 / 288;
inline constexpr double symbolicCutback = 1.0 / 288;
inline constexpr double columnCutback = 1.0 / 256;
inline constexpr double boundaryConditionSpacing = 1.0 / 12;
/// For supports, links and autofix alike.
inline constexpr double tolerance = 1;
inline constexpr double discrepancyTolerance = 0.5;

}  // namespace trabeon::SettingsDefaults
