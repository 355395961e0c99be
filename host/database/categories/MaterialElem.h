// A material: what it weighs, and how faces that have it as their render style are drawn.
#pragma once

#include "database/Element.h"
#include "graphics/display/Pen.h"

namespace brelm {

class MaterialElem : public Element {
public:
    static const PersistentClass<MaterialElem, Element> kClass;

    MaterialElem() = default;
    /// Throws ArgumentException for an empty name.
    explicit MaterialElem(AString name);

    /// In kilograms per cubic foot; nothing for a material that has no structural properties.
    std::optional<double> getDensity() const { return m_density; }
    /// Throws ArgumentException unless it is finite and above zero.
    void setDensity(double density);
    bool hasStructuralAsset() const { return m_density.has_value(); }

    Rgb getColor() const { return m_color; }
    void setColor(Rgb color);
    Brush::Pattern getSurfacePattern() const { return m_surfacePattern; }
    void setSurfacePattern(Brush::Pattern pattern);
    Brush::Pattern getCutPattern() const { return m_cutPattern; }
    void setCutPattern(Brush::Pattern pattern);
    /// What a view draws on a face of the material.
    Brush getSurfaceFill() const { return {m_surfacePattern, m_color}; }

    AString getName() const override { return m_name; }
    ElementId getCategoryId() const override;
    bool retainAsParentInCutting() const override { return true; }
    RejectedViewRules getRejectedViewRules() const override;
    void getAllAtoms(Arr<Atom>& atoms) const override;

private:
    AString m_name;
    std::optional<double> m_density;
    Rgb m_color = Brush().color;
    Brush::Pattern m_surfacePattern = Brush::Pattern::None;
    Brush::Pattern m_cutPattern = Brush::Pattern::Solid;
};

}  // namespace brelm
