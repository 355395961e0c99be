/*
 * Resolves a tracker's display name through the helper found for its runtime class, falling back
 * to the element's own name.
 */
#include "shared/UniqueTracker.h"

#include "foundation/Resources.h"

namespace trabeon {

AString UniqueTracker::getName() const {
    const UniqueElementHelper* helper = UniqueElementHelper::find(getRuntimeClass());
    return helper ? helper->getDisplayName() : Element::getName();
}

AString UniqueTrackerHelper::getDisplayName() const {
    return loadString(m_nameResource);
}

}  // namespace trabeon
