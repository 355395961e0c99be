/*
 * Supplies the choices and texts of two combo parameters of beam systems: the system type, shown
 * without its family name, and the view in which new beams are tagged. The view list is built for
 * the whole selection: the systems are first reduced to one common level, and the floor plans of
 * that level are offered. The view they share at present is then added if it is not yet listed.
 * Each choice is an element id, with -1 for none, and is turned into text separately.
 */
#include "beam_systems/BeamSystemParamDefs.h"

#include <algorithm>

#include "beam_systems/JoistSystem.h"
#include "database/ADocument.h"
#include "database/ElementType.h"
#include "essentials/datums/Level.h"
#include "essentials/datums/SketchPlane.h"
#include "essentials/sketches/Sketch.h"
#include "essentials/views/DBView.h"
#include "foundation/Diagnostics.h"
#include "foundation/Resources.h"

namespace trabeon {

const PersistentClass<ParamDefJoistSysTypeNoFamName, ParamDefFamSym> ParamDefJoistSysTypeNoFamName::kClass{
    "ParamDefJoistSysTypeNoFamName"};
const PersistentClass<ParamDefJoistSystemTagNewMemViewCombo, ParamDefCombo>
    ParamDefJoistSystemTagNewMemViewCombo::kClass{"ParamDefJoistSystemTagNewMemViewCombo"};

namespace {

/// The level that the system's sketch lies on, or -1 for a sketch on another plane.
ElementId levelOfSketch(const JoistSystem& system) {
    // A missing sketch or a plane without a reference element also ends as -1, because the cast of
    // a null pointer gives null.
    const Sketch* sketch = system.getSketch();
    const Element* reference = sketch ? sketch->getSketchPlane().getRefElem() : nullptr;
    return dynamic_cast<const Level*>(reference) ? reference->getId() : ElementId{};
}

/// The one value that all the systems share; -1 when one of them has -1 or two differ. Nothing when an element is no
/// beam system.
std::optional<ElementId> commonValue(const ADocument& doc, const Arr<ElementId>& ids,
                                     ElementId (*valueOf)(const JoistSystem&)) {
    // Values 7 and 7 give 7, while 7 and 9 give -1. The walk stops at the first -1 or difference,
    // so later ids are not looked at. An empty list gives nothing.
    std::optional<ElementId> common;
    for (const ElementId id : ids) {
        const auto* system = doc.get<JoistSystem>(id);
        if (!system) {
            dbgWarn("none JoistSystem passed in");
            return std::nullopt;
        }
        const ElementId value = valueOf(*system);
        if (!value.isValid() || (common && *common != value)) {
            return ElementId{};
        }
        common = value;
    }
    return common;
}

}  // namespace

ParamDefJoistSysTypeNoFamName::ParamDefJoistSysTypeNoFamName(ElementId paramId, ElementId categoryId,
                                                             const char* defaultEntry)
    : ParamDefFamSym(paramId, categoryId, defaultEntry) {}

// The base class decides first whether there is a text at all, and its text stands for the invalid
// id. For a valid id only the type's own name is used, and nothing if the element is not a type.
std::optional<AString> ParamDefJoistSysTypeNoFamName::getChoiceText(const ADocument& doc,
                                                                    const ParameterValue& value) const {
    std::optional<AString> text = ParamDefFamSym::getChoiceText(doc, value);
    if (!text || !value.asElementId().isValid()) {
        return text;
    }
    const auto* type = doc.get<ElementType>(value.asElementId());
    return type ? std::optional<AString>(type->getName()) : std::nullopt;
}

ComboChoiceList ParamDefJoistSystemTagNewMemViewCombo::getChoiceList(const ADocument& doc,
                                                                     const Arr<ElementId>& elementIds) const {
    ComboChoiceList choices;
    if (elementIds.empty()) {
        return choices;
    }
    // None is offered for any selection that is not empty, even when the systems share no level
    // and no floor plan can follow.
    choices.emplace_back(ElementId{});
    const std::optional<ElementId> level = commonValue(doc, elementIds, levelOfSketch);
    if (!level) {
        return choices;
    }
    if (level->isValid()) {
        for (const DBView* view : doc.getAll<DBView>()) {
            if (view->getViewType() == ViewType::FloorPlan && view->getAssocLevelId() == *level) {
                choices.emplace_back(view->getId());
            }
        }
    }
    const std::optional<ElementId> current =
        commonValue(doc, elementIds, [](const JoistSystem& system) { return system.getTaggingViewId(); });
    // The current view may belong to another level or not be a floor plan. It is added so that the
    // present setting is still among the choices, and the search keeps it from being listed twice.
    if (current && current->isValid() && std::ranges::find(choices, ParameterValue(*current)) == choices.end()) {
        choices.emplace_back(*current);
    }
    return choices;
}

// Tells an unset view from a lost one: the invalid id reads as none, while a valid id that no
// longer leads to a view gives no text.
std::optional<AString> ParamDefJoistSystemTagNewMemViewCombo::getChoiceText(const ADocument& doc,
                                                                            const ParameterValue& value) const {
    const ElementId id = value.asElementId();
    if (!id.isValid()) {
        return loadString("IDS_NONE");
    }
    const auto* view = doc.get<DBView>(id);
    return view ? std::optional<AString>(view->getTitle()) : std::nullopt;
}

}  // namespace trabeon
