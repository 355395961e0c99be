/*
 * Records how an element stands to a grid intersection, along with the names of its two grids, and
 * gives two orders for such records. The constructor looks the names up in the document once; from
 * then on they are copies that follow a renamed grid only through the setters. `GridIntRefLess`
 * goes by the held values and keys `GridIntRefSet`. `GridIntRefLessByName` goes by the names as
 * they are read and turns to `GridIntRefLess` for ties.
 */
#include "essentials/gridnet/GridIntRef.h"

#include <tuple>

#include "database/ADocument.h"
#include "essentials/datums/Grid.h"
#include "essentials/gridnet/GridNetUtils.h"
#include "foundation/Diagnostics.h"
#include "foundation/PersistentClass.h"

namespace brelm {

const PersistentClass<GridIntRef> GridIntRef::kClass{"GridIntRef",
                                                     {
                                                         field("m_intersection", &GridIntRef::m_intersection),
                                                         field("m_offsets", &GridIntRef::m_offsets),
                                                         field("m_distance", &GridIntRef::m_distance),
                                                         field("m_type", &GridIntRef::m_type),
                                                         field("m_textGrid0", &GridIntRef::m_textGrid0),
                                                         field("m_textGrid1", &GridIntRef::m_textGrid1),
                                                     }};

namespace {

// An id for which the document has no grid gives an empty name, so a reference can still be built
// for it.
AString gridText(const ADocument& doc, ElementId gridId) {
    const Grid* grid = doc.get<Grid>(gridId);
    return grid ? grid->getText() : AString();
}

}  // namespace

GridIntRef::GridIntRef(const ADocument& doc, const GridIntersection& intersection, const GridOffsets& offsets,
                       double distance, GridIntRefType type)
    : m_intersection(intersection),
      m_offsets(offsets),
      m_distance(distance),
      m_type(type),
      m_textGrid0(gridText(doc, intersection.getGridPair()[0])),
      m_textGrid1(gridText(doc, intersection.getGridPair()[1])) {}

void GridIntRef::dump(ADumpContext& dc) const {
    dc.printf("%s/%s, kind %d, distance %g, offsets %g and %g\n", m_textGrid0, m_textGrid1, static_cast<int>(m_type),
              m_distance, m_offsets[0], m_offsets[1]);
    m_intersection.dump(dc);
}

bool GridIntRefLess::operator()(const GridIntRef& a, const GridIntRef& b) const {
    // Intersections compare with their grids in either order, so references that hold the pair as
    // 5, 9 and as 9, 5 tie here and are told apart, if at all, by the key below.
    if (const auto byIntersection = a.getGridIntersection() <=> b.getGridIntersection(); byIntersection != 0) {
        return byIntersection < 0;
    }
    // The remaining members all take part, in this order of weight. A member left out would make
    // the set drop references that differ in it alone.
    const auto key = [](const GridIntRef& ref) {
        return std::tuple(ref.getOffsets(), ref.getDistance(), ref.getType(), ref.getTextGrid0(), ref.getTextGrid1());
    };
    return key(a) < key(b);
}

bool GridIntRefLessByName::operator()(const GridIntRef& a, const GridIntRef& b) const {
    // The names as the mark shows them: the one that sorts first comes first.
    const auto names = [](const GridIntRef& ref) {
        // Letters sort before digits, so a reference with the names "2" and "B" is read as "B",
        // "2" and falls beside one that holds them the other way round.
        const bool swap = GridNetUtils::compareGridText(ref.getTextGrid1(), ref.getTextGrid0()) < 0;
        return std::pair(swap ? ref.getTextGrid1() : ref.getTextGrid0(),
                         swap ? ref.getTextGrid0() : ref.getTextGrid1());
    };
    const auto [a0, a1] = names(a);
    const auto [b0, b1] = names(b);
    if (const int first = GridNetUtils::compareGridText(a0, b0); first != 0) {
        return first < 0;
    }
    if (const int second = GridNetUtils::compareGridText(a1, b1); second != 0) {
        return second < 0;
    }
    // Names can tie though the references differ, as "1" and "01" do, so the full order has the
    // last word.
    return GridIntRefLess{}(a, b);
}

}  // namespace brelm
