// The texts that a user reads, by resource name. Each library adds its rows with a static table:
//
//     const ResourceTable kTrussTexts{{"String_Structural_DeleteTruss", "Delete the truss"}, ...};
#pragma once

#include <functional>
#include <initializer_list>
#include <optional>
#include <string_view>

#include "foundation/ARasterImage.h"
#include "foundation/Containers.h"
#include "foundation/Format.h"

namespace brelm {

/// A text resource as a definition names it: by name, and by its number among the string resources. The host's own
/// texts have no number, and 0 stands for none.
struct ResourceId {
    constexpr ResourceId(std::string_view resourceName = {}, int resourceNumber = 0)
        : name(resourceName), number(resourceNumber) {}
    constexpr ResourceId(const char* resourceName, int resourceNumber = 0)
        : name(resourceName), number(resourceNumber) {}

    bool isEmpty() const { return name.empty(); }
    bool operator==(const ResourceId&) const = default;

    std::string_view name;
    int number = 0;
};

struct ResourceRow {
    const char* name;
    const char* text;
};

/// A static object that adds its rows to the texts.
class ResourceTable {
public:
    /// Several tables may have the same row; two texts for one name are reported as a debug warning.
    ResourceTable(std::initializer_list<ResourceRow> rows);
};

/// Nothing for a name that no table has.
std::optional<AString> findString(std::string_view resourceName);

/// For a name that no table has: a debug warning, and the name itself. Not for use during static initialisation.
AString loadString(std::string_view resourceName);

/// Loads a text and fills in its conversions, as `formatString` does.
template <class... Args>
AString formatRes(std::string_view resourceName, const Args&... args) {
    return formatString(loadString(resourceName), args...);
}

/// The images of the user interface, by resource name, as PNG bytes. Each library adds its own:
///
///     const BitmapResourceTable kPreviews{{"IDB_PREVIEW32", [] { return ARasterImage::fromGrey(32, 32, pixels); }}};
struct BitmapResourceRow {
    const char* name;
    std::function<ARasterImage()> make;
};

/// A static object that adds its rows to the images.
class BitmapResourceTable {
public:
    BitmapResourceTable(std::initializer_list<BitmapResourceRow> rows);
};

/// A new bitmap of the resource, which the caller owns; null for a name that no table has.
BitmapHandle loadBitmapResource(std::string_view resourceName);

}  // namespace brelm
