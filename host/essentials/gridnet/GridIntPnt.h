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

    /// `A-1`, or `A(1' - 6")-1` off a grid, with the names in the order of `GridNetUtils::compareGridText`. A default
    /// format is that of the units.
    AString getTextWithOffsets(const AUnits& units, const FormatOptions& format) const;

    bool operator==(const GridIntPnt&) const = default;

private:
    GridPair m_grids;
    GridOffsets m_offsets{};
    std::array<AString, 2> m_texts;
    Arr<ElementId> m_columnIds;
};

}  // namespace brelm
