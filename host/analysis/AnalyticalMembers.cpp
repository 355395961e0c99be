/*
 * Decides which elements should have an analytical model and brings each one into line with that.
 * `updateAnalyticalModel` is the centre: it compares the category that the member calls for with
 * that of its present model, then keeps, removes or makes a model. It runs from the regeneration
 * preparation for changed elements and from the upgrade of old documents. The member's structural
 * data holds the id that ties the two together, so making a model writes that id and removing one
 * clears it first.
 */
#include "analysis/AnalyticalMembers.h"

#include "analysis/AnalyticalCellInterface.h"
#include "analysis/AnalyticalHelper.h"
#include "analysis/AnalyticalModelFoundation.h"
#include "analysis/AnalyticalModelStick.h"
#include "analysis/AnalyticalModelSurface.h"
#include "analysis/steps/AnalyticalGStep.h"
#include "building/floors/Floor.h"
#include "building/foundations/WallFoundation.h"
#include "building/walls/VWall.h"
#include "database/ADocument.h"
#include "database/Cell.h"
#include "database/ids/CategoryId.h"
#include "database/ids/ParamId.h"
#include "database/ids/SpecialIds.h"
#include "database/modules/DLLAccess_Trabeon.h"
#include "database/parameters/ParamSet.h"
#include "database/regeneration/GeomStepList.h"
#include "database/regeneration/RegenPreparation.h"
#include "database/upgrades/Upgrades.h"
#include "families/instances/FamInstUserData.h"
#include "families/instances/FamilyInstance.h"
#include "foundation/Events.h"

