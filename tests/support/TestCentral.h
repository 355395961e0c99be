#pragma once

// A central file of the test's own, removed with its lock when the test ends, whether it passes or not.

#include <unistd.h>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "app/Worksharing.h"

namespace trabeon {

class TestCentral {
public:
    /// Makes the central of `project` in the test's temporary folder, under `name` and the process id.
    TestCentral(Project& project, const std::string& name)
        : m_path(testing::TempDir() + name + std::to_string(getpid()) + ".brelm") {
        makeCentral(project, m_path);
    }
    ~TestCentral() {
        std::error_code ignored;
        std::filesystem::remove(m_path, ignored);
        std::filesystem::remove(lockPath(), ignored);
    }
    TestCentral(const TestCentral&) = delete;
    TestCentral& operator=(const TestCentral&) = delete;

    operator const std::filesystem::path&() const { return m_path; }
    const std::filesystem::path& path() const { return m_path; }
    std::filesystem::path lockPath() const { return m_path.string() + ".lock"; }

private:
    std::filesystem::path m_path;
};

}  // namespace trabeon
