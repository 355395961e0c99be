// The application's profile: options that hold for the whole process, set by the program that embeds the host.
#pragma once

#include <string_view>

namespace brelm {

class Options {
public:
    static int getProfileInt(std::string_view section, std::string_view key, int defaultValue);
    static void setProfileInt(std::string_view section, std::string_view key, int value);
};

}  // namespace brelm
