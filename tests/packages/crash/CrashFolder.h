/*
 * Gives each test a scratch directory named after the test and process, emptied before it runs and
 * deleted after, and reads files back as text.
 */
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace crash::testing {

// A reports folder of the test's own, removed afterwards.
class CrashFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    root_ = std::filesystem::temp_directory_path() /
            ("drivetown-crash-" + std::string(test->name()) + "-" + std::to_string(getpid()));
    std::filesystem::remove_all(root_);
    // A parameterized test's name contains a slash, so the path may be nested.
    std::filesystem::create_directories(root_);
    // Only named here, not created; a test that needs it beforehand must make it.
    folder_ = root_ / "crashes";
  }
  void TearDown() override { std::filesystem::remove_all(root_); }

  // A file that cannot be opened yields an empty string.
  static std::string Read(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  std::filesystem::path root_;
  std::filesystem::path folder_;
};

}  // namespace crash::testing
