// The order of grid intersection points, and their lists of columns.
#include <algorithm>
#include <cmath>

#include "database/units/AUnits.h"
#include "database/units/UnitTypes.h"
#include "essentials/gridnet/GridIntPnt.h"
#include "essentials/gridnet/GridNetUtils.h"
#include "geometry/Tolerances.h"

namespace brelm {

namespace {

/// In the format's unit, rounded to its accuracy; as it is without a format of its own.
double shownOffset(double offset, const FormatOptions* format) {
    // An accuracy of zero or less cannot serve as the divisor below, so the raw offsets are
    // compared then, as they are without a format.
    if (!format || format->usesDefault() || format->getAccuracy() <= 0) {
        return offset;
    }
    const double shown = UnitUtils::convertFromInternalUnits(offset, format->getUnit());
    return std::round(shown / format->getAccuracy()) * format->getAccuracy();
}

// Both values are rounded before they are compared. In feet with an accuracy of 0.5, offsets of
// 1.1 and 1.2 both become 1.0 and are equal, while 1.2 and 1.3 become 1.0 and 1.5 and give -1.
int compareOffsets(double a, double b, const FormatOptions* format) {
    const double shownA = shownOffset(a, format);
    const double shownB = shownOffset(b, format);
    if (std::abs(shownA - shownB) <= kEpsilon) {
        return 0;
    }
    return shownA < shownB ? -1 : 1;
}

}  // namespace

// `addColumn` does not look for repeats, so with a column listed twice this gives the first
// position.
int GridIntPnt::findColumn(ElementId columnId) const {
    const auto found = std::ranges::find(m_columnIds, columnId);
    return found == m_columnIds.end() ? -1 : static_cast<int>(found - m_columnIds.begin());
}

bool GridIntPnt::sameGridIntPnt(ElementId grid0, ElementId grid1) const {
    return isSameGridPair(m_grids, {grid0, grid1});
}

// Only the ids go. The names, offsets and columns stay, so `compare` still sorts the point by the
// names it took before.
void GridIntPnt::clearGrids() {
    m_grids = {};
}

void GridIntPnt::addDeletionParents(IdSet& ids) const {
    for (const ElementId id : m_grids) {
        if (id.isElement()) {
            ids.insert(id);
        }
    }
    for (const ElementId id : m_columnIds) {
        if (id.isElement()) {
            ids.insert(id);
        }
    }
}

// Ids and columns play no part, so 0 does not mean that `operator==` holds: two grids that bear
// the same name compare alike.
int GridIntPnt::compare(const GridIntPnt& other, const FormatOptions* format) const {
    for (int i = 0; i < 2; ++i) {
        if (const int order = GridNetUtils::compareGridText(m_texts[i], other.m_texts[i]); order != 0) {
            return order;
        }
    }
    for (int i = 0; i < 2; ++i) {
        if (const int order = compareOffsets(m_offsets[i], other.m_offsets[i], format); order != 0) {
            return order;
        }
    }
    return 0;
}

int GridIntPnt::compare(const AString& location) const {
    // The last dash parts the names, so "A-B-1" is read as "A-B" and "1". A text without a dash is
    // all first name, and the second is then empty, which sorts before any other name.
    const std::size_t dash = location.rfind('-');
    const AString first = dash == AString::npos ? location : location.substr(0, dash);
    const AString second = dash == AString::npos ? AString() : location.substr(dash + 1);
    if (const int order = GridNetUtils::compareGridText(m_texts[0], first); order != 0) {
        return order;
    }
    return GridNetUtils::compareGridText(m_texts[1], second);
}

}  // namespace brelm
