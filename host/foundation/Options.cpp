#include "foundation/Options.h"

#include "foundation/Containers.h"

namespace brelm {
namespace {

using ProfileKey = std::pair<AString, AString>;

Map<ProfileKey, int>& profileInts() {
    static Map<ProfileKey, int> values;
    return values;
}

}  // namespace

int Options::getProfileInt(std::string_view section, std::string_view key, int defaultValue) {
    const auto found = profileInts().find(ProfileKey(section, key));
    return found == profileInts().end() ? defaultValue : found->second;
}

void Options::setProfileInt(std::string_view section, std::string_view key, int value) {
    profileInts()[ProfileKey(section, key)] = value;
}

}  // namespace brelm
