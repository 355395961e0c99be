/*
 * Supplies the neutral answers of the data that a module hangs on a family instance, and connects
 * that data to the host. createFamInstUserData picks the module's maker by category and hands the
 * result to the instance, which owns it from then on. The control provider later finds the data
 * through the selected element and lets it add its controls. A null or empty answer from a base
 * operation means that the data has nothing of its own to offer.
 */
#include "families/instances/FamInstUserData.h"

#include "database/ids/CategoryId.h"
#include "database/modules/DLLAccess_Trabeon.h"
#include "essentials/controls/ViewControl.h"
#include "families/instances/FamilyInstance.h"
#include "foundation/Exceptions.h"
#include "geometry/curves/GCurve.h"
#include "graphics/GGroup.h"
#include "graphics/GeomRef.h"

namespace brelm {

const PersistentClass<FamInstUserData, ElementPart> FamInstUserData::kClass{"FamInstUserData"};

namespace {

const ControlProvider kUserDataControls{
    "instance data", [](const Element& selected, const GView& view, OwnerArr<Element>& controls) {
        const auto* instance = dynamic_cast<const FamilyInstance*>(&selected);
        const FamInstUserData* data = instance ? instance->getFamInstUserData() : nullptr;
        if (!data) {
            return;
        }
        data->createLocationLineControl(view, controls);
        // When the data asks for offsetting controls, these replace the join and shape handle
        // controls; the location line control is added in both cases.
        if (data->shouldCreateLocationCurveOffsettingControls()) {
            data->createLocationCurveOffsettingControls(view, controls);
            return;
        }
        data->createJoinControls(view, controls);
        data->createShapeHandleControls(view, controls);
    }};

}  // namespace

FamInstUserData::FamInstUserData(FamilyInstance& instance) {
    // Binding here lets a derived constructor call getInstance already; setFamInstUserData binds
    // again when the instance takes the data.
    ElementPart::bindTo(instance);
}

FamilyInstance& FamInstUserData::getInstance() const {
    if (!getElement()) {
        throw InvalidOperationException("No instance owns this data.");
    }
    return static_cast<FamilyInstance&>(*getElement());
}

OwnerArr<GGroup> FamInstUserData::onFinish() {
    return {};
}

Owner<GGroup> FamInstUserData::generatePlanGRep(const DBViewPlan&) const {
    return nullptr;
}

Owner<GGroup> FamInstUserData::generateSectionGRep(const DBViewSection&) const {
    return nullptr;
}

Owner<GGroup> FamInstUserData::generateCutGRep(const DBView&) const {
    return nullptr;
}

Owner<GGroup> FamInstUserData::generate3dGRep(const DBView3d&) const {
    return nullptr;
}

Owner<GCurve> FamInstUserData::getCutStickSymbolCurve(const DBView*) const {
    return nullptr;
}

Owner<GCurve> FamInstUserData::getCurveForLeaderHelper(const DBView&, const std::optional<XYZ>&, bool) const {
    return nullptr;
}

Owner<GCurve> FamInstUserData::getUpperOrLowerCurveForLeaderHelper(const DBView&, bool, bool, bool*) const {
    return nullptr;
}

Owner<GeomRef> FamInstUserData::getGeomRefForDim() const {
    return nullptr;
}

void createFamInstUserData(FamilyInstance& instance) {
    // Without the module the instance keeps whatever data it has, and getInstance is not reached.
    if (!DLLAccess_Trabeon::isLoaded()) {
        return;
    }
    DLLAccess_Trabeon& module = DLLAccess_Trabeon::getInstance();
    const ElementId categoryId = instance.getCategoryId();
    // Other categories are left as they are. A null from the module clears data that the instance
    // had.
    if (categoryId == CategoryId::structuralFraming) {
        instance.setFamInstUserData(module.createStructFramUserData(instance));
    } else if (categoryId == CategoryId::structuralColumns) {
        instance.setFamInstUserData(module.createStructColumnUserData(instance));
    } else if (categoryId == CategoryId::structuralFoundations) {
        instance.setFamInstUserData(module.createStructFootingUserData(instance));
    }
}

}  // namespace brelm
