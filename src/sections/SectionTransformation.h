// Where a section lies in its family: the rectangle around it, the transform that places it, the point of that
// rectangle the placement refers to, and whether it is mirrored.
#pragma once

#include "foundation/PersistentClass.h"
#include "geometry/Trf.h"
#include "sections/SectionEnums.h"

namespace trabeon {

class SectionTransformation {
public:
    static const PersistentClass<SectionTransformation> kClass;

    SectionTransformation() = default;

    /// Throws `ArgumentOutOfRangeException` for a base point without a name. The transform stays.
    void setBasePoint(SectionBasePoint basePoint, UV size);
    SectionBasePoint getBasePoint() const { return m_basePoint; }
    const UV& getSectionSize() const { return m_sectionSize; }
    const Trf& getTrf() const { return m_trf; }
    void setTrf(const Trf& trf) { m_trf = trf; }

    /// Where the base point lies in the family.
    UV getBasePointLocation() const;
    UV getOrigin() const { return {m_trf.origin.x, m_trf.origin.y}; }
    /// Keeps the axes.
    void setOrigin(const UV& origin) { m_trf.origin = {origin.u, origin.v, 0}; }
    /// From +X to the transform's x axis, about +Z.
    double getRotationAngle() const;
    bool isMirrored() const { return m_mirrored; }
    void setMirrored(bool mirrored) { m_mirrored = mirrored; }

    bool operator==(const SectionTransformation&) const = default;

private:
    UV m_sectionSize;
    Trf m_trf;
    SectionBasePoint m_basePoint = SectionBasePoint::Center;
    bool m_mirrored = false;
};

}  // namespace trabeon
