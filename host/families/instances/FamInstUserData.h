// What a module keeps on a family instance, and through which it takes part in all that the host does with the
// instance. Each operation is called by the instance's own operation of the same name, unless its comment says when.
#pragma once

#include <array>
#include <optional>

#include "database/ElementPart.h"
#include "database/parameters/ParameterSource.h"
#include "geometry/XYZ.h"

namespace brelm {

class DBView;
class DBView3d;
class DBViewPlan;
class DBViewSection;
class FamilyInstance;
class GCurve;
class GGroup;
class GNode;
class GRep;
class GView;
class GeomRef;
class Pick;
class RegenStep;
class RegenStepRepository;
class UpdateForDeletionArgs;
struct DeletionParents;

/// Where on a member a spot elevation stands; members may answer other values with a point of their own choice.
enum class SpotElevationLocation { Top = 0, Bottom = 1 };

class FamInstUserData : public ElementPart, public ParameterSource {
public:
    static const PersistentClass<FamInstUserData, ElementPart> kClass;

    /// Throws InvalidOperationException while no instance owns the data.
    FamilyInstance& getInstance() const;

    // Regeneration

    virtual void getDetermRegenSteps(OwnerArr<RegenStep>& /*steps*/) const {}
    virtual void getAllAtoms(Arr<Atom>& /*atoms*/) const {}
    /// The atoms after whose change the instance must be finished again.
    virtual void getParents(Arr<Atom>& /*parents*/) const {}
    /// The atoms that must be settled before the instance's transform and computed symbol are.
    virtual void getComputeTrfParents(Arr<Atom>& /*parents*/) const {}
    virtual void addAppearanceParents(Arr<Atom>& /*parents*/) const {}
    virtual void addComputedDataParents(Arr<Atom>& /*parents*/) const {}
    virtual bool propagateStep(const Atom&, RegenStepRepository&) { return false; }
    virtual void getNonDetermPropChildren(IdSet& /*children*/) const {}
    /// Called when the instance is finished, after its solids are built. The groups go into its stored graphics.
    virtual OwnerArr<GGroup> onFinish();
    virtual void postRegenUpdateIfNeeded(const IdSet& /*changedIds*/) {}
    virtual bool regenerateEvenIfIsDummy() const { return false; }
    virtual void setRegenerateEvenIfIsDummy(bool /*regenerate*/) {}
    /// True has the joins around the instance examined whenever its place or size changes.
    virtual bool shouldUseRegenDependenciesForAutoJoin() const { return false; }

    // Editing

    /// Called before the instance takes another type.
    virtual void preGoodSymbol() {}
    virtual void preMoveUpdateIfNeeded(const IdSet& /*movedIds*/) {}
    /// Called when the instance becomes attached to the element in another way, as a column is to its footing.
    virtual void checkAndDropAttachement(ElementId /*otherId*/) {}

    // Deletion and copying

    virtual void addDeletionParents(DeletionParents&) const {}
    virtual void updateForDeletionIfNeeded(UpdateForDeletionArgs&) {}
    virtual void add2AllPrimaryIds(IdSet& /*ids*/) const {}
    /// The elements that drive the instance, of whose deletion it hears.
    virtual void getDependencyParents(DeletionParents& /*parents*/) const {}

    // Parameters, beyond those of `ParameterSource`. The instance asks its data before itself.

    virtual void getAtomsMappedToParameters(Map<ElementId, Arr<Atom>>& /*atoms*/) const {}

    // Graphics. In a view, a group that is answered here takes the place of those of `onFinish`.

    virtual Owner<GGroup> generatePlanGRep(const DBViewPlan&) const;
    virtual Owner<GGroup> generateSectionGRep(const DBViewSection&) const;
    /// Asked for a section or an elevation when `generateSectionGRep` gives nothing.
    virtual Owner<GGroup> generateCutGRep(const DBView&) const;
    virtual Owner<GGroup> generate3dGRep(const DBView3d&) const;
    /// Gets the instance's graphics for a plan when they are otherwise complete.
    virtual void modifyPlanGRep(GRep&, const DBViewPlan&) const {}
    /// Adds hidden grips to the stored graphics; true if it added any.
    virtual bool addShapeHandles(GRep&) const { return false; }
    virtual ElementId getSubCategoryId() const { return kInvalidId; }
    /// Gets the node that holds the family's geometry.
    virtual void setGStyleIdForStructUsage(GNode&) const {}
    /// Whether a box may be drawn in the place of the instance at this scale; the threshold says from which on. An
    /// instance of no structural kind is always drawn whole; framing and columns answer from the size of their
    /// section at the view's scale.
    virtual bool canGRepBeDrawnAsBox(const DBView&, double /*viewScale*/, double& /*threshold*/) const { return false; }
    virtual bool usesTag(int /*tag*/) const { return false; }

