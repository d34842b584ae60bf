/*
 * The process id and test name in the path keep tests running in parallel processes apart. It
 * needs a running test, as current_test_info is null outside one.
 */
#include "support/TestFolder.h"

#include <gtest/gtest.h>
#include <unistd.h>

namespace testing_support {

TestFolder::TestFolder(const std::string& prefix)
    : m_path(std::filesystem::path(::testing::TempDir()) /
             (prefix + "-" + std::to_string(::getpid()) + "-" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name())) {
    std::filesystem::remove_all(m_path);
    std::filesystem::create_directories(m_path);
}

TestFolder::~TestFolder() {
    // With an error code, a failed removal does not throw out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(m_path, ec);
}

}  // namespace testing_support
