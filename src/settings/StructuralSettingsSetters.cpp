// The setters of the structural settings, and the atom that each touches.

#include "analytical/tracking/AnalyticalTrackUtil.h"
#include "foundation/Exceptions.h"
#include "settings/BoundaryConditionKinds.h"
#include "settings/StructuralSettings.h"
#include "shared/NearSetter.h"

namespace trabeon {

// Returns null for a value that matches none of the three enumerators, and
// setBracePlanRepresentation uses that null to tell a bad value from a good one. An enumerator
// added without a case here would therefore count as nameless there.
const char* getNameAsConstChar(BracePlanRepresentation value) {
    switch (value) {
        case BracePlanRepresentation::ParallelLineDeprecated: return "ParallelLineDeprecated";
        case BracePlanRepresentation::ParallelLine: return "ParallelLine";
        case BracePlanRepresentation::LineWithAngle: return "LineWithAngle";
    }
    return nullptr;
}

void StructuralSettings::setBracePlanRepresentation(BracePlanRepresentation bracePlanRepresentation) {
    // The check comes before the write and passes only a yes or no: a number cast to the enum that
    // matches no enumerator has a null name, so the condition is false.
    requireNamedValue(getNameAsConstChar(bracePlanRepresentation) != nullptr, "bracePlanRepresentation",
                      "BracePlanRepresentation");
    setField(*this, m_braceReprType, bracePlanRepresentation, AtomKind::content);
}

// The length is in feet. DetachAll divides an offset that was stored in inches by 12 before it
// calls this. Lengths in this class go through setNearField, while flags, ids and the
// representation go through setField.
void StructuralSettings::setBraceParallelLineOffset(double length) {
    setNearField(*this, m_parallelBraceOffset, length, AtomKind::content);
}

void StructuralSettings::setShowBraceAbove(bool on) {
    setField(*this, m_showBraceAbove, on, AtomKind::content);
}

// Independent of setShowBraceAbove: neither setter reads or changes the other's field, so a symbol
// can be chosen while its display is off. The pair for the brace below works the same way.
void StructuralSettings::setBraceAboveSymbol(ElementId symbolId) {
    setField(*this, m_braceAbove, symbolId, AtomKind::content);
}

void StructuralSettings::setShowBraceBelow(bool on) {
    setField(*this, m_showBraceBelow, on, AtomKind::content);
}

void StructuralSettings::setBraceBelowSymbol(ElementId symbolId) {
    setField(*this, m_braceBelow, symbolId, AtomKind::content);
}

void StructuralSettings::setKickerBraceSymbol(ElementId symbolId) {
    setField(*this, m_kickerBrace, symbolId, AtomKind::content);
}

// Beams and trusses share this one cutback, in feet like the brace offset. Braces and columns have
// fields of their own, so a change here leaves those two as they are.
void StructuralSettings::setSymbolicCutbackForBeamAndTruss(double length) {
    setNearField(*this, m_symbolicCutback, length, AtomKind::content);
}

// Old records hold a single value for this and for the beam and truss cutback, and DetachAll
// passes that value to both setters.
void StructuralSettings::setSymbolicCutbackForBrace(double length) {
    setNearField(*this, m_symbolicBraceCutback, length, AtomKind::content);
}

void StructuralSettings::setSymbolicCutbackForColumn(double length) {
    setNearField(*this, m_columnCutback, length, AtomKind::content);
}

// Touches boundarySetback and not content, so what depends only on the content atom is not reached
// by this switch.
void StructuralSettings::setBoundarySetbackDisabledForSteelElements(bool on) {
    setField(*this, m_boundarySetbackDisabledForSteelElements, on, AtomKind::boundarySetback);
}

// The field behind this tolerance is m_analyticalModelSnapDistance. Unlike the horizontal and
// vertical autofix tolerances below, a change to it is not reported to AnalyticalTrackUtil.
void StructuralSettings::setAnalyticalLinkAutofixTolerance(double length) {
    setNearField(*this, m_analyticalModelSnapDistance, length, AtomKind::content);
}

void StructuralSettings::setAnalyticalModelSupportDistanceTolerance(double length) {
    setNearField(*this, m_toleranceSupport, length, AtomKind::content);
}

void StructuralSettings::setAnalyticalModelDiscrepancyTolerance(double length) {
    setNearField(*this, m_toleranceDiscrepancy, length, AtomKind::content);
}

void StructuralSettings::setAnalyticalModelHorizontalAutofixTolerance(double length) {
    // The result of setNearField decides whether the tracking is told, and the call comes after
    // the setter has run. Calling it unconditionally would send a notice for each repeated value
    // too.
    if (setNearField(*this, m_toleranceAutofixXY, length, AtomKind::content))
        AnalyticalTrackUtil::onAutofixToleranceChanged(getDocument(), /*horizontal=*/true);
}

// The vertical twin of the setter above. The false argument is what tells the tracking which of
// the two tolerances it is about, so the flag and the field must be changed together.
void StructuralSettings::setAnalyticalModelVerticalAutofixTolerance(double length) {
    if (setNearField(*this, m_toleranceAutofixZ, length, AtomKind::content))
        AnalyticalTrackUtil::onAutofixToleranceChanged(getDocument(), /*horizontal=*/false);
}

// Puts back the hidden levels of the previous settings, but leaves the two autofix tolerances as
// they now stand. Those are only compared, because no setter runs here and the tracking would
// otherwise not hear of a new value.
void StructuralSettings::afterTransferOverwrite(const StructuralSettings& previous) {
    // The comparison avoids asking for write access when both sets are already equal.
    if (m_hiddenLevelIds != previous.m_hiddenLevelIds)
        getHiddenLevelIdsForWrite() = previous.m_hiddenLevelIds;
    // Uses an approximate comparison, so a difference that counts as rounding noise sends no
    // notice. Horizontal and vertical are tested separately, and one transfer can cause both
    // notices.
    if (!scalarAlmostEqual(m_toleranceAutofixXY, previous.m_toleranceAutofixXY))
        AnalyticalTrackUtil::onAutofixToleranceChanged(getDocument(), /*horizontal=*/true);
    if (!scalarAlmostEqual(m_toleranceAutofixZ, previous.m_toleranceAutofixZ))
        AnalyticalTrackUtil::onAutofixToleranceChanged(getDocument(), /*horizontal=*/false);
}

void StructuralSettings::setAnalyticalModelAutoCheckMemberSupports(bool on) {
    setField(*this, m_autoSupport, on, AtomKind::content);
}

void StructuralSettings::setAnalyticalModelAutoCheckConsistency(bool on) {
    setField(*this, m_autoConsistency, on, AtomKind::content);
}

void StructuralSettings::setAnalyticalModelCheckCircularReferences(bool on) {
    setField(*this, m_supportCycle, on, AtomKind::content);
}

void StructuralSettings::setAnalyticalModelCheckDiscrepancy(bool on) {
    setField(*this, m_consistencyDiscrepancy, on, AtomKind::content);
}

void StructuralSettings::setAnalyticalModelCheckSupportDistance(bool on) {
    setField(*this, m_consistencyGap, on, AtomKind::content);
}

void StructuralSettings::setAnalyticalModelCheckBeamSlabDistance(bool on) {
    setField(*this, m_consistencyBeamSlab, on, AtomKind::content);
}

void StructuralSettings::setAnalyticalModelCheckInstability(bool on) {
    setField(*this, m_consistencyInstability, on, AtomKind::content);
}

// Stored in m_enableAnalyticalModelDistance, which DetachAll carries under the same field name.
void StructuralSettings::setAnalyticalModelCheckAdjustment(bool on) {
    setField(*this, m_enableAnalyticalModelDistance, on, AtomKind::content);
}

// Neither DetachAll nor the upgrade that sets the analytical defaults writes this flag.
void StructuralSettings::setCheckAnalyticalModelAsset(bool on) {
    setField(*this, m_checkAnalyticalModelAsset, on, AtomKind::content);
}

// Touches an atom for the node display alone, and the setter for the analytical ends below has
// another one, so the two display switches can be told apart.
void StructuralSettings::setShowAnalyticalNodes(bool on) {
    setField(*this, m_showAnalyticalNodes, on, AtomKind::analyticalNodesDisplay);
}

void StructuralSettings::setDifferentiateAnalyticalEnds(bool on) {
    setField(*this, m_differentiateAnalyticalEnds, on, AtomKind::analyticalEndsDisplay);
}

void StructuralSettings::setBoundaryConditionAreaAndLineSymbolSpacing(double length) {
    setNearField(*this, m_bcSpacing, length, AtomKind::boundaryConditionSymbol);
}

// The support kind goes along with the atom kind, so a change of the fixed symbol is told apart
// from one of the pinned, roller or user-defined symbol. The spacing above passes no support kind.
void StructuralSettings::setBoundaryConditionFamilySymbolFixed(ElementId symbolId) {
    setField(*this, m_bcFixedFamilyId, symbolId, AtomKind::boundaryConditionSymbol, kFixedSupport);
}

void StructuralSettings::setBoundaryConditionFamilySymbolPinned(ElementId symbolId) {
    setField(*this, m_bcPinnedFamilyId, symbolId, AtomKind::boundaryConditionSymbol, kPinnedSupport);
}

void StructuralSettings::setBoundaryConditionFamilySymbolRoller(ElementId symbolId) {
    setField(*this, m_bcRollerFamilyId, symbolId, AtomKind::boundaryConditionSymbol, kRollerSupport);
}

void StructuralSettings::setBoundaryConditionFamilySymbolUserDefined(ElementId symbolId) {
    setField(*this, m_bcUserFamilyId, symbolId, AtomKind::boundaryConditionSymbol, kUserDefinedSupport);
}

void StructuralSettings::setUseLoadsDisplayScaling(bool on) {
    setField(*this, m_useLoadsDisplayScaling, on, AtomKind::loadsDisplay);
}

}  // namespace trabeon
