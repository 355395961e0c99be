// The public operations on beams and braces: their end references, whether their ends may join, flipping them, and the
// properties of their sections.
//
// Each throws ArgumentNullException for a null instance and ArgumentOutOfRangeException for an end other than 0 and 1,
// before anything changes.
#pragma once

#include "shared/Trabeon.h"

namespace brelm {
class FamilyInstance;
class Pick;
class StructuralSection;
}  // namespace brelm

namespace trabeon {

class StructuralFramingUtils {
public:
    /// For a joined end of a beam or brace that is not of concrete.
    static bool canSetEndReference(const FamilyInstance* familyInstance, int end);
    static bool isEndReferenceValid(const FamilyInstance* familyInstance, int end, const Pick& pick);

    // These throw ArgumentsInconsistentException for an end that can have no reference, or a pick that is not valid.

    /// Null without one.
    static Owner<Pick> getEndReference(const FamilyInstance* familyInstance, int end);
    static void setEndReference(FamilyInstance* familyInstance, int end, const Pick& pick);
    static void removeEndReference(FamilyInstance* familyInstance, int end);

    // These throw ArgumentsInconsistentException for an instance that is no beam or brace.

    static void allowJoinAtEnd(FamilyInstance* familyInstance, int end);
    static void disallowJoinAtEnd(FamilyInstance* familyInstance, int end);
    static bool isJoinAllowedAtEnd(const FamilyInstance* familyInstance, int end);
    /// Also throws ArgumentException unless `canFlipEnds`.
    static void flipEnds(FamilyInstance* familyInstance);

    static bool canFlipEnds(const FamilyInstance* familyInstance);

    // Of the instance's type; 0 where that has no section, or the section no such value. The area is in square feet,
    // the perimeter in feet, and the nominal weight is for each unit of length, as the section keeps it.

    /// The section of the member's type; empty when it has none.
    static Owner<StructuralSection> getStructuralSection(const FamilyInstance* familyInstance);
    static double getSectionArea(const FamilyInstance* familyInstance);
    static double getNominalWeight(const FamilyInstance* familyInstance);
    static double getPerimeter(const FamilyInstance* familyInstance);

private:
    static bool isStructuralFraming(const FamilyInstance* familyInstance);
};

}  // namespace trabeon
