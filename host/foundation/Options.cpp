/*
 * Keeps process-wide settings in memory, in two separate stores. A map holds integers by section
 * and key, and the tag-on-placement switches go through it with their numeric key written as text.
 * The other switches are plain flags in one struct, so setting a profile integer does not change
 * them.
 */
#include "foundation/Options.h"

#include "foundation/Containers.h"

namespace brelm {
namespace {

constexpr std::string_view kTagOnPlacementSection = "TagOnPlacement";

using ProfileKey = std::pair<AString, AString>;

// Built on the first call, so static initialisers in other source files can use the profile
// whatever order they run in.
Map<ProfileKey, int>& profileInts() {
    static Map<ProfileKey, int> values;
    return values;
}

/// These are asked for every regenerated member, too often for a search of the profile.
struct {
    // These defaults are constants, in place before any dynamic initialisation runs.
    bool dontUpdateAnalyticalSupportInfo = false;
    bool hubHostingAllowed = true;
    bool structuralEnabled = true;
    bool architecturalEnabled = true;
    bool basicEdition = false;
} analysisOptions;

}  // namespace

int Options::getProfileInt(std::string_view section, std::string_view key, int defaultValue) {
    // `find` rather than `[]`, so that asking for an unset key does not insert a 0 that would
    // later hide the caller's default.
    const auto found = profileInts().find(ProfileKey(section, key));
    return found == profileInts().end() ? defaultValue : found->second;
}

void Options::setProfileInt(std::string_view section, std::string_view key, int value) {
    profileInts()[ProfileKey(section, key)] = value;
}

bool Options::getTagOnPlacement(int key) {
    // Key 7 is looked up as "7"; an unset entry reads as 0, hence off, and any nonzero value
    // counts as on.
    return getProfileInt(kTagOnPlacementSection, std::to_string(key), 0) != 0;
}

bool Options::setTagOnPlacement(int key, bool on) {
    setProfileInt(kTagOnPlacementSection, std::to_string(key), on);
    return getTagOnPlacement(key) == on;
}

bool Options::getDontUpdateAnalyticalSupportInfo() {
    return analysisOptions.dontUpdateAnalyticalSupportInfo;
}

void Options::setDontUpdateAnalyticalSupportInfo(bool dontUpdate) {
    analysisOptions.dontUpdateAnalyticalSupportInfo = dontUpdate;
}

bool Options::isHubHostingAllowed() {
    return analysisOptions.hubHostingAllowed;
}

void Options::setHubHostingAllowed(bool allowed) {
    analysisOptions.hubHostingAllowed = allowed;
}

bool ManageProductDisciplines::structuralEnabled() {
    return analysisOptions.structuralEnabled;
}

void ManageProductDisciplines::setStructuralEnabled(bool enabled) {
    analysisOptions.structuralEnabled = enabled;
}

bool ManageProductDisciplines::architecturalEnabled() {
    return analysisOptions.architecturalEnabled;
}

void ManageProductDisciplines::setArchitecturalEnabled(bool enabled) {
    analysisOptions.architecturalEnabled = enabled;
}

bool ProductEdition::isBasic() {
    return analysisOptions.basicEdition;
}

void ProductEdition::setBasic(bool basic) {
    analysisOptions.basicEdition = basic;
}

}  // namespace brelm
