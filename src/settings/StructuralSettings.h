// The one element of a project that holds the module's document-wide settings: how braces and symbolic cutbacks are
// drawn, the tolerances and checks of the analytical model, and the display of loads and boundary conditions.
#pragma once

#include <array>

#include "database/Element.h"
#include "database/regeneration/Atom.h"
#include "foundation/FunctionRef.h"
#include "geometry/Tolerances.h"
#include "geometry/XYZ.h"
#include "shared/Trabeon.h"

namespace trabeon {

enum class BracePlanRepresentation { ParallelLineDeprecated = 0, ParallelLine = 1, LineWithAngle = 2 };

/// The value's name, or null for a value without one.
const char* getNameAsConstChar(BracePlanRepresentation value);

enum class LoadType { Point = 0, Line = 1, Area = 2 };

/// The lengths at which two forces are drawn.
struct LoadsDisplayScaling {
    double minimumForce;
    double minimumForceLineLength;
    double maximumForce;
    double maximumForceLineLength;
};

/// Lengths are feet. A setter that is given the present value (a double: nearly that) touches nothing.
class StructuralSettings : public Element {
public:
    static const PersistentClass<StructuralSettings, Element> kClass;

    /// What a file's settings start from.
    StructuralSettings() = default;
    /// The settings of a new document.
    explicit StructuralSettings(ADocument& doc);

    /// Adds new settings without looking for existing ones.
    static StructuralSettings& createStructuralSettings(ADocument& doc);
    static void registerStructuralSettings(ADocument& doc, ElementId settingsId);
    /// Null in a document without settings. Both forms answer alike, also in a family.
    static const StructuralSettings* getStructuralSettings(const ADocument& doc);
    static StructuralSettings* getStructuralSettings(ADocument& doc);
    static const StructuralSettings* getStructuralSettingsEvenIfInFamily(const ADocument& doc);
    static StructuralSettings* getStructuralSettingsEvenIfInFamily(ADocument& doc);
    /// The parent of whatever reads a setting that has no atom of its own.
    static Atom getAtomToDependOn(const ADocument& doc);

    void touchStructuralSettings(AtomKind kind = AtomKind::content, int index = -1);
    /// Hands on the symbols that instances of the category are drawn with (all, for the invalid id) and the hidden
    /// levels.
    void forEachImplicitSymParent(ElementId categoryId, FunctionRef<void(ElementId)> visit) const;
    void addImplicitSymParents(ElementId categoryId, IdSet& parentIds) const {
        forEachImplicitSymParent(categoryId, [&parentIds](ElementId id) { parentIds.insert(id); });
    }
    /// For settings of different documents: symbols compare by name, and the hidden levels not at all.
    bool operator==(const StructuralSettings& other) const;

    const IdSet& getHiddenLevelIds() const { return m_hiddenLevelIds; }
    IdSet& getHiddenLevelIdsForWrite();
    /// These settings have just taken the values of another project's, and `previous` is what they were. The levels
    /// stay hidden as they were, since they are this project's own, and autofix hears of the tolerances as from their
    /// setters.
    void afterTransferOverwrite(const StructuralSettings& previous);

    // Braces in plan. The offset is a length on the sheet.

    BracePlanRepresentation getBracePlanRepresentation() const { return m_braceReprType; }
    /// Throws ArgumentOutOfRangeException for a value that is none of the enumerators.
    void setBracePlanRepresentation(BracePlanRepresentation bracePlanRepresentation);
    double getBraceParallelLineOffset() const { return m_parallelBraceOffset; }
    void setBraceParallelLineOffset(double length);
    bool getShowBraceAbove() const { return m_showBraceAbove; }
    void setShowBraceAbove(bool on);
    ElementId getBraceAboveSymbol() const { return m_braceAbove; }
    void setBraceAboveSymbol(ElementId symbolId);
    bool getShowBraceBelow() const { return m_showBraceBelow; }
    void setShowBraceBelow(bool on);
    ElementId getBraceBelowSymbol() const { return m_braceBelow; }
    void setBraceBelowSymbol(ElementId symbolId);
    ElementId getKickerBraceSymbol() const { return m_kickerBrace; }
    void setKickerBraceSymbol(ElementId symbolId);

    // Symbolic cutbacks, as lengths on the sheet

