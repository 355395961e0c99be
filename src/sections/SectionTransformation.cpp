/*
 * Works out where a chosen point of a section's surrounding rectangle lies once the section is
 * placed. The base point and the rectangle's size are set together, and the location is computed
 * on demand by taking the point's offset from the rectangle's centre through the transform. A
 * later change of the transform therefore moves the location without the base point being set
 * again. The name tables also serve as a range check, since a base point without a name is
 * refused.
 */
#include "sections/SectionTransformation.h"

#include "foundation/Exceptions.h"

namespace trabeon {

const PersistentClass<SectionTransformation> SectionTransformation::kClass{
    "SectionTransformation",
    {
        field("m_sectionSize", &SectionTransformation::m_sectionSize),
        field("m_trf", &SectionTransformation::m_trf),
        field("m_basePoint", &SectionTransformation::m_basePoint),
        field("m_mirrored", &SectionTransformation::m_mirrored),
    }};

// The names are found by numeric value, so their order must follow the enumerators. A value of 9
// or more gives null, which setBasePoint relies on to refuse it.
const char* getNameAsConstChar(SectionBasePoint value) {
    static constexpr std::array<const char*, 9> kNames{"Center",      "LeftTop", "Left",     "LeftBottom", "Bottom",
                                                       "RightBottom", "Right",   "RightTop", "Top"};
    const auto index = static_cast<std::size_t>(value);
    return index < kNames.size() ? kNames[index] : nullptr;
}

// Indexed by value like the base point names: a new code needs its name at the matching position,
// and until then it gives null.
const char* getNameAsConstChar(StructuralSectionErrorCode value) {
    static constexpr std::array<const char*, 8> kNames{"Success",
                                                       "Failure",
                                                       "ShapeNotRecognized",
                                                       "IncompleteDefinition",
                                                       "ElementNotSupported",
                                                       "MediumDetailShapeHasRounding",
                                                       "MediumAndFineDetailShapesAreInconsistent",
                                                       "ElementHasIndependentJustification"};
    const auto index = static_cast<std::size_t>(value);
    return index < kNames.size() ? kNames[index] : nullptr;
}

// The check comes before both assignments, so a refused base point leaves the old point and size
// in place.
void SectionTransformation::setBasePoint(SectionBasePoint basePoint, UV size) {
    requireNamedValue(getNameAsConstChar(basePoint) != nullptr, "basePoint", "SectionBasePoint");
    m_basePoint = basePoint;
    m_sectionSize = size;
}

// For a size of 4 by 10, LeftBottom has the offset (-2, -5); a transform that only moves by (1, 0)
// puts it at (-1, -5).
UV SectionTransformation::getBasePointLocation() const {
    const double halfWidth = m_sectionSize.u / 2;
    const double halfHeight = m_sectionSize.v / 2;
    UV offset;
    switch (m_basePoint) {
        case SectionBasePoint::Center: break;
        case SectionBasePoint::LeftTop: offset = {-halfWidth, halfHeight}; break;
        case SectionBasePoint::Left: offset = {-halfWidth, 0}; break;
        case SectionBasePoint::LeftBottom: offset = {-halfWidth, -halfHeight}; break;
        case SectionBasePoint::Bottom: offset = {0, -halfHeight}; break;
        case SectionBasePoint::RightBottom: offset = {halfWidth, -halfHeight}; break;
        case SectionBasePoint::Right: offset = {halfWidth, 0}; break;
        case SectionBasePoint::RightTop: offset = {halfWidth, halfHeight}; break;
        case SectionBasePoint::Top: offset = {0, halfHeight}; break;
    }
    // The offset lies in the section's own plane at height 0, and the transformed point's z is
    // dropped.
    const XYZ location = m_trf.transformPoint({offset.u, offset.v, 0});
    return {location.x, location.y};
}

// Only the x axis of the transform counts; the mirrored flag has no part in the angle.
double SectionTransformation::getRotationAngle() const {
    return vecAngle(kXAxis, m_trf.basis[0], kZAxis);
}

}  // namespace trabeon
