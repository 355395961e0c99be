// A place named by two grids and the offsets from them, with the columns that stand there. Its text is their location
// mark.
#pragma once

#include "essentials/gridnet/GridIntRef.h"

namespace brelm {

class AUnits;
class FormatOptions;

class GridIntPnt {
public:
    static const PersistentClass<GridIntPnt> kClass;

    GridIntPnt() = default;
    /// Takes the names that the grids have now.
    GridIntPnt(const ADocument& doc, const GridPair& grids, const GridOffsets& offsets);

    const GridPair& getGrids() const { return m_grids; }
    const GridOffsets& getOffsets() const { return m_offsets; }

    const Arr<ElementId>& getColumnIdArr() const { return m_columnIds; }
    void addColumn(ElementId columnId) { m_columnIds.push_back(columnId); }
    void setColumnIdArr(Arr<ElementId> columnIds) { m_columnIds = std::move(columnIds); }
    /// The position of the column in the list, or -1.
    int findColumn(ElementId columnId) const;
    /// Whether it stands for the two grids, in either order.
    bool sameGridIntPnt(ElementId grid0, ElementId grid1) const;
    /// Leaves the point with no grids, as when they are deleted.
    void clearGrids();
    /// Its grids and columns.
    void addDeletionParents(IdSet& ids) const;

    /// Negative, 0 or positive: by the name of the first grid, then of the second, then by the offsets. With a format,
    /// offsets that it shows alike are equal.
    int compare(const GridIntPnt& other, const FormatOptions* format = nullptr) const;
    /// Against a location text such as "A-1", by the two names alone.
    int compare(const AString& location) const;

    /// `A-1`, or `A(1' - 6")-1` off a grid, with the names in the order of `GridNetUtils::compareGridText`. A default
    /// format is that of the units.
    AString getTextWithOffsets(const AUnits& units, const FormatOptions& format) const;

    /// Also by the columns.
    bool operator==(const GridIntPnt&) const = default;

private:
    GridPair m_grids;
    GridOffsets m_offsets{};
    std::array<AString, 2> m_texts;
    Arr<ElementId> m_columnIds;
};

/// The order of the squares of a schedule; see `GridIntPnt::compare`. The format may be null.
struct GridIntPntLess {
    const FormatOptions* format = nullptr;

    bool operator()(const GridIntPnt& a, const GridIntPnt& b) const { return a.compare(b, format) < 0; }
};

}  // namespace brelm
