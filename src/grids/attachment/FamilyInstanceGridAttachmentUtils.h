// How columns and footings answer grid attachment: where they stand, which attachment data they carry, and the step
// that keeps them on their grids.
#pragma once

#include <optional>

#include "essentials/annotation/CurveSegInPlaneRef.h"
#include "shared/Trabeon.h"

namespace brelm {
class AttachmentDataInterface;
class FamilyInstance;
class Plane;
enum class RefFace;
}  // namespace brelm

namespace trabeon::FamilyInstanceGridAttachmentUtils {

/// That of a column or a foundation; null for any other instance.
const AttachmentDataInterface* getAttachmentData(const FamilyInstance& instance);
/// Where the instance's two centre planes cross on the plane; with a transform, where they would if the instance had
/// that one.
std::optional<XYZ> getOriginOnPlane(const FamilyInstance& instance, const Plane& plane, const Trf* trf = nullptr);
/// Null when the instance's type has no such face.
Owner<GeomSegInPlaneRef> createReferenceFaceRef(const FamilyInstance& instance, RefFace face);

}  // namespace trabeon::FamilyInstanceGridAttachmentUtils
