/*
 * Offers the values that place analytical geometry in plan, and turns a value back into text. A
 * member's list starts with autodetect and the projections that its kind allows, a floor edge's
 * with the invalid id; grids and named reference planes follow in both. planProjectionValues feeds
 * the list as well as the texts, so a fixed value that is offered to a member also has its text.
 */
#include "analysis/AnalyticalParamDefGridsAndNamedRefPlanes.h"

#include <algorithm>

#include "analysis/AnalyticalModel.h"
#include "analysis/ProjectionValues.h"
#include "database/ADocument.h"
#include "database/ids/ParamId.h"
#include "database/ids/SpecialIds.h"
#include "essentials/datums/Grid.h"
#include "essentials/datums/RefPlane.h"
#include "foundation/Resources.h"

namespace brelm {
namespace {

const ResourceTable kPlanProjectionTexts{
    {"IDS_ANALYTICAL_INTERIOR_FACE", "Interior Face"},   {"IDS_ANALYTICAL_EXTERIOR_FACE", "Exterior Face"},
    {"IDS_ANALYTICAL_CENTER_OF_CORE", "Center of Core"}, {"IDS_ANALYTICAL_LOCATION_LINE", "Location Line"},
    {"IDS_ANALYTICAL_SKETCH_LINE", "Sketch Line"},
};

// The order here is the order of the projections in a member's list.
constexpr std::pair<AnalyticalProjectionType, const char*> kPlanProjections[] = {
    {AnalyticalProjectionType::Default, "IDS_DEFAULT"},
    {AnalyticalProjectionType::Center, "IDS_CENTER"},
    {AnalyticalProjectionType::SideOne, "IDS_ANALYTICAL_INTERIOR_FACE"},
    {AnalyticalProjectionType::SideTwo, "IDS_ANALYTICAL_EXTERIOR_FACE"},
    {AnalyticalProjectionType::CenterOfCore, "IDS_ANALYTICAL_CENTER_OF_CORE"},
    {AnalyticalProjectionType::LocationLine, "IDS_ANALYTICAL_LOCATION_LINE"},
};

/// The values that name no datum, with their texts.
Arr<std::pair<ElementId, const char*>> planProjectionValues(ElementId paramId) {
    // Walls and beams are told by their parameter; any other id counts as a column's.
    const ProjectedMemberKind kind = paramId == ParamId::wallHorizontalProjection   ? ProjectedMemberKind::Wall
                                     : paramId == ParamId::beamHorizontalProjection ? ProjectedMemberKind::Framing
                                                                                    : ProjectedMemberKind::Column;
    Arr<std::pair<ElementId, const char*>> values{{AnalyticalPlaneId::autodetect, "IDS_ANALYTICAL_AUTODETECT"}};
    for (const auto& [type, text] : kPlanProjections) {
        // The invalid id is taken to mean that this kind of member has no such projection, so the
        // entry is left out.
        if (const ElementId value = valueOfProjection(kind, AnalyticalDirection::Horizontal, {type});
            value != kInvalidId) {
            values.emplace_back(value, text);
        }
    }
    return values;
}

}  // namespace

const PersistentClass<AnalyticalParamDefGridsAndNamedRefPlanes, ParamDefCombo>
    AnalyticalParamDefGridsAndNamedRefPlanes::kClass{"AnalyticalParamDefGridsAndNamedRefPlanes"};

ComboChoiceList AnalyticalParamDefGridsAndNamedRefPlanes::getChoiceList(const ADocument& doc,
                                                                        const Arr<ElementId>&) const {
    ComboChoiceList choices;
    if (m_type == AnalyticalParameterType::FloorEdge) {
        // The invalid id stands for the floor's own sketch line, as getChoiceText reads it.
        choices.push_back(kInvalidId);
    } else {
        for (const auto& [value, text] : planProjectionValues(getId())) {
            choices.push_back(value);
        }
    }
    for (const Grid* grid : doc.getAll<Grid>()) {
        choices.push_back(grid->getId());
    }
    for (const RefPlane* plane : doc.getAll<RefPlane>()) {
        // A datum is shown by its name, so a plane without one would be a blank entry.
        if (!plane->getName().empty()) {
            choices.push_back(plane->getId());
        }
    }
    return choices;
}

std::optional<AString> AnalyticalParamDefGridsAndNamedRefPlanes::getChoiceText(const ADocument& doc,
                                                                               const ParameterValue& value) const {
    // Elements are tried first; the fixed values name none and fall through to the tests below.
    if (const Element* datum = doc.getElement(value.asElementId())) {
        return datum->getName();
    }
    // For a floor edge whatever names no element reads as the sketch line, whereas a member's
    // unknown value gets no text.
    if (m_type == AnalyticalParameterType::FloorEdge) {
        return loadString("IDS_ANALYTICAL_SKETCH_LINE");
    }
    for (const auto& [known, text] : planProjectionValues(getId())) {
        if (value == known) {
            return loadString(text);
        }
    }
    return std::nullopt;
}

}  // namespace brelm
