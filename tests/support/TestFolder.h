// A folder of the running test's own under the test temporary folder, made empty at start
// and removed at the end, for tests that write files or run the tools.
#pragma once

#include <filesystem>
#include <string>

namespace testing_support {

class TestFolder {
  public:
    // prefix names the tests that use it ("tekko-stage").
    explicit TestFolder(const std::string& prefix);
    ~TestFolder();
    TestFolder(const TestFolder&) = delete;
    TestFolder& operator=(const TestFolder&) = delete;

    const std::filesystem::path& Path() const { return m_path; }

  private:
    std::filesystem::path m_path;
};

}  // namespace testing_support
