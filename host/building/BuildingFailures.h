// The problems that walls, floors and wall foundations report.
#pragma once

#include "database/failures/FailureDefinition.h"
#include "database/failures/FailureResolution.h"

namespace brelm {

namespace BuildingFailures {
extern const FailureDefinition WallHasNoHeight;
/// A curved wall or foundation is wider than its radius allows, or a floor's outline crosses itself.
extern const FailureDefinition CannotMakeSolid;
}  // namespace BuildingFailures

/// Resolves `TrussFailures::IncorrectWallUsageWithAttachedStruct`, whose message string is the text "IDS_NON_BEARING"
/// or "IDS_STRUCTURAL_SHEAR".
class MakeWallBearing : public FailureResolution {
public:
    explicit MakeWallBearing(ElementId wallId) : m_wallId(wallId) {}

    Err execute(ADocument& doc) override;

private:
    ElementId m_wallId;
};

}  // namespace brelm
