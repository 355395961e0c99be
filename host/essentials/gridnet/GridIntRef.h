// How an element stands to one grid intersection: on it, over it or near it, and how far from each of its grids.
#pragma once

#include <array>

#include "essentials/gridnet/GridIntersection.h"
#include "foundation/Containers.h"

namespace brelm {

class ADocument;

enum class GridIntRefType {
    None = -1,
    /// The element's origin lies on the intersection.
    On = 0,
    /// The intersection lies within the element's symbol box.
    Within = 1,
    Near = 2,
};

/// From the first and the second grid of a pair, in feet. See `GridNetUtils::computeOffset`.
using GridOffsets = std::array<double, 2>;

class GridIntRef {
public:
    static const PersistentClass<GridIntRef> kClass;

    GridIntRef() = default;
    /// Takes the names that the grids have now.
    GridIntRef(const ADocument& doc, const GridIntersection& intersection, const GridOffsets& offsets, double distance,
               GridIntRefType type);

    const GridIntersection& getGridIntersection() const { return m_intersection; }
    const GridPair& getGrids() const { return m_intersection.getGridPair(); }
    const GridOffsets& getOffsets() const { return m_offsets; }
    /// In plan, in feet.
    double getDistance() const { return m_distance; }
    GridIntRefType getType() const { return m_type; }

    const AString& getTextGrid0() const { return m_textGrid0; }
    const AString& getTextGrid1() const { return m_textGrid1; }
    void setTextGrid0(const AString& text) { m_textGrid0 = text; }
    void setTextGrid1(const AString& text) { m_textGrid1 = text; }

    bool operator==(const GridIntRef&) const = default;

    void dump(ADumpContext& dc) const;

private:
    GridIntersection m_intersection;
    GridOffsets m_offsets{};
    double m_distance = 0;
    GridIntRefType m_type = GridIntRefType::None;
    AString m_textGrid0;
    AString m_textGrid1;
};

/// By the intersection, and then by all else that a reference holds.
struct GridIntRefLess {
    bool operator()(const GridIntRef& a, const GridIntRef& b) const;
};

/// As the location marks read.
struct GridIntRefLessByName {
    bool operator()(const GridIntRef& a, const GridIntRef& b) const;
};

using GridIntRefSet = Set<GridIntRef, GridIntRefLess>;

}  // namespace brelm
