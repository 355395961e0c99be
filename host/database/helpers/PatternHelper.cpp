/*
 * Flags a solid's faces for surface patterns and finds an element's pattern cell.
 */
#include "database/helpers/PatternHelper.h"

#include "geometry/solids/Geometry.h"

namespace brelm {

const PersistentClass<PatternHelper, Cell> PatternHelper::kClass{"PatternHelper", Version{0}, {}};

void PatternHelper::generateSurfacePattern(Geometry& geometry) const {
    for (Face* face : geometry.getFaces()) {
        // Faces that fail this test keep the flags they have; none is cleared.
        if (!face->isCutFace() && face->getRenderStyleId().isValid()) {
            face->setFaceFlag(FaceFlag::SurfacePattern);
        }
    }
}

const PatternHelper* Element::getPatternHelper() const {
    return getCell<PatternHelper>();
}

}  // namespace brelm
