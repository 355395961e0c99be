// The two heights from which a project's elevations are told: its own base point, and the shared (survey) datum.
#pragma once

#include <array>

#include "database/Element.h"

namespace brelm {

enum class BaseElevationType { Project = 0, Shared = 1 };

class GeoLocation : public Element {
public:
    static const PersistentClass<GeoLocation, Element> kClass;

    /// Null in a family document.
    static const GeoLocation* get(const ADocument& doc);
    static Atom getReferenceHeightAtom(const ADocument& doc, BaseElevationType type);
    static Atom getProjectCoordinatesAtom(const ADocument& doc);
    static Atom getSharedCoordinatesAtom(const ADocument& doc);

    using Element::Element;

    /// The model's z, in feet, at which an elevation of that kind reads 0.
    double getReferenceHeight(BaseElevationType type) const { return m_heights[static_cast<std::size_t>(type)]; }
    /// Throws ArgumentException for a height that is not finite.
    void setReferenceHeight(BaseElevationType type, double height);

    AString getName() const override { return "Location"; }
    bool canBeDeleted() const override { return false; }

private:
    std::array<double, 2> m_heights{};
};

}  // namespace brelm
