/*
 * Holds the one installed model's callback and catalogue and opens the model's objects through the
 * callback. The sub-element factory is told to drop its documents before the pointers change, so
 * nothing read of the old model is served under the new one.
 */
#include "essentials/steel/SteelModelManager.h"

#include "essentials/steel/ISteelElement.h"
#include "essentials/steel/ISteelModelCallback.h"
#include "essentials/steel/SteelSubelementFactory.h"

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

namespace {

/// What was read of one model says nothing of another, nor of none.
void forgetWhatWasRead() {
    if (SteelSubelementFactory* factory = SteelSubelementFactory::getFactory()) {
        factory->dropAllDocuments();
    }
}

}  // namespace

void SteelModelManager::install(ISteelModelCallback& callback, ISteelModelLibrary* library) {
    // Installing the same callback again keeps what was read and replaces only the library.
    if (m_callback != &callback) {
        forgetWhatWasRead();
    }
    m_callback = &callback;
    m_library = library;
}

void SteelModelManager::uninstall() {
    forgetWhatWasRead();
    m_callback = nullptr;
    m_library = nullptr;
}

}  // namespace brelm
