/*
 * Translates between the stored value of a projection parameter and the projection it means. Both
 * ways search the same table, picked by the kind of member and the direction, so a new value needs
 * only a new row. Datum planes and autodetection have no rows and are handled beside the tables.
 */
#include "analysis/ProjectionValues.h"

#include <span>

#include "analysis/AnalyticalModel.h"
#include "building/floors/Floor.h"
#include "database/ids/SpecialIds.h"

namespace brelm {
namespace {

// One row of a table. The same number may stand in several tables with different meanings, so a
// value says nothing without its kind and direction.
struct ProjectionValue {
    ElementId value;
    AnalyticalProjectionType type;
};

/// Where two values mean one type, the first is the one that is answered.
std::span<const ProjectionValue> findProjectionValues(ProjectedMemberKind kind, AnalyticalDirection direction) {
    using enum AnalyticalProjectionType;
    using namespace AnalyticalPlaneId;
    // The tables are static because the spans that are returned point into them after the call.
    static constexpr ProjectionValue framingHeight[] = {
        {top, Top}, {center, Center}, {bottom, Bottom}, {ElementId{-9}, Default}, {locationLine, LocationLine}};
    static constexpr ProjectionValue framingPlan[] = {
        {center, Center}, {defaultHorizontal, Default}, {ElementId{-11}, LocationLine}};
    static constexpr ProjectionValue columnHeight[] = {
        {top, Top}, {bottom, Bottom}, {defaultHorizontal, Default}, {ElementId{-8}, Default}};
    static constexpr ProjectionValue columnPlan[] = {{defaultHorizontal, Default}};
    static constexpr ProjectionValue floorHeight[] = {
        {top, Top}, {center, Center}, {bottom, Bottom}, {Floor::kDefaultAnalyticalPlane, Default}};
    static constexpr ProjectionValue wallHeight[] = {
        {top, Top}, {bottom, Bottom}, {ElementId{-5}, Default}, {ElementId{-6}, Default}};
    static constexpr ProjectionValue wallPlan[] = {{ElementId{-2}, SideOne},
                                                   {center, Center},
                                                   {ElementId{-4}, SideTwo},
                                                   {ElementId{-8}, Default},
                                                   {ElementId{-10}, CenterOfCore}};

    using Values = std::span<const ProjectionValue>;
    const bool inPlan = direction == AnalyticalDirection::Horizontal;
    // Columns and walls have heights at their top and bottom ends, while framing has one for
    // `Vertical`. A direction that does not suit the kind gives an empty table.
    const bool atEdge = direction == AnalyticalDirection::Top || direction == AnalyticalDirection::Bottom;
    switch (kind) {
        case ProjectedMemberKind::Framing:
            return inPlan ? Values(framingPlan) : direction == AnalyticalDirection::Vertical ? framingHeight : Values();
        case ProjectedMemberKind::Column: return inPlan ? Values(columnPlan) : atEdge ? columnHeight : Values();
        case ProjectedMemberKind::Wall: return inPlan ? Values(wallPlan) : atEdge ? wallHeight : Values();
        // The direction plays no part for a floor.
        case ProjectedMemberKind::Floor: return floorHeight;
        default: return {};
    }
}

}  // namespace

AnalyticalProjection projectionOfValue(ProjectedMemberKind kind, AnalyticalDirection direction, ElementId value) {
    const auto values = findProjectionValues(kind, direction);
    // Comes before the test for a datum, so that even the id of a datum means nothing where the
    // member has no such parameter.
    if (values.empty()) {
        return {};
    }
    if (value.isElement()) {
        return {AnalyticalProjectionType::DatumPlane, value};
    }
    if (value == AnalyticalPlaneId::autodetect) {
        // Under the new scheme the alignment method of a wall or a floor says whether it autodetects.
        const bool isSheet = kind == ProjectedMemberKind::Floor || kind == ProjectedMemberKind::Wall;
        const bool byMethod = isSheet && AnalyticalModel::useNewProjectionParameters();
        return {byMethod ? AnalyticalProjectionType::Default : AnalyticalProjectionType::Autodetect};
    }
    for (const ProjectionValue& row : values) {
        if (row.value == value) {
            return {row.type};
        }
    }
    return {};
}

// Not an exact inverse of projectionOfValue. At the top of a wall both -5 and -6 are read as
// `Default`, but `Default` is written as -5, the first row that has it.
ElementId valueOfProjection(ProjectedMemberKind kind, AnalyticalDirection direction,
                            const AnalyticalProjection& projection) {
    // The id is returned as it stands, without a look at the kind or the direction.
    if (projection.type == AnalyticalProjectionType::DatumPlane) {
        return projection.datumId;
    }
    for (const ProjectionValue& row : findProjectionValues(kind, direction)) {
        if (row.type == projection.type) {
            return row.value;
        }
    }
    // No row has the type `Autodetect` or `None`, so both end here, as does a type that the table
    // lacks.
    return AnalyticalPlaneId::autodetect;
}

}  // namespace brelm
