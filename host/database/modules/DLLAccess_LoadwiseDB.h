// What the lower layers and other modules ask of the analysis layer, which makes the one object that answers when its
// library loads.
#pragma once

#include "foundation/Containers.h"
#include "foundation/ElementId.h"

namespace brelm {

class ADocument;
class AnalyticalModel;
class AnalyticalOutline;
class CurveElem;
class Element;
class FamilyInstance;
class Floor;
class GCurve;
class Plane;
class VWall;
enum class AnalyticalProjectionType;

class DLLAccess_LoadwiseDB {
public:
    /// Throws InvalidOperationException when the analysis layer is not loaded.
    static DLLAccess_LoadwiseDB& getInstance();
    static bool isLoaded();

    DLLAccess_LoadwiseDB(const DLLAccess_LoadwiseDB&) = delete;
    DLLAccess_LoadwiseDB& operator=(const DLLAccess_LoadwiseDB&) = delete;
    virtual ~DLLAccess_LoadwiseDB();

    // Members and their models

    /// Whether the member, or the member of a model, takes part in the analysis.
    virtual bool getElementAnalysisFlag(const Element& element) = 0;
    /// Gives the member its model now, and not before the next regeneration.
    virtual void createAnalyticalModel(Element& member) = 0;
    /// The instance is about to turn transient: its model turns transient too, and its data drops its analytical
    /// curves.
    virtual void onInstanceTurningTransient(FamilyInstance& instance) = 0;
    /// The member's curve was reversed: what each end of the model had goes to the other.
    virtual void flipAnalyticalModel(AnalyticalModel& model) = 0;
    /// Once the member's dependants know of the reversal, has the model's ends find their leaders anew.
    virtual void updateAnalyticalModelAfterFlip(ADocument& doc, ElementId modelId) = 0;
    /// Whether the model's member is modelled in place.
    virtual bool isInPlaceModel(const AnalyticalModel& model) = 0;

    // Geometry. Each is null where there is none.

    /// The base curve of a beam, brace or column.
    virtual Owner<GCurve> getInstanceAnalyticalCurve(const FamilyInstance& instance) = 0;
    virtual const AnalyticalOutline* getAnalyticalOutline(const AnalyticalModel& model) = 0;
    /// The edge of the floor's base geometry that the curve of its sketch stands for.
    virtual const GCurve* getFloorSketchCurve(const Floor& floor, const CurveElem& curve) = 0;
    /// The plane of the floor's top, middle or bottom.
    virtual Owner<Plane> getFloorProjectionPlane(const Floor& floor, AnalyticalProjectionType type) = 0;

    /// Both are empty for a floor without a model. The tolerance is in feet.
    virtual IdSet getFloorCurveElements(const Floor& floor) = 0;
    virtual IdSet getFloorCurveElementsInOutline(const AnalyticalOutline& outline, const Floor& floor,
                                                 double tolerance) = 0;

    /// True for a curved wall, which lines up with no other.
    virtual bool isExcludedFromWallChain(const AnalyticalModel& model) = 0;
    /// Whether the sides that the wall's old projection names are to change places. Here they never do.
    virtual bool swapsWallProjectionSides(const VWall& wall) = 0;
    /// Whether analytical nodes may be hosted on members: the program's option, whatever the document.
    virtual bool isHubHostingAllowed(const ADocument& doc) = 0;

protected:
    DLLAccess_LoadwiseDB();
};

}  // namespace brelm
