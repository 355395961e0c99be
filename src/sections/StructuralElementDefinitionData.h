// The definition of a framing member as callers outside the module need it: its curves, its section, how the section
// lies on the curve and how far the member is shortened at each end. It owns its curves and its section.
#pragma once

#include "families/positioning/GeomPositioningCell.h"
#include "families/sections/StructuralSection.h"
#include "geometry/curves/GCurve.h"
#include "shared/Trabeon.h"

namespace trabeon {

class StructuralElementDefinitionData {
public:
    StructuralElementDefinitionData() = default;
    StructuralElementDefinitionData(StructuralElementDefinitionData&&) = default;
    StructuralElementDefinitionData& operator=(StructuralElementDefinitionData&&) = default;
    virtual ~StructuralElementDefinitionData() = default;

    const GCurve* getCurve() const { return m_curve.get(); }
    const GCurve* getCenterCurve() const { return m_centerCurve.get(); }
    const StructuralSection* getSection() const { return m_section.get(); }
    /// Takes the object out of the owner; a null owner empties the field.
    void acquireCurve(Owner<GCurve>* curve) { acquire(m_curve, curve); }
    void acquireCenterCurve(Owner<GCurve>* curve) { acquire(m_centerCurve, curve); }
    void acquireSection(Owner<StructuralSection>* section) { acquire(m_section, section); }

    YJustification getYJust() const { return m_yJust; }
    /// Throws `ArgumentOutOfRangeException` for a value without a name.
    void setYJust(YJustification just);
    ZJustification getZJust() const { return m_zJust; }
    void setZJust(ZJustification just);
    double getYOffset() const { return m_yOffset; }
    void setYOffset(double offset) { m_yOffset = offset; }
    double getZOffset() const { return m_zOffset; }
    void setZOffset(double offset) { m_zOffset = offset; }
    double getStartShortening() const { return m_startShortening; }
    void setStartShortening(double shortening) { m_startShortening = shortening; }
    double getEndShortening() const { return m_endShortening; }
    void setEndShortening(double shortening) { m_endShortening = shortening; }
    XYZ getNormal() const { return m_normal; }
    void setNormal(XYZ normal) { m_normal = normal; }
    bool getIsMirrored() const { return m_mirrored; }
    void setIsMirrored(bool mirrored) { m_mirrored = mirrored; }

private:
    template <class T>
    static void acquire(Owner<T>& field, Owner<T>* given) {
        if (given == &field) {
            return;
        }
        field = given ? std::move(*given) : nullptr;
    }

    Owner<GCurve> m_curve;
    Owner<GCurve> m_centerCurve;
    YJustification m_yJust = YJustification::Left;
    ZJustification m_zJust = ZJustification::Top;
    double m_yOffset = 0;
    double m_zOffset = 0;
    double m_startShortening = 0;
    double m_endShortening = 0;
    XYZ m_normal;
    Owner<StructuralSection> m_section;
    bool m_mirrored = false;
};

}  // namespace trabeon
