// The work lists of the analytical pipeline. The numbers are the indices of the lists' atoms.
#pragma once

namespace trabeon {

enum AnalyticalSet_e {
    /// No list: the set tracker as a whole.
    AnalyticalSet_Tracking = 0,
    AnalyticalSet_Pinned = 1,
    AnalyticalSet_WallsBraces = 2,
    AnalyticalSet_Changed = 3,
    AnalyticalSet_OctreeUpdate = 4,
    AnalyticalSet_FindSupportNeighbor = 5,
    AnalyticalSet_SupportUpdate = 6,
    AnalyticalSet_SupportCheck = 7,
    AnalyticalSet_ConsistencyUpdate = 8,
    AnalyticalSet_Autofix = 9,
    AnalyticalSet_HardPoints = 10,
};

}  // namespace trabeon
