/*
 * Keeps a registry of the upgrades that are alive and puts them into running order. Constructors
 * of the various kinds fill in a description, and the base class registers a pointer to it until
 * destruction. `RegisteredUpgrade::all` sorts a copy by kind, rank and name, then moves
 * prerequisites forward.
 */
#include "database/upgrades/Upgrades.h"

#include <algorithm>
#include <filesystem>
#include <tuple>

#include "foundation/Diagnostics.h"
#include "foundation/Exceptions.h"

namespace brelm {
namespace {

using UpgradeList = Arr<const RegisteredUpgrade::Description*>;

UpgradeList& upgradeRegistry() {
    // Local to the function so that it exists before the first upgrade registers, whatever the
    // order in which static objects of different source files are constructed. It is also
    // destroyed after them, so their destructors can still use it.
    static UpgradeList upgrades;
    return upgrades;
}

/// Keeps the order of a list, but pulls each upgrade's prerequisites in front of it.
class PrerequisiteOrder {
public:
    explicit PrerequisiteOrder(const UpgradeList& upgrades) : m_upgrades(upgrades) {
        for (const RegisteredUpgrade::Description* upgrade : upgrades) {
            place(*upgrade);
        }
    }

    const UpgradeList& result() const { return m_ordered; }

private:
    void place(const RegisteredUpgrade::Description& upgrade) {
        // The flag is false while an upgrade's prerequisites are being placed and true once it is
        // in the result. Meeting false again means a cycle: if A needs B and B needs A, placing A
        // places B, which comes back to the unfinished A and throws.
        if (const auto [met, isNew] = m_isPlaced.emplace(&upgrade, false); !isNew) {
            if (!met->second) {
                throw InternalException(formatString("The upgrade %s is among its own prerequisites.", upgrade.name));
            }
            return;
        }
        for (const AString& name : upgrade.prerequisites) {
            // Searches the whole list, so a prerequisite may be of another kind or sort later than
            // the upgrade that needs it.
            const auto needed = std::ranges::find(m_upgrades, name, &RegisteredUpgrade::Description::name);
            if (needed == m_upgrades.end()) {
                throw InternalException(formatString("The upgrade %s needs %s, which is unknown.", upgrade.name, name));
            }
            place(**needed);
        }
        m_isPlaced[&upgrade] = true;
        m_ordered.push_back(&upgrade);
    }

    const UpgradeList& m_upgrades;
    Map<const RegisteredUpgrade::Description*, bool> m_isPlaced;
    UpgradeList m_ordered;
};

AString placeOfDefinition(const std::source_location& where) {
    // Zeros pad the line because names are compared as text: 000095 sorts before 001200, while a
    // bare 95 would sort after 1200. The directory is dropped, so the order does not depend on
    // where the sources lie.
    return formatString("%s:%06d", std::filesystem::path(where.file_name()).filename().string(), where.line());
}

}  // namespace

RegisteredUpgrade::RegisteredUpgrade(Description description) : m_description(std::move(description)) {
    const GUIDvalue& guid = m_description.guid;
    // Counted before this upgrade is added, so it does not find itself. A duplicate gives a
    // warning and is registered all the same.
    if (guid.isValid() && std::ranges::count(upgradeRegistry(), guid, &Description::guid) > 0) {
        dbgWarn(formatString("The upgrade %s is registered twice.", guid.asAString()));
    }
    upgradeRegistry().push_back(&m_description);
}

RegisteredUpgrade::~RegisteredUpgrade() {
    std::erase(upgradeRegistry(), &m_description);
}

Arr<const RegisteredUpgrade::Description*> RegisteredUpgrade::all() {
    UpgradeList upgrades = upgradeRegistry();
    // Kinds sort as their enum declares them: class upgrades, numbered, named, obsolete.
    std::ranges::sort(upgrades, {}, [](const Description* it) { return std::tie(it->kind, it->rank, it->name); });
    return PrerequisiteOrder(upgrades).result();
}

NumberedUpgrade::NumberedUpgrade(int number, DocumentUpgradeStages stages, RunOn runOn, std::source_location where)
    : RegisteredUpgrade({.kind = Kind::numbered,
                         .rank = number,
                         .name = placeOfDefinition(where),
                         .runOn = runOn,
                         .stages = std::move(stages.list)}) {}

NamedUpgrade::NamedUpgrade(const DocumentUpgradeHandle& handle, DocumentUpgradeStages stages,
                           std::initializer_list<const char*> prerequisites)
    : RegisteredUpgrade({.kind = Kind::named,
                         .rank = handle.release.number,
                         .name = handle.name,
                         .guid = GUIDvalue(handle.guid),
                         .runOn = handle.runOn,
                         .prerequisites = Arr<AString>(prerequisites.begin(), prerequisites.end()),
                         .stages = std::move(stages.list)}) {}

ElementClassUpgrade::ElementClassUpgrade(const char* guid, DocumentUpgradeStage forEachElement)
    : RegisteredUpgrade(
          {.kind = Kind::elementClass, .name = guid, .guid = GUIDvalue(guid), .stages = {std::move(forEachElement)}}) {}

// Has no stages; its GUID is registered just so that `AppliedUpgrades::requireKnown` recognizes
// it.
ObsoleteUpgrade::ObsoleteUpgrade(const char* guid)
    : RegisteredUpgrade({.kind = Kind::obsolete, .name = guid, .guid = GUIDvalue(guid)}) {}

}  // namespace brelm
