// Orders names as a person would.
#pragma once

#include <string_view>

namespace brelm::StringUtil {

/// Runs of digits compare by their value, so "B2" comes before "B10", and letters whatever their case. Negative when
/// `a` comes first; 0 only for equal texts.
int compareAlphaNumericNames(std::string_view a, std::string_view b);

}  // namespace brelm::StringUtil
