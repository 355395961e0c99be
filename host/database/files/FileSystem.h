// Reading a whole file, and replacing one so that a failure at any point leaves the old one whole.
#pragma once

#include <filesystem>
#include <string_view>

#include "foundation/Containers.h"

namespace brelm {

/// Throws FileException.
AString readFile(const std::filesystem::path& path);

/// Writes a new file beside the old one, syncs it and renames it over the old, whose permissions it keeps. Through a
/// symbolic link it replaces the link's target. Throws FileException.
void replaceFile(const std::filesystem::path& path, std::string_view bytes);

}  // namespace brelm
