// The kinds of chain: members that autofix lines up behind one leader.
#pragma once

namespace trabeon {

enum class AnalyticalChainType { None = 0, Wall = 1, Slab = 2, Column = 3 };

/// What has happened to an element's place in a chain since its cell last looked.
enum class ElementAnalyticalChainStatus {
    Left = -1,  ///< It left a chain, of which its cell still has the record.
    NoChange = 0,
    JoinedWithoutRecord = 1,
    JoinedWithRecord = 2,
};

}  // namespace trabeon
