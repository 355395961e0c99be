// Process-wide switches for developers. A module defines its own beside the code that reads them.
#pragma once

#include <string_view>

#include "foundation/Containers.h"

namespace brelm {

enum class DebugModeCategory { General = 0, Graphics = 1, Performance = 2, Preview = 3 };

namespace DebugModes {

/// Listed under its name for as long as it lives. Read as a bool: `if (DebugModes::EnableRoofsCopyWatch)`.
class DebugMode {
public:
    DebugMode(const char* name, DebugModeCategory category, const char* description, bool enabled = false);
    DebugMode(const DebugMode&) = delete;
    DebugMode& operator=(const DebugMode&) = delete;
    ~DebugMode();

    explicit operator bool() const { return m_enabled; }
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled) { m_enabled = enabled; }

    std::string_view name() const { return m_name; }
    DebugModeCategory category() const { return m_category; }
    std::string_view description() const { return m_description; }

private:
    const char* m_name;
    DebugModeCategory m_category;
    const char* m_description;
    bool m_enabled;
};

/// Null when no switch has the name.
DebugMode* find(std::string_view name);
/// Throws ArgumentException if no switch has the name.
DebugMode& require(std::string_view name);
/// Every switch of the host and its modules, by name.
Arr<DebugMode*> all();

extern DebugMode AMEnableToNewWorkflow;
extern DebugMode EnableCabaggeForBeamsAndColumns;
extern DebugMode EnableCabaggeForSteelElements;
extern DebugMode EnableGridAttachmentForHostedNodes;
extern DebugMode EnableLocationLineOffsetting;
/// The only one of these that is on by default.
extern DebugMode EnableOldAnalyticalModel;
extern DebugMode EnableRoofsCopyWatch;
extern DebugMode EnableStructuralConnectionHandlerSymbol;
extern DebugMode EnableStructuralSectionAndFamilyNameKey;
extern DebugMode SteelConnectionsDisableWorkerProcess;
extern DebugMode StructuralSectionAlwaysDetectShape;

}  // namespace DebugModes

/// Sets a switch until the scope is left.
class [[nodiscard]] ScopedDebugMode {
public:
    ScopedDebugMode(DebugModes::DebugMode& mode, bool enabled);
    /// Throws `ArgumentException` if no switch has the name.
    ScopedDebugMode(std::string_view name, bool enabled);
    ScopedDebugMode(const ScopedDebugMode&) = delete;
    ScopedDebugMode& operator=(const ScopedDebugMode&) = delete;
    ~ScopedDebugMode() { m_mode.setEnabled(m_previous); }

private:
    DebugModes::DebugMode& m_mode;
    bool m_previous;
};

}  // namespace brelm
