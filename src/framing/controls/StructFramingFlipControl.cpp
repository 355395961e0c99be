/*
 * Draws flip arrows beside a framing member. generateGRep asks isVisible first, then has
 * evaluatePntAndUnitDir work out a point and a direction for the view, and wraps them in
 * annotation graphics that carry the flip command. Of the place only m_offset is stored; curve and
 * section are read from the member at each call, so the arrows follow it.
 */
#include "framing/controls/StructFramingFlipControl.h"

#include "database/ADocument.h"
#include "database/categories/CategoryTable.h"
#include "database/ids/CategoryId.h"
#include "essentials/views/DBView.h"
#include "families/instances/FamilyInstance.h"
#include "families/positioning/GeomPosUtil.h"
#include "framing/controls/FlipEnds.h"
#include "graphics/GFlipControl.h"
#include "graphics/GRep.h"

namespace trabeon {

const PersistentClass<StructFramingFlipControl, ViewControl> StructFramingFlipControl::kClass{
    "StructFramingFlipControl",
    {
        field("m_offset", &StructFramingFlipControl::m_offset),
    }};

namespace {

/// In pixels: the length of the arrows, and how far back from their place they start.
constexpr GFlipControl::Shape kFlipArrows{ArrowStyle::Flip, 16.0, -8.0};

}  // namespace

bool StructFramingFlipControl::isVisible(const DBView&) const {
    const Element* member = getDocument().getElement(getElemId());
    return member && canFlipStructFramingEnds(*member);
}

std::optional<std::array<XYZ, 2>> StructFramingFlipControl::evaluatePntAndUnitDir(const XYZ& normal) const {
    const auto* member = getDocument().get<FamilyInstance>(getElemId());
    const CurveDriver* driver = member ? member->getCurveDriver() : nullptr;
    if (!driver || !driver->getDriveCurve()) {
        return std::nullopt;
    }
    const GCurve& curve = *driver->getDriveCurve();
    const std::optional<SectionSize> size = GeomPosUtil::getStructFramSectionSize(*member);
    // Half of width plus height is at least half of either one: offset 1 with a section of 2 by 4
    // gives 1 + 3 = 4. With no section size the offset stands alone.
    double distance = m_offset + (size ? size->width + size->height : 0) * 0.5;
    double fraction = 0.4;
    // A curve over 0 to 10 keeps 0.4 and the positive distance; one over -10 to 0 takes 0.6 and
    // the negative. Where the second is the first run backwards, both give the same spot: 0.6 from
    // one end is 0.4 from the other, and the sign makes up for the reversed tangent.
    if (std::abs(curve.getEndParam(0)) > std::abs(curve.getEndParam(1))) {
        distance = -distance;
        fraction = 0.6;
    }
    const double param = curve.rawParam(fraction);
    const XYZ along = curve.getTangent(param);
    return std::array<XYZ, 2>{curve.evaluate(param) + normal.cross(along) * distance, along};
}

Owner<GRep> StructFramingFlipControl::generateGRep(const DBView& view, bool& useModelGRep) const {
    // Stays false when there is nothing to draw, so that a null result is not taken as a request
    // for the control's own graphics.
    useModelGRep = false;
    if (!isVisible(view)) {
        return nullptr;
    }
    // Other views draw what the control holds of its own.
    const ViewType type = view.getViewType();
    if (type != ViewType::FloorPlan && type != ViewType::CeilingPlan && type != ViewType::Section) {
        useModelGRep = true;
        return nullptr;
    }
    const std::optional<std::array<XYZ, 2>> placed = evaluatePntAndUnitDir(view.getViewDirection());
    if (!placed) {
        return nullptr;
    }
    auto graphics = std::make_unique<GRep>(kInvalidId, GObjectType::Annotation);
    graphics->setFlag(NodeFlag::OnTop);
    graphics->add<GFlipControl>((*placed)[0], (*placed)[1],
                                getDocument().getCategoryTable().getGStyleId(CategoryId::viewControls), getCommandId(),
                                kFlipArrows);
    return graphics;
}

}  // namespace trabeon
