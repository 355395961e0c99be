// The application's manager of modeless windows: the windows that add-ins open beside the modeller, which stay open
// while the user goes on working. A service hands it to a server that shows such a window.
#pragma once

#include "foundation/Containers.h"

namespace brelm {

class ModelessUIManager {
public:
    /// A window handle is opaque. Adding one twice keeps it once.
    void addWindow(void* window);
    void removeWindow(void* window);
    const Arr<void*>& getWindows() const { return m_windows; }

private:
    Arr<void*> m_windows;
};

/// The application's one manager; never null.
ModelessUIManager* getModelessUIManager();

}  // namespace brelm
