// The steel fabrication model as the steel code reaches it; everything is null while no model is installed.
#pragma once

#include "essentials/steel/ISteelElement.h"
#include "essentials/steel/ISteelModelCallback.h"
#include "essentials/steel/SteelModelManager.h"
#include "shared/Trabeon.h"

namespace trabeon {

inline ISteelModelCallback* steelModelCallback() {
    return SteelModelManager::getInstance().getModelCallback();
}

/// A handle of the object, for the caller to let go of; null for the invalid GUID or an object the model lacks.
inline Owner<ISteelElement> steelObject(ADocument& doc, const GUIDvalue& guid) {
    return SteelModelManager::getInstance().getObject(doc, guid);
}

}  // namespace trabeon
