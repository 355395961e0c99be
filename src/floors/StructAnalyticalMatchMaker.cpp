// Pairs structural floors with the beams near them after each regeneration, and keeps the warning up to date that a
// beam's analytical line has left its floor's analytical plane.

#include "analysis/AnalyticalModel.h"
#include "analytical/checks/AnalyticalWarnings.h"
#include "analytical/checks/ConsistencyChecks.h"
#include "building/floors/Floor.h"
#include "essentials/matching/MatchMaker.h"
#include "essentials/matching/UpdateElementsRelations.h"
#include "families/instances/FamilyInstance.h"
#include "foundation/Diagnostics.h"
#include "settings/StructuralSettings.h"

namespace trabeon {

namespace {

// The factory makes a matcher over two lists, with floors on side one and curve-driven beams on
// side two. For each pair, makeMatch works out which element is the floor and hands both to
// updateBeamSlabWarning, which compares their analytical models and brings the warning in line
// with the result. No state is kept between pairs, so a pair may come up from either side.
class StructuralFloorListDefHelper final : public MatchMakerListDefHelper {
public:
    bool filter(const MatchMakerElemData& candidate) const override {
        // A changed floor takes part even if it is not structural, so that it loses the warnings that it had.
        const auto* floor = dynamic_cast<const Floor*>(&candidate.getElement());
        // Eligibility is required in both cases; a linked element only waives the structural test.
        // Without one, a candidate that is no Floor fails the cast and is left out.
        return candidate.isEligible() && (candidate.getLinkedElement() || (floor && floor->isStructuralFloor()));
    }
};

const StructuralFloorListDefHelper kStructuralFloors;

void updateBeamSlabWarning(ADocument& doc, const Floor& floor, const FamilyInstance& beam) {
    const StructuralSettings* settings = StructuralSettings::getStructuralSettingsEvenIfInFamily(doc);
    // With either check switched off the function returns before it reaches the warning, so it
    // neither posts nor removes one.
    if (!settings || !settings->getAnalyticalModelCheckBeamSlabDistance() ||
        !settings->getAnalyticalModelAutoCheckConsistency()) {
        return;
    }
    const AnalyticalModel* floorModel = floor.getAnalyticalModel();
    const AnalyticalModel* beamModel = beam.getAnalyticalModel();
    // The warning is keyed by the ids of both models, so without either there is nothing to
    // compare or to update.
    if (!floorModel || !beamModel) {
        return;
    }
    const bool inconsistent = AnalyticalUtil::checkBeamSlab(*floorModel, *beamModel, floor, beam,
                                                            settings->getAnalyticalModelDiscrepancyTolerance());
    // Called for both outcomes: a pair that agrees again must pass false here, or its old warning
    // would stay.
    AnalyticalBeamSlabWarning(beamModel->getId(), floorModel->getId()).updateWarning(doc, inconsistent);
}

class StructAnalyticalMatchMaker final : public MatchMaker {
public:
    using MatchMaker::MatchMaker;

    const ARuntimeClass* getClassDir1() const override { return &ARuntimeClass::of<Floor>(); }
    const MatchMakerListDefHelper* getListDefHelperDir1() const override { return &kStructuralFloors; }
    bool mustBeCurveDrivenDir2() const override { return true; }
    std::optional<StructType> getStructTypeDir2() const override { return StructType::Beam; }

    Err makeMatch(ADocument& doc, const MatchMakerElemData& changed, const MatchMakerElemData& other) override {
        // In direction 1 the changed element comes from the floor list. When a beam has changed,
        // the direction is the other one, so changed is the beam and other is the floor.
        const bool floorChanged = getCurrentDirection() == 1;
        const auto* floor = dynamic_cast<const Floor*>(&(floorChanged ? changed : other).getElement());
        const auto* beam = dynamic_cast<const FamilyInstance*>(&(floorChanged ? other : changed).getElement());
        if (floor && beam) {
            updateBeamSlabWarning(doc, *floor, *beam);
        } else {
            // A pair of other types is only reported for debugging; the answer is still Err::Ok.
            dbgWarn("Inappropriate input to StructAnalyticalMatchMaker - inputs should be floors and beams");
        }
        return Err::Ok;
    }
};

class StructAnalyticalMatchMakerFactory final : public MatchMakerFactoryBase {
public:
    StructAnalyticalMatchMakerFactory() : MatchMakerFactoryBase("StructAnalyticalMatchMaker") {}

    Owner<MatchMaker> createMatchMaker(const UpdateElementsRelationsContext& context) const override {
        // A context that carries a regeneration step gets no matcher, so this pairing does not run
        // as part of a step.
        if (context.getRegenStep()) {
            return nullptr;
        }
        // The margin widens the search distance: a tolerance of 0.1 and a margin of 0.5 give 0.6.
        return std::make_unique<StructAnalyticalMatchMaker>(MatchMakerBehavior::TwoLists,
                                                            context.getTolerance() + context.getSearchMargin());
    }
};

const StructAnalyticalMatchMakerFactory kStructAnalyticalMatchMakerFactory;

}  // namespace

}  // namespace trabeon
