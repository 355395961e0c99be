// The elements that stay in full colour while an edit fades all others. It holds for all documents.
#pragma once

#include "shared/Trabeon.h"

namespace trabeon {

class FadedElementsController {
public:
    static void insertNotFadedElem(ElementId id) { sNotFadedElems.insert(id); }
    static void clearNotFadedElems() { sNotFadedElems.clear(); }
    /// Whether or not the mode is on.
    static bool isFadedElement(ElementId id) { return !sNotFadedElems.contains(id); }
    static bool isInEditMode() { return !sNotFadedElems.empty(); }

private:
    static inline IdSet sNotFadedElems;
};

}  // namespace trabeon
