// The analysis layer's answers to the layers below it and to other modules.
#include "analysis/AnalyticalMembers.h"
#include "analysis/AnalyticalModelStick.h"
#include "analysis/AnalyticalModelSurface.h"
#include "analysis/steps/AnalyticalGStep.h"
#include "building/floors/Floor.h"
#include "building/walls/VWall.h"
#include "database/ADocument.h"
#include "database/modules/DLLAccess_LoadwiseDB.h"
#include "essentials/sketches/CurveElem.h"
#include "families/instances/FamInstUserData.h"
#include "families/instances/FamilyInstance.h"
#include "foundation/Options.h"

namespace brelm {
namespace {

// Keeps no state of its own: the methods work from their arguments, except that the options decide
// on hub hosting. Callers reach it through DLLAccess_LoadwiseDB, so they need none of the headers
// of the analysis steps and models. A member without a model is an ordinary case, which is tested
// for and raises no error.
class DLLAccess_LoadwiseDBImpl final : public DLLAccess_LoadwiseDB {
public:
    bool getElementAnalysisFlag(const Element& element) override {
        // An element for which no member is found takes no part.
        const Element* member = AnalyticalModel::getAnalyticalModelParent(&element);
        return member && takesPartInAnalysis(*member);
    }

    void createAnalyticalModel(Element& member) override { updateAnalyticalModel(member); }

    void onInstanceTurningTransient(FamilyInstance& instance) override {
        if (AnalyticalModel* model = instance.getAnalyticalModelForWrite()) {
            model->setTransient(true);
        }
        // Read access comes first, so the data is opened for writing only where there is some.
        if (instance.getFamInstUserData()) {
            instance.getFamInstUserDataForWrite()->clearAnalyticalCurves();
        }
    }

    void flipAnalyticalModel(AnalyticalModel& model) override {
        if (auto* stick = dynamic_cast<AnalyticalModelStick*>(&model)) {
            stick->flipEnds();
        }
    }

    void updateAnalyticalModelAfterFlip(ADocument& doc, ElementId modelId) override {
        // Nothing is adjusted here; the touched atom carries the request. An id that names no
        // analytical model is passed over.
        if (const auto* model = doc.get<AnalyticalModel>(modelId)) {
            model->markAtomTouched(AtomKind::autofixRequest, 0);
        }
    }

    bool isInPlaceModel(const AnalyticalModel& model) override {
        const auto* instance = dynamic_cast<const FamilyInstance*>(model.getMember());
        return instance && instance->isInPlace();
    }

    Owner<GCurve> getInstanceAnalyticalCurve(const FamilyInstance& instance) override {
        const AnalyticalModel* model = instance.getAnalyticalModel();
        // The base geometry wins where it has a curve. A model without curves, or no model at all,
        // leads to the location curve, but only for an instance that takes part in analysis. The
        // caller owns the result.
        if (model && !model->getBaseShape().curves.empty()) {
            return model->getBaseShape().curves.front()->copy();
        }
        return takesPartInAnalysis(instance) ? AnalyticalStickGStep::getLocationCurve(instance) : nullptr;
    }

    const AnalyticalOutline* getAnalyticalOutline(const AnalyticalModel& model) override {
        return model.getAnalyticalOutline();
    }

    // The curve stays the model's own, unlike the copy that getInstanceAnalyticalCurve gives.
    const GCurve* getFloorSketchCurve(const Floor& floor, const CurveElem& curve) override {
        const auto* model = dynamic_cast<const AnalyticalModelFloor*>(floor.getAnalyticalModel());
        return model ? model->findBaseEdge(curve.getId()) : nullptr;
    }

    Owner<Plane> getFloorProjectionPlane(const Floor& floor, AnalyticalProjectionType type) override {
        using enum AnalyticalProjectionType;
        if (type != Top && type != Center && type != Bottom && type != Default && type != Autodetect) {
            return nullptr;
        }
        auto plane = std::make_unique<Plane>(floor.getPlane(FloorSide::Top));
        // With a thickness of 0.3 the plane moves by 0.3 for Bottom, by 0.15 for Center and by 0
        // for the rest, so Default and Autodetect give the top. The minus sign below takes it
        // against the normal of the top plane, into the floor.
        const double depth = floor.getDefaultThickness() * (type == Bottom ? 1 : type == Center ? 0.5 : 0);
        plane->move(plane->getNorm() * -depth);
        return plane;
    }

    // A floor without a model gives an empty set, so the caller needs no test of its own.
    IdSet getFloorCurveElements(const Floor& floor) override {
        const AnalyticalModel* model = floor.getAnalyticalModel();
        return model ? model->retrieveIntersectingCurveElements(0, nullptr) : IdSet();
    }

    IdSet getFloorCurveElementsInOutline(const AnalyticalOutline& outline, const Floor& floor,
                                         double tolerance) override {
        const AnalyticalModel* model = floor.getAnalyticalModel();
        return model ? model->retrieveIntersectingCurveElements(tolerance, &outline) : IdSet();
    }

    bool isExcludedFromWallChain(const AnalyticalModel& model) override {
        // A model without a member gives false too, as the cast of a null pointer is null.
        return dynamic_cast<const CurvedWall*>(model.getMember()) != nullptr;
    }

    bool swapsWallProjectionSides(const VWall&) override { return false; }

    bool isHubHostingAllowed(const ADocument&) override { return Options::isHubHostingAllowed(); }
};

// The one object of the class, which is local to this file; it lasts until the program's static
// objects are destroyed.
DLLAccess_LoadwiseDBImpl theAnalysisLayer;

}  // namespace
}  // namespace brelm
