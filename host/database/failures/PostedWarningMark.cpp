#include "database/failures/PostedWarningMark.h"

#include "graphics/GBitmap.h"
#include "graphics/GGroup.h"

namespace brelm {

void PostedWarningMark::generateGRep(GGroup& group) const {
    // Above and to the right of the point, so that it leaves the element's own marker free.
    group.add<GBitmap>(BitmapType::Warning, m_position, m_command).setScreenOffset({0.01, 0.01});
}

}  // namespace brelm
