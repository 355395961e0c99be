// The annotation symbols that the symbolic drawing of framing carries besides its stick: a moment-connection symbol at
// an end with a connection type, a kicker-brace symbol at the upper end of a kicker brace, and in plans the symbol that
// stands for a brace and tells whether it rises above the level or falls below it.

#include <cmath>
#include <numbers>

#include "connections/StructuralConnectionType.h"
#include "connections/StructuralConnectionUtil.h"
#include "database/ADocument.h"
#include "essentials/drivers/CurveDriver.h"
#include "essentials/views/DBView.h"
#include "essentials/views/DBViewType.h"
#include "families/instances/AnnotationFamilyGraphics.h"
#include "families/instances/FamilyInstance.h"
#include "families/types/FamilySymbol.h"
#include "foundation/Diagnostics.h"
#include "framing/StructFramUserData.h"
#include "graphics/GGroup.h"
#include "settings/StructuralSettings.h"

namespace trabeon {

namespace {

constexpr double kQuarterTurn = std::numbers::pi / 2;

/// The angle from the view's right to the direction, about the view direction.
double angleInView(const DBView& view, const XYZ& direction) {
    const ViewDirections axes = view.getViewDirections();
    return vecAngle(axes.right, direction, axes.view);
}

/// The angle at which a member's symbols lie in the view: along a brace's curve, or along the member's own X.
double symbolAngleInView(const FamilyInstance& instance, const DBView& view) {
    XYZ direction = instance.getTrf().basis[0];
    if (instance.getStructType() == StructType::Brace) {
        const CurveDriver* driver = instance.getCurveDriver();
        if (!driver || !driver->getDriveCurve()) {
            return 0;
        }
        direction = driver->getDriveCurve()->getEndTangent(0);
    }
    const std::optional<XYZ> unit = vecUnit(direction);
    return unit ? angleInView(view, *unit) : 0;
}

void drawSymbol(const ADocument& doc, ElementId symbolId, const AnnotationFamilyToGGroupOptions& options,
                GGroup& group) {
    if (failed(addAnnotationFamilyToGGroup(doc, symbolId, options, group))) {
        dbgWarn("addAnnotationFamilyToGGroup failed");
    }
}

/// The direction at the end that points into the member.
XYZ inwardDirection(const FamilyInstance& instance, int end) {
    const CurveDriver* driver = instance.getCurveDriver();
    const GCurve* curve = driver ? driver->getGeomCurve() : nullptr;
    std::optional<XYZ> direction = curve ? vecUnit(curve->getTangent(curve->rawParam(end))) : std::nullopt;
    const XYZ along = direction.value_or(instance.getTrf().basis[0]);
    return end == 1 ? -along : along;
}

}  // namespace

void StructFramUserData::addMomentConnectionSymbols(GGroup& group, const DBView& view, GCurve& stick) const {
    const FamilyInstance& instance = getInstance();
    const ADocument& doc = getDocument();
    const std::array<XYZ, 2> ends = stick.getEnds();
    // A connection's symbol takes the place of the end's own.
    std::array<bool, 2> isVisible{true, true};
    StructuralConnectionUtil::determineConnectionSymbolVisibility(instance, view, isVisible);
    for (const int end : {0, 1}) {
        const ElementId symbolId = StructuralConnectionType::findFamilySymbolId(doc, m_connectionType[end]);
        if (!isVisible[end] || !symbolId.isValid()) {
            continue;
        }
        drawSymbol(doc, symbolId, {view, ends[end], angleInView(view, inwardDirection(instance, end))}, group);
        const auto* symbol = doc.get<FamilySymbol>(symbolId);
        if (symbol && symbol->getSymbolFamily().getCutback()) {
            // The family asks for the stick to stop where its symbol ends.
            const double reach = symbol->getBBox().getMaximumPoint().x / view.getViewScale();
            const double inward = end == 0 ? 1 : -1;
            stick.setEndParam(end, stick.findNextParamGivenDist(stick.getEndParam(end), inward * reach));
        }
    }
}

void StructFramUserData::addKickerBraceSymbol(GGroup& group, const DBView& view, ElementId symbolId,
                                              const std::array<XYZ, 2>& ends) const {
    const bool atEnd1 = !(ends[0].z + kEpsilon > ends[1].z);
    drawSymbol(getDocument(), symbolId,
               {view, ends[atEnd1 ? 1 : 0], symbolAngleInView(getInstance(), view), atEnd1, atEnd1}, group);
}

void StructFramUserData::addBracePlanSymbol(GGroup& group, const DBView& view, const std::array<XYZ, 2>& ends,
                                            double levelElevation) const {
    const double h0 = ends[0].z - levelElevation;
    const double h1 = ends[1].z - levelElevation;
    const DBViewType* viewType = view.getDBViewType();
    const bool looksUp = viewType && viewType->getPlanViewDirection() != PlanViewDirection::Down;

    // The symbol goes at the end that meets the level, or is nearer to it.
    bool isAbove = h0 + h1 > -kEpsilon;
    bool atStart = true;
    if (std::abs(h0) < kEpsilon) {
        atStart = true;
    } else if (std::abs(h1) < kEpsilon) {
        atStart = false;
    } else {
        atStart = (h0 > 0) == (h1 > 0) ? std::abs(h1) > std::abs(h0) : (h1 > h0) != looksUp;
        isAbove = (h1 <= h0) != atStart;
    }

    const StructuralSettings* settings = StructuralSettings::getStructuralSettingsEvenIfInFamily(getDocument());
    ElementId symbolId;
    if (settings && isAbove && settings->getShowBraceAbove()) {
        symbolId = settings->getBraceAboveSymbol();
    } else if (settings && !isAbove && settings->getShowBraceBelow()) {
        symbolId = settings->getBraceBelowSymbol();
    }
    const auto* symbol = getDocument().get<FamilySymbol>(symbolId);
    if (!symbol) {
        return;
    }

    XYZ origin = atStart ? ends[0] : ends[1];
    double scale = 1.0;
    const double angle = symbolAngleInView(getInstance(), view);
    const bool pointsRight =
        std::abs(std::cos(angle)) < kEpsilon ? std::sin(angle) > -kEpsilon : std::cos(angle) > -kEpsilon;
    bool flip = pointsRight != isAbove;
    const BracePlanRepresentation representation =
        settings ? settings->getBracePlanRepresentation() : BracePlanRepresentation::ParallelLine;
    if (representation == BracePlanRepresentation::ParallelLine) {
        // The symbol runs the brace's length in plan, beside it at the offset of the settings.
        double across = flip ? angle - kQuarterTurn : angle + kQuarterTurn;
        if (const std::optional<XYZ> along = vecUnit(ends[1] - ends[0])) {
            const double fromX = vecAngle(kXAxis, *along, view.getViewDirection());
            across = flip ? fromX - kQuarterTurn : fromX + kQuarterTurn;
        }
        const double dx = ends[1].x - ends[0].x;
        const double dy = ends[1].y - ends[0].y;
        const double planLength = std::sqrt(std::max(0.0, dx * dx + dy * dy));
        const Outline& box = symbol->getBBox();
        const double diagonal = box.isEmpty() ? 0 : vecDist(box.getMinimumPoint(), box.getMaximumPoint());
        if (diagonal > kEpsilon) {
            scale = planLength * view.getViewScale() / diagonal;
        }
        const double offset = (settings ? settings->getBraceParallelLineOffset() : 1.0) / view.getViewScale();
        origin.x += std::cos(across) * offset;
        origin.y += std::sin(across) * offset;
        flip = false;
    }
    drawSymbol(getDocument(), symbolId, {view, origin, angle, flip, !atStart, scale}, group);
}

}  // namespace trabeon
