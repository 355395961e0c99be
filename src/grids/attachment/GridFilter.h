// Chooses, among the grids that pass through an element or one end of a slanted column, the two that it should follow:
// no parallel duplicates, a square pair where there is one (straight grids before curved ones), else the grid that runs
// most nearly along the element with the one that runs most nearly across it.
#pragma once

#include <optional>

#include "database/helpers/ElementHelper.h"
#include "geometry/surfaces/Plane.h"
#include "shared/Trabeon.h"

namespace brelm {
class Grid;
class GridAttachmentElementHelper;
}  // namespace brelm

namespace trabeon {

class GridFilter {
public:
    /// End 0 or 1 of a slanted column, or -1 for the whole element. Throws ArgumentNullException for an element that
    /// takes no part in grid attachment.
    GridFilter(const ADocument& doc, ElementId elementId, int end);
    ~GridFilter();

    /// At most two grids; false when it chose none.
    bool filterGrids(const IdSet& candidates, IdSet& result) const;
    /// The candidate nearest to square to the grid; never one parallel to it.
    bool choosePartnerGrid(ElementId gridId, const IdSet& candidates, IdSet& result) const;
    /// Of two grids that run the same way along one line, the one with the lower base stays.
    void removeParallelDuplicates(IdSet& grids) const;

private:
    struct Direction {
        XYZ vector;
        bool curved = false;
    };

    struct KnownDirection {
        ElementId gridId;
        Direction direction;
    };

    Direction getGridDirection(const Grid& grid) const;
    Direction findGridDirection(const Grid& grid) const;
    const Grid* usable(ElementId id) const;
    double acuteAngle(const XYZ& a, const XYZ& b) const;
    double axisDeviation(const XYZ& a, const XYZ& b) const;
    Arr<std::pair<ElementId, ElementId>> findPerpendicularPairs(const IdSet& grids) const;
    bool choosePerpendicularPair(const Arr<std::pair<ElementId, ElementId>>& pairs, const XYZ& dirX,
                                 IdSet& result) const;
    bool chooseAlignedPair(const Arr<std::pair<ElementId, ElementId>>& bucket, const XYZ& dirX, IdSet& result) const;
    bool chooseGridsByAxis(const IdSet& grids, const XYZ& dirX, IdSet& result) const;

    Plane m_plane;
    XYZ m_origin;
    XYZ m_normal;
    LentHelper<GridAttachmentElementHelper> m_helper;
    const ADocument& m_doc;
    int m_end;
    mutable Arr<KnownDirection> m_directions;
};

}  // namespace trabeon
