// The two enumerations of the section code: where a section's insertion point lies on the rectangle around it, and
// what came of recognising or reading a section.
#pragma once

#include "shared/Trabeon.h"

namespace trabeon {

enum class SectionBasePoint : int {
    Center = 0,
    LeftTop = 1,
    Left = 2,
    LeftBottom = 3,
    Bottom = 4,
    RightBottom = 5,
    Right = 6,
    RightTop = 7,
    Top = 8,
};

enum class StructuralSectionErrorCode : int {
    Success = 0,
    Failure = 1,
    ShapeNotRecognized = 2,
    IncompleteDefinition = 3,
    ElementNotSupported = 4,
    MediumDetailShapeHasRounding = 5,
    MediumAndFineDetailShapesAreInconsistent = 6,
    ElementHasIndependentJustification = 7,
};

/// The value's name, or null for a value without one.
const char* getNameAsConstChar(SectionBasePoint value);
const char* getNameAsConstChar(StructuralSectionErrorCode value);

}  // namespace trabeon
