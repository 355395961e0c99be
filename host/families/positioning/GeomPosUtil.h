// The curves of a member: its location curve (the drive curve, with each end moved by the offset of the location line
// there), the insertion curve that justification and offsets make of it, and that curve extended or cut back by the end
// parameters. Joins move none of them.
//
// Whatever answers a curve answers null for an element that has none.
#pragma once

#include "essentials/drivers/CurveDriver.h"
#include "foundation/DebugModes.h"

namespace brelm {

class Family;
class FamilyInstance;

namespace DebugModes {
/// On by default. Without it a beam shows only a vertical justification and an offset.
extern DebugMode EnableGeometricJustification;
}  // namespace DebugModes

namespace GeomPos {
inline bool isGeomJustificationEnabled() {
    return DebugModes::EnableGeometricJustification.isEnabled();
}
}  // namespace GeomPos

enum class OffsetYReferenceType { Left = 1, Center = 2, Right = 3 };
enum class OffsetZReferenceType { Top = 1, Center = 2, Bottom = 3 };

/// In feet.
struct SectionSize {
    double width = 0;
    double height = 0;
};

namespace GeomPosUtil {

bool isGeomJustificationEnabledForElement(const Element& element);
/// For beams and braces that are not of concrete.
bool isParameterizedJoinCutbackEnabledForElement(const Element& element);
bool isLocationCurveOffsettingEnabledForElement(const Element& element);
/// Whether the family has parameters of its own for the extensions of its ends.
bool findExtensionParamFormulasInFamily(const Family& family);

/// The drive curve, but that of a beam, brace or slanted column with the offsets of its location line.
const GCurve* getLocationCurve(const CurveDriver& driver);
/// The location curve; for a vertical column, its axis from the base up.
Owner<GCurve> getDefinitionCurve(const FamilyInstance& instance);

bool hasInsertionCurve(const Element& element);
/// The location curve itself while nothing shifts it.
const GCurve* getInsertionCurve(const CurveDriver& driver);
Owner<GCurve> getInsertionCurveCopy(const CurveDriver& driver);
/// Of unit length, in the curve's direction at both ends.
XYZ getInsertionCurveTangentAtControl(const CurveDriver& driver, int end);
/// Brings the stored one up to date.
Err computeInsertionCurve(FamilyInstance& instance);
/// The insertion curve; for a vertical column, its axis.
Owner<GCurve> computeJustifiedCurve(const FamilyInstance& instance);
Owner<GCurve> computeExtendedInsertionCurve(const FamilyInstance& instance);

/// The line through the middle of the section, or along one of its sides.
Owner<GCurve> getInsertionCurveShifted(const CurveDriver& driver, VCurveShiftDir vertical,
                                       HCurveShiftDir horizontal = HCurveShiftDir::None);
/// One of the nine cardinal lines of the section, beside a stretch of the insertion curve.
Owner<GCurve> getCurveShifted(const FamilyInstance& instance, const GCurve& curve, OffsetYReferenceType y,
                              OffsetZReferenceType z);
/// The four long edges of the section's box; none without a curve.
OwnerArr<GCurve> getJustifiedBoundingCurves(const FamilyInstance& instance);

/// The section's up at the start of a curve that runs along the member; for a column, its family's Y.
XYZ getCurveZDir(const FamilyInstance& instance, const GCurve& curve);
XYZ getInsertionCurveZDir(const FamilyInstance& instance);
/// From the insertion curve to the middle of the section: to the right, and up.
UV computeOriginOffset(const FamilyInstance& instance);
/// Of a beam, brace or column.
std::optional<SectionSize> getStructFramSectionSize(const Element& element);

/// Those that the end rests on or is joined to, without the member itself.
Arr<ElementId> getJoinedElemsAtEnd(const FamilyInstance& instance, int end);
/// The first end at which the member is joined to the other, or rests on it.
std::optional<int> isJoinedAtEnd(const FamilyInstance& instance, ElementId otherId);

}  // namespace GeomPosUtil

}  // namespace brelm
