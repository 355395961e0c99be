// What a column depends on, and what it lets go of when that is deleted.

#include "analytical/reactions/ReactionsUpToDateElem.h"
#include "analytical/supports/SupportLookup.h"
#include "columns/StructColumnUserData.h"
#include "connections/StructuralConnectionUtil.h"
#include "database/ADocument.h"
#include "database/ids/ParamId.h"
#include "database/regeneration/DoNothingStep.h"
#include "essentials/gridnet/AttachmentDataInterface.h"
#include "essentials/joins/AutoJoinDependencyFilter.h"
#include "families/instances/FamInstUtil.h"
#include "families/instances/FamilyInstance.h"
#include "families/types/Family.h"
#include "foundation/Options.h"
#include "settings/StructuralSettings.h"
#include "shared/AnalyticalModelLink.h"

namespace trabeon {

namespace {

/// Beams may meet a column, or cease to, when it moves, changes its size, or is built or demolished in another phase.
class StructColumnFilterAndRegisterAutoJoinDependencies : public AutoJoinDependencyFilter {
public:
    StructColumnFilterAndRegisterAutoJoinDependencies() {
        // These cover a move, a change of the instance and a change of its type.
        for (const AtomKind kind : {AtomKind::origin, AtomKind::definition, AtomKind::instanceType}) {
            addAutoJoinDependency(AutoJoinId::structural, kind);
        }
        // The phases are ordinary parameters, so each needs its own id beside the kind of atom.
        for (const ElementId paramId : {ParamId::phaseCreated, ParamId::phaseDemolished}) {
            addAutoJoinDependency(AutoJoinId::structural, AtomKind::parameter, paramId);
        }
    }

