// The kinds of warning that a document keeps.
#pragma once

#include <cstdint>

namespace brelm {

enum class WarningType : std::int32_t {
    none = 0,

    modelInstability = 46,
    memberInstability = 47,
    analyticalGap = 48,
    mayNotBeSupported = 51,
    supportCycle = 52,
    analyticalBeamSlab = 53,
    analyticalDiscrepancy = 54,
    invalidStructuralMaterialAsset = 83,

    scheduleHasNoGridIntersection = 55,
    columnsExceedSegment = 61,
    columnNotLocated = 81,  ///< The grid tracker cannot say where a column of a schedule stands.

    reactionsOutOfDate = 56,

    trussWallJoin = 62,
    trussDuplicateEngineeringType = 63,
    trussNonJoinedWebs = 64,
    trussDetachedFromSketchPlane = 65,
    trussMembersOverlap = 76,
    trussTopChordNotSimple = 77,

    /// An end could not be fitted: autodetection found it no target, or a slanted column's end cannot be cut.
    endNotAdjusted = 68,

    customConnection = 98,

    /// A warning that names the failure definition of its message, such as one that an older file kept elsewhere.
    ofFailureDefinition = 99,
};

}  // namespace brelm