    double getSymbolicCutbackForBeamAndTruss() const { return m_symbolicCutback; }
    void setSymbolicCutbackForBeamAndTruss(double length);
    double getSymbolicCutbackForBrace() const { return m_symbolicBraceCutback; }
    void setSymbolicCutbackForBrace(double length);
    double getSymbolicCutbackForColumn() const { return m_columnCutback; }
    void setSymbolicCutbackForColumn(double length);

    // Steel elements

    bool getBoundarySetbackDisabledForSteelElements() const { return m_boundarySetbackDisabledForSteelElements; }
    void setBoundarySetbackDisabledForSteelElements(bool on);

    // Tolerances of the analytical model

    double getAnalyticalLinkAutofixTolerance() const { return m_analyticalModelSnapDistance; }
    void setAnalyticalLinkAutofixTolerance(double length);
    double getAnalyticalModelSupportDistanceTolerance() const { return m_toleranceSupport; }
    void setAnalyticalModelSupportDistanceTolerance(double length);
    double getAnalyticalModelDiscrepancyTolerance() const { return m_toleranceDiscrepancy; }
    void setAnalyticalModelDiscrepancyTolerance(double length);
    double getAnalyticalModelHorizontalAutofixTolerance() const { return m_toleranceAutofixXY; }
    void setAnalyticalModelHorizontalAutofixTolerance(double length);
    double getAnalyticalModelVerticalAutofixTolerance() const { return m_toleranceAutofixZ; }
    void setAnalyticalModelVerticalAutofixTolerance(double length);
    /// The autofix tolerances, widened so that a distance of exactly the tolerance is within it.
    double getToleranceAutofixXY() const { return m_toleranceAutofixXY + kEpsilon; }
    double getToleranceAutofixZ() const { return m_toleranceAutofixZ + kEpsilon; }

    // Checks of the analytical model

    bool getAnalyticalModelAutoCheckMemberSupports() const { return m_autoSupport; }
    void setAnalyticalModelAutoCheckMemberSupports(bool on);
    bool getAnalyticalModelAutoCheckConsistency() const { return m_autoConsistency; }
    void setAnalyticalModelAutoCheckConsistency(bool on);
    bool getAnalyticalModelCheckCircularReferences() const { return m_supportCycle; }
    void setAnalyticalModelCheckCircularReferences(bool on);
    bool getAnalyticalModelCheckDiscrepancy() const { return m_consistencyDiscrepancy; }
    void setAnalyticalModelCheckDiscrepancy(bool on);
    bool getAnalyticalModelCheckSupportDistance() const { return m_consistencyGap; }
    void setAnalyticalModelCheckSupportDistance(bool on);
    bool getAnalyticalModelCheckBeamSlabDistance() const { return m_consistencyBeamSlab; }
    void setAnalyticalModelCheckBeamSlabDistance(bool on);
    bool getAnalyticalModelCheckInstability() const { return m_consistencyInstability; }
    void setAnalyticalModelCheckInstability(bool on);
    bool getAnalyticalModelCheckAdjustment() const { return m_enableAnalyticalModelDistance; }
    void setAnalyticalModelCheckAdjustment(bool on);
    bool getCheckAnalyticalModelAsset() const { return m_checkAnalyticalModelAsset; }
    void setCheckAnalyticalModelAsset(bool on);

    // Display of the analytical model

    bool getShowAnalyticalNodes() const { return m_showAnalyticalNodes; }
    void setShowAnalyticalNodes(bool on);
    bool getDifferentiateAnalyticalEnds() const { return m_differentiateAnalyticalEnds; }
    void setDifferentiateAnalyticalEnds(bool on);

    // Boundary conditions

    double getBoundaryConditionAreaAndLineSymbolSpacing() const { return m_bcSpacing; }
    void setBoundaryConditionAreaAndLineSymbolSpacing(double length);
    ElementId getBoundaryConditionFamilySymbolFixed() const { return m_bcFixedFamilyId; }
    void setBoundaryConditionFamilySymbolFixed(ElementId symbolId);
    ElementId getBoundaryConditionFamilySymbolPinned() const { return m_bcPinnedFamilyId; }
    void setBoundaryConditionFamilySymbolPinned(ElementId symbolId);
    ElementId getBoundaryConditionFamilySymbolRoller() const { return m_bcRollerFamilyId; }
    void setBoundaryConditionFamilySymbolRoller(ElementId symbolId);
    ElementId getBoundaryConditionFamilySymbolUserDefined() const { return m_bcUserFamilyId; }
    void setBoundaryConditionFamilySymbolUserDefined(ElementId symbolId);

