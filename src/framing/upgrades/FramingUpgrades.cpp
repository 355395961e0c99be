// Brings the beams, braces and framing families of older documents up to date.

#include "analysis/steps/AnalyticalGStep.h"
#include "analytical/upgrades/AnalyticalModelUpgradeUtil.h"
#include "columns/StructColumnUserData.h"
#include "database/ADocument.h"
#include "database/ids/CategoryId.h"
#include "database/ids/ParamId.h"
#include "database/modules/DLLAccess_Trabeon.h"
#include "database/regeneration/AtomKind.h"
#include "database/upgrades/Upgrades.h"
#include "families/drivers/FamInstCurveDriver.h"
#include "families/instances/FamilyInstance.h"
#include "families/solids/CopyGeomToInstGStep.h"
#include "families/types/FamilySymbol.h"
#include "foundation/Diagnostics.h"
#include "foundations/StructFootingUserData.h"
#include "framing/BeamAnnotationsInfo.h"
#include "framing/FramingSwitches.h"
#include "framing/StructFramUserData.h"
#include "framing/connectivity/StructConnectivityEditModeMgr.h"
#include "framing/miters/BeamMiterGStep.h"

namespace trabeon {

namespace {

// Structural data

void upgradeStructFramUserData(FamilyInstance& instance) {
    // The category alone decides here. Data that the instance already has is replaced without a
    // test, unlike in upgradeBeamBraceUserData, which keeps it.
    if (instance.getCategoryId() == CategoryId::structuralFraming) {
        instance.setFamInstUserData(DLLAccess_Trabeon::getInstance().createStructFramUserData(instance));
    }
}

void upgradeBeamBraceUserData(FamilyInstance& instance) {
    // In-place framing gets data only where it has none, so what an instance already holds
    // survives, and a second pass over the same instance changes nothing.
    if (instance.isInPlaceStructuralFraming() && !instance.getFamInstUserData()) {
        instance.setFamInstUserData(std::make_unique<StructFramUserData>(instance));
    }
}

// Tells whether the data is of a kind that belongs to a category other than the instance's. Each
// of the three kinds is paired with one category, so framing data on a column answers true and
// framing data on a framing instance false. Data of none of the three kinds answers false whatever
// the category.
bool hasDataOfAnotherCategory(const FamilyInstance& instance) {
    DLLAccess_Trabeon& module = DLLAccess_Trabeon::getInstance();
    const FamInstUserData* data = instance.getFamInstUserData();
    const ElementId categoryId = instance.getCategoryId();
    return (module.isStructFramUserData(data) && categoryId != CategoryId::structuralFraming) ||
           (module.isStructColumnUserData(data) && categoryId != CategoryId::structuralColumns) ||
           (module.isStructFootingUserData(data) && categoryId != CategoryId::structuralFoundations);
}

// The category picks the kind of data, by the same pairing that hasDataOfAnotherCategory tests.
// Null for a category outside the three, which the caller hands on as the instance's new data.
Owner<FamInstUserData> makeDataForCategory(FamilyInstance& instance) {
    if (instance.getCategoryId() == CategoryId::structuralFraming) {
        return std::make_unique<StructFramUserData>(instance);
    }
    if (instance.getCategoryId() == CategoryId::structuralColumns) {
        return std::make_unique<StructColumnUserData>(instance);
    }
    if (instance.getCategoryId() == CategoryId::structuralFoundations) {
        return std::make_unique<StructFootingUserData>(instance);
    }
    return nullptr;
}

void fixIncorrectFamInstUserData(FamilyInstance& instance) {
    // A mismatch is settled in favour of the category. Column data on a framing instance gives way
    // to new framing data, and on an instance in none of the three categories to null. Nothing is
    // carried over from the old data.
    if (hasDataOfAnotherCategory(instance)) {
        instance.setFamInstUserData(makeDataForCategory(instance));
    }
}

// The material type, which moved from a parameter of each type to the family

void upgradeStructuralMaterialType(FamilySymbol& symbol) {
    if (symbol.getCategoryId() == CategoryId::structuralFraming ||
        symbol.getCategoryId() == CategoryId::structuralColumns) {
        // Deleting before adding drops the value that the type had, so the type starts again from
        // Other. That is one of the two values that moveMaterialTypeToFamily does not carry to the
        // family.
        symbol.getParamsForWrite().deleteParam(ParamId::structuralMaterialType);
        symbol.addParam(ParamId::structuralMaterialType, StructuralMaterialType::Other);
    }
}

void moveMaterialTypeToFamily(FamilySymbol& symbol) {
    // The value must be read before the removals at the end, which take away the parameter that it
    // comes from.
    const auto material = symbol.getParameterValue(ParamId::structuralMaterialType).asEnum<StructuralMaterialType>();
    auto* family = symbol.getDocument().get<Family>(symbol.getSymbolFamilyId());
    // Undefined and Other say nothing about the material, so they leave the family's own value
    // alone. Where several types of a family name a material, each writes to the same family and
    // the last one visited decides.
    if (family && material != StructuralMaterialType::Undefined && material != StructuralMaterialType::Other) {
        family->setStructMaterialType(material);
    }
    // The parameter goes from the type even when the family was not found or the value was not
    // worth carrying.
    symbol.removeParam(ParamId::structuralMaterialType);
    symbol.getParamsForWrite().deleteParam(ParamId::structuralMaterialType);
}

// Clears what moveMaterialTypeToFamily does not reach: the family's default parameters and the
// parameter set of each type in its type table.
void removeMaterialTypeParam(Family& family) {
    family.getDefaultParamsForWrite().deleteParam(ParamId::structuralMaterialType);
    for (FamilyParams* params : family.getFamilyTypeTableForWrite()) {
        params->deleteParam(ParamId::structuralMaterialType);
    }
}

// Graphics and geometry that must be made anew

void upgradeBraceBeamSymbolicRep(FamilyInstance& instance) {
    // Nothing is drawn here. Touching the element's atom leaves the new graphics to regeneration,
    // and families with another source for their symbolic graphics are passed over.
    if (instance.getFamily().getSymbolicRepType() == SymbolicRepType::FromProjectSettings) {
        instance.markAtomTouched(AtomKind::element);
    }
}

// A side join counts when more than one element meets there. With counts of 1, 1 and 2 the third
// join answers true; with 1 and 1, or with no side joins, the answer is false.
bool isJoinedAtItsSide(const CurveDriver& driver) {
    for (int index = 0; index < driver.getNumSideJoins(); ++index) {
        if (driver.getSideJoinInfo(index).numElemsAtJoin() > 1) {
            return true;
        }
    }
    return false;
}

void upgradeBeamBeamConnection(FamilyInstance& instance) {
    const FamInstCurveDriver* driver = instance.getFamInstCurveDriver();
    const GeomStep* step = AnalyticalModelUpgradeUtil::getFaminstAnalyticalGStepForUpgrade(instance);
    // The driver and the step can both be null, so they are tested before isJoinedAtItsSide
    // dereferences the driver and before the step's id is read. Touching that one step, not the
    // element, confines the mark to the analytical geometry.
    if (instance.getStructType() == StructType::Beam && step && driver && isJoinedAtItsSide(*driver)) {
        instance.markAtomTouched(AtomKind::geomStep, step->getId());
    }
}

void upgradeBraceBeam3dSnappingLine(FamilyInstance& instance) {
    if (instance.getFamInstCurveDriver()) {
        instance.markAtomTouched(AtomKind::element);
    }
}

void addShapeHandleTags(FamilyInstance& instance) {
    // Both conditions are needed: the data is where the tags are reserved, and an instance that is
    // not a curve-driven framer gets none.
    if (auto* data = instance.getUserData<StructFramUserData>(); data && instance.isCurveDrivenFramer()) {
        data->reserveShapeHandleTags();
    }
}

void addLocationLineTag(FamilyInstance& instance) {
    auto* data = instance.getUserData<StructFramUserData>();
    const bool isFraming =
        instance.getStructType() == StructType::Beam || instance.getStructType() == StructType::Brace;
    // The switch is read while the upgrade runs, so an instance visited while it is enabled gets
    // no tag from this function.
    if (data && isFraming && !DisallowDisplayStructuralLocationLine.isEnabled()) {
        data->reserveLocationLineTag();
    }
}

/// So that a miter cuts the solids of every level of detail.
void copyAllDetailLevelsIfMitered(FamilyInstance& instance) {
    // A miter step at either index is enough to go on; the function leaves early only when both
    // are absent.
    if (!BeamMiterGStep::getBeamMiterGStep(instance, 0) && !BeamMiterGStep::getBeamMiterGStep(instance, 1)) {
        return;
    }
    // The change is made to an existing copy step. A mitered instance without one is reported and
    // left as it was.
    if (CopyGeomToInstGStep::getCopyStep(instance)) {
        addCopyStepWithAllDetailLevelsOrPromoteExistingCopyStep(instance);
    } else {
        dbgWarn("Where is the CopyStep?");
    }
}

void addEditModeMgr(ADocument& doc) {
    if (!doc.getAppInfo<StructConnectivityEditModeMgr>()) {
        doc.getOrAddAppInfo<StructConnectivityEditModeMgr>();
    }
}

// The order of the numbers matters. 1062 resets the material of the types before 1131 reads it,
// and 1498 fills in missing data before 1652 looks for data that does not fit the category.
const NumberedUpgrade kFramingUpgrades[] = {
    {1000, forEachElement<FamilyInstance>(upgradeStructFramUserData)},
    {1062, forEachElement<FamilySymbol>(upgradeStructuralMaterialType)},
    {1115, forEachElement<FamilyInstance>(upgradeBraceBeamSymbolicRep)},
    {1131, forEachElement<FamilySymbol>(moveMaterialTypeToFamily)},
    {1132, forEachElement<Family>(removeMaterialTypeParam)},
    {1335, forEachElement<FamilyInstance>(upgradeBeamBeamConnection)},
    {1420, forEachElement<FamilyInstance>(upgradeBraceBeam3dSnappingLine)},
    {1498, forEachElement<FamilyInstance>(upgradeBeamBraceUserData)},
    {1652, forEachElement<FamilyInstance>(fixIncorrectFamInstUserData)},
    {2071, onDocument(BeamAnnotationsInfo::createIfMissing)},
};

// Upgrades of this form carry a name, a release and an identifier of their own in place of a
// number in the table above.
const NamedUpgrade kCopyAllDetailLevels{
    {"BeamsShouldCopyGeomWitAllDetailLevelsUpgrader", ReleaseVersion{5}, "9B1B6194-9BB9-444F-A485-8C6F52AE2C36"},
    forEachElement<FamilyInstance>(copyAllDetailLevelsIfMitered)};
const NamedUpgrade kAddShapeHandleTags{
    {"AddStructFramShapeHandleTags", ReleaseVersion{7}, "6AC37A05-81FC-4687-A2DE-47F7FD4BE2A3"},
    forEachElement<FamilyInstance>(addShapeHandleTags)};
const NamedUpgrade kAddLocationLineTag{
    {"AddStructuralFramingLocationLineTag", ReleaseVersion{7}, "DF9F2F6C-CBFC-4819-8977-76B9FCF02848"},
    forEachElement<FamilyInstance>(addLocationLineTag)};
const NamedUpgrade kAddEditModeMgr{
    {"StructConnectivityEditModeMgr", ReleaseVersion{8}, "AAE2F0AA-4439-4792-86DE-A29206E02EFF"},
    onDocument(addEditModeMgr)};

// These entries consist of an identifier alone, with no function to run.
const ObsoleteUpgrade kRetiredFramingUpgrades[] = {ObsoleteUpgrade{"E1249452-D91F-4AD7-8B8B-864354DC1325"},
                                                   ObsoleteUpgrade{"A2B708DC-B7F9-4794-B7F8-4B3630D30B3F"}};

}  // namespace

}  // namespace trabeon
