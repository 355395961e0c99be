// The texts that a user reads, by resource name. Each library adds its rows with a static table:
//
//     const ResourceTable kTrussTexts{{"String_Structural_DeleteTruss", "Delete the truss"}, ...};
#pragma once

#include <initializer_list>
#include <optional>
#include <string_view>

#include "foundation/Containers.h"
#include "foundation/Format.h"

namespace brelm {

struct ResourceRow {
    const char* name;
    const char* text;
};

class ResourceTable {
public:
    /// Several tables may have the same row; two texts for one name are reported as a debug warning.
    ResourceTable(std::initializer_list<ResourceRow> rows);
};

std::optional<AString> findString(std::string_view resourceName);

/// For a name that no table has: a debug warning, and the name itself. Not for use during static initialisation.
AString loadString(std::string_view resourceName);

/// Loads a text and fills in its conversions, as `formatString` does.
template <class... Args>
AString formatRes(std::string_view resourceName, const Args&... args) {
    return formatString(loadString(resourceName), args...);
}

}  // namespace brelm
