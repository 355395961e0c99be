/*
 * Looks an element type up in the document and puts it to the registered providers in the order in
 * which they were added. An id without an element ends the search before any provider is asked,
 * since providers take the type by reference.
 */
#include "database/ElementTypePreviews.h"

#include "database/ADocument.h"

namespace brelm {

CustomProviderList<CustomPreviewImageProvider>& getCustomPreviewImageProviders() {
    // Built at the first call, so static objects in other source files can add providers at
    // start-up whatever the order of initialisation.
    static CustomProviderList<CustomPreviewImageProvider> providers;
    return providers;
}

CustomProviderList<CustomDescriptionProvider>& getCustomDescriptionProviders() {
    static CustomProviderList<CustomDescriptionProvider> providers;
    return providers;
}

BitmapHandle getElementTypePreviewImage(const ADocument& doc, ElementId typeId, int width, int height) {
    const Element* type = doc.getElement(typeId);
    if (!type) {
        return nullptr;
    }
    for (const CustomPreviewImageProvider* provider : getCustomPreviewImageProviders().getDefinitions()) {
        bool has = false;
        if (provider->hasPreviewImage(*type, doc, has) != Err::Ok || !has) {
            continue;
        }
        BitmapHandle bitmap;
        // A provider that claims the type but then fails or leaves the bitmap null does not end
        // the search.
        if (provider->getPreviewImage(*type, doc, width, height, bitmap) == Err::Ok && bitmap) {
            return bitmap;
        }
    }
    return nullptr;
}

std::optional<AString> getElementTypeDescription(const ADocument& doc, ElementId typeId) {
    const Element* type = doc.getElement(typeId);
    if (!type) {
        return std::nullopt;
    }
    for (const CustomDescriptionProvider* provider : getCustomDescriptionProviders().getDefinitions()) {
        AString text;
        // An empty text with Err::Ok still counts as an answer.
        if (provider->getDescription(*type, doc, &text) == Err::Ok) {
            return text;
        }
    }
    return std::nullopt;
}

}  // namespace brelm
