// The result code of most operations. Codes that mean different things in different trades have a name for each.
#pragma once

#include <iosfwd>

namespace brelm {

enum class Err : int {
    Ok = 0,
    Failed = 1,
    Parallel = 2,
    /// An argument, element or record is missing or unsuitable.
    BadArguments = 5,
    /// Nothing applies or nothing changed. Most callers count it as success.
    NothingToDo = 7,
    /// The object asked does not have this parameter or operation; the caller may ask the next one.
    NotMine = 11,
    NotFound = 11,
    Cancelled = 84,
    /// A member is already where it belongs.
    AlreadyInPlace = 43,
    /// A branch of a walk through supports came back to where it had been.
    Cycle = 21,

    // Curves, loops and sketches.
    /// A member that stands upright has no plane of its own.
    VerticalMember = 6,
    TooManySlopes = 13,
    LoopsIntersect = 14,
    LinesOverlap = 15,
    NotOneLoop = 16,
    NoLoops = 17,
    OpenLoop = 20,
    ContainedInOtherLoops = 45,
    ClosedLoop = 21,
    ShiftedCurves = 22,
    SwappedCurves = 23,
    ClippingFailed = 27,
    OverlappingCurves = 61,
    ShapeNotAvailable = 61,
    CrossingCurves = 68,
    NotOneOuterLoop = 81,
    NoDirection = 82,
    UnboundedCurve = 87,
    ManyDirections = 103,
    /// Asked to stay where it stands as its work plane changes, the element cannot.
    CannotKeepInPlace = 44,

    // Layouts that follow a family.
    DegenerateGeometry = 22,
    BadFamily = 56,
    TopChordFailed = 68,
    BottomChordFailed = 69,

    // Parameters.
    /// A type was asked for a parameter that its instances hold.
    InstanceParameter = 39,
    /// An instance was asked for a parameter that its type holds.
    TypeParameter = 59,
    /// The parameter exists and has no value.
    NoValue = 94,
};

constexpr bool succeeded(Err err) {
    return err == Err::Ok;
}

constexpr bool failed(Err err) {
    return err != Err::Ok;
}

std::ostream& operator<<(std::ostream& out, Err err);

}  // namespace brelm
