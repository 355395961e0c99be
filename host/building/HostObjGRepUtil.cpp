/*
 * Gives a cut face its material and flags it as both section and whole.
 */
#include "building/HostObjGRepUtil.h"

#include "geometry/solids/Face.h"

namespace brelm {

void HostObjGRepUtil::finishCutGeometry(Face& cutFace, ElementId material) {
    cutFace.setRenderStyleId(material);
    cutFace.setFaceFlag(FaceFlag::Section);
    cutFace.setFaceFlag(FaceFlag::Whole);
}

}  // namespace brelm
