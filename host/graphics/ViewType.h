// The kinds of view and the levels of detail by which graphics are filtered.
#pragma once

namespace brelm {

enum class ViewType {
    Undefined = 0,
    FloorPlan = 1,
    CeilingPlan = 2,
    Section = 3,  ///< also an elevation
    ThreeD = 4,
    Schedule = 5,
    Drafting = 6,
    Sheet = 7,
    ColumnSchedule = 13,
};

constexpr bool isPlanViewType(ViewType type) {
    return type == ViewType::FloorPlan || type == ViewType::CeilingPlan;
}

enum class DetailLevel { Undefined = 0, Coarse = 1, Medium = 2, Fine = 3 };

}  // namespace brelm
