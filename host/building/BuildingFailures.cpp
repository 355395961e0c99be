/*
 * Defines the failures with their severity, message and offered resolution, and carries out the
 * one resolution that is specific to walls. A definition refers to its texts by key, and the table
 * here supplies them.
 */
#include "building/BuildingFailures.h"

#include "building/walls/VWall.h"
#include "database/ADocument.h"
#include "database/failures/HostFailures.h"
#include "foundation/Resources.h"

namespace brelm {

namespace {

// The %s in the wall usage message takes the text of one of the last two entries. A key must match
// the one used in a definition or message.
const ResourceTable kBuildingFailureTexts{
    {"IDS_WALL_HAS_NO_HEIGHT", "The top of the wall is not above its base."},
    {"IDS_CANNOT_MAKE_SOLID", "The outline of the element encloses no solid."},
    {"IDS_INCORRECT_WALL_USAGE", "A structural member rests on a wall whose usage is %s."},
    {"IDS_MAKE_WALL_BEARING", "Make the wall bearing"},
    {"IDS_NON_BEARING", "Non-bearing"},
    {"IDS_STRUCTURAL_SHEAR", "Shear"},
};

}  // namespace

const FailureDefinition BuildingFailures::WallHasNoHeight{"5B0C7E42-96D1-4A3F-8E57-2C41D9A6F013",
                                                          FailureSeverity::error, "IDS_WALL_HAS_NO_HEIGHT",
                                                          OfferedResolution::deleteElements()};

const FailureDefinition BuildingFailures::CannotMakeSolid{"A93F1D68-07BE-4C25-B4D0-6E8852C7A1F9",
                                                          FailureSeverity::error, "IDS_CANNOT_MAKE_SOLID",
                                                          OfferedResolution::deleteElements()};

// The resolution is named by its type, which links the offer to MakeWallBearing::execute below.
const FailureDefinition TrussFailures::IncorrectWallUsageWithAttachedStruct{
    "E47A20C5-3D9B-4F86-91C2-0B5F6D38E7A4", FailureSeverity::warning, "IDS_INCORRECT_WALL_USAGE",
    OfferedResolution{FailureResolutionType::fixElements, "IDS_MAKE_WALL_BEARING", typeid(MakeWallBearing)}};

// The wall is looked up by id when the resolution runs, so one that is gone by then gives
// NotFound.
Err MakeWallBearing::execute(ADocument& doc) {
    auto* wall = doc.get<VWall>(m_wallId);
    if (!wall) {
        return Err::NotFound;
    }
    wall->setWallStructuralUsage(StructuralWallUsage::Bearing);
    return Err::Ok;
}

}  // namespace brelm