namespace brelm {
namespace {

ElementId modelCategoryOfInstance(const FamilyInstance& instance) {
    // A missing parameter counts as enabled; only a stored zero turns the model off.
    if (!instance.getStoredParams().getParameterValue(ParamId::enableAnalyticalModel).get<int>().value_or(true)) {
        return kInvalidId;
    }
    switch (instance.getStructType()) {
        case StructType::Beam: return CategoryId::analyticalBeams;
        case StructType::Brace: return CategoryId::analyticalBraces;
        case StructType::Column: return CategoryId::analyticalColumns;
        case StructType::Footing: return CategoryId::analyticalIsolatedFoundations;
        default: return kInvalidId;
    }
}

/// The invalid id for an element that takes no part in the analysis.
ElementId modelCategoryOf(const Element& member) {
    if (const auto* instance = classCast<const FamilyInstance*>(&member)) {
        return modelCategoryOfInstance(*instance);
    }
    const auto* built = classCast<const HostObj*>(&member);
    if (!built || !built->isStructural() || !built->getAnalyticalModelEnabled()) {
        return kInvalidId;
    }
    if (const auto* floor = classCast<const Floor*>(built)) {
        return floor->getIsFooting() ? CategoryId::analyticalFoundationSlabs : CategoryId::analyticalFloors;
    }
    // A structural host that is neither floor nor wall is taken for a wall foundation, here and in
    // `newModelOf`.
    return classCast<const VWall*>(built) ? CategoryId::analyticalWalls : CategoryId::analyticalWallFoundations;
}

// Expects a member for which `modelCategoryOf` gave a valid id, so the default case stands for
// beams and braces. The category of the made model must agree with that function, or each later
// update would delete the model and make another.
Owner<AnalyticalModel> newModelOf(const Element& member) {
    if (const auto* instance = classCast<const FamilyInstance*>(&member)) {
        switch (instance->getStructType()) {
            case StructType::Column: return std::make_unique<AnalyticalModelColumn>(*instance);
            case StructType::Footing: return std::make_unique<AnalyticalModelIsolatedFoundation>(member);
            default: return std::make_unique<AnalyticalModelFraming>(*instance);
        }
    }
    if (const auto* floor = classCast<const Floor*>(&member)) {
        return std::make_unique<AnalyticalModelFloor>(*floor);
    }
    if (const auto* wall = classCast<const VWall*>(&member)) {
        return std::make_unique<AnalyticalModelWall>(*wall);
    }
    return std::make_unique<AnalyticalModelWallFoundation>(member);
}

bool canGetModel(const Element& member) {
    if (member.isTransient() || member.isDummy() || member.getFamilyId().isValid() || !member.isInDocument()) {
        return false;
    }
    // The cast to `HostObj` relies on the caller having found a valid category. The data must
    // exist because `changeStructuralData` dereferences it without a test.
    const auto* instance = classCast<const FamilyInstance*>(&member);
    return instance ? instance->getFamInstUserData() != nullptr
                    : static_cast<const HostObj&>(member).getHostObjStructUserData() != nullptr;
}

/// Calls the function with the structural data of an instance or of a wall, floor or wall foundation.
void changeStructuralData(Element& member, auto change) {
    // The two branches pass different data types, so the function has to be generic, as the
    // lambdas with `auto&` are.
    if (auto* instance = classCast<FamilyInstance*>(&member)) {
        change(*instance->getFamInstUserDataForWrite());
    } else {
        change(*static_cast<HostObj&>(member).getHostObjStructUserDataForWrite());
    }
}

/// A member of an old document made its analytical geometry itself.
void removeOwnAnalyticalSteps(Element& member) {
    if (member.getGeomSteps() && !member.getGeomSteps()->getGList(GStepType::curves).empty()) {
        const bool isWallFoundation = classCast<const WallFoundation*>(&member) != nullptr;
        for (const GeomStep* step : member.getGeomSteps()->getGList(GStepType::curves)) {
            // For a wall foundation every curve step except a `ContFootingGStep` is dropped. Other
            // members lose only their `AnalyticalGStep`s and keep any other curve steps.
            const bool isOfModule = isWallFoundation && !classCast<const ContFootingGStep*>(step);
            if (isOfModule || classCast<const AnalyticalGStep*>(step)) {
                member.getGeomStepsForWrite().removeGStep(step->getId());
            }
        }
    }
}

/// The projections that a wall or floor handed to the cell of an earlier model have gone with that model.
void takeBackProjections(Element& member) {
    // While the member still has the cell, its projections are there and nothing needs taking
    // back.
    if (member.getCell<AnalyticalCellInterface>()) {
        return;
    }
    if (auto* wall = classCast<VWall*>(&member)) {
        wall->resetMigratedAnalyticalProjections();
    } else if (auto* floor = classCast<Floor*>(&member);
               floor && floor->getAnalyticalPlane() == AnalyticalPlaneId::keptInCell) {
        floor->setAnalyticalPlane(AnalyticalPlaneId::autodetect);
    }
}

void addStepsAndCells(AnalyticalModel& model, Element& member) {
    const Owner<AnalyticalHelper> helper = AnalyticalHelper::newAnalyticalHelper(model.getDocument(), member.getId());
    Owner<GeomStep> main;
    OwnerArr<Cell> cells;
    // Must run before the member's own steps are removed, since the helper may hand those on to
    // the model.
    helper->getAnalyticalModelGStepAndCells(model, main, cells);
    if (main || !classCast<const WallFoundation*>(&member)) {
        removeOwnAnalyticalSteps(member);
    }
    // Three sources are tried in turn: what the member handed on, what the helper creates, and
    // what the model creates. Each is asked only if the one before gave null, and a model may end
    // up without a main step.
    main = main ? std::move(main) : helper->createAnalyticalGStep(model);
    main = main ? std::move(main) : model.createMainGStep();
    if (main) {
        model.getGeomStepsForWrite().addGStep(std::move(main));
    }
    // The adjustment goes in last, because `AnalyticalModel` looks for it only at the end of the
    // list and takes the first step for the main one.
    model.getGeomStepsForWrite().addGStep(std::make_unique<AnalyticalAdjustGStep>());

    for (Owner<Cell>& cell : cells) {
        model.addCell(std::move(cell));
    }
    const ElementId categoryId = model.getCategoryId();
    if (model.isSurface() || categoryId == CategoryId::analyticalBeams || categoryId == CategoryId::analyticalColumns) {
        takeBackProjections(member);
        DLLAccess_Trabeon::getInstance().getOrCreateAnalyticalCell(&model);
    }
}

// Expects a member that has passed `canGetModel` and has no model yet. The model must be in the
// document before the member can name its id, and the member names it before the steps are made,
// so that code reaching the model through the member finds it.
AnalyticalModel& addModel(Element& member) {
    // Once it names a model, the member answers that model's value.
    const std::optional<int> ownAnalyzeAs = member.getIntParam(ParamId::analyzeAs);
    Owner<AnalyticalModel> made = newModelOf(member);
    made->followMember(member);
    AnalyticalModel& model = member.getDocument().addElement(std::move(made));
    changeStructuralData(member, [&](auto& data) { data.setAnalyticalModelId(model.getId()); });
    addStepsAndCells(model, member);

    // A member without a value passes -1. A number without a row in the table becomes
    // `NotApplicable`, which the check below refuses, so the model keeps the value it was
    // constructed with.
    const AnalyzeAs analyzeAs = convertAnalyzeAs(static_cast<AnalyzesAsType>(ownAnalyzeAs.value_or(-1)));
    if (model.isAnalyzeAsValid(analyzeAs) && !model.isSurface()) {
        // Follows the making of the cell, since `setAnalyzeAs` tells the model's cell about a
        // change.
        model.setAnalyzeAs(analyzeAs);
    }
    if (auto* instance = classCast<FamilyInstance*>(&member)) {
        instance->addParam(ParamId::enableAnalyticalModel, true);
        instance->getFamInstUserDataForWrite()->determineInitialAnalyticalConstraints();
    }
    changeStructuralData(member, [](auto& data) { data.finishCreatingSupportData(); });
    // Comes last, so that listeners meet a model with its steps, cell and constraints in place.
    raiseEvent(AnalyticalModelCreated{model});
    return model;
}

void removeModel(Element& member, ElementId modelId) {
    // A member that still named the model would take its deletion for the user's wish to have none.
    changeStructuralData(member, [](auto& data) { data.setAnalyticalModelId(kInvalidId); });
    member.getDocument().deleteElementAndChildren(modelId);
}

void followFloorAnalyzeAs(AnalyticalModel& model, const Element& member) {
    if (const auto* floor = classCast<const Floor*>(&member)) {
        const AnalyzeAs analyzeAs = convertAnalyzeAs(floor->getAnalyzesAs());
        // An equal value is not written again. A value that does not suit the category is ignored:
        // `Mat` on a floor that is no footing leaves the model as it was.
        if (analyzeAs != model.getAnalyzeAs() && model.isAnalyzeAsValid(analyzeAs)) {
            model.setAnalyzeAs(analyzeAs);
        }
    }
}

/// A model that its member no longer names is the model of nothing, and goes. A merge can bring one back: the copy
/// deleted it when its member turned the model off, and the central kept another user's change of it.
bool removeIfDisowned(Element& element) {
    const auto* model = classCast<const AnalyticalModel*>(&element);
    const Element* member = model ? model->getMember() : nullptr;
    // A model whose member cannot be found is left alone here. After true the element is deleted,
    // and the caller must not touch it again.
    if (!member || member->getAnalyticalModelId() == model->getId()) {
        return false;
    }
    element.getDocument().deleteElementAndChildren(model->getId());
    return true;
}

const RegenPreparation kUpdateAnalyticalModels{
    "AnalyticalModels", [](ADocument& doc, const Arr<Atom>& atoms) {
        ElementId last;
        for (const Atom& atom : atoms) {
            // Atoms of one element that follow each other are handled once: ids 7, 7, 9 look up 7
            // and 9. The exchange has already stored the new id when `last` is read for the
            // lookup.
            Element* element =
                std::exchange(last, atom.getElementId()) != atom.getElementId() ? doc.getElement(last) : nullptr;
            if (element && !removeIfDisowned(*element)) {
                updateAnalyticalModel(*element);
            }
        }
    }};

void convertToAnalyticalModels(ADocument& doc) {
    const ElementId firstNewId = doc.getNextElementId();
    for (const ElementId id : doc.getAllElementIds()) {
        // An update can delete elements, so an id from the list may no longer lead to one.
        if (Element* element = doc.getElement(id)) {
            updateAnalyticalModel(*element);
        }
    }
    // An unchanged next id is taken to mean that no model was added, and then the event is not
    // raised. The cache starts empty and is shared by all listeners.
    if (doc.getNextElementId() != firstNewId) {
        Map<ElementId, ElementId> cache;
        raiseEvent(DocumentConvertedToAnalyticalModels{doc, cache});
    }
}

const NamedUpgrade kConvertToAnalyticalModels{
    {"ConvertToAnalyticalModels", ReleaseVersion{1}, "5B0C7E52-3F1A-4D6B-9A84-C2E61D7F30A9", RunOn::oldDocuments},
    onDocument(convertToAnalyticalModels)};

}  // namespace

bool takesPartInAnalysis(const Element& member) {
    // Does not ask whether a model can be made, so it can be true for a member that has none.
    return modelCategoryOf(member).isValid();
}

AnalyticalModel* updateAnalyticalModel(Element& member) {
    const ElementId categoryId = modelCategoryOf(member);
    AnalyticalModel* model = member.getAnalyticalModelForWrite();
    // Covers both a changed kind and a member turned off. A floor that becomes a footing gets a
    // new model with a new id; a disabled one has the invalid category, which no longer matches
    // its model.
    if (model && model->getCategoryId() != categoryId) {
        // The exchange clears the local pointer as well, so the code below does not use the
        // deleted model.
        removeModel(member, std::exchange(model, nullptr)->getId());
    }
    if (model) {
        model->followMember(member);
        followFloorAnalyzeAs(*model, member);
        return model;
    }
    // The category is tested first because `canGetModel` casts on the strength of it.
    return categoryId.isValid() && canGetModel(member) ? &addModel(member) : nullptr;
}

}  // namespace brelm
