// Connection symbols at the ends of beams, braces and columns, and the warning for a connection that the active
// view does not show.

#include "columns/StructColumnUserData.h"
#include "connections/StructuralConnectionHandler.h"
#include "connections/StructuralConnectionUtil.h"
#include "database/ADocument.h"
#include "database/RejectedViewRules.h"
#include "database/failures/FailureMessage.h"
#include "database/failures/HostFailures.h"
#include "essentials/drivers/CurveDriver.h"
#include "essentials/views/DBView.h"
#include "families/instances/FamilyInstance.h"
#include "families/solids/CutStructureWithPlaneGStep.h"
#include "foundation/Diagnostics.h"
#include "framing/StructFramUserData.h"
#include "geometry/curves/GLine.h"
#include "settings/StructuralSettings.h"
#include "steel/SteelElementCell.h"

namespace trabeon::StructuralConnectionUtil {

namespace {

// Callers use the value to index arrays of two ends, so they must turn back on false before they
// do.
bool isEndIndex(int endIndex) {
    if (endIndex == 0 || endIndex == 1) {
        return true;
    }
    dbgWarn("endIdx expected to be 0 or 1");
    return false;
}

}  // namespace

bool computeSymbolEndsAndAngleForColumn(const FamilyInstance& famInst, const DBView& dbView, int endIndex, XYZ& end,
                                        double* angle) {
    // The outputs are reset before any check, so a false return leaves the origin and a zero
    // angle. For a column the angle stays zero on success too.
    end = {};
    if (angle) {
        *angle = 0;
    }
    if (!isEndIndex(endIndex)) {
        return false;
    }
    if (!dynamic_cast<const StructColumnUserData*>(famInst.getFamInstUserData())) {
        dbgWarn("Could not get StructColumnUserData.");
        return false;
    }
    const std::array<XYZ, 2> instanceEnds = famInst.getEnds();
    GLine axis(instanceEnds[0], instanceEnds[1]);
    // The ends are read from the axis after this cut, so a column trimmed by planes gets its
    // symbol at the trimmed ends and not at those of the instance.
    CutStructureWithPlaneGStep::cutCurveWithAllPlanes(famInst, axis);
    std::array<XYZ, 2> ends = axis.getEnds();
    // Only end 1 is drawn back, along the axis towards end 0; end 0 stays where the cut left it.
    if (endIndex == 1) {
        const StructuralSettings* settings =
            StructuralSettings::getStructuralSettingsEvenIfInFamily(famInst.getDocument());
        const double cutback = (settings ? settings->getSymbolicCutbackForColumn() : 1.0) / dbView.getViewScale();
        ends[1] = ends[1] - (ends[1] - ends[0]).unit() * cutback;
    }
    end = ends[endIndex];
    return true;
}

bool computeSymbolEndsAndAngleForFraming(const FamilyInstance& famInst, const DBView& dbView, int endIndex, XYZ& end,
                                         double* angle) {
    end = {};
    if (angle) {
        *angle = 0;
    }
    if (!isEndIndex(endIndex)) {
        return false;
    }
    const auto* framing = dynamic_cast<const StructFramUserData*>(famInst.getFamInstUserData());
    if (!framing) {
        dbgWarn("Could not get StructFramUserData.");
        return false;
    }
    // A member without a stick has no end at which a symbol could stand.
    const Owner<GCurve> stick = framing->getCutStickSymbolCurve(&dbView);
    if (!stick) {
        return false;
    }
    XYZ direction;
    const CurveDriver* driver = famInst.getCurveDriver();
    const GCurve* curve = driver ? driver->getGeomCurve() : nullptr;
    // The direction comes from the driving curve, although the point comes from the cut stick.
    // Without a curve, or when its tangent has no unit vector, the first axis of the instance's
    // transform is used.
    const std::optional<XYZ> tangent =
        curve ? vecUnit(curve->getTangent(curve->rawParam(endIndex))) : std::optional<XYZ>();
    direction = tangent ? *tangent : famInst.getTrf().getVectors()[0];
    // Turned round at end 1 so that the direction points from either end into the member. For a
    // beam that runs along the view's right direction, end 0 gives that direction itself and end 1
    // its opposite, half a turn away.
    if (endIndex == 1) {
        direction = -direction;
    }
    const ViewDirections axes = dbView.getViewDirections();
    end = stick->getEnd(endIndex);
    if (angle) {
        *angle = vecAngle(axes.right, direction, axes.view);
    }
    return true;
}

// Starts with both ends visible and clears an end when a connection among the element's children
// shows its own symbol there. An element without steel properties keeps both.
void determineConnectionSymbolVisibility(const FamilyInstance& famInst, const DBView& dbView,
                                         std::array<bool, 2>& visible) {
    visible = {true, true};
    if (!SteelElementCell::getSteelElementProperties(famInst)) {
        return;
    }
    const ADocument& doc = famInst.getDocument();
    for (const ElementId childId : doc.viewChildren(famInst.getId())) {
        if (!visible[0] && !visible[1]) {
            break;
        }
        const auto* connection = doc.get<StructuralConnectionHandler>(childId);
        if (!connection || !connection->getConnectionFamilySymbol().isValid()) {
            continue;
        }
        for (const InputMemberId& member : connection->getInputMemberIds()) {
            if (member.getElementId() != famInst.getId()) {
                continue;
            }
            XYZ end;
            int endIndex = -1;
            if (connection->mayDisplayConnectionSymbolForConnectedElement(dbView, famInst.getId(), &end, nullptr,
                                                                          &endIndex) &&
                (endIndex == 0 || endIndex == 1) && connection->isSymbolVisibleForConnectedElement(famInst.getId())) {
                // One connection clears at most one end: the first entry of this element that
                // yields a usable end stops the inner search, and the next child is tried.
                visible[endIndex] = false;
                break;
            }
        }
    }
}

void checkConnectionSymbolVisibility(ADocument& doc, ElementId connectionId) {
    const auto* view = doc.get<DBView>(doc.getActiveViewId());
    const auto* connection = doc.get<StructuralConnectionHandler>(connectionId);
    // Nothing is posted for an unplaced or dummy connection, for one whose rules allow it in no
    // type of view, or for one that has graphics in the active view. The warning is left for a
    // connection that could show somewhere but does not show here.
    if (!view || !connection || connection->isUnplaced() || connection->isDummy() ||
        !connection->getRejectedViewRules().isAnyViewTypeAllowed() || view->getGRep(connectionId)) {
        return;
    }
    const ViewType type = view->getViewType();
    const bool plan = type == ViewType::FloorPlan || type == ViewType::CeilingPlan;
    FailureMessage message(plan ? EditingFailures::AllInvisibleInPlanViewWarn : EditingFailures::AllInvisibleInViewWarn,
                           connectionId);
    message.setMessageString(view->getTitle());
    doc.postFailure(std::move(message));
}

}  // namespace trabeon::StructuralConnectionUtil
