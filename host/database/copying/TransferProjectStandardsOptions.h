// What an element tells a transfer of project standards about itself: whether it is offered, how the target's
// counterpart is found, and what the basic edition of the application may do with it.
#pragma once

#include <cstdint>

namespace brelm {

struct TransferProjectStandardsOptions {
    /// The `mode` of a type that goes with its family's standards: the transfer offers its class as a kind.
    static constexpr std::uint16_t kTakeAlong = 1;

    /// Both start at 0 and the host reads only `mode`.
    std::uint16_t scope = 0;
    std::uint16_t mode = 0;
    /// The elements of the class are offered as a kind of standard.
    bool transfer = false;
    /// The target's element of the same name stands for each of them. Cleared, its one element under the same unique
    /// key does.
    bool matchByName = true;
    /// Whether the basic edition offers the kind, and whether it may overwrite an element of the target that differs.
    bool allowedInBasicEdition = false;
    bool overwriteAllowedInBasicEdition = false;

    void setAllowTransferInBasicEdition(bool allow, bool allowOverwrite) {
        allowedInBasicEdition = allow;
        overwriteAllowedInBasicEdition = allowOverwrite;
    }
};

}  // namespace brelm
