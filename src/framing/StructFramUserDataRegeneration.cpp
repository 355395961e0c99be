// The steps and atoms of a beam or brace, what it depends on, and the graphics that it is finished with.

#include <algorithm>

#include "analytical/reactions/ReactionsUpToDateElem.h"
#include "analytical/supports/SupportLookup.h"
#include "beam_systems/HeldBeamSteps.h"
#include "database/ADocument.h"
#include "database/ids/CategoryId.h"
#include "database/ids/ParamId.h"
#include "database/modules/DLLAccess_Trabeon.h"
#include "database/regeneration/AfterExecutionCallback.h"
#include "database/regeneration/DoNothingStep.h"
#include "database/regeneration/RegenStepRepository.h"
#include "families/drivers/FamInstCurveDriver.h"
#include "families/instances/FamInstUtil.h"
#include "families/instances/FamilyInstance.h"
#include "families/types/Family.h"
#include "foundation/Options.h"
#include "framing/StructFramUserData.h"
#include "framing/joins/BeamEndSteps.h"
#include "framing/miters/BeamMiterGStep.h"
#include "graphics/GGroup.h"
#include "settings/StructuralSettings.h"
#include "shared/AnalyticalModelLink.h"
#include "shared/CategoryCheck.h"
#include "shared/ScalarCompare.h"
#include "trusses/TrussChildElementRegen.h"
#include "trusses/TrussElement.h"

