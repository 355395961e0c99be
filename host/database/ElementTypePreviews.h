// What the type browser shows of an element type that the host cannot draw or describe itself: modules register
// providers, and the host takes the answer of the first that gives one.
#pragma once

#include <optional>

#include "foundation/ARasterImage.h"
#include "foundation/ElementId.h"
#include "foundation/Err.h"

namespace brelm {

class ADocument;
class Element;

class CustomPreviewImageProvider {
public:
    virtual ~CustomPreviewImageProvider() = default;
    /// Err::Ok and a bitmap that the caller owns, of about the size in pixels; Err::NothingToDo for a type that the
    /// provider does not serve.
    virtual Err getPreviewImage(const Element& type, const ADocument& doc, int width, int height,
                                BitmapHandle& bitmap) const = 0;
    /// Err::Ok, with `has` set, for a type that the provider serves.
    virtual Err hasPreviewImage(const Element& type, const ADocument& doc, bool& has) const = 0;
};

class CustomDescriptionProvider {
public:
    virtual ~CustomDescriptionProvider() = default;
    /// Err::Ok and the text, which may be asked for without an output; Err::NothingToDo for a type that the provider
    /// does not serve.
    virtual Err getDescription(const Element& type, const ADocument& doc, AString* text) const = 0;
};

/// The providers of one kind, in the order in which they were added. A provider must outlive the process's use of it.
template <class Provider>
class CustomProviderList {
public:
    void addDefinition(const Provider& provider) { m_providers.push_back(&provider); }
    const Arr<const Provider*>& getDefinitions() const { return m_providers; }

private:
    Arr<const Provider*> m_providers;
};

CustomProviderList<CustomPreviewImageProvider>& getCustomPreviewImageProviders();
CustomProviderList<CustomDescriptionProvider>& getCustomDescriptionProviders();

/// The preview of the type that the first provider serving it gives; null when none does.
BitmapHandle getElementTypePreviewImage(const ADocument& doc, ElementId typeId, int width, int height);
/// The description that the first provider serving the type gives; nothing when none does.
std::optional<AString> getElementTypeDescription(const ADocument& doc, ElementId typeId);

}  // namespace brelm
