// The model that the benchmarks work on: a regular steel frame with every automatic check switched on.
#pragma once

#include "app/Project.h"

namespace trabeon {

/// A column on each grid crossing of each storey, a beam on each bay edge, and a footing under each stack.
class SteelFrame {
public:
    static constexpr double kBayWidth = 25;
    static constexpr double kStoreyHeight = 12;

    /// Builds it with one transaction for each storey, and leaves nothing to undo.
    SteelFrame(int bays, int storeys);

    /// The frame of this size, built on first request. It replaces the one that was asked for before.
    static SteelFrame& shared(int bays, int storeys);

    Project& project() { return m_project; }
    int bays() const { return m_bays; }
    int storeys() const { return m_storeys; }
    int columnCount() const { return (m_bays + 1) * (m_bays + 1) * m_storeys; }
    int memberCount() const { return columnCount() + 2 * m_bays * (m_bays + 1) * m_storeys; }

    // In the middle of the top storey. The beam runs along x, the grid along y.
    ElementId middleBeam() const { return m_middleBeam; }
    ElementId middleColumn() const { return m_middleColumn; }
    ElementId middleGrid() const { return m_middleGrid; }
    /// What moves with the middle grid: the columns on it, their footings and the beams along it.
    const Arr<ElementId>& middleGridMembers() const { return m_middleGridMembers; }

private:
    void addGrids();
    void addStorey(int storey);

    Project m_project;
    int m_bays;
    int m_storeys;
    ElementId m_beamType;
    ElementId m_columnType;
    ElementId m_footingType;
    Arr<ElementId> m_levels;
    ElementId m_middleBeam;
    ElementId m_middleColumn;
    ElementId m_middleGrid;
    Arr<ElementId> m_middleGridMembers;
};

}  // namespace trabeon
