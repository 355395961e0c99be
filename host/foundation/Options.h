// The application's profile: options that hold for the whole process, set by the program that embeds the host.
#pragma once

#include <string_view>

namespace brelm {

class Options {
public:
    static int getProfileInt(std::string_view section, std::string_view key, int defaultValue);
    static void setProfileInt(std::string_view section, std::string_view key, int value);

    /// Whether a newly placed element of the kind with this key is tagged at once. Off at first.
    static bool getTagOnPlacement(int key);
    /// Answers whether the option is now as asked.
    static bool setTagOnPlacement(int key, bool on);

    /// While it is on, analytical supports are only marked as out of date. Off at first.
    static bool getDontUpdateAnalyticalSupportInfo();
    static void setDontUpdateAnalyticalSupportInfo(bool dontUpdate);

    /// Whether analytical nodes may be hosted on members. On at first.
    static bool isHubHostingAllowed();
    static void setHubHostingAllowed(bool allowed);
};

/// The trades whose features the application offers.
class ManageProductDisciplines {
public:
    /// On at first.
    static bool structuralEnabled();
    static void setStructuralEnabled(bool enabled);
    /// On at first.
    static bool architecturalEnabled();
    static void setArchitecturalEnabled(bool enabled);
};

/// Which edition of the application runs: the full one, or the basic one that leaves some features out.
class ProductEdition {
public:
    /// Off at first.
    static bool isBasic();
    static void setBasic(bool basic);
};

}  // namespace brelm
