// Where the module finds the steel fabrication model. The manager always exists; the model is an add-in that installs
// itself, and while none is installed the callback, the objects and the library are all null.
#pragma once

#include "foundation/Containers.h"
#include "foundation/GUIDvalue.h"

namespace brelm {

class ADocument;
class ISteelElement;
class ISteelModelCallback;
class ISteelModelLibrary;

class SteelModelManager {
public:
    static SteelModelManager& getInstance();

    /// Null while no model is installed.
    ISteelModelCallback* getModelCallback() const { return m_callback; }
    /// The model's object of the GUID, for the caller to let go of at once; null without a model, for the invalid
    /// GUID, or when the model has no such object.
    Owner<ISteelElement> getObject(ADocument& doc, const GUIDvalue& guid) const;
    /// Null while no model is installed, or when the model has no catalogue.
    ISteelModelLibrary* getExtModelLibrary() const { return m_callback ? m_library : nullptr; }

    /// The model stays the add-in's, which uninstalls it before it goes. Replaces a model installed before.
    void install(ISteelModelCallback& callback, ISteelModelLibrary* library);
    void uninstall();

private:
    SteelModelManager() = default;

    ISteelModelCallback* m_callback = nullptr;
    ISteelModelLibrary* m_library = nullptr;
};

}  // namespace brelm