    // Stick symbols

    virtual bool fromProjectSettings() const { return false; }
    /// Adds the stick that the sticks of joined members stop short of; true if it added one.
    virtual bool addStickSymbolForBeamSetback(GGroup&, const DBView*) const { return false; }
    virtual Owner<GCurve> getCutStickSymbolCurve(const DBView*) const;
    /// The height above the location line that the stick is measured from, when that is the top of the section.
    virtual std::optional<double> useTopReference() const { return std::nullopt; }

    // What annotations and snapping refer to

    virtual std::optional<XYZ> getSpotElevation(SpotElevationLocation, bool /*normalized*/, double /*param*/) const {
        return std::nullopt;
    }
    virtual Owner<GCurve> getCurveForLeaderHelper(const DBView&, const std::optional<XYZ>& near, bool cut) const;
    virtual Owner<GCurve> getUpperOrLowerCurveForLeaderHelper(const DBView&, bool upper, bool cut,
                                                              bool* reversed) const;
    virtual void getGeomRefsFor3DSnapping(Arr<GeomRef>& /*refs*/) const {}
    virtual Owner<GeomRef> getGeomRefForDim() const;
    virtual void getGeomRefsForTempDim(Arr<GeomRef>& /*refs*/) const {}

    // Controls, asked for when the instance is selected

    virtual void createLocationLineControl(const GView&, OwnerArr<Element>& /*controls*/) const {}
    virtual void createJoinControls(const GView&, OwnerArr<Element>& /*controls*/) const {}
    virtual void createShapeHandleControls(const GView&, OwnerArr<Element>& /*controls*/) const {}
    virtual bool shouldCreateLocationCurveOffsettingControls() const { return false; }
    virtual void createLocationCurveOffsettingControls(const GView&, OwnerArr<Element>& /*controls*/) const {}
    /// The end whose shape handle the pick names.
    virtual std::optional<int> isShapeHandlePick(const Pick&) const { return std::nullopt; }

    // Analysis. The analysis layer and the support tracker call these.

    virtual ElementId getAnalyticalModelId() const { return kInvalidId; }
    virtual void setAnalyticalModelId(ElementId /*modelId*/) {}
    virtual void getBaseAnalyticalModelParents(Arr<Atom>& /*parents*/) const {}
    virtual void determineInitialAnalyticalConstraints() {}
    virtual void finishCreatingSupportData() {}
    virtual void clearAnalyticalCurves() {}
    /// True when the member's supports changed.
    virtual bool updateAnalyticalSupport(ADocument&, ElementId /*modelId*/) const { return false; }
    virtual Err getBestSupportingElements(const ADocument&, ElementId /*modelId*/, IdSet& /*ids*/) const {
        return Err::NothingToDo;
    }
    /// The move that takes an end of the analytical model onto what is picked.
    virtual Err determineNewAdjustments(const Pick&, int /*end*/, XYZ& /*adjustment*/) const {
        return Err::NothingToDo;
    }

    // Membership

    /// `locked` learns whether the truss holds the member in place.
    virtual bool isTrussMember(bool* /*locked*/ = nullptr) const { return false; }
    virtual void getTrussMemberIds(IdSet& /*ids*/) const {}
    virtual bool isFabricated() const { return false; }

protected:
    FamInstUserData() = default;
    /// Data that can use its instance before the instance has taken it.
    explicit FamInstUserData(FamilyInstance& instance);
};

/// Gives the instance the structural data that the structural module makes for its category, if it makes any.
void createFamInstUserData(FamilyInstance& instance);

}  // namespace brelm
