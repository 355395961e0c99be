// Who meets at the end of a beam, which of them are extended into the join, and the one way to write an end's status.
//
// An extended end runs on to the far face of what it meets; two extended beam ends can be mitered. Coarse views follow
// the symbolic extension.
#pragma once

#include <optional>

#include "essentials/drivers/EndInfo.h"
#include "framing/miters/StepChange.h"
#include "shared/Trabeon.h"

namespace brelm {
class ADocument;
class DBView;
class FamilyInstance;
}  // namespace brelm

namespace trabeon {

/// The four flags of a beam end. The default is a retracted end.
struct BeamEndStatus {
    bool extended = false;
    bool symbolicExtended = false;
    bool miter = false;
    bool miterLocked = false;

    bool operator==(const BeamEndStatus&) const = default;
};

inline constexpr BeamEndStatus kExtendedEnd{.extended = true, .symbolicExtended = true};
inline constexpr BeamEndStatus kMiteredEnd{.extended = true, .symbolicExtended = true, .miter = true};

/// Converts to whether the join allows extension.
struct ExtensionSupport {
    bool supported = false;
    bool wallAttached = false;
    /// A beam or slanted column of the join, the asker included, is of concrete.
    bool hasConcrete = false;

    explicit operator bool() const { return supported; }
};

namespace JoinStatusUtil {

/// A beam along a curve. False for null.
bool canBeamSupportExtension(const FamilyInstance* instance);

// Such beams at the end, in the order of the join. None for an instance without a curve.
Arr<ElementId> getOtherBeamsAtJoin(const FamilyInstance& instance, int end);
/// The instance comes first, if it is one.
Arr<ElementId> getAllBeamsAtJoin(const FamilyInstance& instance, int end);

// The extended ends at the join, the instance's own included, also at a free end. None for an instance without a curve.
Set<EndInfo> getExtendedBeamsAtJoin(const FamilyInstance& instance, int end);
Set<EndInfo> getExtendedColumnsAtJoin(const FamilyInstance& instance, int end);

/// Any column along a curve counts, also a vertical one.
bool hasSlantedColumnAtJoin(const FamilyInstance& instance, int end);
/// A join allows extension when it holds a beam, is not at a vertical column, and meets nothing on its side but a wall.
ExtensionSupport isJoinSupportExtension(const FamilyInstance& instance, int end);
/// True at a free end.
bool isOnlyOneBeamAtEnd(const FamilyInstance& instance, int end);
/// True when the end lies outside the region that the view is cropped to, or the view draws no beam or slanted column
/// of the join.
bool isJoinHiddenInSpecificView(const FamilyInstance& instance, int end, const DBView& view);

BeamEndStatus getBeamExtensionStatus(const FamilyInstance& instance, int end);
/// Writes the flags, then gives the end a miter step against `otherMiterEnd`, or without one takes its step away.
void setBeamExtensionStatus(FamilyInstance& instance, int end, const BeamEndStatus& status, StepChange when,
                            const std::optional<EndInfo>& otherMiterEnd = std::nullopt);
void setColumnExtensionStatus(FamilyInstance& instance, int end, bool extended);
/// Retracts the end of a beam or column.
void setDefaultExtensionStatus(FamilyInstance& instance, int end, StepChange when);

/// Has the members at that end regenerate, its own included.
void touchOtherBeamsInJoin(ADocument& doc, const EndInfo& endInfo, const IdSet& excluded);

}  // namespace JoinStatusUtil

}  // namespace trabeon
