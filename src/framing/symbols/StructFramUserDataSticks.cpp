// The stick of a beam or brace: the line that stands for it at coarse detail, its end points, and the symbols that it
// carries in views.

#include "database/ADocument.h"
#include "database/categories/CategoryTable.h"
#include "database/ids/ParamId.h"
#include "essentials/views/DBView.h"
#include "families/drivers/StructCurveDriverBase.h"
#include "families/instances/FamilyInstance.h"
#include "families/positioning/GeomPosUtil.h"
#include "families/solids/CutStructureWithPlaneGStep.h"
#include "foundation/Diagnostics.h"
#include "framing/StructFramUserData.h"
#include "framing/symbols/SymbolicNodes.h"
#include "geometry/curves/GLine.h"
#include "graphics/GGroup.h"
#include "settings/StructuralSettings.h"

namespace trabeon {

namespace {

// Derives the stick of a beam or brace and draws it into a graphics group. The plain stick comes
// from the curve driver at the member's symbol location; the cut stick builds on it by moving
// brace ends onto the carrying beams' sticks, cutting with planes and applying the view's cutback.
// Drawing starts from the cut stick, lets connection symbols shorten it further, and only then
// adds the line and its end points. Methods that return a curve give null when none can be made,
// so callers have to check.
bool isBrace(const FamilyInstance& instance) {
    return instance.getStructType() == StructType::Brace;
}

bool isKickerBrace(const FamilyInstance& instance) {
    return isBrace(instance) && instance.getStructUsage() == StructuralInstanceUsage::KickerBracing;
}

/// The stick of the beam that carries a brace's end, if the end rests on one that has a stick.
Owner<GCurve> findCarryingStick(const FamilyInstance& brace, int end) {
    // Filled in by isAttachedToBeam when the end rests on a beam.
    ElementId beamId;
    const StructCurveDriverBase* driver = brace.getStructCurveDriverBase();
    if (!driver || !driver->isAttachedToBeam(end, &beamId)) {
        return nullptr;
    }
    const auto* beam = brace.getDocument().get<FamilyInstance>(beamId);
    const auto* data = beam ? beam->getUserData<StructFramUserData>() : nullptr;
    // The beam's plain stick is used, so its own cuts and cutback do not affect where the brace
    // ends.
    return data ? data->getStickSymbolCurve() : nullptr;
}

/// The member's stick, before anything cuts it, for drawing; null, with a warning, when it has none.
Owner<GCurve> stickToDraw(const StructFramUserData& data) {
    // Tested here although getStickSymbolCurve tests it too: returning early keeps a missing
    // driver from raising a second warning about the curve.
    if (!data.getInstance().getCurveDriver()) {
        dbgWarn("No curvedriver in framing element");
        return nullptr;
    }
    Owner<GCurve> curve = data.getStickSymbolCurve();
    if (!curve) {
        dbgWarn("Can't obtain curve for stick symbol");
    }
    return curve;
}

}  // namespace

ElementId StructFramUserData::getMemberGStyleId() const {
    return getDocument().getCategoryTable().getGStyleId(getSubCategoryId());
}

Owner<GCurve> StructFramUserData::getStickSymbolCurve() const {
    const FamilyInstance& instance = getInstance();
    const CurveDriver* driver = instance.getCurveDriver();
    if (!driver) {
        dbgWarn("No curvedriver in framing element");
        return nullptr;
    }
    // A brace is always drawn along its centre.
    const int location = isBrace(instance) ? 0 : instance.getIntParam(ParamId::stickSymbolLocation).value_or(0);
    Owner<GCurve> curve;
    // These values are cast straight to VCurveShiftDir, so the numbering of the parameter and of
    // the enum must stay in step. A value that neither branch accepts leaves the curve null.
    if (location >= 0 && location <= 2) {
        const auto shift = static_cast<VCurveShiftDir>(location);
        curve = GeomPosUtil::isGeomJustificationEnabledForElement(instance)
                    ? GeomPosUtil::getInsertionCurveShifted(*driver, shift)
                    : driver->getCenterCurve(shift);
    } else if (location == static_cast<int>(StickSymbolLocation::LocationLine)) {
        // Where the location line is drawn, also where its ends stand off the drive curve.
        if (const GCurve* line = GeomPosUtil::getLocationCurve(*driver)) {
            // The driver keeps its own curve; the copy can be tagged and shortened freely.
            curve = line->copy();
        }
    }
    if (curve) {
        // The same tag that getGeomRefsFor3DSnapping uses to refer to the line.
        curve->setTag(m_tagLine);
    }
    return curve;
}

Owner<GCurve> StructFramUserData::getCutStickSymbolCurve(const DBView* view) const {
    const FamilyInstance& instance = getInstance();
    Owner<GCurve> curve = stickToDraw(*this);
    if (!curve) {
        return nullptr;
    }
    if (isBrace(instance)) {
        // Only a straight line can have its ends moved. Another curve raises a warning and keeps
        // its ends, but is still cut below.
        auto* line = dynamic_cast<GLine*>(curve.get());
        if (!line) {
            dbgWarn("Brace has a non-linear driving curve");
        }
        for (const int end : {0, 1}) {
            const Owner<GCurve> carrying = findCarryingStick(instance, end);
            if (carrying && line) {
                // For a beam stick along X at height 10, a brace end at (5,0,9.5) moves to
                // (5,0,10).
                line->setEnd(end, carrying->projectPoint(line->getEnd(end)).point);
            }
        }
    }
    // Cutting has to follow the move of the ends, since setting an end afterwards would undo the
    // cut there. The cutback then works on what the planes leave.
    CutStructureWithPlaneGStep::cutCurveWithAllPlanes(instance, *curve);
    if (view) {
        applySymbolicCutback(*view, *curve);
    }
    return curve;
}

std::optional<std::array<XYZ, 2>> StructFramUserData::getAdjustedBraceEnds() const {
    const FamilyInstance& instance = getInstance();
    std::array<XYZ, 2> ends = instance.getEnds();
    // Beams and kicker braces keep the instance's own ends.
    if (!isBrace(instance) || isKickerBrace(instance)) {
        return ends;
    }
    for (const int end : {0, 1}) {
        // Each end is treated separately; one that rests on no beam with a stick stays where it
        // is.
        if (const Owner<GCurve> carrying = findCarryingStick(instance, end)) {
            ends[end] = carrying->projectPoint(ends[end]).point;
        }
    }
    return ends;
}

// Applies the view's cutback alone: unlike getCutStickSymbolCurve, it neither moves brace ends to
// the carrying beams nor cuts with planes.
Owner<GCurve> StructFramUserData::getSymbolicCurve(const DBView& view) const {
    Owner<GCurve> curve = stickToDraw(*this);
    if (!curve) {
        return nullptr;
    }
    applySymbolicCutback(view, *curve);
    return curve;
}

void StructFramUserData::addStickSymbol(GGroup& group, const DBView* view, bool forSetback) const {
    const FamilyInstance& instance = getInstance();
    const ElementId style = getMemberGStyleId();
    if (!instance.getCurveDriver()) {
        dbgWarn("No curvedriver in framing element");
        return;
    }
    Owner<GCurve> curve = getCutStickSymbolCurve(view);
    if (!curve) {
        dbgWarn("Can't obtain curve for stick symbol");
        return;
    }
    if (view && view->getViewType() != ViewType::ThreeD) {
        const StructuralSettings* settings = StructuralSettings::getStructuralSettingsEvenIfInFamily(getDocument());
        // The kicker symbol is placed before the connection symbols, so it gets the stick's ends
        // as they are before those symbols shorten it.
        if (isKickerBrace(instance) && settings && settings->getKickerBraceSymbol().isValid()) {
            addKickerBraceSymbol(group, *view, settings->getKickerBraceSymbol(), curve->getEnds());
        }
        // Takes the curve by reference and may pull its ends in, so it must run before the line
        // and end points are made from it.
        addMomentConnectionSymbols(group, *view, *curve);
    }
    group.setTag(m_tagGroup);
    // With neither a view nor a setback request, the line still joins the group with its tag, but
    // hidden.
    const VisibleType lineType = view || forSetback ? VisibleType::Visible : VisibleType::Hidden;
    group.attachSubNode(makeSymbolicCurve(*curve, m_tagLine, lineType, style, false, view != nullptr));
    group.attachSubNode(makeEndPoint(curve->getEnd(0), m_tagEnd0, view != nullptr, style));
    group.attachSubNode(makeEndPoint(curve->getEnd(1), m_tagEnd1, view != nullptr, style));
}

bool StructFramUserData::addStickSymbolForBeamSetback(GGroup& group, const DBView* view) const {
    const FamilyInstance& instance = getInstance();
    // No view counts as coarse.
    const bool isCoarse = !view || view->getViewDetailLevel(instance.getCategoryId()) == DetailLevel::Coarse;
    const bool isFraming = instance.getStructType() == StructType::Beam || isBrace(instance);
    // The group is untouched when this returns false.
    if (!fromProjectSettings() || !isCoarse || !isFraming) {
        return false;
    }
    // Built without the view, so that it is neither cut back nor carries symbols.
    addStickSymbol(group, nullptr, true);
    return true;
}

std::optional<double> StructFramUserData::useTopReference() const {
    const CurveDriver* driver = getInstance().getCurveDriver();
    if (!fromProjectSettings() || m_stickSymbolLocation != StickSymbolLocation::Top || !driver) {
        return std::nullopt;
    }
    const Owner<GCurve> top = driver->getCenterCurve(VCurveShiftDir::Top);
    // The rise of the top curve over the driver's start, measured at the start alone: 10 over 9.5
    // gives 0.5.
    return top ? std::optional(top->getEnd(0).z - driver->getStart().z) : std::nullopt;
}

// Covers the tags that addStickSymbol gives to its group, line and two end points; a node added
// there with a new tag needs an entry here.
bool StructFramUserData::usesTag(int tag) const {
    return tag == m_tagGroup || tag == m_tagLine || tag == m_tagEnd0 || tag == m_tagEnd1;
}

}  // namespace trabeon