    bool accepts(const Element& element) const override {
        // The cast is not checked at run time. It relies on getElementClass below, which limits
        // the filter to family instances.
        return static_cast<const FamilyInstance&>(element).getStructType() == StructType::Column;
    }
    const ARuntimeClass& getElementClass() const override { return FamilyInstance::kClass; }
};

// Its constructor does the registering while the program's static objects are set up, so the
// object has to exist even though no code below calls it.
const StructColumnFilterAndRegisterAutoJoinDependencies kColumnJoinDependencies;

}  // namespace

void StructColumnUserData::getDetermRegenSteps(OwnerArr<RegenStep>& steps) const {
    // A column may have no attachment data, so this and the methods below test the pointer before
    // passing the call on.
    if (m_oAttData) {
        m_oAttData->getDetermRegenSteps(steps);
    }
    // The id may be unset or may name a model that no longer exists; a step on it would then have
    // nothing to depend on.
    if (getDocument().isElementValid(m_analyticalModelId)) {
        const Atom ofModel = Atom::parameter(m_analyticalModelId, ParamId::analyzeAs);
        // The step computes nothing. It ties the column's own analyzeAs atom to that of the model,
        // because getAnalyzeAsParameter reads the value from the model when there is one.
        steps.push_back(std::make_unique<DoNothingStep>(ofModel.of(getElementId()), ofModel));
    }
}

void StructColumnUserData::getAllAtoms(Arr<Atom>& atoms) const {
    if (m_oAttData) {
        m_oAttData->getAllAtoms(atoms);
    }
    const ElementId id = getElementId();
    // These are the atoms that others can depend on besides those of the attachments. Each end has
    // its own endExtended atom, so a change at one end can be told from a change at the other.
    atoms.insert(atoms.end(), {{AtomKind::analyticalGeometry, id},
                               Atom::parameter(id, ParamId::analyzeAs),
                               Atom::parameter(id, ParamId::movesWithGrids),
                               {AtomKind::endExtended, id, kBaseEnd},
                               {AtomKind::endExtended, id, kTopEnd},
                               Atom::parameter(id, ParamId::topConnectionType),
                               Atom::parameter(id, ParamId::baseConnectionType)});
}

void StructColumnUserData::getParents(Arr<Atom>& parents) const {
    // The parents below all concern the stick and its symbols, which are drawn from the project
    // settings only.
    if (!fromProjectSettings()) {
        return;
    }
    parents.push_back(StructuralSettings::getAtomToDependOn(getDocument()));
    for (const int end : {kTopEnd, kBaseEnd}) {
        parents.push_back(
            Atom::parameter(getElementId(), end == kTopEnd ? ParamId::topConnectionType : ParamId::baseConnectionType));
        // Both the connection type and the symbol found for it are parents: the type may come to
        // name another symbol, and the symbol itself may be edited. Ids that name no element are
        // left out.
        for (const ElementId id : {m_connectionType[end], getColumnSymbol(end)}) {
            if (id.isElement()) {
                parents.push_back(Atom::element(id));
            }
        }
    }
}

void StructColumnUserData::getComputeTrfParents(Arr<Atom>& parents) const {
    if (m_oAttData) {
        m_oAttData->getComputeTrfParents(parents);
    }
}

void StructColumnUserData::addAppearanceParents(Arr<Atom>& parents) const {
    StructuralConnectionUtil::addAppearanceParents(getInstance(), parents);
}

void StructColumnUserData::addComputedDataParents(Arr<Atom>& parents) const {
    const FamilyInstance& column = getInstance();
    // The section's dimensions belong to the type, so the atoms carry the type's id and not the
    // column's. Columns that are not structural steel add nothing.
    if (FamInstUtil::isStructuralSteelElement(column)) {
        const std::span<const ElementId> sectionParams = Family::getStructuralSectionParamsOrder();
        parents.reserve(parents.size() + sectionParams.size());
        const ElementId typeId = column.getTypeId();
        for (const ElementId paramId : sectionParams) {
            parents.push_back(Atom::parameter(typeId, paramId));
        }
    }
}

bool StructColumnUserData::propagateStep(const Atom& atom, RegenStepRepository& repository) {
    const FamilyInstance& column = getInstance();
    // Columns that are not really placed in the model take no part in structural regeneration, nor
    // does any column while the structural discipline is switched off.
    if (column.isUnplaced() || column.isDummy() || column.isTransient() ||
        !ManageProductDisciplines::structuralEnabled()) {
        return false;
    }
    // The order counts: the second step is tried only if the first one reports false.
    return AnalyticalUtil::propagateStepsForSupport(column, atom, repository) ||
           SignificantStructuralParamsRegenStep::propagateThisStep(column, repository);
}

void StructColumnUserData::getNonDetermPropChildren(IdSet& children) const {
    SignificantStructuralParamsRegenStep::getNonDetermPropChildren(getDocument(), children);
}

void StructColumnUserData::addDeletionParents(DeletionParents& parents) const {
    if (m_oAttData) {
        m_oAttData->addDeletionParents(parents);
    }
    // Symbols that the settings imply are not stored in the column, so they have to be gathered
    // afresh through forEachImplicitSymbol.
    forEachImplicitSymbol([&parents](ElementId id) { parents.watched.insert(id); });
    for (const int end : {kBaseEnd, kTopEnd}) {
        // The grids and connection types named here are the ones that updateForDeletionIfNeeded
        // clears. A new reference needs an entry in both methods, or its deletion would leave a
        // stale id behind.
        parents.addWatched(m_userSelectedGrids[end]);
        parents.addEssentialForCopy(m_connectionType[end]);
    }
    addAnalyticalModelParent(parents, m_analyticalModelId);
}

void StructColumnUserData::updateForDeletionIfNeeded(UpdateForDeletionArgs& args) {
    if (m_oAttData) {
        m_oAttData->updateForDeletion(args);
    }
    // An intersection needs both of its grids, so losing either one drops the whole choice and the
    // index with it.
    if (args.isDeleted(m_userSelectedGrids[0]) || args.isDeleted(m_userSelectedGrids[1])) {
        resetAssignToGrid();
    }
    for (const int end : {kBaseEnd, kTopEnd}) {
        // The ends are independent: if only the top's connection type is deleted, the base keeps
        // its own.
        if (args.isDeleted(m_connectionType[end])) {
            setConnectionType(end, kInvalidId);
        }
    }
    dropDeletedAnalyticalModel(*this, m_analyticalModelId, args);
}

void StructColumnUserData::add2AllPrimaryIds(IdSet& ids) const {
    // The same symbols are reported here as are watched in addDeletionParents, since both use one
    // visitor.
    forEachImplicitSymbol([&ids](ElementId id) { ids.insert(id); });
}

void StructColumnUserData::forEachImplicitSymbol(FunctionRef<void(ElementId)> visit) const {
    const StructuralSettings* settings = StructuralSettings::getStructuralSettingsEvenIfInFamily(getDocument());
    // Without settings, or for an instance whose family the user cannot reach, no symbol is
    // visited and the callers' sets stay as they were.
    if (settings && !getInstance().isInUserInaccessibleFamily()) {
        settings->forEachImplicitSymParent(getInstance().getCategoryId(), visit);
    }
}

}  // namespace trabeon
