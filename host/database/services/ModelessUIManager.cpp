/*
 * Keeps a list of distinct, non-null window handles in the order they were added.
 */
#include "database/services/ModelessUIManager.h"

#include <algorithm>

namespace brelm {

void ModelessUIManager::addWindow(void* window) {
    if (window && std::ranges::find(m_windows, window) == m_windows.end()) {
        m_windows.push_back(window);
    }
}

void ModelessUIManager::removeWindow(void* window) {
    // Removing a handle that is not listed changes nothing.
    std::erase(m_windows, window);
}

ModelessUIManager* getModelessUIManager() {
    static ModelessUIManager manager;
    return &manager;
}

}  // namespace brelm
