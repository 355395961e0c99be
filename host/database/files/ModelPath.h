// Where a model file lies, as the documents that share it name it.
#pragma once

#include <filesystem>

#include "foundation/Containers.h"

namespace brelm {

class ModelPath {
public:
    ModelPath() = default;
    explicit ModelPath(std::filesystem::path path) : m_path(std::move(path)) {}

    bool isEmpty() const { return m_path.empty(); }
    const std::filesystem::path& getPath() const { return m_path; }
    /// The file's name without its folder and extension: what the model is called. Empty for an empty path.
    AString getModelName() const { return m_path.stem().string(); }

    bool operator==(const ModelPath&) const = default;

private:
    std::filesystem::path m_path;
};

}  // namespace brelm
