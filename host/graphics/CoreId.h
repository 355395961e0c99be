// The ids of the commands that controls, edit modes and placing tools stand for.
#pragma once

namespace brelm {

// Gives commands fixed numbers, so that a control can carry its command as a plain value, as
// GBitmap does, with None for a control without one. The values are written out and have gaps, so
// a new entry doesn't shift the others; it needs a number that is not yet taken.
enum class CoreId {
    None = 0,
    PlaceConnection = 997,
    FlipEnds = 33220,
    FinishCopyMonitor = 35070,
    CancelCopyMonitor = 35071,
    StartCopyMonitor = 35073,
    DragEnd = 40054,
    PlaceBeamSystem = 42398,
    CreateColumnSchedule = 46139,
    EditStartOffset = 47018,
    EditEndOffset = 47019,
    ToggleEndExtension = 49518,
    ToggleMiterLock = 49519,
    EditJoinElevation = 49520,
    EditHostDistance = 49530,
    EditColumnTopOffset = 49770,
    EditColumnBaseOffset = 49771,
    DragColumnTop = 49772,
    DragColumnBase = 49773,
    RemoveEndReference = 54107,
    SetEndReference = 54108,
    AllowJoin = 54114,
    DisallowJoin = 54115,
    DragEndInDirection = 54165,
    EditConnectivity = 54186,
    ShowConnectionSymbol = 54195,
    HideConnectionSymbol = 54196,
    ShowWarning = 55412,
    DragInputPoint = 56289,
    MakeMemberFirst = 57250,
    MakeMemberPrimary = 57251,
    MoveMemberForward = 57331,
};

}  // namespace brelm
