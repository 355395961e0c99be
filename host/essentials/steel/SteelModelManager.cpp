#include "essentials/steel/SteelModelManager.h"

#include "essentials/steel/ISteelElement.h"
#include "essentials/steel/ISteelModelCallback.h"

namespace brelm {

SteelModelManager& SteelModelManager::getInstance() {
    static SteelModelManager manager;
    return manager;
}

Owner<ISteelElement> SteelModelManager::getObject(ADocument& doc, const GUIDvalue& guid) const {
    if (!m_callback || !guid.isValid()) {
        return nullptr;
    }
    return m_callback->openObject(doc, guid);
}

void SteelModelManager::install(ISteelModelCallback& callback, ISteelModelLibrary* library) {
    m_callback = &callback;
    m_library = library;
}

void SteelModelManager::uninstall() {
    m_callback = nullptr;
    m_library = nullptr;
}

}  // namespace brelm