namespace trabeon {

namespace {

// A brace with a curve driver fails this test, and so does a beam without one. The steps, the
// atoms and the watched miter neighbours of the two ends all hang on it, so a change here has to
// suit getDetermRegenSteps, getAllAtoms and addDeletionParents together.
bool isBeamAlongCurve(const FamilyInstance& instance) {
    return instance.getFamInstCurveDriver() && instance.getStructType() == StructType::Beam;
}

bool isBeamOrBrace(const FamilyInstance& instance) {
    return instance.getStructType() == StructType::Beam || instance.getStructType() == StructType::Brace;
}

// Works for any collection that can insert an ElementId, which lets addDeletionParents fill its
// watched ids and add2AllPrimaryIds its IdSet from the same source. Nothing is added when the
// document yields no settings or the instance lies in a family that users cannot open.
template <class Ids>
void addImplicitSymbols(const FamilyInstance& instance, Ids& ids) {
    const StructuralSettings* settings =
        StructuralSettings::getStructuralSettingsEvenIfInFamily(instance.getDocument());
    if (settings && !instance.isInUserInaccessibleFamily()) {
        settings->forEachImplicitSymParent(instance.getCategoryId(), [&ids](ElementId id) { ids.insert(id); });
    }
}

}  // namespace

void StructFramUserData::getDetermRegenSteps(OwnerArr<RegenStep>& steps) const {
    const FamilyInstance& instance = getInstance();
    const ElementId id = instance.getId();
    // Membership of a joist system is tested first, so a beam that also passed the truss test
    // would get the two joist steps and not the truss step.
    if (instance.isJoistSystemBeam()) {
        steps.push_back(BeamJoistSystemRegenStep::create(id));
        steps.push_back(BeamJoistSystemElevationRegenStep::create(id));
    } else if (TrussElement::isTrussMember(instance)) {
        steps.push_back(TrussChildElementRegenStep::create(id));
    }
    // Transient instances get no end steps. For the others the order is lock 0, lock 1, extension
    // 0, extension 1: both ends have their lock step in the list before the first extension step.
    if (isBeamAlongCurve(instance) && !instance.isTransient()) {
        for (const int end : {0, 1}) {
            steps.push_back(std::make_unique<BeamMiterLockRegenStep>(id, end));
        }
        for (const int end : {0, 1}) {
            steps.push_back(std::make_unique<BeamExtensionAdjustRegenStep>(id, end));
        }
    }
    // The analysis parameter belongs to the analytical model. This empty step computes nothing; it
    // makes the member's own atom for that parameter follow the model's, so what depends on the
    // member hears of a change there. Without a valid model there is nothing to follow.
    if (isBeamOrBrace(instance) && getDocument().isElementValid(m_analyticalModelId)) {
        const Atom ofModel = Atom::parameter(m_analyticalModelId, ParamId::analyzeAs);
        steps.push_back(std::make_unique<DoNothingStep>(ofModel.of(id), ofModel));
    }
}

// The list depends on the kind of member. A beam along a curve has 16 atoms: the analytical
// geometry, the analysis parameter, five kinds at two ends, two connection types and two member
// ends. In a joist system it has one more, the work plane name. A brace has 6, as it lacks the ten
// for miters and extensions.
void StructFramUserData::getAllAtoms(Arr<Atom>& atoms) const {
    const FamilyInstance& instance = getInstance();
    const ElementId id = instance.getId();
    // The last number of each atom is the end, so one kind gives two separate atoms and a change
    // at end 0 need not disturb what follows end 1.
    const auto addForBothEnds = [&](AtomKind kind) { atoms.insert(atoms.end(), {{kind, id, 0}, {kind, id, 1}}); };

    atoms.emplace_back(AtomKind::analyticalGeometry, id);
    if (isBeamOrBrace(instance)) {
        // This is the atom that the empty step in getDetermRegenSteps brings up to date from the
        // analytical model.
        atoms.push_back(Atom::parameter(id, ParamId::analyzeAs));
    }
    if (isBeamAlongCurve(instance)) {
        for (const AtomKind kind : {AtomKind::endExtended, AtomKind::endMiterLocked, AtomKind::endSymbolicExtended,
                                    AtomKind::endMiterLockStep, AtomKind::endExtensionStep}) {
            addForBothEnds(kind);
        }
    }
    atoms.push_back(Atom::parameter(id, ParamId::startConnectionType));
    atoms.push_back(Atom::parameter(id, ParamId::endConnectionType));
    addForBothEnds(AtomKind::memberEnd);
    if (instance.isJoistSystemBeam()) {
        atoms.push_back(Atom::parameter(id, ParamId::workPlaneName));
    }
}

void StructFramUserData::getParents(Arr<Atom>& parents) const {
    const FamilyInstance& instance = getInstance();
    if (fromProjectSettings()) {
        parents.push_back(StructuralSettings::getAtomToDependOn(getDocument()));
    }
    // An end without a connection type holds an invalid id, as updateForDeletionIfNeeded leaves
    // it, and must not become a parent.
    for (const ElementId typeId : m_connectionType) {
        if (typeId.isElement()) {
            parents.emplace_back(AtomKind::content, typeId);
        }
    }
    // Beams of a truss are left out here; the dependence on the truss family is added for its
    // braces alone.
    if (instance.getStructType() == StructType::Brace && TrussElement::isTrussMember(instance)) {
        DLLAccess_Trabeon::getInstance().addTrussFamilyInstanceAtom(*instance.getRef(), parents);
    }
}

void StructFramUserData::addAppearanceParents(Arr<Atom>& parents) const {
    const StructuralSettings* settings = StructuralSettings::getStructuralSettingsEvenIfInFamily(getDocument());
    if (!settings) {
        return;
    }
    // A symbol counts as a parent just while it is both switched on and set, so members do not
    // follow a symbol that the settings do not show.
    if (settings->getShowBraceAbove() && settings->getBraceAboveSymbol().isValid()) {
        parents.push_back(Atom::element(settings->getBraceAboveSymbol()));
    }
    if (settings->getShowBraceBelow() && settings->getBraceBelowSymbol().isValid()) {
        parents.push_back(Atom::element(settings->getBraceBelowSymbol()));
    }
}

void StructFramUserData::addComputedDataParents(Arr<Atom>& parents) const {
    const FamilyInstance& instance = getInstance();
    if (FamInstUtil::isStructuralSteelElement(instance)) {
        const std::span<const ElementId> sectionParams = Family::getStructuralSectionParamsOrder();
        // The extra place is for the reference level, which may be added below.
        parents.reserve(parents.size() + sectionParams.size() + 1);
        // The section parameters are taken from the type, not from the instance, so a changed
        // section reaches the members that use that type.
        const ElementId typeId = instance.getTypeId();
        for (const ElementId paramId : sectionParams) {
            parents.push_back(Atom::parameter(typeId, paramId));
        }
    }
    if (instance.getInstanceRefLevelId().isElement()) {
        parents.emplace_back(AtomKind::datumPlane, instance.getInstanceRefLevelId());
    }
}

// Two independent things happen here: the curve may be made to wait for the system that places the
// member, and then the support and parameter steps get their chance. The result speaks for the
// second part alone.
bool StructFramUserData::propagateStep(const Atom& atom, RegenStepRepository& repository) {
    const FamilyInstance& instance = getInstance();
    const Atom placedByBeamSystem{AtomKind::heldBeamPosition, instance.getId()};
    const Atom placedByTruss{AtomKind::trussMember, instance.getId()};
    // Either atom is enough to add the step, but the step waits for both, whichever of them
    // brought the call here.
    if (atom == placedByBeamSystem || atom == placedByTruss) {
        // Whatever follows the member's curve waits until its system has placed it.
        auto wait = std::make_unique<DoNothingStep>(Atom{AtomKind::curve, instance.getId()},
                                                    Arr<Atom>{placedByBeamSystem, placedByTruss});
        wait->setAmbiguous();
        repository.addStep(std::move(wait));
    }
    // This test comes after the waiting step on purpose of order: an unplaced, dummy or transient
    // member still has its curve held back, although the result is then false.
    if (instance.isUnplaced() || instance.isDummy() || instance.isTransient() ||
        !ManageProductDisciplines::structuralEnabled()) {
        return false;
    }
    // The second call runs only when the first returns false, so swapping the two would change
    // which steps are added.
    return AnalyticalUtil::propagateStepsForSupport(instance, atom, repository) ||
           SignificantStructuralParamsRegenStep::propagateThisStep(instance, repository);
}

void StructFramUserData::getNonDetermPropChildren(IdSet& children) const {
    SignificantStructuralParamsRegenStep::getNonDetermPropChildren(getInstance().getDocument(), children);
}

void StructFramUserData::addDeletionParents(DeletionParents& parents) const {
    const FamilyInstance& instance = getInstance();
    addImplicitSymbols(instance, parents.watched);
    // A connection type is essential when the member is copied, while the member mitered at the
    // same end is merely watched. The miter is looked up for beams along a curve; for others the
    // pointer is null and no neighbour is added.
    for (const int end : {0, 1}) {
        parents.addEssentialForCopy(m_connectionType[end]);
        if (const BeamMiterGStep* miter =
                isBeamAlongCurve(instance) ? BeamMiterGStep::getBeamMiterGStep(instance, end) : nullptr) {
            parents.addWatched(miter->getOtherInfoAtMiter().id);
        }
    }
    addAnalyticalModelParent(parents, m_analyticalModelId);
}

void StructFramUserData::updateForDeletionIfNeeded(UpdateForDeletionArgs& args) {
    // The member outlives its connection type: the end that named a deleted type falls back to
    // having none, and the other end keeps its own.
    for (const int end : {0, 1}) {
        if (args.isDeleted(m_connectionType[end])) {
            setConnectionType(end, kInvalidId);
        }
    }
    dropDeletedAnalyticalModel(*this, m_analyticalModelId, args);
}

void StructFramUserData::add2AllPrimaryIds(IdSet& ids) const {
    addImplicitSymbols(getInstance(), ids);
}

// Three heights in the family's definition: the origin, then the bottom and top of the box. An
// empty box has no usable limits, so zeros take their place and the comparison in
// followChangeOfTypeHeights stays meaningful.
StructFramUserData::TypeHeights StructFramUserData::getTypeHeights() const {
    const FamInstCurveDriver* driver = getInstance().getFamInstCurveDriver();
    if (!driver) {
        return {};
    }
    const auto [box, origin] = driver->getFamDefinitionBBoxAndOrigin();
    return box.isEmpty() ? TypeHeights{origin.z, 0, 0} : TypeHeights{origin.z, box.min.z, box.max.z};
}

// Has to run while the old type is still in place. The heights saved here are what
// followChangeOfTypeHeights compares with; taken after the change, they would equal the new ones
// and the elevation would not be touched.
void StructFramUserData::preGoodSymbol() {
    setField(*this, m_heightsBeforeTypeChange, getTypeHeights());
}

void StructFramUserData::followChangeOfTypeHeights() {
    // Taking the saved heights also clears them, so one change of type is followed up once, and a
    // later finish without a new preGoodSymbol does nothing.
    const std::optional<TypeHeights> before = std::exchange(m_heightsBeforeTypeChange, std::nullopt);
    // A box going from -1..0 to -1.5..0 differs in its second height and touches the elevation; a
    // new type that is merely wider leaves the three heights alike and touches nothing. The
    // tolerance keeps rounding from counting as a change.
    if (before && getInstance().hasBeamJustificationParams() &&
        !std::ranges::equal(*before, getTypeHeights(), scalarAlmostEqual)) {
        getDocument().postAfterExecutionCallback(
            std::make_unique<TouchAtomCallback>(Atom::parameter(getElementId(), ParamId::framingElevation)));
    }
}

void StructFramUserData::fillSymbolicGroup(GGroup& group) {
    const FamilyInstance& instance = getInstance();
    if (fromProjectSettings() && isBeamOrBrace(instance)) {
        // The stick tags the group it joins, but the copy that older documents refer to stays untagged.
        const int tag = group.getTag();
        addStickSymbol(group, nullptr, false);
        group.setTag(tag);
    }
    reserveTags();
    add3DSnapCurve(group);
    addReferenceCurve(group, nullptr);
    generateSpecialGraphics(group);
    addLocationLine(group, nullptr);
}

// Closes the work begun in preGoodSymbol before it builds the graphics. A document of an older
// version gets two groups with the same content, the untagged one first; a current one gets the
// tagged group alone.
OwnerArr<GGroup> StructFramUserData::onFinish() {
    followChangeOfTypeHeights();
    postIfCategoryChanged(getInstance(), CategoryId::structuralFraming);
    OwnerArr<GGroup> groups;
    if (m_version < kCurrentVersion) {
        // References made in those documents name the stick without its group.
        groups.push_back(std::make_unique<GGroup>());
    }
    groups.push_back(std::make_unique<GGroup>(m_tagGroup));
    for (const Owner<GGroup>& group : groups) {
        fillSymbolicGroup(*group);
    }
    return groups;
}

}  // namespace trabeon