    // Loads display: a linear map from a force to the length of the line that shows it

    bool getUseLoadsDisplayScaling() const { return m_useLoadsDisplayScaling; }
    void setUseLoadsDisplayScaling(bool on);
    /// Throws ArgumentsInconsistentException, and stores nothing, unless the values rise from zero or more.
    void setValuesForLoadsDisplayScaling(double minimumForce, double minimumForceLineLength, double maximumForce,
                                         double maximumForceLineLength);
    LoadsDisplayScaling getDefaultValuesForLoadsDisplayScaling() const;
    void initLoadsDisplayScaling();
    /// Of a point load; negative for a negative force.
    double getLoadForceReprLineLength(double force) const;
    XYZ getLoadForceVectorReprLine(LoadType loadType, const XYZ& force) const;
    double getMinLoadForce() const { return m_minLoadForce; }
    double getMaxLoadForce() const { return m_maxLoadForce; }
    double getScaledPointLoadsIntensitySlope() const { return m_scaledPointLoadsIntensitySlope; }
    double getScaledLineLoadsIntensitySlope() const { return m_scaledLineLoadsIntensitySlope; }
    double getScaledAreaLoadsIntensitySlope() const { return m_scaledAreaLoadsIntensitySlope; }
    double getScaledLoadsIntensityYIntercept() const { return m_scaledLoadsIntensityYIntercept; }

    // Element

    AString getName() const override;
    void getAllAtoms(Arr<Atom>& atoms) const override;
    RejectedViewRules getRejectedViewRules() const override;
    void addDeletionParents(DeletionParents& parents) const override;
    void updateForDeletion(UpdateForDeletionArgs& args) override;
    bool canBeDeleted() const override { return false; }
    void getAllPrimaryIds(IdSet& ids) const override;

private:
    struct SymbolSetting;
    static const std::array<SymbolSetting, 7> kSymbolSettings;

    double getLoadSlope(LoadType loadType) const;
    double scaleLoad(double value, double slope) const;

    IdSet m_hiddenLevelIds;
    double m_parallelBraceOffset = 0;
    double m_symbolicCutback = 0;
    double m_symbolicBraceCutback = 0;
    double m_analyticalModelSnapDistance = 0;
    double m_columnCutback = 0;
    double m_toleranceSupport = 0;
    double m_toleranceDiscrepancy = 0;
    double m_toleranceAutofixXY = 0;
    double m_toleranceAutofixZ = 0;
    double m_bcSpacing = 0;
    double m_scaledPointLoadsIntensitySlope = 1;
    double m_scaledLineLoadsIntensitySlope = 1;
    double m_scaledAreaLoadsIntensitySlope = 1;
    double m_scaledLoadsIntensityYIntercept = 0;
    double m_minLoadForce = 0;
    double m_maxLoadForce = 0;
    ElementId m_braceAbove;
    ElementId m_braceBelow;
    ElementId m_kickerBrace;
    ElementId m_bcFixedFamilyId;
    ElementId m_bcPinnedFamilyId;
    ElementId m_bcRollerFamilyId;
    ElementId m_bcUserFamilyId;
    BracePlanRepresentation m_braceReprType = BracePlanRepresentation::ParallelLine;
    bool m_showAnalyticalNodes = false;
    bool m_showBraceAbove = false;
    bool m_showBraceBelow = false;
    bool m_useLoadsDisplayScaling = true;
    bool m_boundarySetbackDisabledForSteelElements = false;
    bool m_autoSupport = false;
    bool m_autoConsistency = false;
    bool m_supportCycle = true;
    bool m_consistencyDiscrepancy = true;
    bool m_consistencyGap = true;
    bool m_consistencyBeamSlab = true;
    bool m_consistencyInstability = true;
    bool m_enableAnalyticalModelDistance = true;
    bool m_differentiateAnalyticalEnds = false;
    bool m_checkAnalyticalModelAsset = false;
};

}  // namespace trabeon
