#include "foundation/DebugModes.h"

#include "foundation/Diagnostics.h"
#include "foundation/Exceptions.h"

namespace brelm {
namespace {

Map<std::string_view, DebugModes::DebugMode*>& debugModesByName() {
    static Map<std::string_view, DebugModes::DebugMode*> modes;
    return modes;
}

}  // namespace

namespace DebugModes {

DebugMode::DebugMode(const char* name, DebugModeCategory category, const char* description, bool enabled)
    : m_name(name), m_category(category), m_description(description), m_enabled(enabled) {
    if (!debugModesByName().emplace(name, this).second) {
        dbgWarn(formatString("Two debug switches are named %s.", name));
    }
}

DebugMode::~DebugMode() {
    if (find(m_name) == this) {
        debugModesByName().erase(m_name);
    }
}

DebugMode* find(std::string_view name) {
    const auto found = debugModesByName().find(name);
    return found == debugModesByName().end() ? nullptr : found->second;
}

DebugMode& require(std::string_view name) {
    DebugMode* mode = find(name);
    if (!mode) {
        throw ArgumentException("name", formatString("There is no debug switch \"%s\".", name));
    }
    return *mode;
}

Arr<DebugMode*> all() {
    Arr<DebugMode*> modes;
    for (const auto& [name, mode] : debugModesByName()) {
        modes.push_back(mode);
    }
    return modes;
}

DebugMode AMEnableToNewWorkflow{"AMEnableToNewWorkflow", DebugModeCategory::Preview,
                                "Let the end of an analytical member follow a reference plane"};
DebugMode EnableCabaggeForBeamsAndColumns{"EnableCabaggeForBeamsAndColumns", DebugModeCategory::Graphics,
                                          "Draw beams and columns as simple shapes where they appear small"};
DebugMode EnableCabaggeForSteelElements{"EnableCabaggeForSteelElements", DebugModeCategory::Graphics,
                                        "Draw fabricated steel elements and connections as simple shapes where they "
                                        "appear small"};
DebugMode EnableGridAttachmentForHostedNodes{"EnableGridAttachmentForHostedNodes", DebugModeCategory::Preview,
                                             "Let nodes that stand on a member move with grids"};
DebugMode EnableLocationLineOffsetting{"EnableLocationLineOffsetting", DebugModeCategory::Preview,
                                       "Offer the structural connectivity edit mode"};
DebugMode EnableOldAnalyticalModel{"EnableOldAnalyticalModel", DebugModeCategory::General,
                                   "Derive the analytical model from the physical one, and check it", true};
DebugMode EnableRoofsCopyWatch{"EnableRoofsCopyWatch", DebugModeCategory::Preview,
                               "Copy and monitor the roofs of linked models"};
DebugMode EnableStructuralConnectionHandlerSymbol{"EnableStructuralConnectionHandlerSymbol", DebugModeCategory::Preview,
                                                  "Let a steel connection have a symbol in coarse views"};
DebugMode EnableStructuralSectionAndFamilyNameKey{"EnableStructuralSectionAndFamilyNameKey", DebugModeCategory::Preview,
                                                  "Let the section and family name keys be edited"};
DebugMode SteelConnectionsDisableWorkerProcess{"SteelConnectionsDisableWorkerProcess", DebugModeCategory::General,
                                               "Work out steel connections at once, not in the background"};
DebugMode StructuralSectionAlwaysDetectShape{"StructuralSectionAlwaysDetectShape", DebugModeCategory::General,
                                             "Recognise a section from its solid even if its family names a shape"};

}  // namespace DebugModes

ScopedDebugMode::ScopedDebugMode(DebugModes::DebugMode& mode, bool enabled)
    : m_mode(mode), m_previous(mode.isEnabled()) {
    mode.setEnabled(enabled);
}

ScopedDebugMode::ScopedDebugMode(std::string_view name, bool enabled)
    : ScopedDebugMode(DebugModes::require(name), enabled) {}

}  // namespace brelm
