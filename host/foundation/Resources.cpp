/*
 * Gathers named texts and image makers from static tables into two maps, and looks them up by
 * name. The table constructors add rows, while `findString`, `loadString` and `loadBitmapResource`
 * only read them. Each map is a static inside a function, so it exists by the time a table in
 * another file first adds to it.
 */
#include "foundation/Resources.h"

#include "foundation/Diagnostics.h"

namespace brelm {
namespace {

Map<AString, AString, std::less<>>& resourceTexts() {
    static Map<AString, AString, std::less<>> texts;
    return texts;
}

}  // namespace

ResourceTable::ResourceTable(std::initializer_list<ResourceRow> rows) {
    for (const ResourceRow& row : rows) {
        // `emplace` leaves a known name's text alone and returns that entry, so the first text
        // stays and is what the new row is compared with.
        if (resourceTexts().emplace(row.name, row.text).first->second != row.text) {
            dbgWarn(formatString("The resource %s has two texts.", row.name));
        }
    }
}

std::optional<AString> findString(std::string_view resourceName) {
    const auto found = resourceTexts().find(resourceName);
    return found == resourceTexts().end() ? std::nullopt : std::optional(found->second);
}

AString loadString(std::string_view resourceName) {
    if (std::optional<AString> text = findString(resourceName)) {
        return *text;
    }
    dbgWarn(formatString("There is no resource %s.", resourceName));
    return AString(resourceName);
}

namespace {

Map<AString, std::function<ARasterImage()>, std::less<>>& bitmapResources() {
    static Map<AString, std::function<ARasterImage()>, std::less<>> bitmaps;
    return bitmaps;
}

}  // namespace

BitmapResourceTable::BitmapResourceTable(std::initializer_list<BitmapResourceRow> rows) {
    for (const BitmapResourceRow& row : rows) {
        // The first maker for a name stays. No image is made until a load asks.
        bitmapResources().emplace(row.name, row.make);
    }
}

BitmapHandle loadBitmapResource(std::string_view resourceName) {
    const auto found = bitmapResources().find(resourceName);
    if (found == bitmapResources().end()) {
        return nullptr;
    }
    auto bitmap = std::make_unique<ARasterImage>(found->second());
    // An image that is not valid gives null, just as an unknown name does.
    return bitmap->isValid() ? std::move(bitmap) : nullptr;
}

}  // namespace brelm
